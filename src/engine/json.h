#pragma once
// Every JSON text in the program keeps its key order: stored forms and payloads are ordered.
#include <nlohmann/json.hpp>

namespace vaastu {
using Json = nlohmann::ordered_json;
}  // namespace vaastu
