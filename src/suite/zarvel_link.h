#pragma once
// The hand-over of the stored plot to the suite's floor-plan app.
#include <string_view>

#include "engine/tavo_suite.h"

namespace vaastu {

class VaastuStore;

// The floor-plan app's parameters from the stored plot size, entrance facing and corners, and
// "biz" when a business type is given (the Commercial screen).
TextPairs zarvelParams(const VaastuStore& store, std::string_view biz = {});

}  // namespace vaastu
