/*
 * Builds a frameless 1 px QFrame, thin across the given orientation, tagged "divider" with a
 * styled background so style sheets colour it.
 */
#include "widgets/hud_divider.h"

namespace vaastu {

QFrame* hudDivider(Qt::Orientation orientation, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setProperty("divider", true);
  line->setFrameShape(QFrame::NoFrame);
  if (orientation == Qt::Horizontal)
    line->setFixedHeight(1);
  else
    line->setFixedWidth(1);
  line->setAttribute(Qt::WA_StyledBackground);
  return line;
}

}  // namespace vaastu
