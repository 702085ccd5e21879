// Plot analysis and the shared score band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vaastu.h"
#include "support/param_name.h"

namespace vaastu {
namespace {

// One row of the table-driven plot test: the five inputs go to analyzePlot unchanged, followed by
// the score and band it must return and the `what` labels of its factors in order. An input left
// empty is expected to add no factor at all.
struct PlotCase {
  std::string name;
  std::string shape, cut, ext, road, slope;
  int score;
  std::string band;
  std::vector<std::string> whats;
};

// Gives gtest a readable form of a case for failure output, printing only the case's name rather
// than the struct's bytes.
void PrintTo(const PlotCase& c, std::ostream* os) {
  *os << c.name;
}

class VaastuPlot : public testing::TestWithParam<PlotCase> {};

// The verdict is checked against scoreBand of the expected score as well as the score and band, so
// the plot result and the shared band table cannot drift apart.
TEST_P(VaastuPlot, ScoresTheInputs) {
  const PlotCase& c = GetParam();
  const PlotResult r = analyzePlot(c.shape, c.cut, c.ext, c.road, c.slope);
  EXPECT_EQ(r.score, c.score);
  EXPECT_EQ(r.band, c.band);
  EXPECT_EQ(r.verdict, scoreBand(c.score).verdict);
  std::vector<std::string> whats;
  // Only the labels are compared here; the other factor texts are pinned by CarryTheRowTexts.
  for (const Factor& f : r.factors) whats.emplace_back(f.what);
  EXPECT_EQ(whats, c.whats);
}

// The expected scores fit a base of 60, moved by shapePoints for the shape's quality and by
// factorPoints for each other factor. A square gives 60 + 25 = 85 and an L-shape 60 − 25 = 35; an
// auspicious NE extension gives 60 + 12 = 72 and a very adverse NE cut 60 − 20 = 40. Maximum is
// ClampedHigh plus that extension's 12, yet both are 100, so the score is held at 100; ClampedLow
// and Worst both stay at 0 in the same way. Codes match exactly, so lower case, 16-zone codes and
// a cut outside the table add nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaastuPlot,
    testing::Values(
        PlotCase{"Nothing", "", "", "", "", "", 60, "Good", {}},
        PlotCase{"UnknownShapeNeCut", "hexagon", "NE", "", "", "", 40, "Average", {"Cut corner"}},
        PlotCase{"ClampedHigh",
                 "square",
                 "",
                 "",
                 "NE",
                 "NE",
                 100,
                 "Excellent",
                 {"Shape", "Road / thrust", "Slope toward"}},
        PlotCase{"Maximum",
                 "square",
                 "",
                 "NE",
                 "NE",
                 "NE",
                 100,
                 "Excellent",
                 {"Shape", "Extended corner", "Road / thrust", "Slope toward"}},
        PlotCase{"ClampedLow",
                 "triangle",
                 "SW",
                 "",
                 "SW",
                 "SW",
                 0,
                 "Needs attention",
                 {"Shape", "Cut corner", "Road / thrust", "Slope toward"}},
        PlotCase{"Worst",
                 "triangle",
                 "NE",
                 "SE",
                 "SW",
                 "SW",
                 0,
                 "Needs attention",
                 {"Shape", "Cut corner", "Extended corner", "Road / thrust", "Slope toward"}},
        PlotCase{"SquareAlone", "square", "", "", "", "", 85, "Excellent", {"Shape"}},
        PlotCase{"RectangleAlone", "rect_ns", "", "", "", "", 75, "Good", {"Shape"}},
        PlotCase{"MixedShape", "shermukhi", "", "", "", "", 60, "Good", {"Shape"}},
        PlotCase{"AvoidShape", "lshape", "", "", "", "", 35, "Needs attention", {"Shape"}},
        PlotCase{"CutNotInTable", "", "N", "", "", "", 60, "Good", {}},
        PlotCase{"LowerCaseIsNotACode", "Square", "ne", "se", "n", "e", 60, "Good", {}},
        PlotCase{"ZoneIsNotACorner", "", "NNE", "SSW", "ENE", "WNW", 60, "Good", {}},
        PlotCase{"ExtendedNe", "", "", "NE", "", "", 72, "Good", {"Extended corner"}},
        PlotCase{"GoodRoadAdverseSlope",
                 "rect_ew",
                 "",
                 "",
                 "N",
                 "W",
                 71,
                 "Good",
                 {"Shape", "Road / thrust", "Slope toward"}},
        PlotCase{"MixedEverywhere",
                 "gomukhi",
                 "NW",
                 "SW",
                 "W",
                 "NW",
                 51,
                 "Average",
                 {"Shape", "Cut corner", "Extended corner", "Road / thrust", "Slope toward"}}),
    [](const auto& info) { return info.param.name; });

// The arguments are chosen so each of the five factors appears once, in argument order: shape,
// cut, extension, road, then slope. Values hold a direction's full name, and the very adverse cut
// carries a remedy while the avoided shape's remedy is empty.
TEST(VaastuPlotFactors, CarryTheRowTexts) {
  const PlotResult r = analyzePlot("triangle", "NE", "NE", "SW", "NW");
  ASSERT_EQ(r.factors.size(), 5u);
  EXPECT_EQ(r.factors[0].value, "Triangular");
  EXPECT_EQ(r.factors[0].quality, "Avoid");
  EXPECT_EQ(r.factors[0].remedy, "");
  EXPECT_EQ(r.factors[1].value, "North-East");
  EXPECT_EQ(r.factors[1].quality, "Very adverse");
  EXPECT_EQ(r.factors[1].remedy,
            "Regularise the plot, or fix a brass pyramid + mirror to visually extend the NE and "
            "keep it light.");
  EXPECT_EQ(r.factors[2].quality, "Auspicious");
  EXPECT_EQ(r.factors[2].remedy, "");  // the best extension needs no remedy
  EXPECT_EQ(r.factors[3].value, "South-West");
  EXPECT_EQ(r.factors[3].note, "A south-west road thrust is the most damaging Veedhi Shula.");
  EXPECT_EQ(r.factors[4].value, "North-West");
  EXPECT_EQ(r.factors[4].quality, "Mixed");
}

// Every direction code must be known to both the road and the slope tables, since exactly two
// factors are required, and neither factor ever carries a remedy.
TEST(VaastuPlotFactors, RoadAndSlopeNeverHaveARemedy) {
  for (const DirectionInfo& d : directionTable()) {
    const PlotResult r = analyzePlot("", "", "", d.code, d.code);
    ASSERT_EQ(r.factors.size(), 2u) << d.code;
    EXPECT_EQ(r.factors[0].remedy, "");
    EXPECT_EQ(r.factors[1].remedy, "");
    EXPECT_EQ(r.factors[0].value, d.name);
  }
}

// Pins the exact serialized text, so key order is part of the contract: score, band, verdict and
// factors, then what, value, quality, note and remedy within each factor. An empty remedy is
// written as "" and no factors as an empty array.
TEST(VaastuPlotFactors, JsonKeysInOrder) {
  EXPECT_EQ(
      analyzePlot("square", "", "", "", "").toJson().dump(),
      R"j({"score":85,"band":"Excellent","verdict":"This home is strongly Vastu-compliant.",)j"
      R"j("factors":[{"what":"Shape","value":"Square (Samachaturasra)","quality":)j"
      R"j("Excellent","note":"The most auspicious plot — balanced energy on all four )j"
      R"j(sides.","remedy":""}]})j");
  EXPECT_EQ(analyzePlot("", "", "", "", "").toJson().dump(),
            R"j({"score":60,"band":"Good","verdict":"Broadly favourable with a few corners to )j"
            R"j(correct.","factors":[]})j");
}

