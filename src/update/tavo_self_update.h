#pragma once
// This application's self-update, the part without windows: whether the registry offers a newer
// build, the download into the update folder (signature and archive checked before a file is
// accepted), the install script started when the application ends, and the exit hook that
// starts it. The flow that shows messages and the progress dialog lives with the window.
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "update_core/tavo_update.h"

namespace vaastu {

class Preferences;

// This application's update: the registry is made ready, then fetched (forced or not), and the
// registry's row for this app is offered against the running build. Nothing when there is none.
QFuture<std::optional<TavoUpdate>> tavoSelfUpdate(bool force = false);
// Updates of the other suite apps: the desktop build installs only itself, so always empty.
QFuture<QList<TavoUpdate>> tavoOtherUpdates();

// The steps, for the window-side flow and for tests.
namespace tavoupdate {

// The update folder (platform::updateDir()), created when missing. The temporary folder may be
// shared with other users (Linux), so the folder must be a real folder owned by this user that
// nobody else can write to; otherwise nothing is done there: "" and `error`.
QString updateFolder(QString* error = nullptr);

struct Download {
  QString file;   // the accepted archive; empty on failure
  QString error;  // short English reason on failure (never shown as is)
  bool ok() const { return !file.isEmpty(); }
};

// Downloads the update's archive into the update folder (reusing one already there when it
// still checks out), reporting progress as a fraction from 0 to 1 when the length is known.
// A file is accepted only when its length is the registry's size (when one is given), its
// signature matches this build's update key for this app, build, length and SHA-256 digest,
// and every entry of the archive passes checkUpdateArchive; otherwise the ".part" file is
// deleted. Always settles, on the UI thread.
QFuture<Download> download(const TavoUpdate& update, std::function<void(double)> onProgress = {});

// The reason `file` is not an authentic, safe archive of `update`; empty when it is.
QString verifyArchive(const QString& file, const TavoUpdate& update);

// Installs the archive: writes the install script into the update folder (Windows: the
// PowerShell script with a byte-order mark; Linux: the archive is unpacked into the work folder
// and a sh script written), stores `build` as the one tried, and starts the script detached.
// With `restart` the application then ends with exit code 0. Once the script runs the exit
// hook is disarmed (closing must not install twice); when the script could not be written or
// started it stays as it was, so an update promised for the close still installs then, and
// the answer is false.
bool startInstall(const QString& file, long long build, bool restart);

// Arms the exit hook (replacing one armed before): when the application is closed it installs
// `file` without a restart.
void installOnExit(const QString& file, long long build);
bool exitHookArmed();
// Runs the armed hook once (failures ignored) and disarms it. Called when the application ends.
void runExitHook();
void disarmExitHook();

// The update state in the preferences is read and written only here: "tavo.update.ready"
// ({"build", "path", "size", "sig"} of an archive downloaded and waiting for the close: what
// its signature is checked against again before it is installed) and "tavo.update.tried" (the
// build whose installation was last started).
struct Ready {
  long long build = 0;
  QString path;
  long long size = 0;
  std::string sig;
};
Ready readReady(const Preferences& prefs);
void writeReady(Preferences& prefs, const TavoUpdate& update, const QString& path);

// An archive downloaded at start-up: noted as ready (so a run that ends without installing it
// leaves it to the next start) and installed when the application closes.
void keepForExit(Preferences& prefs, const QString& file, const TavoUpdate& update);

// What this start does with an archive noted as ready by an earlier run.
struct Pending {
  enum class Action {
    None,     // nothing ready, or it no longer applies (the note is removed)
    Tried,    // its installation was started once already: not again (the note stays)
    Install,  // a newer build whose archive is there: install it with a restart
  };
  Action action = Action::None;
  long long build = 0;
  QString path;
  TavoUpdate update;  // what the archive must be, for the signature check before installing
};
// Never throws; a note that cannot be read, or that carries no signature, is removed. An
// Install still needs verifyPending before the archive is used.
Pending pendingUpdate(Preferences& prefs);

// The reason the pending archive may not be installed (see verifyArchive); empty when it may.
// Reads and hashes the archive: run it off the UI thread.
QString verifyPending(const Pending& pending);

// What the steps use of the running process; tests replace it.
struct Environment {
  QString exe;     // the running executable; empty: platform::executablePath()
  qint64 pid = 0;  // 0: platform::processId()
  // Starts a program detached; empty: platform::startDetached.
  std::function<bool(const QString& program, const QStringList& args)> start;
  // Ends the application; empty: QCoreApplication::exit.
  std::function<void(int code)> quit;
  QString publicKey;                  // empty: the build's update key
  qint64 unknownSizeCap = 1LL << 30;  // the most bytes taken when the registry gives no size
};
void setEnvironmentForTesting(std::optional<Environment> environment);

// The install script's path and the work folder inside the update folder.
QString scriptPath();
QString workPath();

}  // namespace tavoupdate
}  // namespace vaastu
