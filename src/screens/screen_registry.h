#pragma once
// How tab screens (and the few title-bar extras) plug into the home shell without the shell
// knowing them. A screen file registers its factory under its tab key:
//
//   #include "screens/screen_registry.h"
//   VAASTU_REGISTER_SCREEN("plot", [](vaastu::ScreenContext& ctx) -> QWidget* {
//     return new PlotScreen(ctx);
//   })
//
// Registrations run from static initialisers, so they must live in a source file of the UI
// library (src/screens, src/widgets, src/shell), which is linked object by object.
#include <QWidget>

#include <functional>
#include <string_view>

namespace vaastu {

class VaastuStore;
class PracticeStore;

// What a screen gets from the shell. The stores live as long as the process.
struct ScreenContext {
  VaastuStore* vaastu = nullptr;
  PracticeStore* practice = nullptr;
  // The window, for dialogs and sheets.
  QWidget* window = nullptr;
  // Shows another tab (by index), e.g. from a link inside a screen.
  std::function<void(int)> showTab;
};

using ScreenFactory = std::function<QWidget*(ScreenContext&)>;

// Registers the factory of the screen of the tab with this jump key ("compass" ...
// "remedies"). A later registration for the same key replaces the earlier one. Returns true so
// it can initialise a static.
bool registerScreen(std::string_view tabKey, ScreenFactory factory);
// A new screen for the tab, or nullptr when none is registered or the index is outside the
// table.
QWidget* createScreen(int tabIndex, ScreenContext& context);
bool hasScreen(int tabIndex);
// The factory registered under a tab key (empty when none), e.g. to put it back after a test.
ScreenFactory screenFactory(std::string_view tabKey);

// The suite apps button of the title bar; the shell shows an empty slot until one registers.
bool registerAppsButton(ScreenFactory factory);
QWidget* createAppsButton(ScreenContext& context);

// Work to start once VaastuStore has finished loading (successfully or not), e.g. the suite
// hook-up. Hooks run in registration order, once per run.
bool registerStoreLoadedHook(std::function<void(VaastuStore&)> hook);
void runStoreLoadedHooks(VaastuStore& store);

}  // namespace vaastu

#define VAASTU_REGISTER_SCREEN_CAT2(a, b) a##b
#define VAASTU_REGISTER_SCREEN_CAT(a, b) VAASTU_REGISTER_SCREEN_CAT2(a, b)
#define VAASTU_REGISTER_SCREEN(tabKey, factory)                            \
  namespace {                                                              \
  [[maybe_unused]] const bool VAASTU_REGISTER_SCREEN_CAT(vaastuScreenReg_, \
                                                         __LINE__) =       \
      ::vaastu::registerScreen(tabKey, factory);                           \
  }
