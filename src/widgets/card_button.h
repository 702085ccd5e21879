#pragma once
// The one pressable card of the HUD: a whole card that acts as one button (list tiles, the
// suite app tiles, the floor-plan card, the rows of the audit lists), or, flat, the header
// row of an expandable card. Its children are laid out in its row and only show; the card
// takes the click, Space and Enter, and paints its own hover, press and focus.
#include <QAbstractButton>

class QHBoxLayout;
class QLayout;

namespace vaastu {

class CardButton : public QAbstractButton {
  Q_OBJECT
 public:
  // Card: the theme's card surface and accent border. Flat: nothing at rest, only the hover,
  // press and focus marks, for a header inside a card that paints the surface itself.
  enum class Look { Card, Flat };

  // The card corner radius every card of the HUD uses.
  static constexpr qreal radius = 16;

  explicit CardButton(QWidget* parent = nullptr);
  explicit CardButton(Look look, QWidget* parent = nullptr);
  Look look() const { return _look; }

  // The card's row; children added here ignore the mouse so the card gets it.
  QHBoxLayout* row() const { return _row; }
  // Adds a child to the row (stretch as for QBoxLayout).
  void addToRow(QWidget* child, int stretch = 0, Qt::Alignment alignment = {});
  // Adds a layout to the row; the widgets in it ignore the mouse.
  void addLayoutToRow(QLayout* layout, int stretch = 0);
  // Room left around the painted card, so it lines up with the section cards of a screen.
  void setInset(int horizontal, int vertical);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void _applyMargins();

  Look _look;
  QHBoxLayout* _row;
  int _insetX = 0;
  int _insetY = 0;
  bool _hover = false;
};

}  // namespace vaastu
