
/*
 * Refreshes downloadable content from the suite server and chooses which practice text the app
 * reads. refreshTavoContent starts at most one refresh per run. Refresh keeps itself alive through
 * shared_from_this in each continuation, fetches the manifest and downloads the accepted files one
 * after another on the UI thread, checking and writing each one off that thread. A version map in
 * the preferences records each stored file. tavoContentText uses the downloaded practice.json only
 * when its recorded version is above this build and the file still validates; otherwise it uses
 * the shipped resource.
 */
#include "suite/tavo_content.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPromise>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/json_util.h"
#include "engine/practice.h"
#include "net/http.h"
#include "platform/platform.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "utils/json_bytes.h"
#include "utils/when_done.h"

namespace vaastu {

namespace {

const QString kPracticeName = QStringLiteral("practice.json");
// The one refresh future of the process; refreshTavoContent hands it out again, and only
// resetTavoContentForTesting clears it.
std::optional<QFuture<int>> gRefresh;

QString versionsKey() {
  return prefkey::kTavoContentVersions.qkey();
}

// Null until the preference store has finished loading, so nothing here waits: before then the
// version map reads as empty and saves are dropped.
Preferences* loadedPrefs() {
  auto f = Preferences::instance();
  return f.isFinished() ? f.result() : nullptr;
}

// An integer member, `fallback` when absent; nothing when present but not a whole number.
std::optional<qint64> integerOf(const Json& object, const char* key, qint64 fallback) {
  // For example {"v": 3.0} gives 3, {"v": 2.5} or {"v": "3"} gives nothing, and a missing or null
  // "v" gives fallback.
  const Json& value = jsonMember(object, key);
  if (value.is_null()) return fallback;
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Only a whole number within range converts: converting any other double is undefined.
    if (d >= -0x1p63 && d < 0x1p63 && d == std::trunc(d)) return qint64(d);
  }
  return std::nullopt;
}

// Strict UTF-8 (malformed bytes fail) and JSON; the decoded text, nothing on failure.
std::optional<std::string> checkedJsonText(const QByteArray& body) {
  // Stateless decoding treats the body as complete, so a multi-byte sequence cut off at the end
  // also sets hasError.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(body);
  if (decoder.hasError()) return std::nullopt;
  std::string utf8 = text.toStdString();
  if (!parseJsonLimited(utf8, json_limits::kDocument)) return std::nullopt;
  return utf8;
}

QFuture<int> readyInt(int n) {
  return QtFuture::makeReadyFuture(n);
}

}  // namespace

TavoContentVersionNotifier& tavoContentVersion() {
  static TavoContentVersionNotifier notifier;
  return notifier;
}

// Refuses separators, drive colons, control characters, "." and "..", and trailing dots or spaces;
// for example "a/b.json" and "x." fail, while "practice.json" passes.
bool plainContentFileName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) return false;
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  }
  return !name.endsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char(' '));
}

QStringList tavoContentToFetch(const Json& manifest, const TavoContentVersions& versions) {
  QStringList out;
  if (!manifest.is_object()) return out;
  const auto files = manifest.find("files");
  if (files == manifest.end() || !files->is_object()) return out;
  for (const auto& [name, entry] : files->items()) {
    if (!entry.is_object()) continue;
    // Refused before anything else: the name becomes a path in the content folder.
    const QString qname = QString::fromStdString(name);
    if (!plainContentFileName(qname)) continue;
    // Fetched only when v is newer than both this build and the stored version and this build
    // meets min_build. For example, with tavoBuild 12 and stored 13, v 14 with min_build 10 is
    // fetched, but v 13 or min_build 15 is not.
    const auto v = integerOf(entry, "v", 0);
    if (!v || *v <= tavoBuild) continue;
    if (*v <= versions.value(qname, 0)) continue;
    const auto minBuild = integerOf(entry, "min_build", 0);
    if (!minBuild || tavoBuild < *minBuild) continue;
    out << qname;
  }
  return out;
}

