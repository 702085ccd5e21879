/*
 * Drives this application's self-update. tavoSelfUpdate asks the registry for an offer. download
 * fetches the archive into the update folder and verifies it off the UI thread, and startInstall
 * writes and launches the install script. A ready note in the preferences carries a downloaded
 * archive to the next start, where pendingUpdate reads it back. One process-wide exit hook holds
 * the install promised for the close; startInstall takes it while it runs and gives it back only
 * on failure. Every process dependency goes through environment(), which fills the gaps of an
 * optional test override with the real values.
 */
#include "update/tavo_self_update.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "engine/build_info.h"
#include "net/http.h"
#include "platform/platform.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "suite/tavo_registry.h"
#include "update/update_archive.h"
#include "update_core/update_signing.h"
#include "utils/json_bytes.h"
#include "utils/when_done.h"

namespace vaastu {

// Settles only after both registry steps finish, in this order: the registry is made ready before
// it is refreshed. When the registry has no row for this app, the result is an empty optional
// rather than an error.
QFuture<std::optional<TavoUpdate>> tavoSelfUpdate(bool force) {
  auto* app = QCoreApplication::instance();
  // Without an application object there is no context for the whenDone callbacks, so it answers
  // nothing at once.
  if (!app) return QtFuture::makeReadyFuture(std::optional<TavoUpdate>());
  // Shared, so the nested callbacks keep the promise alive after this function has returned its
  // future.
  auto promise = std::make_shared<QPromise<std::optional<TavoUpdate>>>();
  promise->start();
  whenDone(ensureTavoRegistry(), app, [promise, force, app] {
    whenDone(refreshTavoRegistry(force), app, [promise] {
      std::optional<TavoUpdate> update;
      if (auto self = tavoAppById(kTavoSelfId))
        update = tavoOffer(*self, tavoBuild, tavoDeviceAbis(), false);
      promise->addResult(update);
      promise->finish();
    });
  });
  return promise->future();
}

QFuture<QList<TavoUpdate>> tavoOtherUpdates() {
  // Already settled and empty, so callers can chain on it like the other futures.
  return QtFuture::makeReadyFuture(QList<TavoUpdate>{});
}

namespace tavoupdate {

namespace {

std::optional<Environment>& testEnvironment() {
  // A function-local static, so the override exists on first use whatever the order of static
  // initialisation.
  static std::optional<Environment> environment;
  return environment;
}

Environment environment() {
  // Each field left empty or zero in the override (or every field, without one) falls back to the
  // real process value. For example, a test that sets only start still gets the real exe, pid,
  // quit and key.
  Environment e = testEnvironment().value_or(Environment{});
  if (e.exe.isEmpty()) e.exe = platform::executablePath();
  if (e.pid == 0) e.pid = platform::processId();
  if (!e.start)
    e.start = [](const QString& program, const QStringList& args) {
      return platform::startDetached(program, args);
    };
  if (!e.quit) e.quit = [](int code) { QCoreApplication::exit(code); };
  if (e.publicKey.isEmpty()) e.publicKey = QString::fromStdString(updatePublicKey());
  return e;
}

std::function<void()>& exitHook() {
  // The install promised for the close; empty when none is armed.
  static std::function<void()> hook;
  return hook;
}

QString appId() {
  return QString::fromUtf8(kTavoSelfId.data(), qsizetype(kTavoSelfId.size()));
}

Preferences* loadedPrefs() {
  // Never waits: while the preferences are still loading this gives null, and callers skip what
  // needs them.
  auto f = Preferences::instance();
  return f.isFinished() ? f.result() : nullptr;
}

// A failed installation is noted beside the archive, as the install script does.
void appendLog(const QString& archive, const QString& error) {
  QFile log(archive + QStringLiteral(".log"));
  // The log is <archive>.log; when it cannot be opened for appending, the error is dropped.
  if (!log.open(QIODevice::Append | QIODevice::Text)) return;
  log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + error +
             QLatin1Char('\n'))
                .toUtf8());
}

// Deletes the older archives (and their partial downloads and logs) of this app in the folder.
void cleanUp(const QString& dir, const QString& keep, const QString& app) {
  const QDir folder(dir);
  // Matches by the prefix "<app>-". For app "x" with keep "x-5.zip", files such as "x-4.zip",
  // "x-4.zip.log" and "x-5.zip.part" are removed, while "x-5.zip" and any .ps1 or .sh file stay.
  for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QString name = info.fileName();
    if (name.startsWith(app + QLatin1Char('-')) && name != keep &&
        !name.endsWith(QLatin1String(".ps1")) && !name.endsWith(QLatin1String(".sh")))
      QFile::remove(info.filePath());
  }
}

}  // namespace

