#pragma once
// The HUD panel with an accent bar, icon and title that every screen is made of.
#include <QString>
#include <QWidget>
#include <string_view>

#include "widgets/hud_panel.h"
#include "widgets/paint_ahead.h"

class QLabel;

namespace vaastu {

// A HUD panel with an accent bar, an icon, the upper-cased title and the body below.
// `title` is shown as given: pass a text already translated.
class SectionCard : public QWidget, public PaintsAhead {
  Q_OBJECT
 public:
  SectionCard(const QString& title, std::string_view icon, QWidget* body,
              QWidget* trailing = nullptr, QWidget* parent = nullptr);

  QWidget* body() const { return _body; }
  QLabel* titleLabel() const { return _title; }
  // Shows another title (given translated, shown upper-cased); unchanged titles cost nothing.
  void setTitle(const QString& title);

  // Room left around the panel for its glow.
  static int glowMargin();

  // Starts rendering the glow when it is not kept yet.
  void paintAhead() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* _body;
  QLabel* _title;
};

}  // namespace vaastu
