// The audit PDF service's request body, as the suite server reads it (nothing is rendered).
#include <string_view>

#include "audit_report.h"

using namespace vaastu::suite;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const AuditReport report =
        parseAuditPayload(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)isDevanagariLang(report.lang);
  } catch (const PayloadError&) {
    // Answered with 400.
  }
  return 0;
}
