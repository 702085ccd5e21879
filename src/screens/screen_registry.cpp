/*
 * Holds the three kinds of registration: a map from tab key to screen factory, a single
 * apps-button factory and a list of store-loaded hooks. Each sits in a function-local static, so a
 * registration made from any file's static initialiser finds it already built. Lookups by tab
 * index take the key from vaastuTabs, so a factory stored under a key that vaastuTabs lacks is
 * never created.
 */
#include "screens/screen_registry.h"

#include "shell/vaastu_tabs.h"

#include <map>
#include <string>
#include <vector>

namespace vaastu {

namespace {

// Function-local statics: registrations run during static initialisation in any order.
std::map<std::string, ScreenFactory, std::less<>>& screens() {
  // std::less<> allows find() with a string_view, without building a std::string.
  static std::map<std::string, ScreenFactory, std::less<>> map;
  return map;
}

ScreenFactory& appsButton() {
  static ScreenFactory factory;
  return factory;
}

std::vector<std::function<void(VaastuStore&)>>& loadedHooks() {
  static std::vector<std::function<void(VaastuStore&)>> hooks;
  return hooks;
}

}  // namespace

bool registerScreen(std::string_view tabKey, ScreenFactory factory) {
  // operator[] inserts or overwrites; an empty factory can be stored and then counts as no screen.
  screens()[std::string(tabKey)] = std::move(factory);
  return true;
}

bool hasScreen(int tabIndex) {
  if (tabIndex < 0 || tabIndex >= static_cast<int>(vaastuTabs.size())) return false;
  const auto it = screens().find(vaastuTabs[static_cast<size_t>(tabIndex)].key);
  // True only when an entry exists and its factory is non-empty.
  return it != screens().end() && it->second;
}

QWidget* createScreen(int tabIndex, ScreenContext& context) {
  if (!hasScreen(tabIndex)) return nullptr;
  // The second find cannot miss, since hasScreen has just found the key.
  return screens().find(vaastuTabs[static_cast<size_t>(tabIndex)].key)->second(context);
}

ScreenFactory screenFactory(std::string_view tabKey) {
  const auto it = screens().find(tabKey);
  return it == screens().end() ? ScreenFactory() : it->second;
}

bool registerAppsButton(ScreenFactory factory) {
  appsButton() = std::move(factory);
  return true;
}

QWidget* createAppsButton(ScreenContext& context) {
  return appsButton() ? appsButton()(context) : nullptr;
}

bool registerStoreLoadedHook(std::function<void(VaastuStore&)> hook) {
  loadedHooks().push_back(std::move(hook));
  return true;
}

void runStoreLoadedHooks(VaastuStore& store) {
  // The list is never cleared, so each call runs every hook again; empty hooks are skipped.
  for (const auto& hook : loadedHooks())
    if (hook) hook(store);
}

}  // namespace vaastu
