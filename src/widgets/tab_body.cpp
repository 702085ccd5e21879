#include "widgets/tab_body.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QList>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/accessibility.h"

namespace vaastu {

TabBody::TabBody(const QList<QWidget*>& children, QWidget* parent) : QScrollArea(parent) {
  installAccessibility();
  setObjectName(QStringLiteral("tabBody"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("tabBodyContent"));
  content->setAutoFillBackground(false);
  _row = new QHBoxLayout(content);
  _row->setContentsMargins(padding, padding, padding, padding);
  _row->setSpacing(0);

  _columnWidget = new QWidget;
  _columnWidget->setObjectName(QStringLiteral("tabBodyColumn"));
  _columnWidget->setMaximumWidth(maxContentWidth);
  _columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  _column = new QVBoxLayout(_columnWidget);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(4);
  _column->addStretch(1);
  _row->addWidget(_columnWidget, 1);
  setWidget(content);

  for (QWidget* child : children) addWidget(child);
}

bool TabBody::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::LayoutRequest:
      // The scroll area measures its whole content (every wrapped label at several widths)
      // on each of these. A screen gets many of them while it is built and moved into the
      // window, all before it can be seen: measure once, when it is shown.
      if (!isVisible()) {
        _measurePending = true;
        return QAbstractScrollArea::event(event);
      }
      break;
    case QEvent::Show:
      // Showing resizes the area first when its size changed, which measures; otherwise
      // catch up here.
      if (_measurePending) {
        _measurePending = false;
        QEvent request(QEvent::LayoutRequest);
        QScrollArea::event(&request);
      }
      break;
    default:
      break;
  }
  return QScrollArea::event(event);
}

void TabBody::resizeEvent(QResizeEvent* event) {
  _measurePending = false;  // the scroll area measures on every resize
  QScrollArea::resizeEvent(event);
}

bool TabBody::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) _centreColumn();
  return QScrollArea::viewportEvent(event);
}

// Side margins grow with the viewport so the column keeps at most 760 px in the middle
// (the scroll bar coming and going changes the viewport, hence the viewport's resizes).
void TabBody::_centreColumn() {
  const int side = std::max(padding, (viewport()->width() - maxContentWidth) / 2);
  const QMargins m = _row->contentsMargins();
  if (m.left() != side) _row->setContentsMargins(side, padding, side, padding);
}

void TabBody::addWidget(QWidget* child) {
  // Children go before the trailing stretch that keeps short content at the top.
  _column->insertWidget(_column->count() - 1, child);
}

void TabBody::insertWidget(int index, QWidget* child) {
  _column->insertWidget(std::clamp(index, 0, _column->count() - 1), child);
}

}  // namespace vaastu
