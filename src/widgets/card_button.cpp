/*
 * Implements a button whose look is painted by hand and whose content is an ordinary horizontal
 * layout. The children in that layout ignore the mouse and focus. The row's margins combine a
 * padding set by the look with an optional inset. Sizing is taken from the row, while painting and
 * hit-testing both use the widget rect shrunk by the inset. Hover is tracked from enter and leave
 * events to drive repaints, and setInset recomputes the margins, so it may be called at any time.
 */
#include "widgets/card_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "theme/theme.h"

namespace vaastu {

namespace {

// A flat header sits this far inside its card, so its marks are rounded concentrically.
constexpr qreal kFlatInset = 4;

// Recurses into nested layouts, so every widget at any depth lets clicks fall through to the card
// and cannot take focus from it.
void ignoreMouse(QLayout* layout) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* w = item->widget()) {
      w->setAttribute(Qt::WA_TransparentForMouseEvents);
      w->setFocusPolicy(Qt::NoFocus);
    } else if (QLayout* inner = item->layout()) {
      ignoreMouse(inner);
    }
  }
}

}  // namespace

CardButton::CardButton(QWidget* parent) : CardButton(Look::Card, parent) {}

CardButton::CardButton(Look look, QWidget* parent) : QAbstractButton(parent), _look(look) {
  // StrongFocus lets both Tab and a click focus the card, and paintEvent then draws its focus
  // ring.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // A button takes its size hint as its minimum width and a fixed height; a card wraps its
  // texts to the width it gets, so it may shrink and grow.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Children take their text colour from the parent's roles, and a button's give the muted
  // button text: the card's texts read as main text, like the texts of any other card.
  setBackgroundRole(QPalette::Window);
  setForegroundRole(QPalette::WindowText);
  _row = new QHBoxLayout(this);
  _row->setSpacing(look == Look::Card ? 14 : 12);
  _applyMargins();
}

void CardButton::_applyMargins() {
  // Padding is 16×14 for a card and 12×10 for a flat header, plus the inset on each side. A card
  // given setInset(8, 4) gets margins of 24 and 18.
  const int h = _look == Look::Card ? 16 : 12;
  const int v = _look == Look::Card ? 14 : 10;
  _row->setContentsMargins(h + _insetX, v + _insetY, h + _insetX, v + _insetY);
}

void CardButton::addToRow(QWidget* child, int stretch, Qt::Alignment alignment) {
  // The child keeps no mouse or focus of its own, so a click anywhere in the row presses the card.
  child->setAttribute(Qt::WA_TransparentForMouseEvents);
  child->setFocusPolicy(Qt::NoFocus);
  _row->addWidget(child, stretch, alignment);
}

void CardButton::addLayoutToRow(QLayout* layout, int stretch) {
  _row->addLayout(layout, stretch);
  ignoreMouse(layout);
}

void CardButton::setInset(int horizontal, int vertical) {
  _insetX = horizontal;
  _insetY = vertical;
  _applyMargins();
  update();
}

QSize CardButton::sizeHint() const {
  // Size queries are answered by the row, whose margins already include the padding and the inset.
  return _row->sizeHint();
}
QSize CardButton::minimumSizeHint() const {
  return _row->minimumSize();
}
bool CardButton::hasHeightForWidth() const {
  return _row->hasHeightForWidth();
}
int CardButton::heightForWidth(int width) const {
  // Without height-for-width content in the row, the height stays that of the size hint.
  return _row->hasHeightForWidth() ? _row->totalHeightForWidth(width) : sizeHint().height();
}

void CardButton::paintEvent(QPaintEvent*) {
  const HudTheme& th = currentHudTheme();
  // Hover only shows while enabled.
  const bool hover = _hover && isEnabled();
  const bool flat = _look == Look::Flat;
  // A flat header at rest, unfocused and not pressed paints nothing, and the surrounding card's
  // surface shows through.
  if (flat && !hover && !isDown() && !hasFocus()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF box = QRectF(rect()).adjusted(_insetX, _insetY, -_insetX, -_insetY);
  qreal r = radius;
  QColor fill;
  QColor border;
  qreal borderWidth = 0;
  if (flat) {
    // The flat mark shrinks a further 2 px per side and its radius drops by the full 4 px: a
    // radius of 16 is drawn at 12.
    box.adjust(kFlatInset / 2, kFlatInset / 2, -kFlatInset / 2, -kFlatInset / 2);
    r = radius - kFlatInset;
    fill = isDown() ? withOpacity(th.primary, 0.16)
                    : (hover ? withOpacity(th.primary, 0.08) : QColor(Qt::transparent));
  } else {
    // On the dark theme the card surface is slightly translucent. Pressing and hovering blend the
    // accent over the surface at 16% and 8%.
    fill = th.isDark() ? withOpacity(th.surface, 0.92) : th.surface;
    if (isDown())
      fill = over(th.primary, 0.16, th.surface);
    else if (hover)
      fill = over(th.primary, 0.08, th.surface);
    border = withOpacity(th.primary, th.isDark() ? 0.30 : 0.22);
    borderWidth = 1;
  }
  // Focus replaces the border in both looks with a 2 px accent line, so even a flat header shows
  // where focus is.
  if (hasFocus()) {
    border = th.primary;
    borderWidth = 2;
  }
  // The path is inset by half the pen width so the centred stroke stays inside the box. A 2 px
  // focus border is drawn on a path 1 px in.
  const qreal half = borderWidth / 2;
  QPainterPath path;
  path.addRoundedRect(box.adjusted(half, half, -half, -half), r, r);
  p.fillPath(path, fill);
  if (borderWidth > 0) {
    p.setPen(QPen(border, borderWidth));
    p.drawPath(path);
  }
}

bool CardButton::hitButton(const QPoint& pos) const {
  // Clicks in the inset margin around the painted card do not press it.
  return rect().adjusted(_insetX, _insetY, -_insetX, -_insetY).contains(pos);
}

void CardButton::keyPressEvent(QKeyEvent* event) {
  // Return and Enter click an enabled card. Other keys, Space among them, go to the base class.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
    click();
    event->accept();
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
  // The enabled state is pushed to direct children only. They ignore the mouse, so this changes
  // only how they are drawn.
  if (event->type() == QEvent::EnabledChange) {
    // Disabled cards show their content faded.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      child->setEnabled(isEnabled());
  }
  QAbstractButton::changeEvent(event);
}

}  // namespace vaastu
