#include "widgets/clear_layout.h"

#include <QLayout>
#include <QWidget>

namespace vaastu {

void clearLayout(QLayout* layout) {
  if (!layout) return;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      discardWidget(w);
    } else if (QLayout* child = item->layout()) {
      clearLayout(child);
    }
    delete item;  // a nested layout is its own item
  }
}

void discardWidget(QWidget* widget) {
  if (!widget) return;
  // Destroyed once control is back in the event loop, so a widget whose signal led here is
  // not deleted under its own feet.
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
}

}  // namespace vaastu
