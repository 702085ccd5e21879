#pragma once
// The Vaastu knowledge tables (directions, zones, rooms, plots, business premises, Yoni) and
// the pure analyses built on them. Plain C++: the app, the command-line tool and the tests
// share it. Every text here is an English catalogue key; screens pass it through `t`.
//
// Lookups by code are exact (upper case) except where a function says it upper-cases first.
// No function here throws on its input or keeps state between calls.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"

namespace vaastu {

// A short, fixed-capacity list of direction codes, so that rule tables stay constexpr.
class CodeList {
 public:
  static constexpr std::size_t kCapacity = 4;

  constexpr CodeList() = default;
  constexpr CodeList(std::initializer_list<std::string_view> codes) {
    for (std::string_view c : codes) _items[_size++] = c;  // overflow fails to compile
  }

  constexpr const std::string_view* begin() const { return _items.data(); }
  constexpr const std::string_view* end() const { return _items.data() + _size; }
  constexpr std::size_t size() const { return _size; }
  constexpr bool empty() const { return _size == 0; }
  constexpr std::string_view operator[](std::size_t i) const { return _items[i]; }
  constexpr bool contains(std::string_view code) const {
    for (std::string_view c : *this)
      if (c == code) return true;
    return false;
  }
  // A JSON list of the codes, in order.
  Json toJson() const;

 private:
  std::array<std::string_view, kCapacity> _items{};
  std::size_t _size = 0;
};

// ---------------------------------------------------------------------------------------
// Directions and zones

struct DirectionInfo {
  std::string_view code;  // "N" ... "NW"
  std::string_view name;
  std::string_view sanskrit;
  std::string_view deity;
  std::string_view planet;
  std::string_view element;  // "Water", "Air", "Fire" or "Earth"
  std::string_view color;
  std::string_view governs;
  std::string_view ideal;
  std::string_view avoid;
  int angle;  // degrees clockwise from north

  // "code", "name", "sanskrit", "deity", "planet", "element", "color", "governs", "ideal",
  // "avoid", "angle".
  Json toJson() const;
};

struct ZoneInfo {
  std::string_view code;  // "N", "NNE", ... "NNW"
  double angle;           // zone number × 22.5
  std::string_view name;
  std::string_view parent;  // the main direction the zone belongs to
  std::string_view element;
  std::string_view governs;
  std::string_view ideal;
  std::string_view avoid;
  std::string_view activate;  // activation advice

  // "code", "angle", "activate", "name", "parent", "element", "governs", "ideal", "avoid".
  Json toJson() const;
};

struct CentreInfo {
  std::string_view name;
  std::string_view deity;
  std::string_view element;
  std::string_view governs;
  std::string_view ideal;
  std::string_view avoid;

