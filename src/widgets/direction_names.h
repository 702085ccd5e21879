#pragma once
// The translated names of direction and zone codes.
#include <QString>

namespace vaastu {

// The translated name of a direction or zone code ("North-East", "East-of-South-East"); an
// unknown code is returned as it is.
QString codeName(const QString& code);

class CodeList;
// The translated names of `codes`, joined by ", " (a code outside the direction table shows
// as itself).
QString directionNames(const CodeList& codes);

}  // namespace vaastu