void setEnvironmentForTesting(std::optional<Environment> e) {
  // Passing nullopt restores the real environment.
  testEnvironment() = std::move(e);
}

QString updateFolder(QString* error) {
  const QString dir = platform::updateDir();
  // An empty result means failure, with the reason left in error by makePrivateFolder.
  if (!platform::makePrivateFolder(dir, error)) return {};
  return dir;
}

QString scriptPath() {
  // Both this path and workPath derive from the fixed app id, so every run reuses and overwrites
  // the same script and work folder.
  return platform::joinPath(platform::updateDir(), appId() + platform::installScriptSuffix());
}

QString workPath() {
  return platform::joinPath(platform::updateDir(), QStringLiteral("unpacked_") + appId());
}

namespace {

// verifyArchive against a given key: safe on a worker thread.
QString verifyWithKey(const QString& file, const TavoUpdate& update, const QString& publicKey) {
  // Checks run from cheapest to dearest: existence, length, a signature present, then digest and
  // signature, and only then the archive contents. A file that fails early is never opened as a
  // ZIP.
  const QFileInfo info(file);
  if (!info.isFile()) return QStringLiteral("no archive");
  const qint64 size = info.size();
  // A registry size of 0 or less means none was given, so any length passes here; the real length
  // still enters the signed statement.
  if (update.size > 0 && size != update.size) return QStringLiteral("incomplete download");
  if (update.sig.empty()) return QStringLiteral("the release is not signed");
  const auto digest = sha256FileHex(QFile::encodeName(file).toStdString());
  if (!digest) return QStringLiteral("cannot read the archive");
  // The statement binds app id, build, length and digest, so a genuine signature for another build
  // or another length fails.
  const std::string statement = updateStatement(update.app.id, update.build, size, *digest);
  if (!verifyUpdateStatement(publicKey.toStdString(), statement, update.sig))
    return QStringLiteral("the signature does not match");
  const ArchiveCheck check = checkUpdateArchive(file);
  if (!check.ok) return QStringLiteral("unsafe archive: ") + check.error;
  return {};
}

}  // namespace

QString verifyArchive(const QString& file, const TavoUpdate& update) {
  // Uses the environment's key, which a test override may replace.
  return verifyWithKey(file, update, environment().publicKey);
}

