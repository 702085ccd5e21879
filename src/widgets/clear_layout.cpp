#include "widgets/clear_layout.h"

#include <QLayout>
#include <QWidget>

namespace vaastu {

void clearLayout(QLayout* layout) {
  if (!layout) return;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Out of the tree at once (lookups no longer find it), destroyed once control is back
      // in the event loop.
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    } else if (QLayout* child = item->layout()) {
      clearLayout(child);
    }
    delete item;  // a nested layout is its own item
  }
}

}  // namespace vaastu
