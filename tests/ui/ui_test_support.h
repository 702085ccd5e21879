#pragma once
// Helpers shared by the UI tests: running the event loop until something holds, and
// switching the catalogue language for one test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFuture>
#include <QThread>

#include <string>

#include "engine/i18n.h"

namespace vaastu::uitest {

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

// The packaged catalogue, read from the compiled-in resources.
inline std::string packagedCatalogue() {
  QFile f(QStringLiteral(":/assets/i18n.json"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

}  // namespace vaastu::uitest