// Each early return settles at once with a reason. Otherwise the future settles later, from the
// whenDone callbacks on app's thread.
QFuture<Download> download(const TavoUpdate& update, std::function<void(double)> onProgress) {
  auto* app = QCoreApplication::instance();
  if (!app) return QtFuture::makeReadyFuture(Download{{}, QStringLiteral("no application")});
  QString error;
  const QString dir = updateFolder(&error);
  if (dir.isEmpty()) return QtFuture::makeReadyFuture(Download{{}, error});
  const QUrl url(QString::fromStdString(update.zip));
  // Only http and https are fetched; a file: address or an empty one is refused before the folder
  // is touched.
  if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
    return QtFuture::makeReadyFuture(Download{{}, QStringLiteral("not a web address")});
  const QString name =
      QString::fromStdString(tavoArchiveName(update.zip, update.app.id, update.build));
  // Older archives of this app go first, so of the app's prefixed files only the current archive
  // name and the scripts remain.
  cleanUp(dir, name, QString::fromStdString(update.app.id));
  const QString target = platform::joinPath(dir, name);
  const QString part = target + QStringLiteral(".part");
  // Captured once, so the worker-thread checks and every later callback use the same key.
  const QString key = environment().publicKey;

  auto promise = std::make_shared<QPromise<Download>>();
  promise->start();
  // Each path below ends in exactly one settle call, which adds the result and finishes the
  // promise.
  auto settle = [promise](Download d) {
    promise->addResult(std::move(d));
    promise->finish();
  };

  // Downloads into the ".part" file, checks it off the UI thread and renames it to the target.
  auto fetch = [update, onProgress, url, target, part, settle, app, key] {
    net::HttpRequest request;
    request.url = url;
    request.headerTimeoutMs = 30000;
    request.chunkTimeoutMs = 30000;
    // Caps the body at the expected size, or at unknownSizeCap (1 GiB by default) when the
    // registry gives none.
    request.maxBytes = update.size > 0 ? update.size : environment().unknownSizeCap;
    request.saveTo = part;
    const qint64 size = update.size;
    if (onProgress)
      request.progress = [onProgress, size](qint64 received, qint64 total) {
        // The server's length wins over the registry's. For example, 250 of 1000 bytes reports
        // 0.25; with neither length known, no progress is reported.
        const qint64 whole = total > 0 ? total : size;
        if (whole > 0) onProgress(std::min(1.0, double(received) / double(whole)));
      };
    QFuture<net::HttpResult> sent = net::send(request);
    whenDone(sent, app, [sent, update, target, part, settle, app, key] {
      const net::HttpResult r = sent.result();
      QString problem;
      // A non-200 status outranks a transport error, and both outrank a length mismatch. Status 0
      // passes through to the error test.
      if (r.status != 0 && r.status != 200)
        problem = QStringLiteral("HTTP ") + QString::number(r.status);
      else if (r.error != net::HttpResult::Error::None)
        problem = r.message.isEmpty() ? QString::fromLatin1(net::errorName(r.error)) : r.message;
      else if (update.size > 0 && r.bytes != update.size)
        problem = QStringLiteral("incomplete download");
      if (!problem.isEmpty()) {
        // Every failure deletes the partial file, so a later attempt starts afresh.
        QFile::remove(part);
        settle({{}, problem});
        return;
      }
      QFuture<QString> checked =
          QtConcurrent::run([part, update, key] { return verifyWithKey(part, update, key); });
      whenDone(checked, app, [checked, target, part, settle] {
        const QString rejected = checked.result();
        if (!rejected.isEmpty()) {
          QFile::remove(part);
          settle({{}, rejected});
          return;
        }
        // The old target is removed first because QFile::rename does not overwrite an existing
        // file.
        QFile::remove(target);
        if (!QFile::rename(part, target)) {
          QFile::remove(part);
          settle({{}, QStringLiteral("cannot keep the archive")});
          return;
        }
        platform::syncFolder(QFileInfo(target).absolutePath());
        settle({target, {}});
      });
    });
  };

  const QFileInfo existing(target);
  // A registry size of exactly 0 accepts any existing length. Otherwise the file is reused only at
  // exactly the registry's size, and is fetched anew when the sizes differ.
  if (existing.isFile() && (update.size == 0 || existing.size() == update.size)) {
    // Downloaded before. Checked again all the same: the registry may describe another build
    // under the same name now; such a file is replaced.
    QFuture<QString> checked =
        QtConcurrent::run([target, update, key] { return verifyWithKey(target, update, key); });
    whenDone(checked, app, [checked, target, settle, fetch] {
      if (checked.result().isEmpty()) {
        settle({target, {}});
        return;
      }
      // A stored file that fails the check is deleted and fetched again rather than reported as an
      // error.
      QFile::remove(target);
      fetch();
    });
  } else {
    fetch();
  }
  return promise->future();
}

Ready readReady(const Preferences& prefs) {
  // Each field is taken only when present with the right JSON type; a missing or mistyped field
  // keeps its default. An absent or unparsable note gives an all-default Ready.
  Ready ready;
  const auto text = prefs.getString(prefkey::kTavoUpdateReady.qkey());
  if (!text) return ready;
  const std::optional<Json> parsed = parseJsonLimited(*text, json_limits::kStoredValue);
  if (!parsed || !parsed->is_object()) return ready;
  const Json& json = *parsed;
  if (auto b = json.find("build"); b != json.end() && b->is_number_integer())
    ready.build = b->get<long long>();
  if (auto p = json.find("path"); p != json.end() && p->is_string())
    ready.path = QString::fromStdString(p->get<std::string>());
  if (auto s = json.find("size"); s != json.end() && s->is_number_integer())
    ready.size = s->get<long long>();
  if (auto g = json.find("sig"); g != json.end() && g->is_string())
    ready.sig = g->get<std::string>();
  return ready;
}

void writeReady(Preferences& prefs, const TavoUpdate& update, const QString& path) {
  // Overwrites any earlier note. The sig stored here is what pendingUpdate later hands on for the
  // check before installing.
  Json json = Json::object();
  json["build"] = update.build;
  json["path"] = path.toStdString();
  json["size"] = update.size;
  json["sig"] = update.sig;
  prefs.setString(prefkey::kTavoUpdateReady.qkey(), QString::fromStdString(dumpJson(json)));
}

void keepForExit(Preferences& prefs, const QString& file, const TavoUpdate& update) {
  // The note is written before the hook is armed, so the next start finds the archive even if the
  // hook never runs.
  writeReady(prefs, update, file);
  installOnExit(file, update.build);
}

QString verifyPending(const Pending& pending) {
  return verifyArchive(pending.path, pending.update);
}

