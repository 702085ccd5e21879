/*
 * Keeps replaceable process-wide hooks for the suite page's update check and for the start-up
 * check, with defaults used while none is installed. The default check force-refreshes the
 * registry and reports no update. The start-up check runs at most once per run, until the test
 * reset clears its flag.
 */
#include "update/tavo_suite_updates.h"

#include <QPromise>
#include <memory>

#include "utils/when_done.h"

namespace vaastu {
namespace {

TavoUpdateChecker& checker() {
  static TavoUpdateChecker c;
  return c;
}

TavoStartupCheck& startupCheck() {
  static TavoStartupCheck c;
  return c;
}

bool gStartupCheckRan = false;

QFuture<TavoUpdatesFound> defaultCheck() {
  auto promise = std::make_shared<QPromise<TavoUpdatesFound>>();
  promise->start();
  whenDone(refreshTavoRegistry(true), &TavoRegistry::instance(), [promise] {
    promise->addResult(TavoUpdatesFound{});
    promise->finish();
  });
  return promise->future();
}

}  // namespace

IntNotifier& tavoUpdateCount() {
  // Allocated and never deleted, so the reference stays valid through static destruction.
  static IntNotifier* notifier = new IntNotifier;
  return *notifier;
}

void setTavoUpdateChecker(TavoUpdateChecker c) {
  checker() = std::move(c);
}

QFuture<TavoUpdatesFound> checkTavoUpdates() {
  return checker() ? checker()() : defaultCheck();
}

void setTavoStartupCheck(TavoStartupCheck check) {
  startupCheck() = std::move(check);
}

void startTavoStartupCheck(QWidget* context) {
  if (gStartupCheckRan) return;
  gStartupCheckRan = true;
  if (startupCheck()) {
    startupCheck()(context);
  } else {
    ensureTavoRegistry();
  }
}

void resetTavoStartupCheckForTesting() {
  gStartupCheckRan = false;
}

}  // namespace vaastu
