#pragma once
// The Analyzer tab: the user places up to eleven rooms in a direction or zone and sees the
// home's Vastu score, a verdict per room and the doshas with their remedies.
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/vaastu.h"
#include "screens/screen_table.h"
#include "widgets/dir_dropdown.h"
#include "widgets/keyed_rows.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vaastu {

class DoshaCard;
class FloorPlanPage;
class PlainCard;
class ScoreCard;
class VaastuStore;

class AnalyzerScreen : public TabBody {
  Q_OBJECT
 public:
  // The rooms that can be placed, in the order of their drop-downs.
  static constexpr std::array<std::string_view, 11> rooms = {
      "Main Entrance / Door", "Kitchen",           "Master Bedroom",
      "Pooja / Prayer Room",  "Bathroom / Toilet", "Living / Drawing Room",
      "Children's Bedroom",   "Staircase",         "Underground water / Borewell",
      "Overhead Water Tank",  "Septic Tank"};

  // The screen's own fixed texts (catalogue keys).
  static constexpr std::array<std::string_view, 12> fixedTexts = {
      "Place your rooms",
      "Clear",
      "Set at least one room to see your Vastu score.",
      "Vastu score",
      "%n room assessed",
      "%n rooms assessed",
      "Room by room",
      "Doshas & remedies",
      "ideal",
      "Ideal",
      "OK",
      "Dosha"};

  // The sixteen codes offered for every room: the 8 directions, then the in-between zones.
  static const QStringList& codes();
  // The catalogue key of a room verdict's chip text: "Ideal", "OK" or "Dosha".
  static std::string_view verdictText(std::string_view verdict);

  explicit AnalyzerScreen(VaastuStore* store, QWidget* parent = nullptr);

  DirDropdown* dropdown(std::string_view room) const;
  QPushButton* clearButton() const { return _clear; }
  QPushButton* floorPlanButton() const { return _onPlan; }
  // Opens the floor-plan page over the window (or returns the one already open).
  FloorPlanPage* openFloorPlan();

 private:
  void _update();
  void _showResult(const HomeResult& result);
  void _buildResultCards();

  VaastuStore* _store;
  QList<DirDropdown*> _dropdowns;
  QPushButton* _clear = nullptr;
  QPushButton* _onPlan = nullptr;
  QPointer<FloorPlanPage> _floorPlan;
  QVBoxLayout* _resultLayout = nullptr;
  // The result cards, made the first time they are needed and hidden while they do not apply.
  PlainCard* _hint = nullptr;
  ScoreCard* _score = nullptr;
  QLabel* _count = nullptr;
  SectionCard* _roomCard = nullptr;
  std::unique_ptr<KeyedRows> _rows;
  DoshaCard* _doshas = nullptr;
};

// One dosha of an analysis: what is misplaced (a room or an area), its icon, where it is and
// the remedy, all untranslated.
struct DoshaLine {
  std::string_view name;
  std::string_view icon;
  std::string_view where;
  std::string_view remedy;
};

// The "Doshas & remedies" card of the analysis screens (objectName "<prefix>.doshaCard"): per
// dosha a block "<prefix>.dosha.<name>" with the icon, "name — where" in the bad colour and
// the remedy. Blocks are kept by name: a new analysis updates their texts in place.
class DoshaCard : public SectionCard {
  Q_OBJECT
 public:
  explicit DoshaCard(const QString& prefix, QWidget* parent = nullptr);
  void setDoshas(const std::vector<DoshaLine>& doshas);

 private:
  QString _prefix;
  KeyedRows _blocks;
};

// The screen of the tab, for the screen table.
QWidget* makeAnalyzerScreen(ScreenContext& context);

}  // namespace vaastu
