// The suite's app registry, as fetched from the server or read back from the preferences.
#include "fuzz_qt.h"
#include "suite/tavo_registry.h"

using namespace vaastu;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TavoRegistry& registry = TavoRegistry::instance();
  if (registry.apply(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) {
    for (const TavoApp& app : registry.apps()) (void)tavoAppById(app.id);
    registry.setApps(tavoCatalogue());
  }
  return 0;
}
