#include "engine/json_util.h"

namespace vaastu {

std::string jsonText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return dumpJson(value);
}

std::string dumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json& jsonMember(const Json& object, std::string_view key) {
  static const Json null;
  if (!object.is_object()) return null;
  const auto it = object.find(key);
  return it == object.end() ? null : *it;
}

std::string jsonMemberText(const Json& object, std::string_view key, std::string_view fallback) {
  const Json& value = jsonMember(object, key);
  return value.is_null() ? std::string(fallback) : jsonText(value);
}

}  // namespace vaastu
