#pragma once
// A HUD panel holding one centred paragraph.
#include <QString>
#include <QWidget>

#include "widgets/hud_panel.h"

class QLabel;

namespace vaastu {

// A HUD panel with one centred paragraph (empty states, short notices). The text is shown
// as given.
class PlainCard : public QWidget {
  Q_OBJECT
 public:
  explicit PlainCard(const QString& text, QWidget* parent = nullptr);
  QLabel* label() const { return _text; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* _text;
  HudPanelCache _panel;
};

}  // namespace vaastu
