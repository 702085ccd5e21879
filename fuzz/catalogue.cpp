// The language catalogue: checked, installed, and every language decoded through lookups.
#include <string>

#include "engine/i18n.h"

using namespace vaastu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!loadCatalogue(text)) return 0;
  for (const auto& language : languages()) {
    setCurrentLanguage(language.code);
    (void)t("app.title");
    (void)hasTranslation(language.code, "nav.home");
  }
  setCurrentLanguage("en");
  return 0;
}
