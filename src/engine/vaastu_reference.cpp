/*
 * Holds the fixed reference tables of the Vaastu tools: entrance facings, the eight padas of each
 * side, business advice, the five elements, activity directions and remedies. It exposes them as
 * spans over constexpr arrays, plus exact-match lookups that return the first matching row or
 * null. Three lookups share one templated search keyed by a pointer to member, and businessAdvice
 * has its own loop. The row types' toJson methods turn a row into a JSON object. Nothing here
 * changes after startup, so calls can come in any order, and the returned pointers and spans stay
 * valid for the whole run.
 */
#include "engine/vaastu_reference.h"

#include <utility>

namespace vaastu {

namespace {

// Eight entrance guides, one per direction, keyed by the facing code in the first column.
// findEntranceGuide matches that code exactly, so "ne" finds nothing.
constexpr std::array<EntranceGuide, 8> kEntranceGuides{{
    {"N", "Excellent", "Wealth, career growth and steady opportunity (Kubera's direction).",
     "Place the door in the north-of-north-east portion; keep it the brightest, cleanest opening.",
     "Avoid the extreme north-west of the north."},
    {"NE", "Excellent", "Prosperity, wisdom and divine grace — the most auspicious facing.",
     "A north-east entrance is highly favourable; keep it light, open and unobstructed.",
     "Never place a toilet or shoe-rack blocking it; keep the threshold clutter-free."},
    {"E", "Very good", "Health, fame, social standing and fresh energy (Sun / Indra).",
     "Place the door in the east-of-north-east portion for the best results.",
     "Avoid the south-east corner of the east side."},
    {"SE", "Mixed", "Energy and drive, but can bring restlessness, disputes or fire risk.",
     "If unavoidable, restrict the door to the correct pada and balance with fire-taming remedies.",
     "Add a Vastu threshold, keep a water element nearby and use cooling colours."},
    {"S", "Mixed", "Can bring fame if the pada is right, else drains money and peace.",
     "Only certain south padas are auspicious — get the exact pada checked before finalising.",
     "Hang a Panchamukhi Hanuman, use a brass threshold and keep the door heavy and well-lit."},
    {"SW", "Inauspicious", "Instability, loss and health issues if used as the main entry.",
     "Ideally shift the main door to N/E/NE; if fixed, apply strong remedies.",
     "Use a Vastu strip, lead/copper correction, keep the SW heavy elsewhere, and a mirror/energy "
     "pyramid."},
    {"W", "Good", "Gains, profits and prosperity in the later part of life.",
     "Place the door in the west-of-north-west portion for growth.",
     "Avoid the south-west portion of the west side."},
    {"NW", "Good", "Support, networking, movement and good relations.",
     "Favourable for social and business homes; keep it active and ventilated.",
     "Avoid the west-of-north-west if the home needs more stability than movement."},
}};

// One row per side, in the order N, E, S, W. Each row holds the side code, its display name and
// exactly eight padas, each with a name, quality and meaning. Only the four cardinal codes have
// rows, so a corner code such as "NE" matches none.
constexpr std::array<PadaSide, 4> kPadaSides{{
    {"N",
     "North",
     {{
         {"Roga", "Avoid", "disease, ill-health"},
         {"Naga", "Avoid", "quarrels, hidden enemies"},
         {"Mukhya", "Excellent", "wealth and all-round success"},
         {"Bhallata", "Good", "abundance and gains"},
         {"Kubera (Soma)", "Excellent", "prosperity and wealth"},
         {"Bhujaga", "Avoid", "secrecy, fear, poison"},
         {"Aditi", "Good", "nourishment and support"},
         {"Diti", "Avoid", "loss and instability"},
     }}},
    {"E",
     "East",
     {{
         {"Shikhi", "Avoid", "fire risk, mishaps"},
         {"Parjanya", "Good", "progeny and growth"},
         {"Jayanta", "Excellent", "victory and success"},
         {"Indra", "Excellent", "power, fame and authority"},
         {"Surya", "Neutral", "fame and vigour, but harshness / anger"},
         {"Satya", "Neutral", "truth but severity"},
         {"Bhrisha", "Avoid", "anxiety and disputes"},
         {"Akasha", "Avoid", "instability and loss"},
     }}},
    {"S",
     "South",
     {{
         {"Anila", "Avoid", "restlessness"},
         {"Pusha", "Avoid", "obstacles, servitude"},
         {"Vitatha", "Avoid", "falsehood, deceit"},
         {"Grihakshata", "Good", "stability and protection"},
         {"Yama", "Avoid", "fear, harsh discipline"},
         {"Gandharva", "Good", "fame and charm"},
         {"Bhringaraja", "Avoid", "loss and theft"},
         {"Mriga", "Avoid", "fickleness, wandering"},
     }}},
    {"W",
     "West",
     {{
         {"Pitra", "Avoid", "drains, ancestral issues"},
         {"Dauvarika", "Good", "protection, gatekeeping"},
         {"Sugriva", "Good", "wealth and comforts"},
         {"Pushpadanta", "Good", "prosperity and joy"},
         {"Varuna", "Excellent", "gains and good fortune"},
         {"Asura", "Avoid", "deceit and enemies"},
         {"Shosha", "Avoid", "drying up, losses"},
         {"Papyakshma", "Avoid", "disease and guilt"},
     }}},
}};

// Maps a business type key to one line of advice. businessAdvice searches these plain pairs with
// its own loop; "retail", the default business type read by VaastuInputs, has a row here.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kBusinessAdvice{{
    {"retail", "Keep the entrance & display in N/E, cash in the N; NE light draws customers."},
    {"mall",
     "Atrium/open space at the Brahmasthan (centre); anchor stores & escalators away from the NE; "
     "food court in the SE."},
    {"showroom",
     "Big glass/display to the N/E for light; heavy inventory and the office in the SW."},
    {"restaurant",
     "Kitchen fire in the SE, cash in the N, seating in the N/E/W; water (RO/sink) in the NE."},
    {"grocery", "Billing in the N, cold storage in the NW/W, staples in the SW; entrance N/E."},
    {"office",
     "Owner in the SW facing N/E, workstations facing N/E, servers in the SE, meeting room NW."},
    {"factory",
     "Production & machinery in the SE/SW, raw material SW, finished goods NW, admin in the N/E."},
    {"clinic",
     "Reception & waiting NE/N, doctor's cabin SW facing N/E, pharmacy N, operation theatre in the "
     "W/NW."},
    {"salon",
     "Reception NE/N, styling chairs facing N/E, water/wash in the NE, heat tools in the SE."},
    {"jewellery", "Vault/locker in the SW opening north, cash & display in the N, entrance NE/N."},
}};

