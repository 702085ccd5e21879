// Plot analysis: shape, cut and extended corners, road and slope, and the shared score band.
#include <algorithm>
#include <cmath>

#include "engine/vaastu.h"

namespace vaastu {
namespace {

// Shape catalogue rows: the key used for lookup, the label that becomes the factor's value, the
// quality scored through kShapePoints, and the note. A quality missing from kShapePoints would
// score 0.
constexpr std::array<PlotShape, 8> kShapes{{
    {"square", "Square (Samachaturasra)", "Excellent",
     "The most auspicious plot — balanced energy on all four sides."},
    {"rect_ns", "Rectangle (North–South longer)", "Good",
     "Favourable, especially for health and growth; keep the NE light."},
    {"rect_ew", "Rectangle (East–West longer)", "Good",
     "Favourable for wealth; balance the west side's weight."},
    {"gomukhi", "Gomukhi (narrow front, wide back)", "Good",
     "Auspicious for a home when it faces N/E; avoid for S/W-facing."},
    {"shermukhi", "Shermukhi (wide front, narrow back)", "Mixed",
     "Suits business/commercial; generally avoided for homes."},
    {"triangle", "Triangular", "Avoid",
     "Causes disputes and fire/legal issues — re-cut to a rectangle or apply a strong Vastu "
     "correction."},
    {"circular", "Circular / Oval", "Avoid",
     "Unstable for a residence; better squared off with construction."},
    {"lshape", "L-shaped / irregular", "Avoid",
     "A missing corner — identify which and extend or mirror it."},
}};

// Every cut-corner quality is negative in kFactorPoints, so a cut can only lower the score, by 20
// or 12.
constexpr std::array<CornerRule, 4> kCut{{
    {"NE", "Very adverse", "Blocks health, clarity and prosperity — the worst cut.",
     "Regularise the plot, or fix a brass pyramid + mirror to visually extend the NE and keep it "
     "light."},
    {"SE", "Adverse", "Fire-zone cut → financial strain and the health of women.",
     "Build up / correct the SE with a lead-copper plate."},
    {"SW", "Very adverse",
     "A cut in the stability corner → instability, losses, weak relationships.",
     "Rebuild the SW heavy and complete — the strongest correction needed."},
    {"NW", "Adverse", "Support, help and relationships suffer.",
     "Extend / regularise the NW and keep it built-up."},
}};

// Only the NE extension raises the score (+12). Its empty remedy reaches the factor as an empty
// remedy.
constexpr std::array<CornerRule, 4> kExtended{{
    {"NE", "Auspicious",
     "An extended north-east brings prosperity, wisdom and growth — the best extension.", ""},
    {"SE", "Adverse", "An extended south-east invites fire, disputes and instability.",
     "Trim / regularise this corner."},
    {"SW", "Adverse", "An extended south-west overloads the stability corner.",
     "Best regularised to a rectangle."},
    {"NW", "Adverse", "An extended north-west causes restlessness.", "Regularise the NW corner."},
}};

// Road rows cover all eight directions; the remedy column is empty throughout, so road factors
// carry no remedy.
constexpr std::array<CornerRule, 8> kRoad{{
    {"NE", "Excellent", "A north-east road / thrust is highly auspicious — wealth and clarity.",
     ""},
    {"N", "Good", "A road on the north brings wealth and opportunity (Kubera).", ""},
    {"E", "Good", "A road on the east brings fame, health and growth (Indra).", ""},
    {"NW", "Mixed", "A north-west road is acceptable; keep the NW built-up.", ""},
    {"W", "Mixed", "A west road is acceptable for gains; avoid a direct thrust.", ""},
    {"SE", "Adverse", "A south-east road thrust brings fire / legal issues.", ""},
    {"S", "Adverse", "A south road thrust drains money and peace — needs remedies.", ""},
    {"SW", "Very adverse", "A south-west road thrust is the most damaging Veedhi Shula.", ""},
}};

// Slope rows cover the same eight directions as kRoad, but W is Adverse here rather than Mixed, so
// the same code can score differently in the two tables.
constexpr std::array<CornerRule, 8> kSlope{{
    {"NE", "Excellent", "Slopes down toward the north-east — the ideal water-flow and energy.", ""},
    {"N", "Good", "Slopes toward the north — favourable.", ""},
    {"E", "Good", "Slopes toward the east — favourable.", ""},
    {"NW", "Mixed", "Slopes toward the north-west — acceptable if the NE stays lowest.", ""},
    {"SE", "Adverse", "Slopes toward the south-east — unfavourable; level it.", ""},
    {"S", "Adverse", "Slopes toward the south — unfavourable; raise the south.", ""},
    {"W", "Adverse", "Slopes toward the west — unfavourable; raise the west.", ""},
    {"SW", "Very adverse",
     "Slopes toward the south-west — drains stability and wealth; raise the SW.", ""},
}};

// Maps a quality label to score points. There are two tables, so the same label can weigh
// differently for a shape than for a corner factor.
struct QualityPoints {
  std::string_view quality;
  int points;
};

// A square plot adds 25 to the base of 60; an L-shaped plot takes 25 away.
constexpr std::array<QualityPoints, 4> kShapePoints{{
    {"Excellent", 25},
    {"Good", 15},
    {"Mixed", 0},
    {"Avoid", -25},
}};

// The empty quality maps to 0, which is the same result pointsOf gives for any label not listed.
constexpr std::array<QualityPoints, 7> kFactorPoints{{
    {"Excellent", 12},
    {"Auspicious", 12},
    {"Good", 8},
    {"Mixed", 0},
    {"Adverse", -12},
    {"Very adverse", -20},
    {"", 0},
}};

// Finds the first row whose label matches exactly (case-sensitive); an unknown quality scores 0
// rather than failing.
int pointsOf(std::span<const QualityPoints> table, std::string_view quality) {
  for (const QualityPoints& p : table)
    if (p.quality == quality) return p.points;
  return 0;
}

// These are the bands returned by scoreBand; analyzePlot copies their band and verdict text into
// the result.
constexpr ScoreBand kExcellent{"Excellent", "This home is strongly Vastu-compliant."};
constexpr ScoreBand kGood{"Good", "Broadly favourable with a few corners to correct."};
constexpr ScoreBand kAverage{"Average", "Several placements need Vastu remedies."};
constexpr ScoreBand kNeedsAttention{"Needs attention",
                                    "Important doshas are present — apply the remedies below."};

}  // namespace

// The spans below view static constexpr tables, so they stay valid for the whole run.
std::span<const PlotShape> plotShapes() {
  return kShapes;
}

// Linear search by key; an unknown or empty key gives nullptr, which analyzePlot treats as no
// shape chosen.
const PlotShape* findPlotShape(std::string_view key) {
  for (const PlotShape& s : kShapes)
    if (s.key == key) return &s;
  return nullptr;
}

std::span<const CornerRule> cutCornerTable() {
  return kCut;
}
std::span<const CornerRule> extendedCornerTable() {
  return kExtended;
}
std::span<const CornerRule> roadTable() {
  return kRoad;
}
std::span<const CornerRule> slopeTable() {
  return kSlope;
}

const CornerRule* findCornerRule(std::span<const CornerRule> table, std::string_view code) {
  for (const CornerRule& r : table)
    if (r.code == code) return &r;
  return nullptr;
}

int shapePoints(std::string_view quality) {
  return pointsOf(kShapePoints, quality);
}
int factorPoints(std::string_view quality) {
  return pointsOf(kFactorPoints, quality);
}

// Each threshold is an inclusive lower bound: 80 gives Excellent, 79 gives Good, 40 gives Average,
// and 39 or any negative score gives Needs attention.
ScoreBand scoreBand(int score) {
  if (score >= 80) return kExcellent;
  if (score >= 60) return kGood;
  if (score >= 40) return kAverage;
  return kNeedsAttention;
}

Json Factor::toJson() const {
  return Json{
      {"what", what}, {"value", value}, {"quality", quality}, {"note", note}, {"remedy", remedy}};
}

// Factors are written in the order analyzePlot pushed them.
Json PlotResult::toJson() const {
  Json list = Json::array();
  for (const Factor& f : factors) list.push_back(f.toJson());
  return Json{{"score", score}, {"band", band}, {"verdict", verdict}, {"factors", std::move(list)}};
}

PlotResult analyzePlot(std::string_view shape, std::string_view cut, std::string_view ext,
                       std::string_view road, std::string_view slope) {
  PlotResult result;
  // Base score. It is a double so the sum can be rounded and clamped once at the end.
  double total = 60;
  // An unknown shape adds neither points nor a factor.
  if (const PlotShape* s = findPlotShape(shape)) {
    total += shapePoints(s->quality);
    result.factors.push_back({"Shape", std::string(s->label), s->quality, s->note, ""});
  }
  struct Input {
    std::string_view what;
    std::string_view code;
    std::span<const CornerRule> table;
  };
  // This fixed order sets the order of the factors in the result, after Shape.
  const Input inputs[] = {{"Cut corner", cut, kCut},
                          {"Extended corner", ext, kExtended},
                          {"Road / thrust", road, kRoad},
                          {"Slope toward", slope, kSlope}};
  for (const Input& in : inputs) {
    // An empty code means the field was not chosen. A code missing from its table is skipped in
    // the same way, and both add 0.
    if (in.code.empty()) continue;
    const CornerRule* r = findCornerRule(in.table, in.code);
    if (!r) continue;
    total += factorPoints(r->quality);
    result.factors.push_back({in.what, directionName(in.code), r->quality, r->note, r->remedy});
  }
  // Worked sum: square +25, NE cut −20, NE road +12 and SW slope −20 give 60+25−20+12−20 = 57,
  // which is Average. The highest raw sum, 121 (square, no cut, NE extension, NE road, NE slope),
  // clamps to 100. The lowest, −37, clamps to 0.
  result.score = static_cast<int>(std::clamp(std::round(total), 0.0, 100.0));
  const ScoreBand band = scoreBand(result.score);
  result.band = band.band;
  result.verdict = band.verdict;
  return result;
}

}  // namespace vaastu
