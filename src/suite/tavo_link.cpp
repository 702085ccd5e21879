/*
 * Reads, applies and writes the suite's shared profile file, and parses and routes incoming links.
 * loadTavoProfile reads the file off the UI thread. syncTavoProfile then compares its "_at" stamp
 * with a mark kept in the preferences and calls the apply callback at most once per stamp.
 * ProfileWatch repeats that sync whenever the application becomes active again. Writing goes
 * through tavoProfileText and an atomic file write, while links are parsed strictly and either
 * handed to the installed handler or, with none set, kept (the latest only) in a process-wide
 * inbox.
 */
#include "suite/tavo_link.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QPromise>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/json.h"
#include "platform/platform.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "utils/json_bytes.h"
#include "utils/when_done.h"

namespace vaastu {

namespace {

QString keyOf(std::string_view key) {
  return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// An already finished future, for a sync that has nothing to wait for.
QFuture<void> readyVoid() {
  QPromise<void> p;
  p.start();
  p.finish();
  return p.future();
}

// Slot filled by setTavoAppCount; while it is empty, shareTavoProfile counts zero apps.
std::function<int()>& appCountSource() {
  static std::function<int()> source;
  return source;
}

std::function<TavoProfile()>& profileOffer() {
  static std::function<TavoProfile()> offer;
  return offer;
}

// The link handler, plus at most one link kept while no handler is set and the promise its
// deliverer waits on.
struct LinkInbox {
  std::function<void(const TavoLinkIn&)> handler;
  std::optional<TavoLinkIn> waiting;
  std::shared_ptr<QPromise<void>> waitingTaken;  // settles when the waiting link is handled
};
LinkInbox& inbox() {
  static LinkInbox box;
  return box;
}

}  // namespace

// --- The profile -----------------------------------------------------------------------

QString tavoProfilePath() {
  // With no suite folder the path is empty, and loading then gives an empty profile and sharing
  // reaches 0 apps.
  const QString dir = platform::suiteDir();
  return dir.isEmpty() ? QString() : platform::joinPath(dir, QStringLiteral("profile.json"));
}

TavoProfile parseTavoProfile(const QByteArray& text) {
  TavoProfile out;
  if (text.isEmpty()) return out;
  const std::optional<Json> doc = parseJsonLimited(text, json_limits::kDocument);
  if (!doc || !doc->is_object()) return out;
  // Values that are not strings keep their compact JSON text, e.g. 60 becomes "60" and true
  // becomes "true"; invalid UTF-8 is replaced instead of throwing.
  for (const auto& [key, value] : doc->items()) {
    const std::string v = value.is_string()
                              ? value.get<std::string>()
                              : value.dump(-1, ' ', false, Json::error_handler_t::replace);
    out.insert(QString::fromStdString(key), QString::fromStdString(v));
  }
  return out;
}

QFuture<TavoProfile> loadTavoProfile() {
  const QString path = tavoProfilePath();
  if (path.isEmpty()) return QtFuture::makeReadyFuture(TavoProfile());
  return QtConcurrent::run([path] {
    bool ok = false;
    // A read reported as failed gives an empty profile instead of an error.
    const QByteArray text = platform::readFileCapped(path, kTavoProfileMaxBytes, &ok);
    return ok ? parseTavoProfile(text) : TavoProfile();
  });
}

qint64 tavoProfileStamp(const TavoProfile& profile) {
  bool ok = false;
  // Any text that is not a whole number, such as "12.5" or "", gives 0.
  const qint64 at = profile.value(QStringLiteral("_at")).toLongLong(&ok);
  return ok ? at : 0;
}

QFuture<void> syncTavoProfile(TavoProfileApply apply) {
  auto* app = QCoreApplication::instance();
  // Without an application object there is no event loop to continue on, so the sync finishes at
  // once.
  if (!app) return readyVoid();
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  auto finish = [promise] { promise->finish(); };
  auto loading = loadTavoProfile();
  whenDone(loading, app, [loading, apply = std::move(apply), finish] {
    const TavoProfile profile = loading.result();
    // An empty profile, or one whose "_by" says this application wrote it, is never applied back
    // here.
    if (profile.isEmpty() || profile.value(QStringLiteral("_by")) == QLatin1String("vaastu")) {
      finish();
      return;
    }
    const qint64 at = tavoProfileStamp(profile);
    auto prefsFuture = Preferences::instance();
    whenDone(prefsFuture, QCoreApplication::instance(), [prefsFuture, profile, at, apply, finish] {
      Preferences* prefs = prefsFuture.result();
      const QString seenKey = keyOf(prefkey::kTavoProfileSeen);
      // Read and raised in one go on the UI thread, so two syncs never apply one writing twice.
      const qint64 seen = prefs->getInt(seenKey).value_or(0);
      // Example: with the mark at 1000, a profile stamped 1000 or lower is skipped; one stamped
      // 1500 is applied and the mark becomes 1500. With no mark stored, a stamp of 0 is skipped.
      if (!(seen < at)) {
        finish();
        return;
      }
      // The mark is raised even when apply is empty, and the future waits for the flush so callers
      // know the mark is stored.
      if (apply) apply(profile);
      prefs->setInt(seenKey, at);
      whenDone(prefs->flush(), QCoreApplication::instance(), finish);
    });
  });
  return done;
}

ProfileWatch::ProfileWatch(TavoProfileApply apply, QObject* parent)
    : QObject(parent), _apply(std::move(apply)) {
  // Without a GUI application no state changes arrive, so only the constructor's sync runs.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    _state = gui->applicationState();
    connect(gui, &QGuiApplication::applicationStateChanged, this, &ProfileWatch::onStateChanged);
  }
  _last = syncTavoProfile(_apply);
}

void ProfileWatch::onStateChanged(Qt::ApplicationState state) {
  // Only a change into Active from another state starts a sync; repeated Active notifications do
  // not. _last is replaced, so lastSync gives the newest sync.
  const bool resumed = state == Qt::ApplicationActive && _state != Qt::ApplicationActive;
  _state = state;
  if (resumed) _last = syncTavoProfile(_apply);
}

ProfileWatch* watchTavoProfile(TavoProfileApply apply, QObject* owner) {
  // Parented to the owner or the application, so it is deleted with that object.
  return new ProfileWatch(std::move(apply), owner ? owner : QCoreApplication::instance());
}

QByteArray tavoProfileText(const TavoProfile& profile, qint64 nowMs) {
  Json out = Json::object();
  // Keys outside kTavoProfileKeys are dropped and blank values left out.
  for (const char* key : kTavoProfileKeys) {
    const QString value = profile.value(QString::fromLatin1(key)).trimmed();
    if (!value.isEmpty()) out[key] = value.toStdString();
  }
  // The stamp is written as text, which parseTavoProfile keeps as is and tavoProfileStamp converts
  // back.
  out["_at"] = std::to_string(nowMs);
  out["_by"] = "vaastu";
  return QByteArray::fromStdString(out.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QFuture<int> shareTavoProfile(const TavoProfile& profile) {
  const QString path = tavoProfilePath();
  if (path.isEmpty()) return QtFuture::makeReadyFuture(0);
  const QByteArray text = tavoProfileText(profile, QDateTime::currentMSecsSinceEpoch());
  // The count is taken on the calling thread before the worker starts.
  const int apps = appCountSource() ? appCountSource()() : 0;
  return QtConcurrent::run([path, text, apps] {
    // Written whole beside the old file and renamed over it: another app never reads half.
    if (!platform::writeFileAtomic(path, text)) return 0;
    // The count includes this application, so 4 apps gives 3; the result never drops below 0.
    return qMax(0, apps - 1);
  });
}

void setTavoAppCount(std::function<int()> count) {
  appCountSource() = std::move(count);
}

TavoProfile tavoProfileOf() {
  return profileOffer() ? profileOffer()() : TavoProfile();
}

void setTavoProfileOf(std::function<TavoProfile()> offer) {
  profileOffer() = std::move(offer);
}

QString profileNumber(double x) {
  // NaN and infinities use the plain formatter. Whole numbers drop the fraction (40.0 gives "40"),
  // and others take the shortest form that reads back the same (40.5 gives "40.5").
  if (!std::isfinite(x)) return QString::number(x);
  if (x == std::floor(x)) return QString::number(x, 'f', 0);
  return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

// --- Links -----------------------------------------------------------------------------

namespace {

// -1 marks a character that is not a hex digit.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict percent-decoding: every "%" needs two hex digits, the result must be UTF-8.
std::optional<QString> percentDecode(QStringView text) {
  const QByteArray in = text.toUtf8();
  QByteArray bytes;
  bytes.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      bytes += in[i];
      continue;
    }
    // A "%" needs two more bytes: in "a%4" (size 3, "%" at 1), i + 2 equals the size, so the text
    // is rejected.
    if (i + 2 >= in.size()) return std::nullopt;
    const int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Example: "%4A" gives 4 * 16 + 10 = 74.
    bytes += char(hi * 16 + lo);
    i += 2;
  }
  // The whole byte buffer is decoded at once; bytes that are not valid UTF-8, such as a lone
  // "%FF", set hasError and reject the text.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString out = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return out;
}

bool isTabKey(QStringView key) {
  // A tab key is 1 to 32 characters of lower-case ASCII letters, digits, "_" and "-"; the caller
  // lowers the decoded tab first, so upper case in a link still passes.
  if (key.isEmpty() || key.size() > 32) return false;
  for (QChar c : key)
    if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
          c == QLatin1Char('-')))
      return false;
  return true;
}

}  // namespace

