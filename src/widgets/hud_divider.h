#pragma once
// A 1 px divider line.
#include <QFrame>

namespace vaastu {

// A 1 px line in the outline colour.
QFrame* hudDivider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

}  // namespace vaastu
