#pragma once
// The key-value preference store (texts and integers) behind every persisted setting.
//
// Values live in memory, so reads are instant. Every change schedules a write of the whole
// file on a private writer thread: writes happen in order, bursts are coalesced into one
// write, and each write replaces the file atomically and durably (temporary file in the same
// folder, flushed to disk, renamed over the old one), so a crash at any moment leaves either
// the previous or the new state on disk.
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "engine/json.h"

namespace vaastu {

class Preferences : public QObject {
  Q_OBJECT
 public:
  // The process-wide store, loaded once; concurrent and later callers share the same future.
  // Its file is $VAASTU_PREFS_FILE when set, else <AppDataLocation>/preferences.json.
  static QFuture<Preferences*> instance();
  // Flushes and destroys the process-wide store so that the next instance() reloads it
  // (with the environment as it is then). For tests only.
  static void resetInstanceForTesting();
  static QString defaultFilePath();

  explicit Preferences(QString filePath, QObject* parent = nullptr);
  ~Preferences() override;  // waits for pending writes

  // Reads the file on the writer thread. A file that cannot be read or parsed is renamed to
  // "<file>.corrupt-<time>" and the store starts empty. Changes made before the load has
  // finished are kept on top of the loaded values; nothing is written before then.
  QFuture<void> load();
  bool isLoaded() const { return _loaded; }
  QString filePath() const { return _filePath; }

  std::optional<QString> getString(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  bool contains(const QString& key) const;
  QStringList keys() const;

  // Change the value in memory at once; the future gives true once the change is on disk,
  // false if that write failed. Futures are settled on this object's thread, so a plain
  // .then(f) runs f there. (With Qt 6.4, .then(context, f) asserts in debug builds when the
  // context dies first: guard with a QPointer instead.)
  QFuture<bool> setString(const QString& key, const QString& value);
  QFuture<bool> setInt(const QString& key, qint64 value);
  QFuture<bool> remove(const QString& key);
  // Resolves once everything changed so far is on disk.
  QFuture<bool> flush();

  // Keeps the value under `key` (whatever its type) under `backupKey` before its owner
  // overwrites it. An existing different backup is never replaced: the copy goes to
  // "<backupKey>.2", "<backupKey>.3", ... instead. `keptUnder` receives the key used (empty
  // when `key` holds nothing). The future gives the write's outcome (true when nothing had
  // to be written).
  QFuture<bool> setAside(const QString& key, const QString& backupKey,
                         QString* keptUnder = nullptr);

  // Blocks until every change so far is on disk. For shutdown and tests only: never call it
  // from a UI path.
  bool waitForWrites();

  // Number of file writes done so far (to observe coalescing in tests).
  int writeCount() const;

  // False from a failed write until a later write succeeds. While it is false, the latest
  // values are written again every few seconds, so saving resumes by itself once the folder
  // can be written again; nothing in memory is lost meanwhile.
  bool savingOk() const { return _savingOk; }
  // How long a failed write waits before it is tried again (tests shorten it).
  void setRetryIntervalForTesting(int ms) { _retryMs = ms; }

 signals:
  // savingOk() changed.
  void savingChanged(bool ok);

 private:
  struct Writer;
  QFuture<bool> _changed();
  void _scheduleSnapshot();
  void _takeSnapshot();
  void _onWritten(quint64 seq, bool ok);

  QString _filePath;
  Json _values = Json::object();
  bool _loaded = false;
  bool _savingOk = true;
  bool _retryScheduled = false;
  int _retryMs = 5000;
  bool _loadStarted = false;
  bool _snapshotScheduled = false;
  quint64 _seq = 0;          // bumped by every change
  quint64 _snapshotSeq = 0;  // last change handed to the writer
  struct Waiter {
    quint64 seq;
    std::shared_ptr<QPromise<bool>> promise;
  };
  std::vector<Waiter> _waiters;
  std::shared_ptr<Writer> _writer;
  QFuture<void> _loadFuture;
};

}  // namespace vaastu
