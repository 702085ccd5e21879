// The floor plan's stored state ("vaastu_plan_v1"), as the store loads it; what is read must
// write back.
#include <exception>

#include "fuzz_qt.h"
#include "store/floor_plan_store.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const FloorPlanState state = FloorPlanStore::readStored(fuzz::text(data, size));
    (void)state.toJson().dump();
  } catch (const std::exception&) {
    // Kept aside by the store as unreadable.
  }
  return 0;
}
