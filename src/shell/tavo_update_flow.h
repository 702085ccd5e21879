#pragma once
// The self-update as the user meets it: the silent check after start-up (download in the
// background, install when the application closes, "Restart now"), the installation of an
// update left over from an earlier run, and the suite page's "Update" with its progress dialog.
#include <QFuture>
#include <QString>

#include "update_core/tavo_update.h"

class QWidget;

namespace vaastu {

class Preferences;

// The start-up check, once per run (the apps button starts it after its first frame): installs
// a pending update, else looks for one, counts it on the apps button, downloads it silently and
// arms the exit hook, then offers "Restart now" in a lasting message in `context`'s window.
void tavoCheckForUpdates(QWidget* context);

// Installs an update downloaded in an earlier run that was never installed (with a restart,
// after showing "Updating to the new version…" for 1.5 s). True when the installation was
// started. A ready entry that no longer applies is removed; a build whose installation was
// started once already is not started again.
QFuture<bool> installPendingUpdate(QWidget* context, Preferences* prefs);

// The suite page's "Update": downloads with a progress dialog that cannot be dismissed, then
// installs with a restart. False (with a message) when the download failed, and for updates
// of other apps.
QFuture<bool> runTavoUpdate(QWidget* context, const TavoUpdate& update);

// Makes the suite link use the self-update: the apps button's start-up check and the suite
// page's update check.
void installTavoSelfUpdate();

// Tests: the pause before a pending installation (1500 ms).
void setTavoPendingDelayForTesting(int ms);

}  // namespace vaastu
