#pragma once
// Opening the other apps of the suite and telling which of them are on this machine.
#include <QFuture>
#include <QSet>
#include <QString>

#include "engine/tavo_suite.h"

namespace vaastu {

// The ids of the suite apps on this machine. The desktop cannot tell which are installed, so
// every app of the current list counts, this application included (after the registry's
// first load).
QFuture<QSet<QString>> installedTavoApps();

// Opens another suite app's web page in the default browser: the app's address under the
// suite server's "/static/" tree with "do" = action, the params and "from" = "vaastu". Gives
// false when the address cannot be formed safely (see TavoApp::webUrl), is not http or https,
// or the desktop refused it.
QFuture<bool> openTavoApp(const TavoApp& app, const QString& action = QStringLiteral("home"),
                          const TextPairs& params = {});

}  // namespace vaastu
