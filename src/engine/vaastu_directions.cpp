// The direction model: the eight directions, the sixteen zones, the centre and the small
// conversions between codes.
#include <algorithm>

#include "engine/vaastu.h"
#include "engine/vaastu_text.h"

namespace vaastu {
namespace {

// The eight main directions, clockwise from north in 45° steps, with the angle in the last field.
// sectorOf picks an entry by its index in directionTable, so index 0 must be north and each
// following entry must be 45° further clockwise.
constexpr std::array<DirectionInfo, 8> kDirections{{
    {"N", "North", "Uttar", "Kubera", "Mercury", "Water", "Green, Blue",
     "Wealth, career, opportunities and cash-flow",
     "Main entrance, cash locker (opening north), living room, water source",
     "Toilet, heavy storage, staircase, clutter — keep light and open", 0},
    {"NE", "North-East", "Ishanya", "Ishwara (Shiva)", "Jupiter / Ketu", "Water",
     "Light blue, White, Yellow", "Spirituality, wisdom, health and clarity of mind",
     "Pooja / prayer room, underground water, borewell, meditation — keep clean, light and "
     "uncluttered",
     "Toilet, kitchen, staircase, heavy furniture, bedroom — never load or cut this corner", 45},
    {"E", "East", "Purva", "Indra", "Sun", "Air", "White, Light shades",
     "Health, social connections, new beginnings",
     "Main entrance, windows, living room, study, morning light",
     "Toilet, heavy blockage — keep more open than the west", 90},
    {"SE", "South-East", "Agneya", "Agni", "Venus", "Fire", "Red, Orange, Silver",
     "Energy, digestion, finances and vitality",
     "Kitchen, gas / stove, electrical panel, inverter, geyser",
     "Master bedroom, water tank, pooja — fire and water must not mix here", 135},
    {"S", "South", "Dakshin", "Yama", "Mars", "Earth", "Red, Coral",
     "Fame, name, recognition and rest",
     "Bedroom, heavy storage, cupboards — keep this side heavy and higher",
     "Main entrance in the wrong pada, water bodies, keeping it low or open", 180},
    {"SW", "South-West", "Nairutya", "Nirriti", "Rahu", "Earth", "Brown, Muddy tones",
     "Stability, relationships, strength and savings",
     "Master bedroom, heavy almirah, safe (room in SW, locker opens north)",
     "Toilet, water source, underground tank, entrance, cuts — keep closed, heavy and highest",
     225},
    {"W", "West", "Paschim", "Varuna", "Saturn", "Water", "Blue, Grey",
     "Gains, profits and stability of results",
     "Dining, children's bedroom, study, overhead water tank, storage",
     "Excess openings — keep balanced against the east", 270},
    {"NW", "North-West", "Vayavya", "Vayu", "Moon", "Air", "White, Cream, Grey",
     "Support, movement, relationships and networking",
     "Guest room, toilet, garage, finished-goods store, girls' bedroom",
     "Master bedroom, kitchen fire — motion here should not be your resting place", 315},
}};

// The sixteen zones, clockwise from north in 22.5° steps. The second field is the angle and the
// fourth is the parent main direction that to8 returns. sectorOf indexes this table with 16 zones,
// and computeSub16 keeps its order.
constexpr std::array<ZoneInfo, 16> kZones{{
    {"N", 0.0, "North", "N", "Water", "Career, opportunities & cash-flow",
     "Main entrance, cash, water source — keep open and light", "Toilet, clutter, heavy weight",
     "Activate with a moving-water feature/aquarium and blue-green tones; keep it open and "
     "metallic (Kubera)."},
    {"NNE", 22.5, "North-of-North-East", "NE", "Water", "Health & immunity",
     "Water source, medicines, healing — keep spotless", "Toilet, kitchen, storeroom",
     "Keep spotless; a copper vessel of water, medicinal plants and white/light-blue strengthen "
     "health."},
    {"NE", 45.0, "North-East (Ishanya)", "NE", "Water", "Clarity, mind & spirituality",
     "Pooja, meditation, study — keep open and light", "Toilet, kitchen, staircase, weight",
     "Keep empty, light and clean; a small water body, a diya and meditation — never red or heavy "
     "here."},
    {"ENE", 67.5, "East-of-North-East", "E", "Air", "Fun, recreation & entertainment",
     "Play area, entertainment, children's activity", "Heavy storage, toilet",
     "Green plants, entertainment and an active, clutter-free corner lift fun and recreation."},
    {"E", 90.0, "East", "E", "Air", "Social connections & networking",
     "Living room, windows, morning light, entrance", "Toilet, blockage",
     "Let in morning sunlight, keep it open, add green plants and a family photo for social ties."},
    {"ESE", 112.5, "East-of-South-East", "SE", "Fire", "Analysis, churning & anxiety",
     "Analytical work, computers", "Bedroom (over-thinking) — keep calm",
     "Keep it minimal and cool-toned to calm over-thinking; remove clutter and clashing colours."},
    {"SE", 135.0, "South-East (Agneya)", "SE", "Fire", "Cash, fire & finances",
     "Kitchen, stove, electricals, inverter", "Bedroom, water, pooja",
     "Keep well-lit with red/orange; the kitchen fire and electricals belong here — never water."},
    {"SSE", 157.5, "South-of-South-East", "S", "Fire", "Confidence, power & strength",
     "Gym, courage-building, activity", "Weakness — keep this zone active",
     "Energise with red tones and a strong, confident image (sport/achievement); keep it active."},
    {"S", 180.0, "South", "S", "Earth", "Fame, name & relaxation",
     "Bedroom, heavy storage — keep heavy", "Wrong-pada entrance, keeping it open/low",
     "Keep it heavy and red; display awards and trophies here to boost fame and recognition."},
    {"SSW", 202.5, "South-of-South-West", "SW", "Earth", "Disposal, waste & expenditure",
     "Toilet, waste, drainage, dustbin", "Valuables, cash, bedroom",
     "Place the dustbin/waste here to control expenditure; keep nothing valuable in this zone."},
    {"SW", 225.0, "South-West (Nairutya)", "SW", "Earth", "Relationships, skills & stability",
     "Master bedroom, safe (opens N) — heavy & closed", "Toilet, water, entrance, cuts",
     "Put the heaviest almirah and a couple's photo here in earthy tones; keep it closed and "
     "stable."},
    {"WSW", 247.5, "West-of-South-West", "W", "Water", "Education, savings & deep learning",
     "Study, library, savings / investments", "Toilet, waste",
     "Books, a study desk and a savings safe in yellow/earthy tones deepen education and savings."},
    {"W", 270.0, "West", "W", "Water", "Gains, profits & results",
     "Dining, children's room, storage", "Excess openings",
     "Keep it functional with metallic tones (dining/storage); balance its weight against the "
     "east."},
    {"WNW", 292.5, "West-of-North-West", "NW", "Air", "Detox, isolation & release",
     "Toilet, bathroom, letting-go", "Bedroom, valuables",
     "The toilet/bathroom here aids release; keep it clean in grey tones to detox stuck energy."},
    {"NW", 315.0, "North-West (Vayavya)", "NW", "Air", "Support, banking & help",
     "Guest room, garage, finished goods, cash-out", "Master bedroom, kitchen fire",
     "Keep air moving with white/silver; cash-out, finished goods and a metal object aid support "
     "and banking."},
    {"NNW", 337.5, "North-of-North-West", "N", "Air", "Attraction & relationships",
     "Couple's bedroom, attraction — keep clean", "Clutter, waste",
     "Keep it clean and fresh with soft/romantic tones and flowers to strengthen attraction and "
     "bonds."},
}};

// The centre record, returned by centreRecord and serialised by centre.
constexpr CentreInfo kCentre{
    "Brahmasthan (Centre)",
    "Brahma",
    "Space (Akash)",
    "The nucleus of energy — overall health, harmony and prosperity of the whole home",
    "Keep open, clean, well-lit and empty — a courtyard or open space is ideal",
    "Toilet, staircase, heavy pillars, beams, kitchen or clutter at the centre"};

// An entrance code and the sides of the plot it opens on.
struct EntranceSides {
  std::string_view code;
  CodeList sides;
};

// Each corner entrance lists two sides. A code missing from this table gets no sides.
constexpr std::array<EntranceSides, 8> kEntranceSides{{
    {"N", {"N"}},
    {"E", {"E"}},
    {"S", {"S"}},
    {"W", {"W"}},
    {"NE", {"N", "E"}},
    {"SE", {"S", "E"}},
    {"SW", {"S", "W"}},
    {"NW", {"N", "W"}},
}};

// The zones that are not main directions, in zone order.
constexpr std::array<std::string_view, 8> computeSub16() {
  // Exactly eight zone codes are not direction codes, which fills the eight slots. Because this
  // runs at compile time, a table change that left more than eight would stop compilation at the
  // out-of-range write.
  std::array<std::string_view, 8> out{};
  std::size_t n = 0;
  for (const ZoneInfo& z : kZones) {
    bool main = false;
    for (const DirectionInfo& d : kDirections) main = main || d.code == z.code;
    if (!main) out[n++] = z.code;
  }
  return out;
}
// Evaluated once at compile time, giving NNE, ENE, ESE, SSE, SSW, WSW, WNW, NNW.
constexpr std::array<std::string_view, 8> kSub16 = computeSub16();

}  // namespace

// Copies each code into a std::string element, giving a JSON array of strings in list order.
Json CodeList::toJson() const {
  Json list = Json::array();
  for (std::string_view c : *this) list.push_back(std::string(c));
  return list;
}

// These key names fix the JSON shape of a direction; angle is written as a number.
Json DirectionInfo::toJson() const {
  return Json{{"code", code},   {"name", name},       {"sanskrit", sanskrit},
              {"deity", deity}, {"planet", planet},   {"element", element},
              {"color", color}, {"governs", governs}, {"ideal", ideal},
              {"avoid", avoid}, {"angle", angle}};
}

Json ZoneInfo::toJson() const {
  return Json{{"code", code},       {"angle", angle},   {"activate", activate},
              {"name", name},       {"parent", parent}, {"element", element},
              {"governs", governs}, {"ideal", ideal},   {"avoid", avoid}};
}

Json CentreInfo::toJson() const {
  return Json{{"name", name},       {"deity", deity}, {"element", element},
              {"governs", governs}, {"ideal", ideal}, {"avoid", avoid}};
}

// A span over the static table, so it stays valid for the whole program.
std::span<const DirectionInfo> directionTable() {
  return kDirections;
}

// An exact, case-sensitive match on the short code. In-between codes such as "NNE", lower case and
// unknown codes all give nullptr.
const DirectionInfo* findDirection(std::string_view code) {
  for (const DirectionInfo& d : kDirections)
    if (d.code == code) return &d;
  return nullptr;
}

std::span<const ZoneInfo> zoneTable() {
  return kZones;
}

const ZoneInfo* findZone(std::string_view code) {
  for (const ZoneInfo& z : kZones)
    if (z.code == code) return &z;
  return nullptr;
}

const CentreInfo& centreRecord() {
  return kCentre;
}

// A code that is not a main direction comes back as itself, e.g. "NNE" gives "NNE" and "x" gives
// "x".
std::string directionName(std::string_view code) {
  const DirectionInfo* d = findDirection(code);
  return std::string(d ? d->name : code);
}

// Case-sensitive; the eight main direction codes give false.
bool isInBetweenZone(std::string_view code) {
  return std::find(kSub16.begin(), kSub16.end(), code) != kSub16.end();
}

// An in-between zone gets its zone name, e.g. "NNE" gives "North-of-North-East". findZone cannot
// fail here because every kSub16 code comes from kZones. Main codes take the direction name, so
// "NE" gives "North-East" and not the zone's "North-East (Ishanya)".
std::string dirName(std::string_view code) {
  if (isInBetweenZone(code)) return std::string(findZone(code)->name);
  return directionName(code);
}

// Eight objects in table order.
Json allDirections() {
  Json list = Json::array();
  for (const DirectionInfo& d : kDirections) list.push_back(d.toJson());
  return list;
}

// Sixteen objects in table order.
Json allDirections16() {
  Json list = Json::array();
  for (const ZoneInfo& z : kZones) list.push_back(z.toJson());
  return list;
}

Json centre() {
  return kCentre.toJson();
}

// The code is upper-cased first, so both "nne" and "ne" give "NE". Main direction zones map to
// themselves because their parent equals their code. An unknown code comes back upper-cased but
// otherwise unchanged.
std::string to8(std::string_view code) {
  std::string up = asciiUpper(code);
  if (const ZoneInfo* z = findZone(up)) return std::string(z->parent);
  return up;
}

// A span over the compile-time array.
std::span<const std::string_view> sub16() {
  return kSub16;
}

// Case-insensitive through asciiUpper, so "sw" gives {"S", "W"}. Zone codes such as "NNE" and
// unknown codes give an empty vector. The returned views point into the static table.
std::vector<std::string_view> entranceSides(std::string_view code) {
  const std::string up = asciiUpper(code);
  for (const EntranceSides& row : kEntranceSides)
    if (row.code == up) return {row.sides.begin(), row.sides.end()};
  return {};
}

}  // namespace vaastu
