#pragma once
#include <QAbstractButton>
#include <QFont>
#include <QRect>
#include <string_view>

namespace vaastu {

// One entry of the side rail (icon over a one-line label) or of the drawer (icon beside label).
// Enter and Space activate it; Up and Down move the focus to the entry above or below.
class NavEntry : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Kind { Rail, Drawer };
  NavEntry(Kind kind, std::string_view icon, const QString& label, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  bool hasHeightForWidth() const override { return false; }

  static constexpr int railWidth = 96;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // The rail label's font (shrunk a little until the label fits) and its box (one line; a label
  // still too long is elided, the full text stays in the tool tip and the accessible name).
  QFont _railFont(bool selected) const;
  QRect _labelRect() const;
  // Both are measured once per label text and font: layouts ask for the size hint many times
  // and every paint needs the font, and each measuring shapes the label's words again.
  void _measure() const;
  // The entry `step` places below (negative: above) this one in its list, if it is shown.
  NavEntry* _neighbour(int step) const;
  Kind _kind;
  std::string_view _icon;
  bool _hover = false;
  mutable QString _measuredText;
  mutable QFont _measuredFont;
  mutable QFont _fontOn, _fontOff;
  mutable QRect _labelBox;
  mutable bool _measured = false;
};

}  // namespace vaastu
