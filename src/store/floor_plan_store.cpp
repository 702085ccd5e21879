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

namespace {

QString setAsideDir() {
  return FloorPlanStore::imageDir() + QStringLiteral(".reset");
}

}  // namespace

void FloorPlanStore::setAsideStored(std::function<void(SetAside)> done) {
  SetAside kept;
  QDir(setAsideDir()).removeRecursively();
  if (QDir(imageDir()).exists()) {
    kept.images = QDir().rename(imageDir(), setAsideDir());
    if (!kept.images) QDir(imageDir()).removeRecursively();
  }
  Preferences::instance().then([kept, done = std::move(done)](Preferences* prefs) mutable {
    if (prefs) {
      kept.storedText = prefs->getString(prefkey::kFloorPlan.qkey());
      prefs->remove(prefkey::kFloorPlan.qkey());
    }
    done(std::move(kept));
  });
}

void FloorPlanStore::restoreSetAside(const SetAside& kept) {
  if (kept.images) {
    QDir(imageDir()).removeRecursively();
    QDir().rename(setAsideDir(), imageDir());
  }
  if (!kept.storedText) return;
  const QString text = *kept.storedText;
  Preferences::instance().then([text](Preferences* prefs) {
    if (prefs) prefs->setString(prefkey::kFloorPlan.qkey(), text);
  });
}

void FloorPlanStore::dropSetAside() {
  QDir(setAsideDir()).removeRecursively();
}

void FloorPlanStore::clearStored() {
  dropSetAside();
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