TavoContentVersions storedContentVersions() {
  TavoContentVersions out;
  Preferences* prefs = loadedPrefs();
  if (!prefs) return out;
  const auto text = prefs->getString(versionsKey());
  if (!text) return out;
  const std::optional<Json> doc = parseJsonLimited(*text, json_limits::kStoredValue);
  if (!doc || !doc->is_object()) return out;
  for (const auto& [name, value] : doc->items()) {
    // One non-integer value discards the whole map, so every file then counts as never stored.
    if (!value.is_number_integer()) return {};
    out.insert(QString::fromStdString(name), value.get<qint64>());
  }
  return out;
}

void saveContentVersions(const TavoContentVersions& versions) {
  Preferences* prefs = loadedPrefs();
  if (!prefs) return;
  Json doc = Json::object();
  // The whole map is rewritten each time, and the write's future is not awaited.
  for (auto it = versions.begin(); it != versions.end(); ++it)
    doc[it.key().toStdString()] = it.value();
  prefs->setString(versionsKey(), QString::fromStdString(doc.dump()));
}

QString contentFolder() {
  return platform::contentDir();
}

bool usablePracticeContent(const std::string& text) {
  try {
    const PracticeData data = PracticeData::fromText(text);
    // Every part the practice screens read must be there and readable.
    if (!data.faults().empty()) return false;
    const auto kinds = data.checklistKinds();
    if (kinds.empty() || data.bands().empty() || data.planKeys().empty()) return false;
    for (const auto& kind : kinds)
      if (data.checklist(kind).empty()) return false;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The refresh as a small state machine on the UI thread: manifest, then one file at a time.
namespace {

struct Refresh : std::enable_shared_from_this<Refresh> {
  QString base;
  QPromise<int> promise;
  Json files;
  QStringList names;
  TavoContentVersions versions;
  QString dir;
  int index = 0;
  int stored = 0;

  QString root() const { return base + QStringLiteral("/static/app-content/vaastu"); }

  void start() {
    promise.start();
    net::HttpRequest req;
    const qint64 minutes = QDateTime::currentMSecsSinceEpoch() / 60000;
    req.url = QUrl(root() + QStringLiteral("/manifest.json?t=") + QString::number(minutes));
    req.headerTimeoutMs = req.chunkTimeoutMs = req.deadlineMs = kTavoManifestTimeoutMs;
    req.maxBytes = 1024 * 1024;
    auto self = shared_from_this();
    auto f = net::send(req);
    whenDone(f, QCoreApplication::instance(), [self, f] { self->onManifest(f.result()); });
  }

  void onManifest(const net::HttpResult& r) {
    // Any failure here ends the refresh with 0 files stored.
    if (!r.ok() || r.status != 200) return finish();
    const std::optional<Json> parsed = parseJsonLimited(r.body, json_limits::kMessage);
    if (!parsed || !parsed->is_object()) return finish();
    const Json& manifest = *parsed;
    versions = storedContentVersions();
    dir = contentFolder();
    names = tavoContentToFetch(manifest, versions);
    // Copied because manifest is a local that dies when this returns; next reads each entry from
    // this copy.
    files = jsonMember(manifest, "files");
    next();
  }

  void next() {
    if (index >= names.size()) return finish();
    const QString name = names[index++];
    // operator[] adds nothing here, because every name in names came from this object.
    const Json& entry = files[name.toStdString()];
    const auto path = entry.find("path");
    const auto bytes = integerOf(entry, "bytes", -1);
    // An entry without a string path or a non-negative size is skipped by moving straight on to
    // the next name.
    if (path == entry.end() || !path->is_string() || !bytes || *bytes < 0) return next();
    net::HttpRequest req;
    req.url = QUrl(root() + QLatin1Char('/') + QString::fromStdString(path->get<std::string>()));
    req.headerTimeoutMs = req.chunkTimeoutMs = kTavoContentStallMs;
    req.deadlineMs = kTavoContentFileTimeoutMs;
    // One byte beyond the announced size is enough to tell a wrong size.
    req.maxBytes = *bytes + 1;
    // tavoContentToFetch listed only names whose v converted, so this optional holds a value.
    const qint64 version = *integerOf(entry, "v", 0);
    auto self = shared_from_this();
    auto f = net::send(req);
    whenDone(f, QCoreApplication::instance(), [self, f, name, version, expected = *bytes] {
      self->onFile(name, version, expected, f.result());
    });
  }

  void onFile(const QString& name, qint64 version, qint64 expected, const net::HttpResult& r) {
    // A failed or wrongly sized download leaves the version map untouched, so the file is tried
    // again on the next refresh.
    if (!r.ok() || r.status != 200 || r.body.size() != expected) return next();
    if (!plainContentFileName(name)) return next();  // no path from any other name
    const QString target = platform::joinPath(dir, name);
    const QByteArray body = r.body;
    const bool practice = name == kPracticeName;
    // Checked and written off the UI thread; the new file replaces the old one by a rename
    // only once it is complete on disk.
    auto written = QtConcurrent::run([body, target, practice] {
      // practice.json must also pass usablePracticeContent; other files only need to be strict
      // UTF-8 JSON.
      const auto text = checkedJsonText(body);
      if (!text) return false;
      if (practice && !usablePracticeContent(*text)) return false;
      return platform::writeFileAtomic(target, QByteArray::fromStdString(*text));
    });
    auto self = shared_from_this();
    whenDone(written, QCoreApplication::instance(), [self, written, name, version] {
      // Only a written file records its version, and the map is saved after each one, so a refresh
      // cut short keeps the progress it made.
      if (written.result()) {
        self->versions[name] = version;
        saveContentVersions(self->versions);
        ++self->stored;
      }
      self->next();
    });
  }

  void finish() {
    if (stored > 0) tavoContentVersion().bump();
    promise.addResult(stored);
    promise.finish();
  }
};

}  // namespace

QFuture<int> refreshContentFrom(const QString& base) {
  // Without an application object the continuations have no context, and an empty base gives no
  // address; both cases resolve to 0 at once.
  if (!QCoreApplication::instance() || base.isEmpty()) return readyInt(0);
  auto refresh = std::make_shared<Refresh>();
  refresh->base = base;
  QFuture<int> f = refresh->promise.future();
  // The versions map needs the loaded preferences.
  auto prefs = Preferences::instance();
  whenDone(prefs, QCoreApplication::instance(), [refresh] { refresh->start(); });
  return f;
}

QFuture<int> refreshTavoContent() {
  if (!gRefresh) {
    QString base = QString::fromStdString(serverBaseUrl());
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    gRefresh = refreshContentFrom(base);
  }
  return *gRefresh;
}

void resetTavoContentForTesting() {
  gRefresh.reset();
}

std::string shippedPracticeContent() {
  QFile file(QStringLiteral(":/assets/data/practice.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

std::string tavoContentText() {
  try {
    // Read through loadedPrefs: before the preferences have loaded, v is 0 and the shipped text is
    // used.
    const qint64 v = storedContentVersions().value(kPracticeName, 0);
    if (v > tavoBuild) {
      bool ok = false;
      // Capped at 64 MiB; a failed read, bad UTF-8, bad JSON or unusable practice content all fall
      // back to the shipped resource.
      const QByteArray bytes = platform::readFileCapped(
          platform::joinPath(contentFolder(), kPracticeName), 64 * 1024 * 1024, &ok);
      if (ok) {
        const auto text = checkedJsonText(bytes);
        if (text && usablePracticeContent(*text)) return *text;
      }
    }
  } catch (const std::exception&) {
  }
  return shippedPracticeContent();
}

QFuture<QString> tavoContent() {
  auto promise = std::make_shared<QPromise<QString>>();
  promise->start();
  QFuture<QString> out = promise->future();
  auto* app = QCoreApplication::instance();
  if (!app) {
    promise->addResult(QString::fromStdString(shippedPracticeContent()));
    promise->finish();
    return out;
  }
  auto prefs = Preferences::instance();
  // Waiting for the preference store lets tavoContentText see the stored versions.
  whenDone(prefs, app, [promise] {
    promise->addResult(QString::fromStdString(tavoContentText()));
    promise->finish();
  });
  return out;
}

}  // namespace vaastu
