/*
 * Builds, on first use, an array of screen factories indexed like vaastuTabs, filling each slot
 * from the position of its tab key. A tab that is not set keeps an empty factory and has no
 * screen. hasScreen and createScreen read this array. replaceScreenFactory swaps a slot in place,
 * so a replacement lasts until it is swapped back.
 */
#include "screens/screen_table.h"

#include <array>

#include "screens/aayadi_screen.h"
#include "screens/analyzer_screen.h"
#include "screens/audit_screen.h"
#include "screens/buy_rent_screen.h"
#include "screens/commercial_screen.h"
#include "screens/compass_screen.h"
#include "screens/elements_screen.h"
#include "screens/entrance_screen.h"
#include "screens/plan_screen.h"
#include "screens/plot_screen.h"
#include "screens/remedies_screen.h"
#include "screens/rooms_screen.h"
#include "screens/vaastu_tabs.h"

namespace vaastu {

namespace {

std::array<ScreenFactory, vaastuTabs.size()> makeTable() {
  std::array<ScreenFactory, vaastuTabs.size()> table;
  const auto set = [&table](std::string_view key, ScreenFactory factory) {
    // Every key set here must be in vaastuTabs: the index returned by tabIndexOfKey is
    // dereferenced without a check.
    table[static_cast<size_t>(*tabIndexOfKey(key))] = std::move(factory);
  };
  set("compass", makeCompassScreen);
  set("analyzer", makeAnalyzerScreen);
  set("rooms", makeRoomsScreen);
  set("entrance", makeEntranceScreen);
  set("plot", makePlotScreen);
  set("buyrent", makeBuyRentScreen);
  set("plan", makePlanScreen);
  set("audit", makeAuditScreen);
  set("aayadi", makeAayadiScreen);
  set("elements", makeElementsScreen);
  set("commercial", makeCommercialScreen);
  set("remedies", makeRemediesScreen);
  return table;
}

std::array<ScreenFactory, vaastuTabs.size()>& table() {
  // The function-local static is filled once, on the first call, by makeTable().
  static std::array<ScreenFactory, vaastuTabs.size()> factories = makeTable();
  return factories;
}

}  // namespace

// An index outside the table, or a slot holding an empty factory, means no screen.
bool hasScreen(int tabIndex) {
  return tabIndex >= 0 && tabIndex < static_cast<int>(vaastuTabs.size()) &&
         static_cast<bool>(table()[static_cast<size_t>(tabIndex)]);
}

QWidget* createScreen(int tabIndex, ScreenContext& context) {
  return hasScreen(tabIndex) ? table()[static_cast<size_t>(tabIndex)](context) : nullptr;
}

ScreenFactory replaceScreenFactory(std::string_view tabKey, ScreenFactory factory) {
  const auto index = tabIndexOfKey(tabKey);
  // For an unknown key the table is left as it is, and the given factory is dropped.
  if (!index) return {};
  // After the swap the slot holds the new factory and `factory` holds the old one, which is
  // returned. Putting an empty factory under "rooms" makes hasScreen false for that tab; passing
  // the returned factory back restores it.
  std::swap(table()[static_cast<size_t>(*index)], factory);
  return factory;
}

}  // namespace vaastu
