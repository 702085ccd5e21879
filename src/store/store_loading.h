#pragma once
// What both stores do alike around the preference store: load once, keep aside any stored
// value that cannot be read, and hold back saves asked for while the load runs, so that nothing
// is written before the stored state has been read.
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "store/pref_keys.h"
#include "store/preferences.h"

namespace vaastu {

class StoreLoading {
 public:
  bool loaded() const { return _loaded; }

  // Loads once the preference store is ready: `read` gets it (unless `owner` is gone by
  // then), then a save held back during the load runs through `save`, then `done`. The
  // future finishes after `done` (or at once when the owner is gone).
  QFuture<void> start(QObject* owner, std::function<void(Preferences&)> read,
                      std::function<void()> save, std::function<void()> done);

  // Whether a save may be written now. While the load runs it is held back (and run when the
  // load ends); before the load has started it is dropped, as there is nothing to write yet.
  bool admitSave();

 private:
  bool _loaded = false;
  bool _running = false;
  bool _saveHeld = false;
};

// Gives the stored text of `entry` to `read`; nothing happens when nothing is stored (the
// store keeps its defaults). A value that is not a text, or that `read` rejects by throwing,
// is kept under the entry's unreadable key before anything can overwrite it. Returns false
// only for such an unreadable value.
bool readStoredText(Preferences& prefs, const TextPref& entry,
                    const std::function<void(const std::string&)>& read);

}  // namespace vaastu
