/*
 * Lets Qt callers use parseJsonLimited. Bytes are viewed in place as a std::string_view; a QString
 * is converted to UTF-8 and then passes through the byte overload, so the limits and refusal
 * reasons are the same.
 */
#pragma once
// The one JSON reader (engine/json_util.h) over Qt's byte arrays and strings.
#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

#include "engine/json_util.h"

namespace vaastu {

inline std::optional<Json> parseJsonLimited(const QByteArray& bytes, JsonLimits limits = {},
                                            JsonRefusal* why = nullptr) {
  return parseJsonLimited(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                          limits, why);
}

inline std::optional<Json> parseJsonLimited(const QString& text, JsonLimits limits = {},
                                            JsonRefusal* why = nullptr) {
  return parseJsonLimited(text.toUtf8(), limits, why);
}

}  // namespace vaastu
