#pragma once
// The floor-plan page's own state, kept as JSON under "vaastu_plan_v1": the plan image's file
// name, the bearing, the outline and the room markers. The room codes themselves stay in
// VaastuStore's analyzer map, so the Analyzer's stored form does not change.
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

  // Forgets the stored plan and deletes its copied image (unless another site names it).
  static void clearStored();

  // Plan images are named by their content, so sites with the same plan share one copy. The
  // names the sites not in use give their plans; a copy is deleted only when no site names it.
  static void setImagesOfOtherSites(std::function<std::vector<std::string>()> names);
  static bool imageOfAnotherSite(const std::string& name);
  // Deletes the copy of a plan image the site in use no longer names, unless another site
  // still names it.
  static void releaseImage(const std::string& name);

  // What the application's Reset took from the page, kept until it is given back or dropped.
  struct SetAside {
    std::optional<QString> storedText;  // the stored plan, when there was one
    QString image;                      // the plan's image moved aside (a file name), or empty
  };
  // Forgets the stored plan like clearStored, but moves its image aside instead of deleting
  // it; `done` receives what is needed to give them back.
  static void setAsideStored(std::function<void(SetAside)> done);
  // Puts a set-aside plan back (the page shows it when next built).
  static void restoreSetAside(const SetAside& kept);
  // Deletes the images set aside, once the plan can no longer be given back.
  static void dropSetAside();

  // The name a plan image's copy gets: "plan-<digest>.<format>", so the same picture opened
  // twice, or brought by a site file, is kept once.
  static QString imageNameFor(const QByteArray& bytes, const QByteArray& format);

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
