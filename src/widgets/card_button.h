#pragma once
// A whole card that acts as one button (the suite app tiles, the floor-plan card): its
// children are laid out inside and only show, the card takes the click, Space and Enter.
#include <QAbstractButton>

class QHBoxLayout;

namespace vaastu {

class CardButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CardButton(QWidget* parent = nullptr);
  // The card's row; children added here ignore the mouse so the card gets it.
  QHBoxLayout* row() const { return _row; }
  // Adds a child to the row (stretch as for QBoxLayout).
  void addToRow(QWidget* child, int stretch = 0, Qt::Alignment alignment = {});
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
  QHBoxLayout* _row;
  int _insetX = 0;
  int _insetY = 0;
  bool _hover = false;
};

}  // namespace vaastu