std::optional<TavoLinkIn> parseTavoLink(const QString& text) {
  if (text.size() > kTavoLinkMaxChars) return std::nullopt;
  const QString prefix = QString::fromLatin1(kTavoLinkScheme) + QStringLiteral("://");
  if (!text.startsWith(prefix, Qt::CaseInsensitive)) return std::nullopt;
  QStringView rest = QStringView(text).mid(prefix.size());
  // The fragment is cut before the query is split, so "#" ends the parameters.
  const qsizetype fragment = rest.indexOf(QLatin1Char('#'));
  if (fragment >= 0) rest = rest.left(fragment);
  const qsizetype q = rest.indexOf(QLatin1Char('?'));
  QStringView tab = q >= 0 ? rest.left(q) : rest;
  const QStringView query = q >= 0 ? rest.mid(q + 1) : QStringView();
  // One trailing slash is allowed, so "plot/" names the same tab as "plot".
  if (tab.endsWith(QLatin1Char('/'))) tab.chop(1);
  const auto tabKey = percentDecode(tab);
  if (!tabKey) return std::nullopt;
  TavoLinkIn link;
  link.tab = tabKey->toLower();
  if (!isTabKey(link.tab)) return std::nullopt;
  // Empty pairs from "&&" are skipped, a pair without "=" gets an empty value, an empty key is
  // ignored, and a repeated key keeps its last value. One bad escape anywhere rejects the whole
  // link.
  for (QStringView pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    const auto key = percentDecode(eq >= 0 ? pair.left(eq) : pair);
    const auto value = percentDecode(eq >= 0 ? pair.mid(eq + 1) : QStringView());
    if (!key || !value) return std::nullopt;
    if (key->isEmpty()) continue;
    link.params.insert(*key, *value);
  }
  return link;
}

