#include "platform/platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>

#include <QRandomGenerator>
#else
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QtConcurrent/QtConcurrentRun>
#include <csignal>
#include <thread>
#endif

namespace vaastu::platform {

namespace {

QString envPath(const char* name) {
  return qEnvironmentVariable(name);
}

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

// --- Folders -------------------------------------------------------------------------------

QString appDataDir() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!dir.isEmpty()) QDir().mkpath(dir);
  return dir;
}

QString preferencesFile() {
  const QString fromEnv = envPath("VAASTU_PREFS_FILE");
  if (!fromEnv.isEmpty()) return fromEnv;
  return joinPath(appDataDir(), QStringLiteral("preferences.json"));
}

QString contentDir() {
  return joinPath(appDataDir(), QStringLiteral("tavo_content"));
}

QString downloadsDir() {
  const QString fromEnv = envPath("VAASTU_DOWNLOADS_DIR");
  if (!fromEnv.isEmpty()) return fromEnv;
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (!downloads.isEmpty() && QFileInfo(downloads).isDir()) return downloads;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  // Neither exists yet: the Downloads folder is where a user looks first.
  return !downloads.isEmpty() ? downloads : documents;
}

QString tempDir() {
#ifdef Q_OS_WIN
  return QDir::tempPath();
#else
  const QString fromEnv = envPath("TMPDIR");
  return fromEnv.isEmpty() ? QStringLiteral("/tmp") : fromEnv;
#endif
}

QString updateDir() {
  return joinPath(tempDir(), QStringLiteral("tavo_updates"));
}

QString suiteDir() {
  const QString appData = envPath("APPDATA");
#ifdef Q_OS_WIN
  if (appData.isEmpty()) return {};
  return joinPath(QDir::fromNativeSeparators(appData), QStringLiteral("TAVO"));
#else
  if (!appData.isEmpty()) return joinPath(appData, QStringLiteral("TAVO"));
  QString config = envPath("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = joinPath(QDir::homePath(), QStringLiteral(".config"));
  return joinPath(config, QStringLiteral("TAVO"));
#endif
}

QString joinPath(const QString& dir, const QString& name) {
  if (dir.isEmpty()) return name;
  if (name.isEmpty()) return dir;
  QString out = dir;
  while (out.size() > 1 && (out.endsWith(QLatin1Char('/')) || out.endsWith(QLatin1Char('\\'))))
    out.chop(1);
  if (!out.endsWith(QLatin1Char('/'))) out += QLatin1Char('/');
  QString tail = name;
  while (tail.startsWith(QLatin1Char('/')) || tail.startsWith(QLatin1Char('\\'))) tail.remove(0, 1);
  return out + tail;
}

QString nativePath(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// --- Files ---------------------------------------------------------------------------------

#ifdef Q_OS_WIN

bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error) {
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath())) {
    setError(error, QStringLiteral("cannot create the folder"));
    return false;
  }
  const QString target = QDir::toNativeSeparators(info.absoluteFilePath());
  HANDLE handle = INVALID_HANDLE_VALUE;
  QString temp;
  for (int attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temp = target + QStringLiteral(".tmp-") +
           QString::number(QRandomGenerator::global()->generate(), 16);
    handle = CreateFileW(reinterpret_cast<LPCWSTR>(temp.utf16()), GENERIC_WRITE, 0, nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    setError(error, QStringLiteral("cannot create a temporary file"));
    return false;
  }
  bool ok = true;
  qint64 done = 0;
  while (ok && done < data.size()) {
    const DWORD chunk = DWORD(qMin<qint64>(data.size() - done, 1 << 20));
    DWORD written = 0;
    ok = WriteFile(handle, data.constData() + done, chunk, &written, nullptr) && written > 0;
    done += written;
  }
  // The rename must not reach the disk before the data it points to.
  ok = ok && FlushFileBuffers(handle);
  CloseHandle(handle);
  ok = ok && MoveFileExW(reinterpret_cast<LPCWSTR>(temp.utf16()),
                         reinterpret_cast<LPCWSTR>(target.utf16()),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    DeleteFileW(reinterpret_cast<LPCWSTR>(temp.utf16()));
    setError(error, QStringLiteral("cannot write the file"));
  }
  return ok;
}

