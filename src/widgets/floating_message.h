#pragma once
// A short message floating at the bottom of the window (a snack bar), for outcomes that need
// no answer: "Could not open it.", "Connected — …". It goes away by itself; a newer message
// replaces the one on screen.
#include <QString>

class QLabel;
class QWidget;

namespace vaastu {

// Shows `text` at the bottom of the window that holds `anchor`, for `durationMs`. Returns the
// message's label (objectName "snackBar"), owned by the window; null when there is no window.
QLabel* showFloatingMessage(QWidget* anchor, const QString& text, int durationMs = 4000);

}  // namespace vaastu
