#pragma once
// Reading JSON values leniently: the text form of any value and the members of an object, for
// every reader of documents and stored forms.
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

}  // namespace vaastu
