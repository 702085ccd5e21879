#include "store/practice_store.h"

#include <QPromise>

namespace vaastu {

QFuture<void> PracticeStore::init() {
  QPromise<void> done;
  done.start();
  done.finish();
  emit changed();
  return done.future();
}

}  // namespace vaastu
