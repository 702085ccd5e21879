#pragma once
// Showing and hiding widgets while a screen is built.
#include <QWidget>

namespace vaastu {

// Shows or hides `widget` only when that changes anything. Showing a widget that is not hidden
// (a new one in a parent not shown yet, which will appear with it) would still polish it and
// lay its content out at whatever size it has at that moment, all of which is done again when
// the window shows it.
inline void setShown(QWidget* widget, bool shown) {
  if (widget && widget->isHidden() == shown) widget->setVisible(shown);
}

}  // namespace vaastu
