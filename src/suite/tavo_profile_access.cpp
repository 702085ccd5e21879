/*
 * Holds one process-wide set of profile operations that the page calls through; each call falls
 * back to an empty profile or zero apps when its operation is unset.
 */
#include "suite/tavo_profile_access.h"

#include <QPromise>

namespace vaastu {
namespace {

// Builds a future that is already finished and holds value.
template <typename T>
QFuture<T> ready(T value) {
  QPromise<T> promise;
  promise.start();
  promise.addResult(std::move(value));
  promise.finish();
  return promise.future();
}

TavoProfileAccess& access() {
  static TavoProfileAccess a;
  return a;
}

}  // namespace

void setTavoProfileAccess(TavoProfileAccess a) {
  access() = std::move(a);
}

QFuture<TavoProfile> loadTavoProfileForPage() {
  return access().load ? access().load() : ready(TavoProfile{});
}

TavoProfile tavoProfileOffered() {
  return access().offered ? access().offered() : TavoProfile{};
}

QFuture<int> shareTavoProfileFromPage(const TavoProfile& profile) {
  return access().share ? access().share(profile) : ready(0);
}

}  // namespace vaastu
