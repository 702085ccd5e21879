#pragma once
// Joining translated texts without saying a word twice: where English has two words ("North"
// and "Uttar", "Simha" and "lion") a language may have one.
#include <QString>

namespace vaastu {

// `first` + `separator` + `second`, except that `second` is left out when it repeats `first`,
// and `first` when `second` already begins with it and the separator.
QString joinOnce(const QString& first, const QString& separator, const QString& second);

}  // namespace vaastu
