#pragma once
// Every catalogue key the shell and the common widgets look up themselves. The translation
// check walks this list, so a text added to the shell must be added here.
#include <array>
#include <string_view>

#include "screens/vaastu_tabs.h"

namespace vaastu {

inline constexpr std::string_view aboutText =
    "Vaastu is the Vaastu Shastra tool set of the TAVO suite. It brings together a compass of "
    "the directions and zones, a Vastu score for your home, the right place for each room, the "
    "main entrance, plot checks, Aayadi measurements, the five elements and simple remedies.";

inline constexpr std::array<std::string_view, 7> shellOwnTexts = {
    "Vaastu", "Language", "Toggle theme", "Reset", "About", aboutText, "— not set —",
};
inline constexpr std::string_view selectHint = "Select…";
// The overflow menu's list of keyboard shortcuts and the about box's facts.
inline constexpr std::array<std::string_view, 6> shellHelpTexts = {
    "Keyboard shortcuts", "Version", "Build", "Build date", "Licences", "Preferences file",
};

// The shell's own texts, the tab labels and the hint of DirDropdown.
constexpr auto shellCatalogueKeys() {
  std::array<std::string_view, shellOwnTexts.size() + shellHelpTexts.size() + vaastuTabs.size() + 1>
      keys{};
  size_t n = 0;
  for (auto k : shellOwnTexts) keys[n++] = k;
  for (auto k : shellHelpTexts) keys[n++] = k;
  for (const auto& tab : vaastuTabs) keys[n++] = tab.label;
  keys[n++] = selectHint;
  return keys;
}

}  // namespace vaastu
