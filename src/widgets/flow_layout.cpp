/*
 * Implements a wrapping row layout. Items keep their size hints and are placed left to right,
 * starting a new line when the next item would pass the right edge. A single routine, _layout,
 * both measures and places: heightForWidth runs it without moving anything and setGeometry runs it
 * to set item rectangles, so the measured height always matches the placement.
 */
#include "widgets/flow_layout.h"

#include <QWidget>

namespace vaastu {

FlowLayout::FlowLayout(int hSpacing, int vSpacing, QWidget* parent)
    : QLayout(parent), _hSpacing(hSpacing), _vSpacing(vSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
  _items.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  return _items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
  // An out-of-range index returns null, as QLayout expects from takeAt.
  return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
  return _layout(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : _items) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  int w = 0, h = 0;
  for (const QLayoutItem* item : _items) {
    const QSize s = item->sizeHint();
    // The hint lays every item on one line: the width is the sum of the widths with spacing
    // between them, and the height is the tallest item.
    w += s.width() + (w > 0 ? _hSpacing : 0);
    h = std::max(h, s.height());
  }
  const QMargins m = contentsMargins();
  return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  _layout(rect, true);
}

int FlowLayout::_layout(const QRect& rect, bool apply) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.marginsRemoved(m);
  int x = area.x();
  int y = area.y();
  int lineHeight = 0;
  for (QLayoutItem* item : _items) {
    if (item->isEmpty()) continue;
    // An item wider than the area is cut to the area's width, so it takes a line of its own
    // instead of overflowing.
    const QSize s = item->sizeHint().boundedTo(QSize(std::max(1, area.width()), QWIDGETSIZE_MAX));
    // The x > area.x() test keeps the first item of a line on that line even when it alone fills
    // the width.
    if (x > area.x() && x + s.width() > area.x() + area.width()) {
      x = area.x();
      y += lineHeight + _vSpacing;
      lineHeight = 0;
    }
    if (apply) item->setGeometry(QRect(QPoint(x, y), s));
    x += s.width() + _hSpacing;
    lineHeight = std::max(lineHeight, s.height());
  }
  // Height is measured from rect's top: two 20 px lines with spacing 6 and no margins give 20 + 6
  // + 20 = 46.
  return y + lineHeight - rect.y() + m.bottom();
}

}  // namespace vaastu