// Expected points for one quality label on each scale; the scales differ, so "Excellent" is worth
// 25 as a shape but 12 as a factor.
struct PointsCase {
  std::string quality;
  int shape;
  int factor;
};

void PrintTo(const PointsCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.quality) << " -> " << c.shape << ", " << c.factor;
}

class VaastuQualityPoints : public testing::TestWithParam<PointsCase> {};

TEST_P(VaastuQualityPoints, LabelsToPoints) {
  EXPECT_EQ(shapePoints(GetParam().quality), GetParam().shape);
  EXPECT_EQ(factorPoints(GetParam().quality), GetParam().factor);
}

// A label a scale does not use scores 0 on that scale ("Auspicious" as a shape, "Avoid" as a
// factor), as do the empty string and the wrong-case "excellent", so matching is exact.
INSTANTIATE_TEST_SUITE_P(Labels, VaastuQualityPoints,
                         testing::Values(PointsCase{"Excellent", 25, 12},
                                         PointsCase{"Auspicious", 0, 12}, PointsCase{"Good", 15, 8},
                                         PointsCase{"Mixed", 0, 0}, PointsCase{"Avoid", -25, 0},
                                         PointsCase{"Adverse", 0, -12},
                                         PointsCase{"Very adverse", 0, -20}, PointsCase{"", 0, 0},
                                         PointsCase{"excellent", 0, 0}),
                         [](const auto& info) { return test::paramName(info.param.quality); });

