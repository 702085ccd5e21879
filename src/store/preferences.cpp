/*
 * Holds a process-wide key-value store in memory as one JSON object and writes it as a whole file
 * on a single background thread. Reads and changes happen on the owner's thread. Each change bumps
 * _seq and registers a waiter promise, and at most one snapshot per event-loop turn serialises
 * _values and hands it to the Writer. The writer task writes the newest pending snapshot and
 * reports back through queued calls to _onWritten. _onWritten settles covered waiters, emits
 * savingChanged when the outcome flips and schedules retries after failures. Changes made before
 * loading ends are merged over the file's values.
 */
#include "store/preferences.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <limits>

#include "engine/json_util.h"
#include "platform/platform.h"

namespace vaastu {

// State shared with the writer thread. Everything here is touched under `mutex` except the
// pool, which is thread-safe itself.
struct Preferences::Writer {
  QString path;
  Preferences* owner = nullptr;
  QThreadPool pool;
  QMutex mutex;
  // Only the newest snapshot is held, so a newer one replaces an unwritten older one and
  // intermediate states may never reach the disk.
  std::optional<std::pair<quint64, QByteArray>> pending;  // newest snapshot not yet written
  bool active = false;                                    // a write task is running or queued
  // While this is set, every write is reported as failed without touching the file.
  bool disabled = false;   // the file could not be read nor moved aside: never overwrite it
  quint64 writtenSeq = 0;  // last change covered by a finished write
  bool writtenOk = true;
  // Counts write passes, including those skipped because the store is disabled. writeCount reads
  // it.
  std::atomic<int> writes{0};
};

namespace {

// Far past anything the program writes: a larger file is set aside, never read into memory.
constexpr qint64 kMaxFileBytes = qint64(64) << 20;

Preferences* gInstance = nullptr;
std::optional<QFuture<Preferences*>> gInstanceFuture;

// Moves an unusable preferences file out of the way so that nothing the user had is lost.
bool moveAside(const QString& path) {
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target = path + QStringLiteral(".corrupt-") + stamp;
  // A second file set aside within the same second gets "-2", "-3" and so on appended to its name.
  for (int n = 2; QFile::exists(target); ++n)
    target = path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
  if (!QFile::rename(path, target)) return false;
  platform::syncFolder(QFileInfo(path).absolutePath());
  return true;
}

struct LoadResult {
  Json values = Json::object();
  bool disabled = false;
};

LoadResult readFile(const QString& path) {
  LoadResult result;
  // A missing file is not an error: loading starts from an empty object, with writes allowed.
  if (!QFileInfo::exists(path)) return result;
  bool ok = false;
  const QByteArray bytes = platform::readFileCapped(path, kMaxFileBytes, &ok);
  if (ok) {
    std::optional<Json> doc =
        parseJsonLimited(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                         json_limits::kDocument);
    if (doc && doc->is_object()) {
      result.values = std::move(*doc);
      return result;
    }
  }
  // A file that is unreadable, too large, not JSON or not a JSON object is moved aside. If that
  // move fails, writes are disabled so the file is never overwritten.
  result.disabled = !moveAside(path);
  return result;
}

// Compact: the file is read by this program only, and an indented form grows with every level
// of nesting a value holds.
QByteArray serialise(const Json& values) {
  return QByteArray::fromStdString(dumpJson(values) + '\n');
}

QFuture<bool> readyBool(bool value) {
  return QtFuture::makeReadyFuture(value);
}

}  // namespace

QString Preferences::defaultFilePath() {
  return platform::preferencesFile();
}

QFuture<Preferences*> Preferences::instance() {
  // Created once and never replaced, except in tests. Every caller gets the same future, which
  // resolves to the pointer after the file has loaded.
  if (!gInstanceFuture) {
    auto* prefs = new Preferences(defaultFilePath());
    gInstance = prefs;
    if (auto* app = QCoreApplication::instance())
      connect(app, &QCoreApplication::aboutToQuit, prefs, [prefs] { prefs->waitForWrites(); });
    gInstanceFuture = prefs->load().then([prefs] { return prefs; });
  }
  return *gInstanceFuture;
}

void Preferences::resetInstanceForTesting() {
  if (gInstance) {
    gInstance->waitForWrites();
    delete gInstance;
  }
  gInstance = nullptr;
  gInstanceFuture.reset();
}

Preferences::Preferences(QString filePath, QObject* parent)
    : QObject(parent), _filePath(std::move(filePath)), _writer(std::make_shared<Writer>()) {
  _writer->path = _filePath;
  _writer->owner = this;
  // A single thread runs the load and every write in order, never two at once. An expiry of -1
  // keeps that thread alive.
  _writer->pool.setMaxThreadCount(1);
  _writer->pool.setExpiryTimeout(-1);
}

Preferences::~Preferences() {
  waitForWrites();
  _writer->pool.waitForDone();
  // Results still queued for this object are dropped with it; the waiters' futures are
  // settled here instead.
  QMutexLocker lock(&_writer->mutex);
  const quint64 seq = _writer->writtenSeq;
  const bool ok = _writer->writtenOk;
  lock.unlock();
  _onWritten(seq, ok);
  for (auto& w : _waiters) {
    w.promise->addResult(false);
    w.promise->finish();
  }
  _waiters.clear();
}

QFuture<void> Preferences::load() {
  // Calling load again returns the same future; the file is read only once.
  if (_loadStarted) return _loadFuture;
  _loadStarted = true;
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  _loadFuture = promise->future();
  auto writer = _writer;
  writer->pool.start([writer, promise] {
    auto result = std::make_shared<LoadResult>(readFile(writer->path));
    QMetaObject::invokeMethod(
        writer->owner,
        [owner = writer->owner, result, promise] {
          // Changes made while loading win over the file's values.
          Json merged = std::move(result->values);
          // A null value marks a key removed while loading; see remove.
          for (auto& [key, value] : owner->_values.items()) {
            if (value.is_null())
              merged.erase(key);
            else
              merged[key] = value;
          }
          owner->_values = std::move(merged);
          {
            QMutexLocker lock(&owner->_writer->mutex);
            owner->_writer->disabled = result->disabled;
          }
          owner->_loaded = true;
          // Marks saving as working and settles any waiters already covered. Changes made before
          // the load stay pending, because no snapshot could be taken until _loaded was set.
          owner->_onWritten(owner->_writer->writtenSeq, true);
          // Changes made before the load were never snapshotted, so one is scheduled now.
          if (owner->_seq > owner->_snapshotSeq) owner->_scheduleSnapshot();
          promise->finish();
        },
        Qt::QueuedConnection);
  });
  return _loadFuture;
}

std::optional<QString> Preferences::getString(const QString& key) const {
  auto it = _values.find(key.toStdString());
  // A value that is not a string reads as absent.
  if (it == _values.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

namespace {
// Positive integers parse as unsigned; those beyond qint64 are not readable as integers.
std::optional<qint64> asInt(const Json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  // For example, 2^63 parses as unsigned and reads as absent. Negative values parse as signed and
  // pass.
  if (v.is_number_unsigned() && v.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
    return std::nullopt;
  return v.get<qint64>();
}
}  // namespace

std::optional<qint64> Preferences::getInt(const QString& key) const {
  auto it = _values.find(key.toStdString());
  if (it == _values.end()) return std::nullopt;
  return asInt(*it);
}

bool Preferences::contains(const QString& key) const {
  auto it = _values.find(key.toStdString());
  // A null entry is a pending removal and counts as absent, both here and in keys().
  return it != _values.end() && !it->is_null();
}

QStringList Preferences::keys() const {
  QStringList out;
  for (auto& [key, value] : _values.items())
    if (!value.is_null()) out << QString::fromStdString(key);
  return out;
}

QFuture<bool> Preferences::setString(const QString& key, const QString& value) {
  const std::string k = key.toStdString();
  std::string v = value.toStdString();
  auto it = _values.find(k);
  // An unchanged value does not bump the sequence. The caller instead gets a future for the state
  // as it stands.
  if (it != _values.end() && it->is_string() && it->get_ref<const std::string&>() == v)
    return flush();
  _values[k] = std::move(v);
  return _changed();
}

QFuture<bool> Preferences::setInt(const QString& key, qint64 value) {
  const std::string k = key.toStdString();
  auto it = _values.find(k);
  // A non-integer value compares unequal, so it is overwritten.
  if (it != _values.end() && asInt(*it) == value) return flush();
  _values[k] = value;
  return _changed();
}

QFuture<bool> Preferences::remove(const QString& key) {
  const std::string k = key.toStdString();
  if (_loaded) {
    if (!_values.contains(k)) return flush();
    _values.erase(k);
  } else {
    // Remembered as null until the file's values arrive, then dropped from them.
    _values[k] = nullptr;
  }
  return _changed();
}

QFuture<bool> Preferences::flush() {
  QMutexLocker lock(&_writer->mutex);
  const quint64 written = _writer->writtenSeq;
  const bool ok = _writer->writtenOk;
  lock.unlock();
  // The future resolves at once only when the file is loaded and every change so far is covered by
  // a finished write. It then carries that write's outcome.
  if (_loaded && _seq <= written) return readyBool(ok);
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  _waiters.push_back({_seq, promise});
  return promise->future();
}

QFuture<bool> Preferences::setAside(const QString& key, const QString& backupKey,
                                    QString* keptUnder) {
  if (keptUnder) keptUnder->clear();
  auto it = _values.find(key.toStdString());
  if (it == _values.end() || it->is_null()) return flush();
  const Json value = *it;
  QString target = backupKey;
  for (int n = 2;; ++n) {
    auto existing = _values.find(target.toStdString());
    if (existing == _values.end() || existing->is_null()) break;
    if (*existing == value) {
      if (keptUnder) *keptUnder = target;
      return flush();
    }
    target = backupKey + QLatin1Char('.') + QString::number(n);
  }
  if (keptUnder) *keptUnder = target;
  _values[target.toStdString()] = value;
  return _changed();
}

bool Preferences::waitForWrites() {
  if (!_loaded) return false;
  // Any unsnapshotted change is written now, synchronously, rather than waiting for the queued
  // snapshot.
  if (_seq > _snapshotSeq) _takeSnapshot();
  _writer->pool.waitForDone();
  QMutexLocker lock(&_writer->mutex);
  const quint64 seq = _writer->writtenSeq;
  const bool ok = _writer->writtenOk;
  lock.unlock();
  // Called directly, because the queued results from the pool have not been delivered yet. The
  // return is true only if the last write succeeded and covers every change.
  _onWritten(seq, ok);
  return ok && seq >= _seq;
}

int Preferences::writeCount() const {
  return _writer->writes.load();
}

QFuture<bool> Preferences::_changed() {
  ++_seq;
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  _waiters.push_back({_seq, promise});
  _scheduleSnapshot();
  return promise->future();
}

void Preferences::_scheduleSnapshot() {
  // Before loading ends, no snapshot is taken; load schedules one when it finishes.
  if (!_loaded || _snapshotScheduled) return;
  _snapshotScheduled = true;
  // One snapshot per turn of the event loop: a burst of changes becomes one write.
  QMetaObject::invokeMethod(
      this, [this] { _takeSnapshot(); }, Qt::QueuedConnection);
}

void Preferences::_takeSnapshot() {
  _snapshotScheduled = false;
  // A direct call, such as from waitForWrites, may already have covered every change before the
  // queued call runs.
  if (!_loaded || _seq <= _snapshotSeq) return;
  QByteArray bytes = serialise(_values);
  _snapshotSeq = _seq;
  auto writer = _writer;
  QMutexLocker lock(&writer->mutex);
  writer->pending = std::make_pair(_seq, std::move(bytes));
  // A running task picks up the new snapshot in its loop, so a second task is never started.
  if (writer->active) return;
  writer->active = true;
  writer->pool.start([writer] {
    for (;;) {
      QMutexLocker taskLock(&writer->mutex);
      if (!writer->pending) {
        writer->active = false;
        return;
      }
      auto [seq, data] = std::move(*writer->pending);
      writer->pending.reset();
      const bool disabled = writer->disabled;
      // The file is written without holding the lock, so the owner thread can queue a newer
      // snapshot meanwhile.
      taskLock.unlock();

      const bool ok = !disabled && platform::writeFileAtomic(writer->path, data);
      ++writer->writes;

      taskLock.relock();
      writer->writtenSeq = seq;
      writer->writtenOk = ok;
      taskLock.unlock();
      QMetaObject::invokeMethod(
          writer->owner, [owner = writer->owner, seq = seq, ok] { owner->_onWritten(seq, ok); },
          Qt::QueuedConnection);
    }
  });
}

void Preferences::_onWritten(quint64 seq, bool ok) {
  // The signal fires only when the outcome flips, not on every write.
  if (ok != _savingOk) {
    _savingOk = ok;
    emit savingChanged(ok);
  }
  // Only one retry is pending at a time. It bumps _seq, so an unchanged state is written again
  // after _retryMs, and it is skipped if a later write has already succeeded.
  if (!ok && !_retryScheduled && _loaded) {
    _retryScheduled = true;
    QTimer::singleShot(_retryMs, this, [this] {
      _retryScheduled = false;
      if (_savingOk) return;
      // Written anew as a change of its own: the same values, the next sequence number.
      ++_seq;
      _scheduleSnapshot();
    });
  }
  // Settle in order; a promise's continuations may add new waiters, so work on a copy.
  std::vector<Waiter> done;
  // Waiters with seq above the written one stay in _waiters, and the covered ones are moved to
  // done and sorted by seq. For example, with waiters 3, 5 and 7 and 5 written, 3 and 5 settle
  // while 7 waits.
  auto keep = std::stable_partition(_waiters.begin(), _waiters.end(),
                                    [seq](const Waiter& w) { return w.seq > seq; });
  done.assign(std::make_move_iterator(keep), std::make_move_iterator(_waiters.end()));
  _waiters.erase(keep, _waiters.end());
  std::stable_sort(done.begin(), done.end(),
                   [](const Waiter& a, const Waiter& b) { return a.seq < b.seq; });
  // Settled only after _waiters has been trimmed, because continuations may add new waiters.
  for (auto& w : done) {
    w.promise->addResult(ok);
    w.promise->finish();
  }
}

}  // namespace vaastu