// Five element rows. The direction column uses corner codes plus "Centre". No function here looks
// a row up by element or direction; elementTable only hands out the whole table.
constexpr std::array<ElementRow, 5> kElements{{
    {"Water (Jal)", "NE", "Blue", "Clarity, wisdom, flow of money and health",
     "Keep the north-east clean and light; a water feature, aquarium or blue tones activate it."},
    {"Fire (Agni)", "SE", "Red / Orange", "Energy, confidence, digestion and finances",
     "Place the kitchen, stove and electricals in the south-east; use warm reds and good "
     "lighting."},
    {"Earth (Prithvi)", "SW", "Brown / Yellow", "Stability, strength and relationships",
     "Keep the south-west heavy, closed and higher; earthen tones and the master bedroom here."},
    {"Air (Vayu)", "NW", "White / Grey", "Movement, opportunities and social ties",
     "Ventilate the north-west; keep it active — guest room, movement, fresh air."},
    {"Space (Akash)", "Centre", "White", "Expansion, freedom and overall wellbeing",
     "Keep the Brahmasthan (centre) open, uncluttered and airy so energy can spread."},
}};

// Seven activity rows, each with an icon text. activityTable returns them in this order, and
// ActivityRow::toJson writes the icon unchanged.
constexpr std::array<ActivityRow, 7> kActivities{{
    {"Sleeping (head direction)", "😴", "Head to SOUTH (best) or EAST",
     "Head to the south aligns with the earth's magnetic field for deep, restful sleep and health.",
     "Never sleep with your head to the NORTH — it disturbs sleep and health."},
    {"Study / Work", "📖", "Face EAST or NORTH",
     "Facing east or north while studying or working improves focus, memory and concentration.",
     "Avoid sitting with your back to the door or facing south."},
    {"Eating", "🍚", "Face EAST or NORTH",
     "Facing east or north while eating supports good digestion and positivity.",
     "Avoid facing south while eating."},
    {"Cooking", "🍲", "Face EAST",
     "The cook should face east; the stove sits in the south-east (Agni).",
     "Avoid cooking while facing south or with the stove in the north-east."},
    {"Worship / Meditation", "🙏", "Face EAST or NORTH",
     "Pray and meditate facing east or north, seated in the north-east of the home.",
     "Avoid facing south during worship."},
    {"Safe / Cash Locker", "💰", "Locker OPENS to the NORTH",
     "Keep the safe in the south-west, opening towards the north so Kubera keeps refilling it.",
     "Avoid a locker that opens south, or one placed in the north-west."},
    {"Office Desk / Business seat", "💼", "Sit in SW facing NORTH or EAST",
     "The owner sits in the south-west of the cabin facing north/east, with a solid wall behind.",
     "Avoid sitting facing a wall, under a beam, or with your back to the entrance."},
}};

