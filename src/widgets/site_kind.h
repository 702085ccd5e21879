#pragma once
// How a kind of site is shown: its icon and its label (a catalogue key).
#include <string_view>

namespace vaastu {

// The Material icon of a site kind ("home", "commercial", "plot"); the home icon for others.
constexpr std::string_view siteKindIcon(std::string_view kind) {
  if (kind == "commercial") return "storefront";
  if (kind == "plot") return "landscape";
  return "home";
}

// The English label of a site kind, a catalogue key.
constexpr std::string_view siteKindLabel(std::string_view kind) {
  if (kind == "commercial") return "Commercial";
  if (kind == "plot") return "Plot";
  return "Home";
}

}  // namespace vaastu
