// The content manifest the suite server lists its downloadable files in.
#include "engine/json_util.h"
#include "fuzz_qt.h"
#include "suite/tavo_content.h"
#include "utils/json_bytes.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs outside the message-sized parsing limits give no document and are dropped before
  // reaching the manifest reader.
  const std::optional<Json> manifest = parseJsonLimited(
      std::string_view(reinterpret_cast<const char*>(data), size), json_limits::kMessage);
  // Only an object goes on; it is then read twice, with no entries given and with practice.json
  // given 1 << 40.
  if (!manifest || !manifest->is_object()) return 0;
  (void)tavoContentToFetch(*manifest, {});
  (void)tavoContentToFetch(*manifest, {{QStringLiteral("practice.json"), 1LL << 40}});
  return 0;
}
