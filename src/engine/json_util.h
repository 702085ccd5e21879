#pragma once
// Reading JSON values leniently: the text form of any value and the members of an object, for
// every reader of documents and stored forms.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json.h"

namespace vaastu {

// The text form of a JSON value: a string as it is, null as "", anything else as its compact
// JSON text (7 gives "7", true gives "true"). Never throws, even on invalid UTF-8.
std::string jsonText(const Json& value);

// Compact JSON text of a value; invalid UTF-8 is replaced rather than thrown about.
std::string dumpJson(const Json& value);

// The member `key` of `object`: a null value when `object` is not an object or has no such
// member. Never throws.
const Json& jsonMember(const Json& object, std::string_view key);

// The text form of the member `key` of `object`; `fallback` when the member is absent or null.
std::string jsonMemberText(const Json& object, std::string_view key,
                           std::string_view fallback = {});

// The value types a reader handed to nlohmann's sax_parse names.
struct JsonSaxTypes {
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;
};

// What a JSON text may hold before it is read: nothing the program writes comes close to
// either bound, so input past them is treated like any other unreadable input.
struct JsonLimits {
  std::size_t maxBytes = std::size_t(16) << 20;
  int maxDepth = 64;
};

// Common bounds by kind of text.
namespace json_limits {
inline constexpr JsonLimits kStoredValue{std::size_t(16) << 20, 64};  // one stored value
inline constexpr JsonLimits kDocument{std::size_t(64) << 20, 64};     // a whole file
inline constexpr JsonLimits kMessage{std::size_t(1) << 20, 64};       // a link, a request
}  // namespace json_limits

// Why a text was refused.
enum class JsonRefusal { None, TooLarge, TooDeep, Invalid };

// The one way the program reads a JSON text. The value is built as the text is read, in
// time linear in its length (large objects included: duplicate keys keep the last value, in
// the place of the first), and the read stops as soon as the text is larger or nests deeper
// than `limits` allow, before anything deep is built. nullopt for anything not one complete
// JSON value; `why`, when given, says which.
std::optional<Json> parseJsonLimited(std::string_view text, JsonLimits limits = {},
                                     JsonRefusal* why = nullptr);

}  // namespace vaastu
