#pragma once
// The one place where the operating systems differ: the application's folders, durable file
// writes, the desktop opener and detached processes. Windows and Linux branches live side by
// side in platform.cpp; everything above this layer is written once.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace vaastu::platform {

// --- Folders -------------------------------------------------------------------------------

// The per-user application data folder (QStandardPaths::AppDataLocation), created on demand.
QString appDataDir();
// The preference file: $VAASTU_PREFS_FILE when set, else appDataDir()/"preferences.json".
QString preferencesFile();
// Downloaded practice content: appDataDir()/"tavo_content" (not created).
QString contentDir();
// The user's Downloads folder, else the Documents folder ($VAASTU_DOWNLOADS_DIR overrides).
QString downloadsDir();
// Temporary files. Windows: QDir::tempPath(); Linux: $TMPDIR when set and non-empty, else "/tmp".
QString tempDir();
// Update archives and the install script: tempDir()/"tavo_updates".
QString updateDir();
// The folder shared by the apps of the suite. Windows: %APPDATA%\TAVO; Linux: $APPDATA/TAVO when
// APPDATA is set, else $XDG_CONFIG_HOME/TAVO (default ~/.config/TAVO). Empty when none can be
// found (Windows without APPDATA).
QString suiteDir();

// `dir` and `name` joined by one separator (internal '/' form; empty `dir` gives `name`).
QString joinPath(const QString& dir, const QString& name);
// The path in the form the operating system shows (backslashes on Windows), for users and for
// other programs.
QString nativePath(const QString& path);

// --- Files ---------------------------------------------------------------------------------

// Replaces `path` by `data` durably and atomically: a temporary file in the same folder is
// written, flushed and synced, then renamed over the target, and the folder is synced (Linux).
// Missing parent folders are created. On failure the target is untouched, no temporary file is
// left behind, and `error` (when given) receives a short English reason.
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);

// Makes a rename or removal inside `dir` durable (Linux: fsync of the folder; nothing to do on
// Windows, where the rename itself is written through).
void syncFolder(const QString& dir);

// The whole file when it is a regular file (links followed) of at most `cap` bytes. A larger,
// missing or unreadable file, and a FIFO, device or folder, give an empty array and
// *ok = false without blocking; an empty file gives an empty array and *ok = true.
QByteArray readFileCapped(const QString& path, qint64 cap, bool* ok = nullptr);

// --- Desktop opener ------------------------------------------------------------------------

// Opens an address in the default browser (or a local file in its default application).
// Gives false when the desktop refused.
bool openUrl(const QUrl& url);
// openUrl(QUrl::fromLocalFile(path)).
bool openFile(const QString& path);

// Replaces the desktop opener, so tests can see what would have been opened. An empty
// function restores the desktop's own.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

// --- Processes -----------------------------------------------------------------------------

// Starts a program that outlives this one. `pid` (when given) receives its process id.
bool startDetached(const QString& program, const QStringList& args, const QString& workDir = {},
                   qint64* pid = nullptr);
// The running executable's full path.
QString executablePath();
// This process's id.
qint64 processId();

// Asks `onRequest` (on the UI thread) to close the application when the process is told to end
// by the system: SIGTERM or SIGINT on Linux. Windows sends its close requests to the windows
// themselves. A second call replaces the function.
void onTerminationRequest(std::function<void()> onRequest);

// Starts connecting to the desktop session's message bus on a worker thread, on Linux, and
// returns at once. The toolkit's screen-reader bridge connects to that bus when the event loop
// first runs and waits for the connection; started early, the connection is made while the
// window is being built rather than before it. Call once the application object exists.
// Nothing on Windows, which has no such bus.
void connectSessionBusEarly();

// Starts reading the system's font configuration (fontconfig's files and caches, several
// milliseconds) on a worker thread, on Linux, and returns at once: the toolkit reads it when the
// first font is resolved, which would otherwise wait for it after the window system is
// connected. Call before the application object exists; `waitForFontConfig` before the first
// font is resolved, so that the toolkit finds it read rather than reading it a second time.
// Nothing on Windows.
void loadFontConfigEarly();
void waitForFontConfig();

// Makes every page of the writable memory [data, data + bytes) present, so that writing to it
// later faults nothing. What the memory holds is not kept. Linux asks the kernel to fill in
// the pages in one call; elsewhere each page is written once.
void prefaultForWriting(void* data, size_t bytes);

// --- Update installation -------------------------------------------------------------------

// Creates `dir` (and missing parents) as a folder private to this user. On Linux, where the
// temporary folder is shared, an existing `dir` must be a real folder (not a link) owned by
// this user that nobody else can write to. False and `error` otherwise.
bool makePrivateFolder(const QString& dir, QString* error = nullptr);

// The install script of an update: Windows runs a PowerShell script, Linux a sh script.
bool isWindows();
// "_apply.ps1" on Windows, "_apply.sh" elsewhere; follows the app id in the script's name.
QString installScriptSuffix();
// The command line that runs `script` detached: powershell.exe -NoProfile -ExecutionPolicy
// Bypass -WindowStyle Hidden -File SCRIPT, or /bin/sh SCRIPT.
QStringList installScriptCommand(const QString& script);

}  // namespace vaastu::platform
