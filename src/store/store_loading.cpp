#include "store/store_loading.h"

#include <exception>

namespace vaastu {

QFuture<void> StoreLoading::start(QObject* owner, std::function<void(Preferences&)> read,
                                  std::function<void()> save, std::function<void()> done) {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> finished = promise->future();
  _running = true;
  // The preference store settles its futures on this thread; the guard covers an owner
  // destroyed before the load has finished (this object dies with it).
  Preferences::instance().then([owner = QPointer<QObject>(owner), this, promise,
                                read = std::move(read), save = std::move(save),
                                done = std::move(done)](Preferences* prefs) {
    if (!owner) {
      promise->finish();
      return;
    }
    if (prefs) read(*prefs);
    _running = false;
    _loaded = true;
    if (_saveHeld) {
      _saveHeld = false;
      save();
    }
    done();
    promise->finish();
  });
  return finished;
}

bool StoreLoading::admitSave() {
  if (_loaded) return true;
  if (_running) _saveHeld = true;
  return false;
}

bool readStoredText(Preferences& prefs, const TextPref& entry,
                    const std::function<void(const std::string&)>& read) {
  const QString key = entry.qkey();
  const auto stored = prefs.getString(key);
  if (!stored) {
    if (!prefs.contains(key)) return true;
    prefs.setAside(key, prefkey::unreadableKey(entry));  // not a text at all
    return false;
  }
  try {
    read(stored->toStdString());
  } catch (const std::exception&) {
    prefs.setAside(key, prefkey::unreadableKey(entry));
    return false;
  }
  return true;
}

}  // namespace vaastu
