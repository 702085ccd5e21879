/*
 * Builds the floor-plan app's parameters by copying the stored plot length, breadth, entrance
 * facing, cut and extension into a ZarvelInputs and passing it on with the business type.
 */
#include "suite/zarvel_link.h"

#include "store/vaastu_store.h"

namespace vaastu {

TextPairs zarvelParams(const VaastuStore& store, std::string_view biz) {
  ZarvelInputs inputs;
  inputs.length = store.aayadiLength();
  inputs.breadth = store.aayadiBreadth();
  inputs.facing = store.entranceFacing();
  inputs.cut = store.plotCut();
  inputs.ext = store.plotExt();
  return zarvelParams(inputs, biz);
}

}  // namespace vaastu
