#pragma once
// Waiting in tests of the Qt layers: the event loop runs while a test waits, so futures,
// queued calls and deferred deletions all make progress.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFuture>
#include <QThread>

namespace vaastu::testing {

// Runs the event loop until `done()` holds; false on time-out.
template <typename Pred>
bool waitUntil(Pred done, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// Runs the event loop until `future` has finished; false on time-out.
template <typename T>
bool waitFor(const QFuture<T>& future, int timeoutMs = 10000) {
  return waitUntil([&] { return future.isFinished(); }, timeoutMs);
}

// Lets queued calls and deferred deletions run.
inline void settle(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace vaastu::testing
