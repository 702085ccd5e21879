// Site files (".vaastu") handed on by others: read and checked, then summarised and written back.
#include <string>

#include "engine/vaastu_site.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const SiteFile file = readSiteFile(text);
    (void)siteSummary(file.site);
    // What was accepted writes back to a file that reads the same.
    if (readSiteFile(writeSiteFile(file)).toJson() != file.toJson()) __builtin_trap();
  } catch (const SiteFileError&) {
  }
  return 0;
}