  // "name", "deity", "element", "governs", "ideal", "avoid".
  Json toJson() const;
};

// The eight main directions, N, NE, E, SE, S, SW, W, NW.
std::span<const DirectionInfo> directionTable();
// The row of a main-direction code (exact match), or nullptr.
const DirectionInfo* findDirection(std::string_view code);
// The sixteen zones, clockwise from N.
std::span<const ZoneInfo> zoneTable();
// The row of a zone code (exact match), or nullptr.
const ZoneInfo* findZone(std::string_view code);
// The Brahmasthan.
const CentreInfo& centreRecord();

// The direction table's name of a main-direction code ("North-East"); any other text is
// returned unchanged.
std::string directionName(std::string_view code);
// How a placement is named: the zone's name for an in-between zone ("East-of-South-East"),
// the direction's name for a main direction, else the code itself.
std::string dirName(std::string_view code);
// Whether the code (exact) is one of the eight in-between zones.
bool isInBetweenZone(std::string_view code);

// Fresh JSON lists/maps on every call; the caller may change them.
Json allDirections();    // eight direction maps
Json allDirections16();  // sixteen zone maps
Json centre();           // the centre record as a map

// The main direction of a code: upper-cased (ASCII only), then a zone's parent; any other
// text comes back upper-cased.
std::string to8(std::string_view code);
// The eight in-between zones, in zone order.
std::span<const std::string_view> sub16();
// The sides of a plot on which an entrance facing `code` (upper-cased) can lie; empty for
// anything but a main direction.
std::vector<std::string_view> entranceSides(std::string_view code);

// ---------------------------------------------------------------------------------------
// Plot analysis

struct PlotShape {
  std::string_view key;  // "square", "rect_ns", ...
  std::string_view label;
  std::string_view quality;
  std::string_view note;
};

// One row of the cut-corner, extended-corner, road and slope tables. Road and slope rows
// have an empty remedy.
struct CornerRule {
  std::string_view code;
  std::string_view quality;
  std::string_view note;
  std::string_view remedy;
};

std::span<const PlotShape> plotShapes();
const PlotShape* findPlotShape(std::string_view key);
std::span<const CornerRule> cutCornerTable();
std::span<const CornerRule> extendedCornerTable();
std::span<const CornerRule> roadTable();
std::span<const CornerRule> slopeTable();
// The row of `code` (exact) in one of the tables above, or nullptr.
const CornerRule* findCornerRule(std::span<const CornerRule> table, std::string_view code);

// Points of a quality label; a label missing from the table counts 0.
int shapePoints(std::string_view quality);
int factorPoints(std::string_view quality);

struct ScoreBand {
  std::string_view band;
  std::string_view verdict;
};

// 80+ "Excellent", 60+ "Good", 40+ "Average", else "Needs attention", each with its verdict.
ScoreBand scoreBand(int score);

struct Factor {
  std::string_view what;  // "Shape", "Cut corner", "Extended corner", "Road / thrust", ...
  std::string value;      // what was found (a shape label or a direction name)
  std::string_view quality;
  std::string_view note;
  std::string_view remedy;  // possibly empty

  // "what", "value", "quality", "note", "remedy".
  Json toJson() const;
};

struct PlotResult {
  int score = 0;  // 0 to 100
  std::string_view band;
  std::string_view verdict;
  std::vector<Factor> factors;  // in the order they fired

  // "score", "band", "verdict", "factors".
  Json toJson() const;
};

// Empty texts mean "not set"; unknown keys and codes are ignored.
PlotResult analyzePlot(std::string_view shape, std::string_view cut, std::string_view ext,
                       std::string_view road, std::string_view slope);

// ---------------------------------------------------------------------------------------
// Home analysis

struct RoomRule {
  std::string_view room;
  std::string_view icon;
  CodeList ideal;
  CodeList good;
  CodeList bad;  // reference only: rating does not use it
  std::string_view note;
  std::string_view remedy;

  // "room", "icon", "ideal", "good", "bad", "note", "remedy".
  Json toJson() const;
};

// The fifteen room rules, in table order.
std::span<const RoomRule> roomTable();
const RoomRule* findRoom(std::string_view room);
Json roomTableJson();  // fresh list of the rule maps

// Rating of one placement against an ideal and a good list.
inline constexpr std::string_view kVerdictIdeal = "ideal";
inline constexpr std::string_view kVerdictGood = "good";
inline constexpr std::string_view kVerdictBad = "bad";

struct RoomRow {
  std::string room;
  std::string_view icon;
  std::string dir;                              // the code as received
  std::string dirName;                          // see dirName()
  std::optional<std::string_view> zoneGoverns;  // only for an in-between zone
  std::string_view verdict;                     // "ideal", "good" or "bad"
  std::string ideal;                            // names of the ideal directions, ", "-joined
  std::optional<std::string_view> remedy;       // only on "bad" rows

  // "room", "icon", "dir", "dir_name", "zone_governs" (null when absent), "verdict",
  // "ideal", then "remedy" on bad rows only.
  Json toJson() const;
};

struct RoomDosha {
  std::string room;
  std::string_view icon;
  std::string where;
  std::string_view remedy;

