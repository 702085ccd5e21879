/*
 * Stands in for the platform opener while a RecordingOpener lives: each address the application
 * asks to open is recorded, and the request answers with a settable result. The constructor
 * installs the recorder through platform::setOpener, and the destructor installs an empty opener.
 * Every accessor and the recorder itself take one mutex around the shared list and result.
 */
#include "support/recording_opener.h"

#include <QMutex>
#include <QMutexLocker>

#include "platform/platform.h"

namespace vaastu::testing {

struct RecordingOpener::State {
  mutable QMutex mutex;
  QList<QUrl> urls;
  bool result = true;
};

RecordingOpener::RecordingOpener(bool result) : _state(std::make_shared<State>()) {
  _state->result = result;
  // The lambda holds its own share of the state, so the list and mutex live as long as the
  // installed function does.
  platform::setOpener([state = _state](const QUrl& url) {
    QMutexLocker lock(&state->mutex);
    state->urls << url;
    return state->result;
  });
}

RecordingOpener::~RecordingOpener() {
  platform::setOpener({});
}

void RecordingOpener::setResult(bool result) {
  QMutexLocker lock(&_state->mutex);
  _state->result = result;
}

QList<QUrl> RecordingOpener::urls() const {
  QMutexLocker lock(&_state->mutex);
  return _state->urls;
}

QUrl RecordingOpener::last() const {
  QMutexLocker lock(&_state->mutex);
  return _state->urls.isEmpty() ? QUrl() : _state->urls.last();
}

int RecordingOpener::count() const {
  QMutexLocker lock(&_state->mutex);
  return int(_state->urls.size());
}

void RecordingOpener::clear() {
  QMutexLocker lock(&_state->mutex);
  _state->urls.clear();
}

}  // namespace vaastu::testing
