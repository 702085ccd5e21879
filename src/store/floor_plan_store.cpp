#include "store/floor_plan_store.h"

#include <QDir>
#include <stdexcept>

#include "engine/json_util.h"
#include "platform/platform.h"
#include "store/pref_keys.h"
#include "store/preferences.h"

namespace vaastu {

FloorPlanStore::FloorPlanStore(QObject* parent) : QObject(parent) {}

QFuture<void> FloorPlanStore::init() {
  return _loading.start(
      this,
      [this](Preferences& prefs) {
        readStoredText(prefs, prefkey::kFloorPlan,
                       [this](const std::string& text) { _state = readStored(text); });
      },
      [this] { _save(); }, [this] { emit changed(); });
}

FloorPlanState FloorPlanStore::readStored(const std::string& text) {
  const std::optional<Json> doc = parseJsonLimited(text, json_limits::kStoredValue);
  if (!doc) throw std::invalid_argument("floor plan: not JSON");
  return FloorPlanState::fromJson(*doc);
}

void FloorPlanStore::setState(FloorPlanState state) {
  _state = std::move(state);
  _save();
  emit changed();
}

void FloorPlanStore::_save() {
  if (!_loading.admitSave()) return;
  const std::string text = _state.toJson().dump();
  Preferences::instance().then([text](Preferences* prefs) {
    if (prefs) prefs->setString(prefkey::kFloorPlan.qkey(), QString::fromStdString(text));
  });
}

void FloorPlanStore::clearStored() {
  QDir(imageDir()).removeRecursively();
  Preferences::instance().then([](Preferences* prefs) {
    if (prefs) prefs->remove(prefkey::kFloorPlan.qkey());
  });
}

QString FloorPlanStore::imageDir() {
  return platform::joinPath(platform::appDataDir(), QStringLiteral("floor_plans"));
}

QString FloorPlanStore::imagePath(const std::string& name) {
  if (!isPlainFileName(name)) return {};
  return platform::joinPath(imageDir(), QString::fromStdString(name));
}

}  // namespace vaastu
