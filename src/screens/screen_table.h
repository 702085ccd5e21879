#pragma once
// The screen of each tab. The shell asks this table for the screen of the tab it shows; the
// table lists every screen factory explicitly, in tab order.
#include <QWidget>
#include <functional>
#include <string_view>

namespace vaastu {

class VaastuStore;
class PracticeStore;
class SiteStore;

// What a screen gets from the shell. The stores live as long as the process.
struct ScreenContext {
  VaastuStore* vaastu = nullptr;
  PracticeStore* practice = nullptr;
  // The sites kept (the one in use is what `vaastu` holds); null where there is no list.
  SiteStore* sites = nullptr;
  // The window, for dialogs, sheets and full-window pages.
  QWidget* window = nullptr;
  // Shows another tab (by index), e.g. from a link inside a screen.
  std::function<void(int)> showTab;
};

using ScreenFactory = std::function<QWidget*(ScreenContext&)>;

// A new screen for the tab, or nullptr when the tab has no screen or the index is outside
// the tab table.
QWidget* createScreen(int tabIndex, ScreenContext& context);
bool hasScreen(int tabIndex);

// Replaces the factory of the tab with this key (an empty factory: no screen) and returns
// the one it replaced. For tests that count or stub screens.
ScreenFactory replaceScreenFactory(std::string_view tabKey, ScreenFactory factory);

}  // namespace vaastu
