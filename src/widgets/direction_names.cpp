/*
 * Turns direction and zone codes into translated display names, one at a time or as a
 * comma-separated list.
 */
#include "widgets/direction_names.h"

#include <QStringList>

#include "engine/vaastu.h"
#include "i18n/i18n.h"

namespace vaastu {

QString codeName(const QString& code) {
  return tq(dirName(code.toStdString()));
}

QString directionNames(const CodeList& codes) {
  QStringList names;
  for (std::string_view code : codes) names << tq(directionName(code));
  return names.join(QStringLiteral(", "));
}

}  // namespace vaastu
