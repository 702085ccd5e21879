#include "widgets/direction_names.h"

#include "engine/vaastu.h"
#include "i18n/i18n.h"

namespace vaastu {

QString codeName(const QString& code) {
  return tq(dirName(code.toStdString()));
}

}  // namespace vaastu
