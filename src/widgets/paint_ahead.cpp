#include "widgets/paint_ahead.h"

#include <QWidget>

namespace vaastu {

namespace {

// Visible widgets only: a hidden one's children are hidden too, so whole hidden screens (the
// tabs kept for later) are skipped at once.
void visitVisible(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow() || !w->isVisible()) continue;
    if (auto* ahead = dynamic_cast<PaintsAhead*>(w)) ahead->paintAhead();
    visitVisible(w);
  }
}

}  // namespace

void startPaintingAhead(QWidget* window) {
  if (window && window->isVisible()) visitVisible(window);
}

}  // namespace vaastu