// Sixteen remedy rows. The dosha title is the key for findRemedy, so a caller must pass the full
// title exactly as written here.
constexpr std::array<RemedyRow, 16> kRemedies{{
    {"Toilet in the North-East", "🚻",
     "Blocks wealth, health and mental peace — the most damaging placement.",
     "Keep the seat lid down and door always shut, place a bowl of sea/rock salt (replace weekly), "
     "use a copper/lead correction strip, keep it dry and light-coloured, and hang a Vastu "
     "pyramid."},
    {"Kitchen in the North-East", "🍳",
     "Fire in the water corner causes stress, health and money leaks.",
     "Shift the gas stove to the south-east of the kitchen, keep the corner clean and green, and "
     "place a Vastu pyramid; ideally relocate the kitchen to the south-east."},
    {"Main door facing South-West", "🚪",
     "Instability, obstacles, loss and recurring health issues.",
     "Add a brass Vastu strip on the threshold, a Panchamukhi Hanuman above the door, a "
     "lead/copper correction, and keep the door well-lit and the SW of the plot heavy."},
    {"Missing or cut North-East corner", "📐", "Loss of clarity, spiritual and financial growth.",
     "Hang a large mirror on the inner walls to visually 'extend' the corner, place a "
     "brass/pyramid Vastu remedy, and keep a green plant or water feature there."},
    {"Underground water in the South-West", "💧",
     "Drains stability, savings and the health of the head of the family.",
     "Fill or seal it if possible; else place a copper plate and shift the water source to the "
     "north-east, and keep the SW heavy and dry."},
    {"Beam / girder over the bed or desk", "🏗️",
     "Causes headaches, stress and disturbed sleep or focus.",
     "Add a false ceiling or a cloth drape to hide the beam, or reposition the bed/desk so it is "
     "not directly under the beam."},
    {"Staircase or heavy weight at the Centre (Brahmasthan)", "🪜",
     "Blocks the home's core energy and overall prosperity.",
     "Keep the centre as open and light as possible; remove clutter, add a light fixture, and "
     "place a Vastu pyramid to disperse the block."},
    {"Mirror facing the bed", "🪞",
     "Disturbs sleep, health and relationships (energy bounces back at night).",
     "Cover the mirror at night with a cloth, or reposition it so it does not reflect the sleeping "
     "person."},
    {"South or West side lower / lighter than North-East", "⚖️",
     "Weakens stability and lets prosperity slip away.",
     "Keep the south and west heavier, higher and more built-up, and the north and east lighter, "
     "lower and more open."},
    {"Cut / missing South-West corner", "📐",
     "Instability, financial loss and strain on the head of the family and relationships.",
     "Regularise the plot to a rectangle if possible; else keep the SW heavy and built-up, place a "
     "brass/pyramid Vastu correction, and avoid any opening or water there."},
    {"Road hitting the house (Veedhi Shula / T-junction)", "🛣️",
     "A road thrusting at the plot channels sharp energy — good from NE/N/E, but draining and "
     "disruptive from SW/S/W.",
     "For an adverse (SW/S/W) road-hit, plant a screen of trees or a boundary buffer, hang a "
     "convex mirror facing the road, add a strong gate/threshold, and keep the struck side "
     "built-up."},
    {"Two doors in a straight line (Dwar-vedha)", "🚪",
     "Energy (and money) rushes straight in and out; opportunities don't settle.",
     "Break the straight line with a partition, curtain or a plant between the doors, or offset "
     "one door; hang a wind-chime to slow the flow."},
    {"Toilet under / over the staircase or pooja", "🚽",
     "Waste energy over sacred or transit zones causes health and money leaks.",
     "Relocate the toilet if possible; else keep it sealed and dry, place rock salt, and never "
     "keep a pooja or kitchen directly adjoining or below it."},
    {"Entrance facing a pole, tree or wall (Dwar-vedha obstruction)", "🌳",
     "A pillar, pole, transformer or large tree directly before the main door blocks incoming "
     "energy.",
     "Fix a Vastu convex mirror or a Pakua above the door, keep a bright light at the entrance, "
     "and if it's your own tree, reposition it off the door axis."},
    {"Kitchen and toilet sharing a wall or facing each other", "🍳",
     "Fire and waste energies clash — affects health, digestion and food purity.",
     "Separate them with a buffer/wall, keep the toilet door shut, and shift the stove to the SE "
     "corner away from the shared wall."},
    {"Septic tank / STP in the NE, SW or centre", "♻️",
     "Sewage/waste in the sacred NE drains health & prosperity; in the SW it undermines stability; "
     "at the centre it blocks the whole premises.",
     "Relocate the septic tank / STP to the NW or west, kept low and enclosed; if fixed, add a "
     "copper/lead correction plate, keep it sealed and odour-free, and never build the "
     "NE/SW/centre over it."},
}};