void syncFolder(const QString&) {}

#else

void syncFolder(const QString& dir) {
  const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error) {
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath())) {
    setError(error, QStringLiteral("cannot create the folder"));
    return false;
  }
  // QSaveFile writes beside the target and renames over it on commit; cancelWriting() and a
  // failed commit remove the temporary.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    setError(error, file.errorString());
    return false;
  }
  if (file.write(data) != data.size() || !file.flush()) {
    setError(error, file.errorString());
    file.cancelWriting();
    return false;
  }
  // The rename must not reach the disk before the data it points to.
  if (::fsync(file.handle()) != 0) {
    setError(error, QStringLiteral("cannot sync the file"));
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    setError(error, file.errorString());
    return false;
  }
  syncFolder(info.absolutePath());
  return true;
}

#endif

QByteArray readFileCapped(const QString& path, qint64 cap, bool* ok) {
  if (ok) *ok = false;
  // Only regular files (after following links): opening a FIFO would wait for a writer, and
  // a device or a folder has no end to read to.
  if (cap < 0 || !QFileInfo(path).isFile()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.isSequential()) return {};
  // The size is only a first check: a file that grows while being read is still cut off at
  // the cap.
  const qint64 size = file.size();
  if (size > cap) return {};
  // Reading asks for as many bytes as the file has (one more to see it grow), never for the
  // cap itself: a read reserves what it asks for, and the cap may be far beyond any buffer.
  QByteArray out = file.read(size + 1);
  while (out.size() <= cap && file.error() == QFileDevice::NoError) {
    const QByteArray more = file.read(std::min<qint64>(cap + 1 - out.size(), qint64(1) << 20));
    if (more.isEmpty()) break;
    out += more;
  }
  if (out.size() > cap || file.error() != QFileDevice::NoError) return {};
  if (ok) *ok = true;
  return out;
}

// --- Desktop opener ------------------------------------------------------------------------

namespace {
QMutex gOpenerMutex;
Opener gOpener;
}  // namespace

void setOpener(Opener opener) {
  QMutexLocker lock(&gOpenerMutex);
  gOpener = std::move(opener);
}

bool openUrl(const QUrl& url) {
  Opener opener;
  {
    QMutexLocker lock(&gOpenerMutex);
    opener = gOpener;
  }
  if (opener) return opener(url);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

bool openFile(const QString& path) {
  return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

// --- Processes -----------------------------------------------------------------------------

bool startDetached(const QString& program, const QStringList& args, const QString& workDir,
                   qint64* pid) {
  return QProcess::startDetached(program, args, workDir, pid);
}

QString executablePath() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
  return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(n)));
#else
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#endif
}

qint64 processId() {
  return QCoreApplication::applicationPid();
}

#ifndef Q_OS_WIN
namespace {

// The signal handler only writes a byte into this pair; the notifier reads it on the UI thread.
int gSignalPipe[2] = {-1, -1};
std::function<void()>* gOnTermination = nullptr;

void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto n = ::write(gSignalPipe[0], &byte, 1);
}

}  // namespace
#endif

void onTerminationRequest(std::function<void()> onRequest) {
#ifdef Q_OS_WIN
  Q_UNUSED(onRequest);
#else
  if (!gOnTermination) gOnTermination = new std::function<void()>;
  *gOnTermination = std::move(onRequest);
  if (gSignalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
    char buffer[16];
    [[maybe_unused]] const auto n = ::read(gSignalPipe[1], buffer, sizeof buffer);
    if (gOnTermination && *gOnTermination) (*gOnTermination)();
  });
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
#endif
}

