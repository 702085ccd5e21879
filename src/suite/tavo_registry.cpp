/*
 * Keeps the process-wide list of suite apps. ensure() starts one load that applies the copy cached
 * in the preferences, then starts a fetch from the server; every later call shares that load.
 * refresh() shares the running or last fetch result unless forced. A fetched text that applies
 * replaces the list and is stored back as the cached copy, and each successful apply raises
 * tavoRegistryVersion. A generation counter, raised by resetForTesting, makes callbacks from
 * earlier loads and fetches do nothing.
 */
#include "suite/tavo_registry.h"

#include <QDateTime>
#include <QPromise>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "engine/build_info.h"
#include "engine/json.h"
#include "i18n/i18n.h"
#include "net/http.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "utils/json_bytes.h"
#include "utils/when_done.h"

namespace vaastu {
namespace {

// A registry lists a few dozen apps; anything near this size is not one.
constexpr qint64 kMaxRegistryBytes = 2 * 1024 * 1024;
// The headers, each chunk and the whole fetch within 20 s.
constexpr int kRegistryTimeoutMs = 20000;

// Run once the cached registry has been applied and the first fetch started.
std::function<void()>& firstLoadHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

// Listeners hear only real changes; setting the same value emits nothing.
void IntNotifier::setValue(int value) {
  if (value == _value) return;
  _value = value;
  emit changed(value);
}

IntNotifier& tavoRegistryVersion() {
  // Created on first use and never destroyed.
  static IntNotifier* notifier = new IntNotifier;
  return *notifier;
}

TavoRegistry& TavoRegistry::instance() {
  static TavoRegistry* registry = new TavoRegistry;
  return *registry;
}

void TavoRegistry::setFirstLoadHook(std::function<void()> hook) {
  firstLoadHook() = std::move(hook);
}

QFuture<void> TavoRegistry::ensure() {
  if (!_firstLoad) _firstLoad = _loadCached();
  return *_firstLoad;
}

QFuture<void> TavoRegistry::_loadCached() {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  const quint64 generation = _generation;
  QFuture<Preferences*> prefs = Preferences::instance();
  whenDone(prefs, this, [this, prefs, promise, generation] {
    if (generation == _generation) {
      // The preferences future may hold no result; then nothing is read from the cache, but the
      // flags are still set and the fetch still starts.
      Preferences* store = prefs.isValid() && prefs.resultCount() > 0 ? prefs.result() : nullptr;
      if (store) {
        // A cached registry that no longer reads is ignored; the next good fetch replaces it.
        // One larger than a fetch may bring is no registry, and is not parsed on this thread.
        if (auto text = store->getString(prefkey::kTavoRegistry.qkey())) {
          const QByteArray bytes = text->toUtf8();
          if (bytes.size() <= kMaxRegistryBytes) apply(bytes);
        }
      }
      _loaded = true;
      // refresh(false) reuses a running or finished fetch, so this starts a fetch only when none
      // has run yet.
      refresh(false);
      if (firstLoadHook()) firstLoadHook()();
    }
    promise->finish();
  });
  return promise->future();
}

QFuture<bool> TavoRegistry::refresh(bool force) {
  if (!force) {
    // Without force, a finished result comes back as a ready future and a running fetch is shared.
    if (_lastFetch) return QtFuture::makeReadyFuture(*_lastFetch);
    if (_pendingFetch) return *_pendingFetch;
  }
  QFuture<bool> fetch = _fetch();
  // Only the fetch started last clears _pendingFetch when it ends, so an earlier forced fetch
  // finishing later does not drop the newer one.
  const quint64 serial = ++_fetchSerial;
  const quint64 generation = _generation;
  _pendingFetch = fetch;
  whenDone(fetch, this, [this, fetch, serial, generation] {
    if (generation != _generation) return;
    // Whichever fetch finishes last decides.
    _lastFetch = fetch.result();
    if (serial == _fetchSerial) _pendingFetch.reset();
  });
  return fetch;
}

QFuture<bool> TavoRegistry::_fetch() {
  ++_fetchCount;
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  // The minute count in the query makes the URL differ from one minute to the next, e.g. 120000 ms
  // gives t=2.
  const qint64 minutes = QDateTime::currentMSecsSinceEpoch() / 60000;
  net::HttpRequest request;
  request.url = QUrl(qs(serverBaseUrl()) + QStringLiteral("/static/tavo-apps.json?t=") +
                     QString::number(minutes));
  // The same 20 s bounds the headers, each chunk and the whole request, and the body is capped at
  // kMaxRegistryBytes.
  request.headerTimeoutMs = kRegistryTimeoutMs;
  request.chunkTimeoutMs = kRegistryTimeoutMs;
  request.deadlineMs = kRegistryTimeoutMs;
  request.maxBytes = kMaxRegistryBytes;
  const quint64 generation = _generation;
  QFuture<net::HttpResult> reply = net::send(request);
  whenDone(reply, this, [this, reply, promise, generation] {
    bool applied = false;
    if (generation == _generation) {
      const net::HttpResult result = reply.result();
      // Only a 200 reply without error whose body applies is cached; the future's result tells
      // whether this fetch replaced the list.
      if (result.error == net::HttpResult::Error::None && result.status == 200 &&
          apply(result.body)) {
        applied = true;
        QFuture<Preferences*> prefs = Preferences::instance();
        const QString text = QString::fromUtf8(result.body);
        // The text is set once the preferences are ready; it is not flushed here.
        whenDone(prefs, this, [prefs, text] {
          if (prefs.resultCount() > 0 && prefs.result())
            prefs.result()->setString(prefkey::kTavoRegistry.qkey(), text);
        });
      }
    }
    promise->addResult(applied);
    promise->finish();
  });
  return promise->future();
}

bool TavoRegistry::apply(const QByteArray& text) {
  const std::optional<Json> doc = parseJsonLimited(text, json_limits::kDocument);
  // The document must be an object whose "apps" is an array of objects; a single row that is not
  // an object rejects it all and keeps the current list.
  if (!doc || !doc->is_object()) return false;
  auto it = doc->find("apps");
  if (it == doc->end() || !it->is_array()) return false;
  std::vector<TavoApp> apps;
  apps.reserve(it->size());
  for (const Json& row : *it) {
    if (!row.is_object()) return false;
    apps.push_back(TavoApp::fromJson(row));
  }
  // Fewer than two apps is not taken as a registry; this application is appended when missing, so
  // an applied list contains it.
  if (apps.size() < 2) return false;
  const bool hasSelf = std::any_of(apps.begin(), apps.end(),
                                   [](const TavoApp& app) { return app.id == kTavoSelfId; });
  if (!hasSelf) apps.push_back(tavoSelfApp());
  setApps(std::move(apps));
  // The version rises on every successful apply, even when the list is unchanged, so listeners
  // re-read tavoApps().
  tavoRegistryVersion().setValue(tavoRegistryVersion().value() + 1);
  return true;
}

void TavoRegistry::setApps(std::vector<TavoApp> apps) {
  // An empty list is ignored, so this call never leaves tavoApps() empty.
  if (apps.empty()) return;
  _apps = std::move(apps);
}

void TavoRegistry::resetForTesting() {
  // Raising the generation first makes callbacks from loads and fetches started before the reset
  // return without effect.
  ++_generation;
  _apps = tavoCatalogue();
  _loaded = false;
  _firstLoad.reset();
  _pendingFetch.reset();
  _lastFetch.reset();
  _fetchCount = 0;
  tavoRegistryVersion().setValue(0);
}

QFuture<void> ensureTavoRegistry() {
  return TavoRegistry::instance().ensure();
}
QFuture<bool> refreshTavoRegistry(bool force) {
  return TavoRegistry::instance().refresh(force);
}
void setTavoApps(std::vector<TavoApp> apps) {
  TavoRegistry::instance().setApps(std::move(apps));
}
const std::vector<TavoApp>& tavoApps() {
  return TavoRegistry::instance().apps();
}

// Linear search; the first app with the id is returned as a copy.
std::optional<TavoApp> tavoAppById(std::string_view id) {
  for (const TavoApp& app : tavoApps())
    if (app.id == id) return app;
  return std::nullopt;
}

}  // namespace vaastu
