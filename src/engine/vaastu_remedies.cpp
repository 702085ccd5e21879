/*
 * Holds the sixteen dosha rows in one constant array and serves them three ways: as a span over
 * the whole array in its fixed order, as a single row found by its exact dosha text, and as one
 * JSON object per row. Every field is a string view into a static literal, so the span and any
 * returned pointer stay valid for the whole program and no caller owns or frees anything. Nothing
 * here changes after start-up, and no call depends on another having run first.
 */
#include "engine/vaastu_remedies.h"

#include <array>

namespace vaastu {

namespace {

// The row order here is the order every caller of the span sees. The dosha texts are all
// different, which lets them serve as keys. Lookups compare them exactly, so rewording a dosha
// changes which name finds the row, and any catalogue entry keyed on the old text stops matching.
// The icons are emoji shown as they are; the other three texts are English catalogue keys.
constexpr std::array<RemedyRow, 16> kRemedies = {{
    {"Toilet in the North-East",
     "🚻",
     "Blocks wealth, health and mental peace — the most damaging placement.",
     "Keep the seat lid down and door always shut, place a bowl of sea/rock salt (replace weekly), use a copper/lead correction strip, keep it dry and light-coloured, and hang a Vastu pyramid."},
    {"Kitchen in the North-East",
     "🍳",
     "Fire in the water corner causes stress, health and money leaks.",
     "Shift the gas stove to the south-east of the kitchen, keep the corner clean and green, and place a Vastu pyramid; ideally relocate the kitchen to the south-east."},
    {"Main door facing South-West",
     "🚪",
     "Instability, obstacles, loss and recurring health issues.",
     "Add a brass Vastu strip on the threshold, a Panchamukhi Hanuman above the door, a lead/copper correction, and keep the door well-lit and the SW of the plot heavy."},
    {"Missing or cut North-East corner",
     "📐",
     "Loss of clarity, spiritual and financial growth.",
     "Hang a large mirror on the inner walls to visually 'extend' the corner, place a brass/pyramid Vastu remedy, and keep a green plant or water feature there."},
    {"Underground water in the South-West",
     "💧",
     "Drains stability, savings and the health of the head of the family.",
     "Fill or seal it if possible; else place a copper plate and shift the water source to the north-east, and keep the SW heavy and dry."},
    {"Beam / girder over the bed or desk",
     "🏗️",
     "Causes headaches, stress and disturbed sleep or focus.",
     "Add a false ceiling or a cloth drape to hide the beam, or reposition the bed/desk so it is not directly under the beam."},
    {"Staircase or heavy weight at the Centre (Brahmasthan)",
     "🪜",
     "Blocks the home's core energy and overall prosperity.",
     "Keep the centre as open and light as possible; remove clutter, add a light fixture, and place a Vastu pyramid to disperse the block."},
    {"Mirror facing the bed",
     "🪞",
     "Disturbs sleep, health and relationships (energy bounces back at night).",
     "Cover the mirror at night with a cloth, or reposition it so it does not reflect the sleeping person."},
    {"South or West side lower / lighter than North-East",
     "⚖️",
     "Weakens stability and lets prosperity slip away.",
     "Keep the south and west heavier, higher and more built-up, and the north and east lighter, lower and more open."},
    {"Cut / missing South-West corner",
     "📐",
     "Instability, financial loss and strain on the head of the family and relationships.",
     "Regularise the plot to a rectangle if possible; else keep the SW heavy and built-up, place a brass/pyramid Vastu correction, and avoid any opening or water there."},
    {"Road hitting the house (Veedhi Shula / T-junction)",
     "🛣️",
     "A road thrusting at the plot channels sharp energy — good from NE/N/E, but draining and disruptive from SW/S/W.",
     "For an adverse (SW/S/W) road-hit, plant a screen of trees or a boundary buffer, hang a convex mirror facing the road, add a strong gate/threshold, and keep the struck side built-up."},
    {"Two doors in a straight line (Dwar-vedha)",
     "🚪",
     "Energy (and money) rushes straight in and out; opportunities don't settle.",
     "Break the straight line with a partition, curtain or a plant between the doors, or offset one door; hang a wind-chime to slow the flow."},
    {"Toilet under / over the staircase or pooja",
     "🚽",
     "Waste energy over sacred or transit zones causes health and money leaks.",
     "Relocate the toilet if possible; else keep it sealed and dry, place rock salt, and never keep a pooja or kitchen directly adjoining or below it."},
    {"Entrance facing a pole, tree or wall (Dwar-vedha obstruction)",
     "🌳",
     "A pillar, pole, transformer or large tree directly before the main door blocks incoming energy.",
     "Fix a Vastu convex mirror or a Pakua above the door, keep a bright light at the entrance, and if it's your own tree, reposition it off the door axis."},
    {"Kitchen and toilet sharing a wall or facing each other",
     "🍳",
     "Fire and waste energies clash — affects health, digestion and food purity.",
     "Separate them with a buffer/wall, keep the toilet door shut, and shift the stove to the SE corner away from the shared wall."},
    {"Septic tank / STP in the NE, SW or centre",
     "♻️",
     "Sewage/waste in the sacred NE drains health & prosperity; in the SW it undermines stability; at the centre it blocks the whole premises.",
     "Relocate the septic tank / STP to the NW or west, kept low and enclosed; if fixed, add a copper/lead correction plate, keep it sealed and odour-free, and never build the NE/SW/centre over it."},
}};

}  // namespace

// Builds a four-member object from the views. The texts go out untranslated, so a reader of this
// JSON gets the English keys, not localised wording.
Json RemedyRow::toJson() const {
  return Json{{"dosha", dosha}, {"icon", icon}, {"effect", effect}, {"remedy", remedy}};
}

// The span covers the static array directly, so it always has sixteen entries in the order above
// and copies nothing.
std::span<const RemedyRow> remediesTable() {
  return kRemedies;
}

// A linear scan over sixteen rows returns a pointer into the static array. An unknown name gives
// nullptr, and so does an empty one, because no row has an empty dosha.
const RemedyRow* findRemedy(std::string_view dosha) {
  // The comparison is exact: no case folding or trimming, so "toilet in the north-east" finds
  // nothing.
  for (const RemedyRow& row : kRemedies)
    if (row.dosha == dosha) return &row;
  return nullptr;
}

}  // namespace vaastu
