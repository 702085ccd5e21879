#pragma once
// A HUD panel holding one centred paragraph.
#include <QString>
#include <QWidget>

#include "widgets/hud_panel.h"
#include "widgets/paint_ahead.h"

class QBoxLayout;
class QLabel;

namespace vaastu {

// A HUD panel with one centred paragraph (empty states, short notices). The text is shown
// as given.
class PlainCard : public QWidget, public PaintsAhead {
  Q_OBJECT
 public:
  explicit PlainCard(const QString& text, QWidget* parent = nullptr);
  QLabel* label() const { return _text; }

  // Starts rendering the glow when it is not kept yet.
  void paintAhead() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* _text;
};

// The empty-state hint of a result column, shown: made the first time it is needed (object
// name `name`, appended to `layout`) and kept in `slot` from then on.
void showHint(PlainCard*& slot, QBoxLayout* layout, const QString& text, const QString& name);

}  // namespace vaastu
