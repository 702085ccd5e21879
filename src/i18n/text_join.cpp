/*
 * Joins two labels with a separator unless the second is empty, equals the first ignoring case and
 * spaces, or already begins with it.
 */
#include "i18n/text_join.h"

namespace vaastu {

QString joinOnce(const QString& first, const QString& separator, const QString& second) {
  const QString a = first.trimmed();
  const QString b = second.trimmed();
  if (b.isEmpty() || a.compare(b, Qt::CaseInsensitive) == 0) return first;
  if (a.isEmpty()) return second;
  if (b.startsWith(a + separator, Qt::CaseInsensitive)) return second;
  return first + separator + second;
}

}  // namespace vaastu
