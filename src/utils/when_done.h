#pragma once
// Runs a callback on the UI thread when a future finishes, unless the receiver is gone by
// then. Qt 6.4's QFuture::then(context, ...) asserts when the context object dies before the
// future finishes; a watcher owned by the receiver simply dies with it.
#include <QFutureWatcher>
#include <QObject>
#include <utility>

namespace vaastu {

template <typename T, typename Fn>
void whenDone(const QFuture<T>& future, QObject* receiver, Fn&& fn) {
  auto* watcher = new QFutureWatcher<T>(receiver);
  QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                   [watcher, fn = std::forward<Fn>(fn)]() mutable {
                     watcher->deleteLater();
                     fn();
                   });
  watcher->setFuture(future);
}

}  // namespace vaastu
