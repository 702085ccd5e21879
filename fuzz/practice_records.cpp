// The practice store's stored records: the first byte picks the key (properties, plan runs,
// audits), the rest is its stored text. What is read must write back.
#include <exception>

#include "fuzz_qt.h"
#include "store/practice_store.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text = fuzz::text(data + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0:
        for (const auto& p : PracticeStore::readProperties(text)) (void)dumpJson(p->toJson());
        break;
      case 1:
        for (const auto& [key, run] : PracticeStore::readPlans(text)) (void)dumpJson(run->toJson());
        break;
      default:
        for (const auto& a : PracticeStore::readAudits(text)) (void)dumpJson(a->toJson());
        break;
    }
  } catch (const std::exception&) {
    // Kept aside by the store as unreadable.
  }
  return 0;
}