struct BandCase {
  int score;
  std::string band;
  std::string verdict;
};

void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.score << " -> " << c.band;
}

class VaastuScoreBand : public testing::TestWithParam<BandCase> {};

// Each band's lowest score and the score just below it are tried, fixing the cut-offs at 80, 60
// and 40; a negative score such as −7 still lands in the lowest band.
TEST_P(VaastuScoreBand, Boundaries) {
  EXPECT_EQ(scoreBand(GetParam().score).band, GetParam().band);
  EXPECT_EQ(scoreBand(GetParam().score).verdict, GetParam().verdict);
}

constexpr const char* kExcellentVerdict = "This home is strongly Vastu-compliant.";
constexpr const char* kGoodVerdict = "Broadly favourable with a few corners to correct.";
constexpr const char* kAverageVerdict = "Several placements need Vastu remedies.";
constexpr const char* kAttentionVerdict =
    "Important doshas are present — apply the remedies below.";

INSTANTIATE_TEST_SUITE_P(Scores, VaastuScoreBand,
                         testing::Values(BandCase{100, "Excellent", kExcellentVerdict},
                                         BandCase{80, "Excellent", kExcellentVerdict},
                                         BandCase{79, "Good", kGoodVerdict},
                                         BandCase{60, "Good", kGoodVerdict},
                                         BandCase{59, "Average", kAverageVerdict},
                                         BandCase{40, "Average", kAverageVerdict},
                                         BandCase{39, "Needs attention", kAttentionVerdict},
                                         BandCase{0, "Needs attention", kAttentionVerdict},
                                         BandCase{-7, "Needs attention", kAttentionVerdict}),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in parameter
                           // names, which a raw "-7" would break, so the score goes through
                           // test::numberName.
                           return "Score" + test::numberName(info.param.score);
                         });

// Shape keys are compared in table order, so reordering the table is a visible change.
// findPlotShape is case-sensitive and gives nullptr for an unknown key.
TEST(VaastuPlotTables, ShapesInOrder) {
  std::vector<std::string_view> keys;
  for (const PlotShape& s : plotShapes()) keys.push_back(s.key);
  EXPECT_EQ(keys, (std::vector<std::string_view>{"square", "rect_ns", "rect_ew", "gomukhi",
                                                 "shermukhi", "triangle", "circular", "lshape"}));
  EXPECT_EQ(findPlotShape("rect_ns")->label, "Rectangle (North–South longer)");
  EXPECT_EQ(findPlotShape("SQUARE"), nullptr);
  EXPECT_EQ(cutCornerTable().size(), 4u);
  EXPECT_EQ(extendedCornerTable().size(), 4u);
  EXPECT_EQ(roadTable().size(), 8u);
  EXPECT_EQ(slopeTable().size(), 8u);
  EXPECT_EQ(findCornerRule(cutCornerTable(), "SE")->note,
            "Fire-zone cut → financial strain and the health of women.");
}

}  // namespace
}  // namespace vaastu
