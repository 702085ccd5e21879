/*
 * Lists the suite's apps after the registry has loaded and opens another app's web address in the
 * browser, turning every outcome, including a thrown exception, into a finished future.
 */
#include "suite/tavo_apps.h"

#include <QPromise>
#include <QUrl>
#include <memory>

#include "engine/build_info.h"
#include "platform/platform.h"
#include "suite/tavo_registry.h"
#include "utils/when_done.h"

namespace vaastu {
namespace {

QFuture<bool> ready(bool value) {
  QPromise<bool> promise;
  promise.start();
  promise.addResult(value);
  promise.finish();
  return promise.future();
}

}  // namespace

QFuture<QSet<QString>> installedTavoApps() {
  auto promise = std::make_shared<QPromise<QSet<QString>>>();
  promise->start();
  whenDone(ensureTavoRegistry(), &TavoRegistry::instance(), [promise] {
    QSet<QString> ids;
    for (const TavoApp& app : tavoApps()) ids.insert(QString::fromStdString(app.id));
    promise->addResult(ids);
    promise->finish();
  });
  return promise->future();
}

QFuture<bool> openTavoApp(const TavoApp& app, const QString& action, const TextPairs& params) {
  const std::optional<std::string> address =
      tavoOpenUrl(app, action.toStdString(), params, serverBaseUrl());
  if (!address) return ready(false);
  // StrictMode marks a malformed address as invalid instead of repairing it, so the checks below
  // reject it.
  const QUrl url(QString::fromStdString(*address), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
    return ready(false);
  // An exception from the platform opener becomes false instead of reaching the caller.
  try {
    return ready(platform::openUrl(url));
  } catch (...) {
    return ready(false);
  }
}

}  // namespace vaastu
