// Home and commercial analyses: the room and area rule tables and their rating.
#include <cmath>

#include "engine/vaastu.h"

namespace vaastu {
namespace {

// Rates where the rooms of a home, or the areas of a business, are placed. Each placement is
// matched by name to a rule table, and its direction code is rated ideal, good or bad against that
// rule's lists. The points are averaged into a 0–100 score with a band and verdict, and each bad
// placement also yields a dosha carrying the rule's remedy. Home analysis uses the single room
// table below; commercial analysis joins the common area table with the extra table for the chosen
// business key. JSON input is first reduced to name/code pairs, and rules and results serialise
// themselves through toJson.
constexpr std::array<RoomRule, 15> kRooms{{
    {"Main Entrance / Door",
     "\U0001F6AA",
     {"N", "E", "NE", "NW"},
     {"W"},
     {"SW", "S", "SE"},
     "The main door draws energy in. North, East and North-East entrances are the most auspicious.",
     "For an entrance outside the auspicious north–east arc (as in the south-west, south or "
     "south-east), add a brass Vastu strip / threshold, keep the door well-lit, hang a Panchamukhi "
     "Hanuman or a convex mirror above, and keep the entrance spotless."},
    {"Pooja / Prayer Room",
     "\U0001FA94",
     {"NE"},
     {"N", "E"},
     {"S", "SW", "SE"},
     "The north-east (Ishanya) is the sacred corner — idols face west so you pray facing east.",
     "Avoid a temple in the bedroom, under a staircase or sharing a toilet wall; if unavoidable, "
     "keep a curtain/door and a copper pyramid."},
    {"Kitchen",
     "\U0001F373",
     {"SE"},
     {"NW"},
     {"NE", "N", "SW"},
     "Fire belongs in the south-east (Agneya); cook facing east. The stove and sink should not be "
     "adjacent.",
     "A kitchen away from the south-east is best relocated there; if it is fixed, keep it very "
     "clean, use earthy/green tones, place a Vastu pyramid, and move the gas stove to the "
     "south-east corner of the room."},
    {"Master Bedroom",
     "\U0001F6CF\U0000FE0F",
     {"SW"},
     {"S", "W"},
     {"NE", "SE"},
     "The south-west gives the head of the family stability and control. Sleep with your head to "
     "the south.",
     "A master bedroom away from the south-west (as in the north-east or south-east) weakens the "
     "head of the family's authority and rest — use that corner as a pooja or study, keep it "
     "light, and shift the couple's room to the south-west."},
    {"Children's Bedroom",
     "\U0001F9F8",
     {"W", "NW", "E"},
     {"N"},
     {"SW"},
     "West and north-west suit children; east aids study and growth. Head to east or south while "
     "sleeping.",
     "Keep the study table facing east or north; avoid the south-west for children as it burdens "
     "them."},
    {"Living / Drawing Room",
     "\U0001F6CB\U0000FE0F",
     {"N", "E", "NE"},
     {"NW"},
     {"SW"},
     "Guests and daily life gather here — the lighter north and east directions keep it welcoming.",
     "Place heavy furniture in the south/west of the room and keep the north-east corner of the "
     "room open and light."},
    {"Dining Room",
     "\U0001F37D\U0000FE0F",
     {"W", "E"},
     {"N", "S"},
     {"SW", "NE"},
     "Best near the kitchen; eat facing east or north for good digestion.",
     "Avoid dining directly under a beam or toilet; keep a mirror reflecting the dining table to "
     "symbolise abundance."},
    {"Bathroom / Toilet",
     "\U0001F6BB",
     {"NW", "W"},
     {"S", "SE"},
     {"NE", "SW", "N", "E"},
     "Toilets carry waste energy — keep them out of the sacred and stability corners.",
     "A toilet outside the north-west/west (as in the north-east, south-west, north or east) is a "
     "serious dosha: keep the lid down and door shut, place a bowl of sea salt (replace weekly), "
     "use light colours, and hang a Vastu pyramid or copper strip."},
    {"Study Room",
     "\U0001F4DA",
     {"NE", "E", "N"},
     {"W"},
     {"S", "SW"},
     "Study facing east or north improves focus and memory; keep the desk clutter-free.",
     "Don't sit with your back to the door or a window; place a small pyramid or a green plant on "
     "the desk's south-east."},
    {"Staircase",
     "\U0001FA9C",
     {"S", "SW", "W"},
     {"SE"},
     {"NE", "N", "E"},
     "Stairs are heavy — keep them in the south/west and rising clockwise.",
     "A staircase away from the south / west is best relocated there; if it is fixed, paint it in "
     "light tones, keep the area below clean (never a toilet or kitchen there), and add a Vastu "
     "correction pyramid."},
    {"Store / Heavy Storage",
     "\U0001F4E6",
     {"SW", "S", "W"},
     {"NW"},
     {"NE", "N", "E"},
     "Weight belongs in the south-west to anchor the home.",
     "Keep the north and east light and open; shift heavy almirahs and lofts to the south-west."},
    {"Overhead Water Tank",
     "\U0001F4A7",
     {"W", "SW"},
     {"S"},
     {"NE", "N", "E", "SE"},
     "An overhead tank adds weight — keep it in the west/south-west, never north-east.",
     "Shift the overhead tank to the west or south-west and keep it off the north-east; an "
     "underground source (borewell/sump), by contrast, suits the north-east or north."},
    {"Underground water / Borewell",
     "\U0001F30A",
     {"NE", "N", "E"},
     {"NW"},
     {"SW", "S", "SE"},
     "Underground water (borewell, well, sump, tank) in the NE/N/E draws wealth, health and "
     "clarity.",
     "Move the borewell/sump to the NE/N/E; never sink underground water in the SW/S/SE — it "
     "drains stability. If fixed, seal it and add a copper correction plate."},
    {"Septic Tank",
     "\U0001F573\U0000FE0F",
     {"NW", "W"},
     {"N"},
     {"NE", "SW", "SE", "S"},
     "Place the septic tank in the north-west or the north portion of the west, kept low.",
     "Keep it out of the north-east, south-west, south-east and south; if misplaced, a Vastu "
     "consultant's copper/lead correction plate helps."},
    {"Cash Locker / Safe",
     "\U0001F510",
     {"SW"},
     {"S", "W"},
     {"NE", "SE", "NW"},
     "Keep the safe in the south-west of the room, resting against the south/west wall, opening "
     "towards the north (Kubera).",
     "Keep the locker out of the north-east, south-east and north-west; place it firmly in the "
     "south-west, resting against the south/west wall and opening towards the north."},
}};

// These are the business keys offered to callers. analyzeCommercial does not check its key against
// this list, and "retail" has no entry in kExtraAreas, so retail gets only the common areas.
constexpr std::array<BusinessType, 10> kBusinessTypes{{
    {"retail", "Retail shop"},
    {"mall", "Shopping mall"},
    {"showroom", "Showroom"},
    {"restaurant", "Restaurant / Café"},
    {"grocery", "Grocery / Supermarket"},
    {"office", "Office / IT"},
    {"factory", "Factory / Manufacturing"},
    {"clinic", "Clinic / Hospital"},
    {"salon", "Salon / Spa"},
    {"jewellery", "Jewellery / Bank"},
}};

// These areas are rated for every business type. commercialRulesFor puts them before any extra
// areas, so on a name clash the common rule is the one matched.
constexpr std::array<AreaRule, 10> kCommonAreas{{
    {"Main entrance",
     "\U0001F6AA",
     {"N", "E", "NE"},
     {"NW", "W"},
     {"SW", "S"},
     "An auspicious N/E/NE entrance draws footfall and revenue.",
     "For a SW/S entrance add a brass threshold, a Panchamukhi Hanuman and bright light; check the "
     "32 padas."},
    {"Owner / Cash counter",
     "\U0001F4B0",
     {"N"},
     {"NE", "E", "SW"},
     {"S", "SE"},
     "Cash / billing / owner in the north (Kubera); the owner sits in the SW facing N/E.",
     "Move the cash counter to the north or place the safe in the SW opening north; keep the north "
     "light."},
    {"Reception / Waiting",
     "\U0001F6CE\U0000FE0F",
     {"NE", "N", "E"},
     {"NW"},
     {"SW", "S"},
     "A bright reception in the NE/N/E welcomes clients and opportunity.",
     "Shift reception to the NE/N/E; keep it light and uncluttered."},
    {"Display / Sales floor",
     "\U0001F3EC",
     {"N", "E", "NW"},
     {"NE", "W"},
     {"SW"},
     "The active selling floor works best in the lighter N/E/NW.",
     "Keep the SW for the cabin/heavy stock, not the live selling floor."},
    {"Storage / Godown",
     "\U0001F4E6",
     {"SW", "S", "W"},
     {"NW"},
     {"NE", "N", "E"},
     "Heavy stock anchors the south-west; keep the NE free.",
     "Shift heavy storage out of the NE/N/E to the SW/S/W."},
    {"Kitchen / Pantry (fire)",
     "\U0001F373",
     {"SE"},
     {"NW"},
     {"NE", "N", "SW"},
     "The pantry/food fire belongs in the south-east (Agni).",
     "Move the stove/heat to the SE; keep it clean if it must stay elsewhere + a Vastu pyramid."},
    {"Heavy machinery / Genset",
     "\U00002699\U0000FE0F",
     {"SE", "SW"},
     {"S"},
     {"NE", "N", "E"},
     "Machinery, generator and heat in the SE/SW; never load the NE.",
     "Relocate heavy/hot equipment to the SE (fire) or SW (heavy) away from the NE."},
    {"Toilets",
     "\U0001F6BB",
     {"NW", "W"},
     {"S", "SE"},
     {"NE", "SW", "N", "E"},
     "Toilets in the NW/W; never in the NE (drains prosperity) or SW (instability).",
     "A NE/SW toilet: keep the lid down, door shut, a bowl of rock salt, light colours and a Vastu "
     "pyramid."},
    {"Underground water / Borewell",
     "\U0001F30A",
     {"NE", "N", "E"},
     {"NW"},
     {"SW", "S", "SE"},
     "Underground water (borewell/sump) in the NE/N/E — draws wealth.",
     "Move the borewell/sump to the NE/N/E; never sink underground water in the SW/S."},
    {"Overhead water tank",
     "\U0001F4A7",
     {"W", "SW"},
     {"S"},
     {"NE", "N", "E"},
     "The heavy overhead tank in the W/SW; never the NE.",
     "Shift the overhead tank to the W/SW, off the north-east."},
}};

// Extra areas are appended to the common ones only for the business key that maps to them in
// kExtraAreas.
constexpr std::array<AreaRule, 4> kMallAreas{{
    {"Atrium / open space",
     "\U0001F3DB\U0000FE0F",
     {"NE", "N", "E"},
     {"NW"},
     {"SW", "S"},
     "Keep the central atrium open and light, weighted to the NE.",
     "Open up the NE/centre; move heavy anchors and escalators to the S/W."},
    {"Escalators / Lifts",
     "\U0001F6D7",
     {"S", "W", "SW"},
     {"SE"},
     {"NE", "N"},
     "Heavy transit belongs in the S/W — never the NE or centre.",
     "Shift escalators/lifts out of the NE/centre to the S/W."},
    {"Food court",
     "\U0001F354",
     {"SE"},
     {"S", "NW"},
     {"NE", "N"},
     "The food-court fire in the SE (Agneya).",
     "Move cooking/food to the SE; keep the NE free of fire."},
    {"Parking / Basement",
     "\U0001F17F\U0000FE0F",
     {"S", "W", "NW"},
     {"SE"},
     {"NE"},
     "Parking/basement in the S/W/NW; never sink the NE.",
     "Avoid a basement depression in the NE; shift parking to the S/W."},
}};

constexpr std::array<AreaRule, 4> kFactoryAreas{{
    {"Assembly / Production line",
     "\U0001F3ED",
     {"W", "S", "SW"},
     {"SE"},
     {"NE"},
     "Heavy production in the S/W; keep the NE light.",
     "Anchor the production line in the SW/S; free the NE."},
    {"Boiler / Furnace",
     "\U0001F525",
     {"SE"},
     {"S"},
     {"NE", "N", "NW"},
     "All heat (boiler, furnace) in the SE (Agni).",
     "Relocate the boiler/furnace to the SE."},
    {"Loading / Dispatch bay",
     "\U0001F69B",
     {"NW", "N", "W"},
     {"E"},
     {"SW", "NE"},
     "Dispatch from the NW for fast movement of goods.",
     "Shift the dispatch bay to the NW/N."},
    {"Effluent / Waste",
     "\U0001F573\U0000FE0F",
     {"S", "W"},
     {"NW"},
     {"NE", "N", "E"},
     "Drainage and waste to the S/W — never the NE.",
     "Route effluent away from the NE to the S/W."},
}};

constexpr std::array<AreaRule, 2> kRestaurantAreas{{
    {"Dining / Seating",
     "\U0001F37D\U0000FE0F",
     {"N", "E", "W"},
     {"NW"},
     {"SW"},
     "Guest seating in the lighter N/E/W.",
     "Keep the SW for the cash/heavy, not the main dining."},
    {"Water / RO / Sink",
     "\U0001F6B0",
     {"NE", "N", "E"},
     {"NW"},
     {"SE", "SW"},
     "Water source in the NE; never beside the SE fire.",
     "Shift the RO/sink to the NE, away from the stove."},
}};

constexpr std::array<AreaRule, 2> kClinicAreas{{
    {"Operation / Procedure",
     "\U0001FA7A",
     {"W", "NW", "S"},
     {"SW"},
     {"NE"},
     "OT/procedures in the W/NW; keep the NE for consultation.",
     "Move the OT out of the NE to the W/NW."},
    {"Pharmacy",
     "\U0001F48A",
     {"N", "E", "NE"},
     {"NW"},
     {"S", "SW"},
     "The medicine counter in the N/E/NE.",
     "Shift the pharmacy to the N/E."},
}};

constexpr std::array<AreaRule, 1> kShowroomAreas{{
    {"Glass frontage / Display",
     "\U0001FA9F",
     {"N", "E", "NE"},
     {"NW"},
     {"SW", "S"},
     "Big glass and lit displays to the N/E for light and pull.",
     "Open the N/E frontage; heavy stock and office to the SW."},
}};

constexpr std::array<AreaRule, 2> kOfficeAreas{{
    {"Workstations",
     "\U0001F4BA",
     {"N", "E", "NE"},
     {"W"},
     {"SW"},
     "Staff face north or east; keep the SW for seniors.",
     "Reorient desks to face N/E; seniors in the SW."},
    {"Boardroom",
     "\U0001F3DB\U0000FE0F",
     {"NW", "W", "N"},
     {"E"},
     {"SE"},
     "Decisions in the NW/W; the leader faces N/E.",
     "Move the boardroom to the NW/W."},
}};

constexpr std::array<AreaRule, 1> kSalonAreas{{
    {"Wash basins",
     "\U0001F488",
     {"NE", "N", "E"},
     {"NW"},
     {"SE", "SW"},
     "Water/wash in the NE.",
     "Shift wash basins to the NE."},
}};

constexpr std::array<AreaRule, 1> kGroceryAreas{{
    {"Cold storage / Fridge",
     "\U00002744\U0000FE0F",
     {"NW", "W"},
     {"N"},
     {"SE", "NE"},
     "Refrigeration in the NW/W; never the SE fire or the NE.",
     "Move cold storage to the NW/W."},
}};

constexpr std::array<AreaRule, 1> kJewelleryAreas{{
    {"Vault / Locker",
     "\U0001F510",
     {"SW"},
     {"S", "W"},
     {"NE", "N", "NW"},
     "The vault in the SW, opening toward the north.",
     "Anchor the vault in the SW opening north."},
}};

// Pairs a business key with its extra area table; the span views a namespace-level constexpr
// array, so it stays valid for the whole program.
struct BusinessAreas {
  std::string_view biz;
  std::span<const AreaRule> rules;
};

// extraAreaRules searches this list linearly. A key absent here, such as "retail" or an unknown
// string, yields no extra areas.
constexpr std::array<BusinessAreas, 9> kExtraAreas{{
    {"mall", kMallAreas},
    {"factory", kFactoryAreas},
    {"restaurant", kRestaurantAreas},
    {"clinic", kClinicAreas},
    {"showroom", kShowroomAreas},
    {"office", kOfficeAreas},
    {"salon", kSalonAreas},
    {"grocery", kGroceryAreas},
    {"jewellery", kJewelleryAreas},
}};

// Holds the outcome of one placement: the verdict constant shown on the row and the points it adds
// to the score sum.
struct Rating {
  std::string_view verdict;
  double points;
};

// Only the ideal and good lists are searched; any other code gets the bad verdict and 0 points, so
// the bad list is only serialised and never consulted here. The code is passed through to8 before
// lookup, so matching is against that result rather than the raw code.
Rating rate(std::string_view code, const CodeList& ideal, const CodeList& good) {
  const std::string main = to8(code);
  if (ideal.contains(main)) return {kVerdictIdeal, 1.0};
  if (good.contains(main)) return {kVerdictGood, 0.6};
  return {kVerdictBad, 0.0};
}

// Joins the display names of the ideal codes with ", " and gives an empty string for an empty
// list. The result is used as the "ideal" hint on each row.
std::string idealNames(const CodeList& codes) {
  std::string out;
  for (std::string_view c : codes) {
    if (!out.empty()) out += ", ";
    out += directionName(c);
  }
  return out;
}

// The share of the best possible rating. Real-number arithmetic in this order (sum / count,
// then × 100) is the established scoring; kept as is so scores agree everywhere.
int shareScore(double sum, int count) {
  // With no rated placements the score is 0 rather than a division by zero. For example, one
  // ideal, one good and one bad placement gives 1.6 / 3 = 0.533…, times 100 = 53.3, rounded to 53.
  if (count == 0) return 0;
  return static_cast<int>(std::round(sum / count * 100));
}

// Serves as the shared serialiser for RoomRule and AreaRule. nameKey is the only difference:
// "room" for one and "area" for the other.
Json ruleJson(std::string_view nameKey, std::string_view name, std::string_view icon,
              const CodeList& ideal, const CodeList& good, const CodeList& bad,
              std::string_view note, std::string_view remedy) {
  return Json{{nameKey, name},         {"icon", icon},        {"ideal", ideal.toJson()},
              {"good", good.toJson()}, {"bad", bad.toJson()}, {"note", note},
              {"remedy", remedy}};
}

// Works for any element type with a toJson() member. An empty vector gives an empty JSON array,
// not null.
template <typename T>
Json listJson(const std::vector<T>& items) {
  Json list = Json::array();
  for (const T& item : items) list.push_back(item.toJson());
  return list;
}

}  // namespace

// --- home ---------------------------------------------------------------------------------

Json RoomRule::toJson() const {
  return ruleJson("room", room, icon, ideal, good, bad, note, remedy);
}

std::span<const RoomRule> roomTable() {
  return kRooms;
}

// Matches the room's display name exactly and case-sensitively, and the first match wins. nullptr
// means the name is unknown, and analyze skips such entries without error.
const RoomRule* findRoom(std::string_view room) {
  for (const RoomRule& r : kRooms)
    if (r.room == room) return &r;
  return nullptr;
}

// Keeps the row order of kRooms.
Json roomTableJson() {
  Json list = Json::array();
  for (const RoomRule& r : kRooms) list.push_back(r.toJson());
  return list;
}

// zone_governs is always present, as JSON null unless the direction is an in-between zone. remedy
// is added only when analyze has set it, which happens only for bad verdicts.
Json RoomRow::toJson() const {
  Json j{{"room", room},
         {"icon", icon},
         {"dir", dir},
         {"dir_name", dirName},
         {"zone_governs", zoneGoverns ? Json(*zoneGoverns) : Json(nullptr)},
         {"verdict", verdict},
         {"ideal", ideal}};
  if (remedy) j["remedy"] = *remedy;
  return j;
}

Json RoomDosha::toJson() const {
  return Json{{"room", room}, {"icon", icon}, {"where", where}, {"remedy", remedy}};
}

// Rows and doshas serialise through listJson, so both are arrays even when empty.
Json HomeResult::toJson() const {
  return Json{{"rows", listJson(rows)}, {"doshas", listJson(doshas)}, {"score", score},
              {"band", band},           {"verdict", verdict},         {"n", n}};
}

// Keeps only the string-valued members of a JSON object, in the object's iteration order. A
// non-object input, or members holding numbers, null or nested values, are dropped without error,
// so malformed input simply yields fewer placements.
Placements placementsFromJson(const Json& placements) {
  Placements out;
  if (!placements.is_object()) return out;
  for (auto it = placements.begin(); it != placements.end(); ++it)
    if (it.value().is_string()) out.emplace_back(it.key(), it.value().get<std::string>());
  return out;
}

// Each placement with a known room and a non-empty code adds one to n and its points to sum.
// Unknown rooms and empty codes are skipped and do not lower the score. A room listed twice is
// rated and counted twice. With nothing ratable, n is 0, rows and doshas are empty and the score
// is 0.
HomeResult analyze(const Placements& placements) {
  HomeResult result;
  double sum = 0;
  for (const auto& [room, code] : placements) {
    const RoomRule* rule = findRoom(room);
    if (!rule || code.empty()) continue;
    ++result.n;
    const Rating rating = rate(code, rule->ideal, rule->good);
    sum += rating.points;
    // The zone and remedy slots start empty and are filled below only when they apply.
    RoomRow row{room,
                rule->icon,
                code,
                dirName(code),
                std::nullopt,
                rating.verdict,
                idealNames(rule->ideal),
                std::nullopt};
    // findZone is dereferenced only after isInBetweenZone accepts the code; any other code leaves
    // zoneGoverns empty.
    if (isInBetweenZone(code)) row.zoneGoverns = findZone(code)->governs;
    // A bad placement gets the remedy on its row and also a separate dosha entry. The dosha reuses
    // the row's direction name, so dirName is computed only once.
    if (rating.verdict == kVerdictBad) {
      row.remedy = rule->remedy;
      result.doshas.push_back({room, rule->icon, row.dirName, rule->remedy});
    }
    result.rows.push_back(std::move(row));
  }
  // Band and verdict are derived from the rounded integer score, so two analyses with the same
  // score always get the same band.
  result.score = shareScore(sum, result.n);
  const ScoreBand band = scoreBand(result.score);
  result.band = band.band;
  result.verdict = band.verdict;
  return result;
}

// JSON input goes through placementsFromJson first, so non-string values are dropped before
// rating.
HomeResult analyze(const Json& placements) {
  return analyze(placementsFromJson(placements));
}

// --- commercial ---------------------------------------------------------------------------

std::span<const BusinessType> businessTypes() {
  return kBusinessTypes;
}

// Searches linearly on the key, not the display label, and returns nullptr for unknown keys.
const BusinessType* findBusinessType(std::string_view key) {
  for (const BusinessType& b : kBusinessTypes)
    if (b.key == key) return &b;
  return nullptr;
}

Json AreaRule::toJson() const {
  return ruleJson("area", area, icon, ideal, good, bad, note, remedy);
}

std::span<const AreaRule> commonAreaRules() {
  return kCommonAreas;
}

// Returns an empty span when no business matches, so callers can append the result
// unconditionally.
std::span<const AreaRule> extraAreaRules(std::string_view biz) {
  for (const BusinessAreas& b : kExtraAreas)
    if (b.biz == biz) return b.rules;
  return {};
}

// Copies the common rules and then the extras into one fresh vector on each call. An unknown key,
// or one without extras, gives exactly the ten common rules.
std::vector<AreaRule> commercialRulesFor(std::string_view biz) {
  std::vector<AreaRule> rules(kCommonAreas.begin(), kCommonAreas.end());
  const std::span<const AreaRule> extra = extraAreaRules(biz);
  rules.insert(rules.end(), extra.begin(), extra.end());
  return rules;
}

Json commercialRulesJson(std::string_view biz) {
  return listJson(commercialRulesFor(biz));
}

// Unlike RoomRow, this row carries the rule's note and has no direction code or zone field. remedy
// appears only for bad verdicts.
Json AreaRow::toJson() const {
  Json j{{"area", area},       {"icon", icon}, {"dir_name", dirName},
         {"verdict", verdict}, {"note", note}, {"ideal", ideal}};
  if (remedy) j["remedy"] = *remedy;
  return j;
}

Json AreaDosha::toJson() const {
  return Json{{"area", area}, {"icon", icon}, {"where", where}, {"remedy", remedy}};
}

Json CommercialResult::toJson() const {
  return Json{{"rows", listJson(rows)}, {"doshas", listJson(doshas)}, {"score", score},
              {"band", band},           {"verdict", verdict},         {"n", n}};
}

// Mirrors the home analyze but looks areas up in the rule list for biz instead of kRooms; the same
// skipping, counting and scoring rules apply. rule points into the local rules vector, so it must
// not be kept past this call.
CommercialResult analyzeCommercial(const Placements& placements, std::string_view biz) {
  const std::vector<AreaRule> rules = commercialRulesFor(biz);
  CommercialResult result;
  double sum = 0;
  for (const auto& [area, code] : placements) {
    const AreaRule* rule = nullptr;
    // The first matching name wins. Since common rules come first, a common area would shadow an
    // extra area of the same name.
    for (const AreaRule& r : rules)
      if (r.area == area) {
        rule = &r;
        break;
      }
    if (!rule || code.empty()) continue;
    ++result.n;
    const Rating rating = rate(code, rule->ideal, rule->good);
    sum += rating.points;
    AreaRow row{area,           rule->icon, dirName(code),
                rating.verdict, rule->note, idealNames(rule->ideal),
                std::nullopt};
    // As with homes, the remedy and a dosha are attached only when the rating is bad.
    if (rating.verdict == kVerdictBad) {
      row.remedy = rule->remedy;
      result.doshas.push_back({area, rule->icon, row.dirName, rule->remedy});
    }
    result.rows.push_back(std::move(row));
  }
  result.score = shareScore(sum, result.n);
  const ScoreBand band = scoreBand(result.score);
  result.band = band.band;
  result.verdict = band.verdict;
  return result;
}

// The business key is passed through unchecked, so an unknown key still rates the common areas.
CommercialResult analyzeCommercial(const Json& placements, std::string_view biz) {
  return analyzeCommercial(placementsFromJson(placements), biz);
}

}  // namespace vaastu