  // "room", "icon", "where", "remedy".
  Json toJson() const;
};

struct HomeResult {
  std::vector<RoomRow> rows;      // in input order
  std::vector<RoomDosha> doshas;  // in input order
  int score = 0;
  std::string_view band;
  std::string_view verdict;
  int n = 0;  // rooms assessed

  // "rows", "doshas", "score", "band", "verdict", "n".
  Json toJson() const;
};

// (room, code) pairs in the order the user gave them.
using Placements = std::vector<std::pair<std::string, std::string>>;

HomeResult analyze(const Placements& placements);
// A JSON object room → code, in its order. Anything but an object counts as no placement;
// members whose value is not a string are skipped.
HomeResult analyze(const Json& placements);
// The (key, string value) members of a JSON object, in order; see analyze(const Json&).
Placements placementsFromJson(const Json& placements);

// ---------------------------------------------------------------------------------------
// Commercial analysis

struct BusinessType {
  std::string_view key;    // "retail", "mall", ...
  std::string_view label;  // "Retail shop", ...
};

// The ten business types, in menu order; "retail" is the default.
std::span<const BusinessType> businessTypes();
const BusinessType* findBusinessType(std::string_view key);

struct AreaRule {
  std::string_view area;
  std::string_view icon;
  CodeList ideal;
  CodeList good;
  CodeList bad;  // reference only
  std::string_view note;
  std::string_view remedy;

  // "area", "icon", "ideal", "good", "bad", "note", "remedy".
  Json toJson() const;
};

// The ten rules every business has.
std::span<const AreaRule> commonAreaRules();
// The extra rules of one business type (empty for "retail" and unknown keys).
std::span<const AreaRule> extraAreaRules(std::string_view biz);
// The common rules followed by the business's extra rules; a new list on every call.
std::vector<AreaRule> commercialRulesFor(std::string_view biz);
Json commercialRulesJson(std::string_view biz);

struct AreaRow {
  std::string area;
  std::string_view icon;
  std::string dirName;
  std::string_view verdict;
  std::string_view note;
  std::string ideal;
  std::optional<std::string_view> remedy;  // only on "bad" rows

  // "area", "icon", "dir_name", "verdict", "note", "ideal", then "remedy" on bad rows only.
  Json toJson() const;
};

struct AreaDosha {
  std::string area;
  std::string_view icon;
  std::string where;
  std::string_view remedy;

  // "area", "icon", "where", "remedy".
  Json toJson() const;
};

struct CommercialResult {
  std::vector<AreaRow> rows;
  std::vector<AreaDosha> doshas;
  int score = 0;
  std::string_view band;
  std::string_view verdict;
  int n = 0;

  // "rows", "doshas", "score", "band", "verdict", "n".
  Json toJson() const;
};

CommercialResult analyzeCommercial(const Placements& placements, std::string_view biz);
CommercialResult analyzeCommercial(const Json& placements, std::string_view biz);

// ---------------------------------------------------------------------------------------
// Aayadi

struct YoniRow {
  std::string_view name;
  std::string_view desc;
  bool favourable;
};

// The eight Yoni rows; the calculation selects by position.
std::span<const YoniRow> yoniTable();

struct AayadiResult {
  long long area = 0;  // length × breadth, rounded
  int aaya = 12;       // 1 to 12
  int vyaya = 10;      // 1 to 10
  bool aayaOk = false;
  std::string_view yoni;
  std::string_view yoniDesc;
  bool yoniOk = false;
  int nakshatra = 1;  // 1 to 27
  int vara = 1;       // 1 to 7
  int tithi = 1;      // 1 to 15
  std::string_view band;
  std::string_view verdict;

  // "area", "aaya", "vyaya", "aaya_ok", "yoni", "yoni_desc", "yoni_ok", "nakshatra", "vara",
  // "tithi", "band", "verdict".
  Json toJson() const;
};

// Meant for positive finite sizes; anything else still gives a well-formed result (a NaN
// area counts as 0, and the area is clamped to ±9e17 so the integer arithmetic stays exact).
AayadiResult aayadi(double length, double breadth);

}  // namespace vaastu