void connectSessionBusEarly() {
#ifndef Q_OS_WIN
  // Only the desktop platforms have the bridge (not a report run's offscreen one).
  const QString name = QGuiApplication::platformName();
  if (name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland"))) return;
  // On a pool thread of the application's global pool, which the application waits for when it
  // ends: the connection may take a while where the bus has to be started first.
  (void)QtConcurrent::run([] { (void)QDBusConnection::sessionBus(); });
#endif
}

namespace {

#ifndef Q_OS_WIN
// Joined at the latest when the program ends.
struct FontConfigLoader {
  std::thread thread;
  ~FontConfigLoader() {
    if (thread.joinable()) thread.join();
  }
};

std::thread& fontConfigLoader() {
  static FontConfigLoader loader;
  return loader.thread;
}
#endif

}  // namespace

void loadFontConfigEarly() {
#ifndef Q_OS_WIN
  std::thread& loader = fontConfigLoader();
  if (loader.joinable()) return;
  // The default configuration, which the toolkit's font database then takes as it is.
  loader = std::thread([] { FcInit(); });
#endif
}

void waitForFontConfig() {
#ifndef Q_OS_WIN
  std::thread& loader = fontConfigLoader();
  if (loader.joinable()) loader.join();
#endif
}

namespace {

// Writes once to every page that [begin, end) reaches into.
void touchPages(unsigned char* begin, unsigned char* end, uintptr_t page) {
  for (unsigned char* p = begin; p < end;) {
    *p = 0;
    p = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(p) & ~(page - 1)) + page);
  }
}

}  // namespace

void prefaultForWriting(void* data, size_t bytes) {
  auto* begin = static_cast<unsigned char*>(data);
  auto* end = begin + bytes;
  constexpr uintptr_t kPage = 4096;
#if !defined(Q_OS_WIN) && defined(MADV_POPULATE_WRITE)
  // The whole pages inside the range in one call (Linux 5.14 on); the pages it only partly
  // covers at either end are written to.
  const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + kPage - 1) & ~(kPage - 1);
  const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(kPage - 1);
  if (last > first &&
      ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0) {
    touchPages(begin, reinterpret_cast<unsigned char*>(first), kPage);
    touchPages(reinterpret_cast<unsigned char*>(last), end, kPage);
    return;
  }
#endif
  touchPages(begin, end, kPage);
}

// --- Update installation -------------------------------------------------------------------

bool makePrivateFolder(const QString& dir, QString* error) {
#ifdef Q_OS_WIN
  if (!QDir().mkpath(dir)) {
    setError(error, QStringLiteral("cannot create ") + dir);
    return false;
  }
  return true;
#else
  const QByteArray path = QFile::encodeName(dir);
  const QString parent = QFileInfo(dir).absolutePath();
  if (!QDir().mkpath(parent)) {
    setError(error, QStringLiteral("cannot create ") + parent);
    return false;
  }
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
    setError(error, QStringLiteral("cannot create ") + dir);
    return false;
  }
  struct stat st = {};
  if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    setError(error, dir + QStringLiteral(" is not a private folder of this user"));
    return false;
  }
  return true;
#endif
}

bool isWindows() {
#ifdef Q_OS_WIN
  return true;
#else
  return false;
#endif
}

QString installScriptSuffix() {
  return isWindows() ? QStringLiteral("_apply.ps1") : QStringLiteral("_apply.sh");
}

QStringList installScriptCommand(const QString& script) {
  if (isWindows())
    return {QStringLiteral("powershell.exe"),
            QStringLiteral("-NoProfile"),
            QStringLiteral("-ExecutionPolicy"),
            QStringLiteral("Bypass"),
            QStringLiteral("-WindowStyle"),
            QStringLiteral("Hidden"),
            QStringLiteral("-File"),
            nativePath(script)};
  return {QStringLiteral("/bin/sh"), script};
}

}  // namespace vaastu::platform