std::optional<TavoLinkIn> tavoLinkFromArguments(const QStringList& args) {
  // Index 0 is the program itself; arguments that are not links are passed over.
  for (qsizetype i = 1; i < args.size(); ++i)
    if (auto link = parseTavoLink(args[i])) return link;
  return std::nullopt;
}

QFuture<TavoLinkIn> initialTavoLink() {
  const QStringList args =
      QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
  // With no link argument the future holds an empty TavoLinkIn, whose empty tab jumpTo ignores.
  return QtFuture::makeReadyFuture(tavoLinkFromArguments(args).value_or(TavoLinkIn{}));
}

void setTavoLinkHandler(std::function<void(const TavoLinkIn&)> handler) {
  LinkInbox& box = inbox();
  box.handler = std::move(handler);
  // The kept link is cleared from the inbox before the handler runs, so it is handed over once;
  // the deliverer's future settles after the handler returns.
  if (box.handler && box.waiting) {
    const TavoLinkIn link = *box.waiting;
    box.waiting.reset();
    const auto taken = std::move(box.waitingTaken);
    box.handler(link);
    if (taken) taken->finish();
  }
}

QFuture<void> deliverTavoLink(const TavoLinkIn& link) {
  LinkInbox& box = inbox();
  // With a handler set, delivery runs at once and the returned future is already finished.
  if (box.handler) {
    box.handler(link);
    return QtFuture::makeReadyFuture();
  }
  // A link waiting replaces the one before it, which is then settled as taken (it never
  // will be, by design: the latest link wins).
  if (box.waitingTaken) box.waitingTaken->finish();
  box.waiting = link;
  box.waitingTaken = std::make_shared<QPromise<void>>();
  box.waitingTaken->start();
  return box.waitingTaken->future();
}

}  // namespace vaastu