// Generic first-match search. `key` is a pointer to the row's string_view member, such as
// &EntranceGuide::facing, and each row's member is compared with `value` as exact text.
template <typename Row, std::size_t N, typename Key>
const Row* findIn(const std::array<Row, N>& table, Key key, std::string_view value) {
  for (const Row& row : table)
    if (row.*key == value) return &row;
  // Reached when no row matched. An empty `value` always ends here, since none of the keys
  // searched this way is empty.
  return nullptr;
}

}  // namespace

// Each toJson below writes the row's fields into one object, using key names that match the member
// names.
Json EntranceGuide::toJson() const {
  return Json{{"facing", facing},
              {"quality", quality},
              {"brings", brings},
              {"best", best},
              {"caution", caution}};
}

// Writes only the pada itself; the side it belongs to is not included, so a caller that needs the
// side must keep the PadaSide.
Json Pada::toJson() const {
  return Json{{"name", name}, {"quality", quality}, {"meaning", meaning}};
}

Json ElementRow::toJson() const {
  return Json{{"element", element},
              {"dir", dir},
              {"color", color},
              {"governs", governs},
              {"balance", balance}};
}

Json ActivityRow::toJson() const {
  return Json{{"act", act}, {"icon", icon}, {"face", face}, {"why", why}, {"never", never}};
}

// remedyTableJson uses this for every remedy row.
Json RemedyRow::toJson() const {
  return Json{{"dosha", dosha}, {"icon", icon}, {"effect", effect}, {"remedy", remedy}};
}

// Each returned span views a static table and stays valid for the program's lifetime.
std::span<const EntranceGuide> entranceGuides() {
  return kEntranceGuides;
}

// Returns nullptr when no guide has this facing code.
const EntranceGuide* findEntranceGuide(std::string_view facing) {
  return findIn(kEntranceGuides, &EntranceGuide::facing, facing);
}

std::span<const PadaSide> padaSides() {
  return kPadaSides;
}

// Only "N", "E", "S" and "W" find a side.
const PadaSide* findPadaSide(std::string_view side) {
  return findIn(kPadaSides, &PadaSide::side, side);
}

// Turns a side code into its name, so "S" gives "South". An unknown code such as "NE" is returned
// unchanged; the result then views the caller's text and must not outlive it.
std::string_view sideName(std::string_view side) {
  const PadaSide* row = findPadaSide(side);
  return row ? row->name : side;
}

// An unknown key, such as one with different capitals, gives an empty view, which callers can test
// with empty().
std::string_view businessAdvice(std::string_view key) {
  for (const auto& [k, advice] : kBusinessAdvice)
    if (k == key) return advice;
  return {};
}

std::span<const ElementRow> elementTable() {
  return kElements;
}

std::span<const ActivityRow> activityTable() {
  return kActivities;
}

std::span<const RemedyRow> remedyTable() {
  return kRemedies;
}

// Matches the exact title: "Mirror facing the bed" finds its row, while a shortened title gives
// nullptr.
const RemedyRow* findRemedy(std::string_view dosha) {
  return findIn(kRemedies, &RemedyRow::dosha, dosha);
}

// Builds a JSON array with one object per remedy, in table order, giving 16 entries.
Json remedyTableJson() {
  Json list = Json::array();
  for (const RemedyRow& row : kRemedies) list.push_back(row.toJson());
  return list;
}

}  // namespace vaastu
