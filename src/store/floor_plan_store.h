#pragma once
// The floor-plan page's own state, kept as JSON under "vaastu_plan_v1": the plan image's file
// name, the bearing, the outline and the room markers. The room codes themselves stay in
// VaastuStore's analyzer map, so the Analyzer's stored form does not change.
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "engine/vaastu_floor_plan.h"
#include "store/store_loading.h"

namespace vaastu {

class FloorPlanStore : public QObject {
  Q_OBJECT
 public:
  explicit FloorPlanStore(QObject* parent = nullptr);

  const FloorPlanState& state() const { return _state; }
  bool loaded() const { return _loading.loaded(); }

  // Loads the stored form; a value that cannot be read is kept aside and the defaults used.
  // changed() is emitted when it ends, whatever happened.
  QFuture<void> init();
  // The state a stored form holds; throws std::exception when the text cannot be read.
  static FloorPlanState readStored(const std::string& text);
  // Replaces the state, starts a save and notifies.
  void setState(FloorPlanState state);

  // Forgets the stored plan and deletes the copied plan images.
  static void clearStored();

  // What the application's Reset took from the page, kept until it is given back or dropped.
  struct SetAside {
    std::optional<QString> storedText;  // the stored plan, when there was one
    bool images = false;                // the image folder was moved aside
  };
  // Forgets the stored plan like clearStored, but moves the images aside instead of deleting
  // them; `done` receives what is needed to give them back.
  static void setAsideStored(std::function<void(SetAside)> done);
  // Puts a set-aside plan back (the page shows it when next built).
  static void restoreSetAside(const SetAside& kept);
  // Deletes the images set aside, once the plan can no longer be given back.
  static void dropSetAside();

  // The folder the plan images are copied into (in the application's data folder).
  static QString imageDir();
  // The full path of a stored image name; empty for a name that is not a plain file name.
  static QString imagePath(const std::string& name);

 signals:
  void changed();

 private:
  void _save();

  FloorPlanState _state;
  StoreLoading _loading;
};

}  // namespace vaastu
