#pragma once
// What the suite page and the apps button need from the self-update: the number of available
// updates, the check started after the first frame, and the rows of the updates card. The
// self-update installs its own implementations here; until it does, the check only refreshes
// the registry and finds no update.
#include <QFuture>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "suite/tavo_registry.h"

class QWidget;

namespace vaastu {

// The number of available updates shown on the apps button.
IntNotifier& tavoUpdateCount();

// One row of the updates card.
struct TavoUpdateRow {
  QString appId;
  QString name;
  QString emoji;
  QString buildDate;     // shown after "Released"
  bool install = false;  // a first install rather than an update: not listed, not counted
  std::function<void(QWidget* page)> run;  // what "Update" does
};

struct TavoUpdatesFound {
  std::optional<TavoUpdateRow> self;  // this application's update
  QList<TavoUpdateRow> others;
};

// The check of the suite page: refreshes the registry from the server (forced) and gives this
// application's update and the other apps' updates.
using TavoUpdateChecker = std::function<QFuture<TavoUpdatesFound>()>;
void setTavoUpdateChecker(TavoUpdateChecker checker);  // empty: the default
QFuture<TavoUpdatesFound> checkTavoUpdates();

// The once-per-run background check started by the apps button after its first frame;
// `context` is the view that asked (messages appear in its window while it exists). The
// default makes the registry ready (which also starts the content refresh).
using TavoStartupCheck = std::function<void(QWidget* context)>;
void setTavoStartupCheck(TavoStartupCheck check);  // empty: the default
void startTavoStartupCheck(QWidget* context);
// Forgets that the start-up check ran (tests).
void resetTavoStartupCheckForTesting();

}  // namespace vaastu
