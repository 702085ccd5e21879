#pragma once
// Which apps the TAVO suite has. The catalogue built into the application is the list until a
// registry is applied; a newer registry is read from the preference store once per run and
// fetched from the suite server, so the list works offline and follows the server online.
//
// Everything runs on the UI thread. The first load and the fetch are shared futures: callers
// that come while one runs join it instead of reading or fetching again.
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/tavo_suite.h"

namespace vaastu {

// An observable integer (the registry version, the number of available updates).
class IntNotifier : public QObject {
  Q_OBJECT
 public:
  explicit IntNotifier(QObject* parent = nullptr) : QObject(parent) {}
  int value() const { return _value; }
  // Notifies only when the value changes.
  void setValue(int value);

 signals:
  void changed(int value);

 private:
  int _value = 0;
};

// 0 at start, increased by 1 each time a registry is applied.
IntNotifier& tavoRegistryVersion();

class TavoRegistry : public QObject {
  Q_OBJECT
 public:
  static TavoRegistry& instance();

  // Reads the cached registry once per run; later callers get the same future.
  QFuture<void> ensure();
  // Fetches the registry from the server. Without `force` a fetch that has finished in this
  // run gives its result again and one under way is joined.
  QFuture<bool> refresh(bool force);

  const std::vector<TavoApp>& apps() const { return _apps; }
  // Makes `apps` the current list, unless it is empty.
  void setApps(std::vector<TavoApp> apps);
  bool isLoaded() const { return _loaded; }
  // The result of the last finished fetch; nothing before one has finished.
  std::optional<bool> lastFetchResult() const { return _lastFetch; }
  // How many fetches have been started in this run (to observe sharing in tests).
  int fetchCount() const { return _fetchCount; }

  // Work started (without waiting) by the first load, after the registry fetch: the content
  // refresh of the practice content.
  static void setFirstLoadHook(std::function<void()> hook);

  // Applies a registry document; false (and nothing changed) when it is not one with at
  // least two apps.
  bool apply(const QByteArray& text);

  // Back to the state at start: built-in list, nothing loaded or fetched, version 0. Pending
  // loads and fetches of the old state are left to settle on their own.
  void resetForTesting();

 private:
  TavoRegistry() = default;
  QFuture<void> _loadCached();
  QFuture<bool> _fetch();

  std::vector<TavoApp> _apps = tavoCatalogue();
  bool _loaded = false;
  std::optional<QFuture<void>> _firstLoad;
  std::optional<QFuture<bool>> _pendingFetch;
  std::optional<bool> _lastFetch;
  quint64 _generation = 0;  // bumped by resetForTesting, so old continuations stay out
  quint64 _fetchSerial = 0;
  int _fetchCount = 0;
};

QFuture<void> ensureTavoRegistry();
QFuture<bool> refreshTavoRegistry(bool force = false);
void setTavoApps(std::vector<TavoApp> apps);
// The current app list.
const std::vector<TavoApp>& tavoApps();
// The first app of the current list with that id.
std::optional<TavoApp> tavoAppById(std::string_view id);

}  // namespace vaastu
