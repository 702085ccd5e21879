#pragma once
// A short message floating at the bottom of the window (a snack bar), for outcomes that need
// no answer: "Could not open it.", "Connected — …". It goes away by itself; a newer message
// replaces the one on screen.
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace vaastu {

// Shows `text` at the bottom of the window that holds `anchor`, for `durationMs`. Returns the
// message's label (objectName "snackBar"), owned by the window; null when there is no window.
QLabel* showFloatingMessage(QWidget* anchor, const QString& text, int durationMs = 4000);

// A message with one action button and a close button, for outcomes the user may act on
// ("Update downloaded …" with "Restart now"). Choosing the action runs `onAction` and closes
// the message. A persistent message stays until it is used or dismissed; otherwise it goes
// after `durationMs`. Escape dismisses it while it has the focus. Returns the message (objectName
// "snackBar"; its button "snackBar.action", its close button "snackBar.close").
QWidget* showActionMessage(QWidget* anchor, const QString& text, const QString& actionLabel,
                           std::function<void()> onAction, int durationMs = 4000,
                           bool persistent = false);

}  // namespace vaastu
