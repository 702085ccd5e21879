#include "widgets/card_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "theme/theme.h"

namespace vaastu {

CardButton::CardButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Children take their text colour from the parent's roles, and a button's give the muted
  // button text: the card's texts read as main text, like the texts of any other card.
  setBackgroundRole(QPalette::Window);
  setForegroundRole(QPalette::WindowText);
  _row = new QHBoxLayout(this);
  _row->setContentsMargins(16, 14, 16, 14);
  _row->setSpacing(14);
}

void CardButton::addToRow(QWidget* child, int stretch, Qt::Alignment alignment) {
  child->setAttribute(Qt::WA_TransparentForMouseEvents);
  child->setFocusPolicy(Qt::NoFocus);
  _row->addWidget(child, stretch, alignment);
}

void CardButton::setInset(int horizontal, int vertical) {
  _insetX = horizontal;
  _insetY = vertical;
  _row->setContentsMargins(16 + horizontal, 14 + vertical, 16 + horizontal, 14 + vertical);
  update();
}

QSize CardButton::sizeHint() const {
  return _row->sizeHint();
}
QSize CardButton::minimumSizeHint() const {
  return _row->minimumSize();
}
bool CardButton::hasHeightForWidth() const {
  return _row->hasHeightForWidth();
}
int CardButton::heightForWidth(int width) const {
  return _row->totalHeightForWidth(width);
}

void CardButton::paintEvent(QPaintEvent*) {
  const HudTheme& th = currentHudTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box =
      QRectF(rect()).adjusted(_insetX + 0.5, _insetY + 0.5, -_insetX - 0.5, -_insetY - 0.5);
  QColor fill = th.isDark() ? withOpacity(th.surface, 0.92) : th.surface;
  if (isDown()) {
    fill = over(th.primary, 0.16, th.surface);
  } else if (_hover && isEnabled()) {
    fill = over(th.primary, 0.08, th.surface);
  }
  QColor border = withOpacity(th.primary, th.isDark() ? 0.30 : 0.22);
  qreal borderWidth = 1;
  if (hasFocus()) {
    border = th.primary;
    borderWidth = 2;
  }
  QPainterPath path;
  path.addRoundedRect(
      box.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 16, 16);
  p.fillPath(path, fill);
  p.setPen(QPen(border, borderWidth));
  p.drawPath(path);
}

bool CardButton::hitButton(const QPoint& pos) const {
  return rect().adjusted(_insetX, _insetY, -_insetX, -_insetY).contains(pos);
}

void CardButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
    animateClick();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void CardButton::enterEvent(QEnterEvent* event) {
  _hover = true;
  update();
  QAbstractButton::enterEvent(event);
}

void CardButton::leaveEvent(QEvent* event) {
  _hover = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void CardButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Disabled cards show their content faded.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      child->setEnabled(isEnabled());
  }
  QAbstractButton::changeEvent(event);
}

}  // namespace vaastu
