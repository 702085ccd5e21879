// The stored inputs of the Vaastu tools ("vaastu_state_v1"), as the store loads them.
#include "fuzz_qt.h"
#include "store/vaastu_store.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VaastuStore store;
  if (store.readStored(fuzz::text(data, size))) (void)store.toStoredText();
  return 0;
}
