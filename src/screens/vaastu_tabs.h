#pragma once
// The twelve tabs of the home shell, in order. A row's position is its tab index; its key is
// the name under which other suite apps may ask for it.
#include <array>
#include <optional>
#include <string_view>

namespace vaastu {

struct VaastuTab {
  std::string_view key;    // jump key
  std::string_view label;  // English label, also its catalogue key
  std::string_view icon;   // Material icon name
};

inline constexpr std::array<VaastuTab, 12> vaastuTabs = {{
    {"compass", "Compass", "explore"},
    {"analyzer", "Analyzer", "speed"},
    {"rooms", "Rooms", "meeting_room"},
    {"entrance", "Entrance", "door_front"},
    {"plot", "Plot", "crop_square"},
    {"buyrent", "Buy / Rent", "fact_check"},
    {"plan", "30-day plan", "event_available"},
    {"audit", "Site audit", "assignment"},
    {"aayadi", "Aayadi", "straighten"},
    {"elements", "Elements", "blur_on"},
    {"commercial", "Commercial", "storefront"},
    {"remedies", "Remedies", "healing"},
}};

// The tab-key map: the index of the tab with that jump key, nothing for any other key
// ("home" included).
constexpr std::optional<int> tabIndexOfKey(std::string_view key) {
  for (size_t i = 0; i < vaastuTabs.size(); ++i)
    if (vaastuTabs[i].key == key) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace vaastu