Pending pendingUpdate(Preferences& prefs) {
  const QString readyKey = prefkey::kTavoUpdateReady.qkey();
  // The note is kept only for a signed archive of a newer build whose file still exists.
  // Everything else, including an exception while reading, falls through to its removal.
  try {
    const Ready ready = readReady(prefs);
    // A note without a signature (or from an older version that kept none) cannot be
    // checked, so it is dropped: the next check for updates downloads the release again.
    if (ready.build > tavoBuild && !ready.path.isEmpty() && !ready.sig.empty() &&
        QFileInfo(ready.path).isFile()) {
      // Tried when the last started installation was this same build. For example, tried 42 with
      // ready 42 gives Tried, so that build is not started again at every start.
      const bool tried = prefs.getInt(prefkey::kTavoUpdateTried.qkey()).value_or(0) == ready.build;
      TavoUpdate update;
      update.app.id = kTavoSelfId;
      update.build = ready.build;
      update.size = ready.size;
      update.sig = ready.sig;
      return {tried ? Pending::Action::Tried : Pending::Action::Install, ready.build, ready.path,
              update};
    }
  } catch (const std::exception&) {
  }
  if (prefs.contains(readyKey)) prefs.remove(readyKey);
  return {};
}

bool startInstall(const QString& file, long long build, bool restart) {
  // Taken now, so nothing installs twice while this runs; given back when the script could
  // not be started.
  std::function<void()> armed = std::move(exitHook());
  exitHook() = nullptr;
  // The hook is handed back only if nothing re-armed it meanwhile, so an installOnExit made during
  // this call is not overwritten.
  auto failed = [&armed] {
    if (!exitHook()) exitHook() = std::move(armed);
    return false;
  };
  const Environment env = environment();
  QString error;
  // Without a private update folder nothing is written, and the hook is restored.
  if (updateFolder(&error).isEmpty()) return failed();
  const QString exe = env.exe;
  const QString dest = QFileInfo(exe).absolutePath();
  const QString script = scriptPath();
  const QString work = workPath();
  QByteArray text;
  if (platform::isWindows()) {
    text = QByteArray("\xEF\xBB\xBF") +
           QByteArray::fromStdString(tavoApplyScript(
               platform::nativePath(dest).toStdString(), platform::nativePath(exe).toStdString(),
               env.pid, restart, platform::nativePath(work).toStdString(),
               platform::nativePath(file).toStdString()));
  } else {
    // The archive is unpacked (and so checked once more) here, where the checks live; the
    // script only waits, copies and cleans up.
    const ArchiveCheck unpacked = unpackUpdateArchive(file, work);
    if (!unpacked.ok) {
      appendLog(file, QStringLiteral("unsafe archive: ") + unpacked.error);
      return failed();
    }
    text = QByteArray::fromStdString(tavoApplyShellScript(dest.toStdString(), exe.toStdString(),
                                                          env.pid, restart, work.toStdString(),
                                                          file.toStdString()));
  }
  // From here on, each failure is appended to the archive's log before the hook is restored.
  if (!platform::writeFileAtomic(script, text, &error)) {
    appendLog(file, error);
    return failed();
  }
  // When the preferences have not finished loading, the tried build is not recorded, so the next
  // start may offer the same installation again.
  if (Preferences* prefs = loadedPrefs()) {
    prefs->setInt(prefkey::kTavoUpdateTried.qkey(), build);
    // The application is about to end: the note must be on disk before the script runs.
    prefs->waitForWrites();
  }
  QStringList command = platform::installScriptCommand(script);
  const QString program = command.takeFirst();
  // Success means only that the detached start worked; the script's own outcome is not seen here,
  // and the hook stays disarmed.
  if (!env.start(program, command)) {
    appendLog(file, QStringLiteral("cannot start ") + program);
    return failed();
  }
  // With restart, the application quits with code 0 at once; without it, the caller keeps running
  // until its own close.
  if (restart) env.quit(0);
  return true;
}

void installOnExit(const QString& file, long long build) {
  // Captures copies of file and build. It installs without a restart because it runs as the
  // application ends.
  exitHook() = [file, build] { startInstall(file, build, false); };
}

bool exitHookArmed() {
  return static_cast<bool>(exitHook());
}

void runExitHook() {
  // The hook is moved out and cleared before it runs, so a second call does nothing. A failure
  // inside does not re-arm it either, since startInstall then finds no hook to take or give back.
  std::function<void()> hook = std::move(exitHook());
  exitHook() = nullptr;
  if (hook) hook();
}

void disarmExitHook() {
  exitHook() = nullptr;
}

}  // namespace tavoupdate
}  // namespace vaastu
