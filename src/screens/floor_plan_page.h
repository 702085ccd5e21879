#pragma once
// The rooms of the Analyzer placed on the user's own floor plan, over the whole window: the
// plan image with its outline, north needle, zone sectors and mandala, a list of the rooms to
// place, and the Vastu score that follows every move. Each marker's zone goes straight into
// VaastuStore's analyzer map, the same one the Analyzer's drop-downs use; the page's own state
// (image, bearing, outline, marker points) is kept under "vaastu_plan_v1".
#include <QHash>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "widgets/full_page.h"

class QBoxLayout;
class QDoubleSpinBox;
class QMimeData;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vaastu {

class QualityChip;
class ScoreRing;

class CheckButton;
class FloorPlanCanvas;
class FloorPlanStore;
class HudSwitch;
class TabBody;
class ZoneAreasCard;
class VaastuStore;

class FloorPlanPage : public FullPage {
  Q_OBJECT
 public:
  static constexpr std::array<std::string_view, 32> fixedTexts = {
      "On a floor plan",
      "Floor plan",
      "Plan",
      "Open plan…",
      "Export image…",
      "Top of the plan faces (degrees)",
      "Add corner",
      "Zone sectors",
      "Mandala",
      "8 directions",
      "16 zones",
      "Rooms",
      "Pick a room, then click on the plan to place it.",
      "Remove from plan",
      "not placed",
      "Keep the Brahmasthan open",
      "Open a floor plan image to begin.",
      "This file is not an image the app can open.",
      "The plan could not be copied into the app's folder.",
      "The image could not be saved.",
      "Image saved",
      "The saved plan image is missing. Open it again.",
      "Plan images",
      "PNG image",
      "North needle",
      "Corner",
      "Zoom in",
      "Zoom out",
      "Fit to view",
      "Or drop an image file here.",
      "Rooms assessed",
      "On the plan"};

  // Asks for a file to open (saving false) or a file to write (saving true); empty: cancelled.
  using FileChooser = std::function<QString(QWidget* parent, bool saving)>;
  // Replaces the file dialogs (for tests); an empty chooser restores them.
  static void setFileChooser(FileChooser chooser);
  // Where plan images are read from at most, and what a plan may weigh.
  static constexpr qint64 maxImageBytes = 64 * 1024 * 1024;

  FloorPlanPage(VaastuStore* store, QWidget* window);

  FloorPlanCanvas* canvas() const { return _canvas; }
  FloorPlanStore* planStore() const { return _plan; }
  bool loaded() const;
  QDoubleSpinBox* bearingField() const { return _bearing; }
  QPushButton* openButton() const { return _open; }
  // The invitation shown over the canvas while no plan is open, and its button.
  QWidget* emptyState() const { return _empty; }
  QPushButton* emptyOpenButton() const { return _emptyOpen; }
  QPushButton* exportButton() const { return _export; }
  QPushButton* addCornerButton() const { return _addCorner; }
  QPushButton* removeButton() const { return _remove; }
  HudSwitch* zonesSwitch() const { return _zonesSwitch; }
  HudSwitch* mandalaSwitch() const { return _mandalaSwitch; }
  CheckButton* zoneCountButton(int zones) const { return zones == 16 ? _zones16 : _zones8; }
  CheckButton* roomButton(std::string_view room) const;
  QWidget* scoreArea() const { return _scoreArea; }
  // "Rooms assessed: n · On the plan: m" under the score ring (null until a room is set).
  QLabel* roomCountLabel() const { return _roomCount; }
  // The side column of cards (a vertical scroll area).
  QWidget* sidePanel() const;
  // The lines that warn of rooms in the Brahmasthan (one label per room).
  QList<QLabel*> centreWarnings() const;

  // Copies the image at `path` into the plan folder and starts a new plan on it. False, with a
  // message, when it is not a readable image or cannot be copied.
  bool openImageFile(const QString& path);
  // Writes the plan with its overlays and markers as a PNG, atomically. False on failure.
  bool exportImage(const QString& path);
  // The one local file among dropped `data` that looks like an image the page opens, or empty.
  static QString droppedImageFile(const QMimeData* data);

  // The card of zone areas and corners read from the outline.
  ZoneAreasCard* zoneAreas() const { return _zoneAreas; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void _loadStoredPlan();
  void _onCanvasEdited(bool finished);
  void _onVaastuChanged();
  void _writeCodes();
  void _refreshSide();
  void _refreshScore();
  void _pickRoom(const std::string& room);
  void _chooseAndOpen();
  void _chooseAndExport();

  VaastuStore* _store;
  FloorPlanStore* _plan = nullptr;
  FloorPlanCanvas* _canvas = nullptr;
  QBoxLayout* _split = nullptr;
  TabBody* _side = nullptr;
  ZoneAreasCard* _zoneAreas = nullptr;
  QPushButton* _open = nullptr;
  QWidget* _empty = nullptr;
  QPushButton* _emptyOpen = nullptr;
  QPushButton* _export = nullptr;
  QPushButton* _addCorner = nullptr;
  QPushButton* _remove = nullptr;
  QDoubleSpinBox* _bearing = nullptr;
  HudSwitch* _zonesSwitch = nullptr;
  HudSwitch* _mandalaSwitch = nullptr;
  CheckButton* _zones8 = nullptr;
  CheckButton* _zones16 = nullptr;
  QHash<QString, CheckButton*> _roomButtons;
  QWidget* _scoreArea = nullptr;
  QVBoxLayout* _scoreLayout = nullptr;
  // The score panel, made once and updated by _refreshScore(); warnings kept by room.
  QLabel* _scoreHint = nullptr;
  QWidget* _scoreRow = nullptr;
  ScoreRing* _scoreRing = nullptr;
  QualityChip* _bandChip = nullptr;
  QLabel* _roomCount = nullptr;
  QHash<QString, QWidget*> _centreWarnings;
  // The rooms that had a marker at the last write, to unplace those taken off the plan.
  std::set<std::string> _markedRooms;
  int _seenZones = 8;
  bool _writing = false;  // our own analyzer writes are not taken for outside changes
  bool _settingBearing = false;
  bool _restored = false;
};

}  // namespace vaastu
