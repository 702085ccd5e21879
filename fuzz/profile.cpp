// The suite's shared profile file as another app wrote it.
#include "fuzz_qt.h"
#include "suite/tavo_link.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TavoProfile profile =
      parseTavoProfile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  (void)tavoProfileStamp(profile);
  (void)tavoProfileText(profile, 0);
  return 0;
}
