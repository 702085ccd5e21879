// Floor-plan geometry: outline centroids, compass sectors around the centre and the mandala.
#include "engine/vaastu_floor_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/vaastu_reference.h"

namespace vaastu {
namespace {

// One centroid scenario: the outline's corners in drawing order, the centre expected back, and a
// name that becomes the test's label.
struct CentroidCase {
  std::string name;
  std::vector<PlanPoint> points;
  PlanPoint expected;
};

// Lets GoogleTest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CentroidCase& c, std::ostream* os) {
  *os << c.name;
}

class PlanCentroid : public testing::TestWithParam<CentroidCase> {};

// The 1e-9 tolerance holds even for the case near (1e6, 2e6), so the centroid must keep its
// precision far from the origin.
TEST_P(PlanCentroid, IsTheAreaCentre) {
  const PlanPoint c = polygonCentroid(GetParam().points);
  EXPECT_NEAR(c.x, GetParam().expected.x, 1e-9);
  EXPECT_NEAR(c.y, GetParam().expected.y, 1e-9);
}

// Worked L-shape: the 4 × 2 part has area 8 and centre (2, 1), and the 2 × 2 leg has area 4 and
// centre (1, 3), so x = (8·2 + 4·1) / 12 = 5/3 and likewise y = 5/3. The triangle gives (2, 1),
// the mean of its corners. The collinear case gives (0+2+7)/3 = 3. Fewer than three points, or
// zero net area, fall back to the plain mean, and no points gives (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Outlines, PlanCentroid,
    testing::Values(
        CentroidCase{"Rectangle", {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {2, 1}},
        CentroidCase{"RectangleOtherWinding", {{0, 0}, {0, 2}, {4, 2}, {4, 0}}, {2, 1}},
        CentroidCase{"RectangleFarFromOrigin",
                     {{1e6, 2e6}, {1e6 + 4, 2e6}, {1e6 + 4, 2e6 + 2}, {1e6, 2e6 + 2}},
                     {1e6 + 2, 2e6 + 1}},
        // 4 × 2 on top of a 2 × 2 leg: the centre moves towards the larger part, not the mean.
        CentroidCase{
            "LShape", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, {5.0 / 3, 5.0 / 3}},
        CentroidCase{"Triangle", {{0, 0}, {6, 0}, {0, 3}}, {2, 1}},
        CentroidCase{
            "RepeatedCornerKeepsTheArea", {{0, 0}, {4, 0}, {4, 0}, {4, 2}, {0, 2}}, {2, 1}},
        CentroidCase{"CollinearFallsBackToMean", {{0, 0}, {2, 2}, {7, 7}}, {3, 3}},
        CentroidCase{"TwoPointsMean", {{0, 0}, {4, 2}}, {2, 1}},
        CentroidCase{"OnePoint", {{5, 6}}, {5, 6}}, CentroidCase{"NoPoints", {}, {0, 0}},
        // A bow tie's two halves cancel out: no area, so the mean.
        CentroidCase{"BowTieFallsBackToMean", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {1, 1}}),
    [](const auto& info) { return info.param.name; });

// A point 100 px from the origin in the direction `degrees` clockwise from the image's up.
PlanPoint towards(double degrees) {
  // Converts degrees to radians for std::sin and std::cos.
  const double r = degrees * 3.14159265358979323846 / 180.0;
  // Image y grows downwards, so up is −y: towards(0) is (0, −100) and towards(90) is (100, 0).
  return PlanPoint{100 * std::sin(r), -100 * std::cos(r)};
}

// The point is measured from a centre fixed at the origin; zones is the requested zone count and
// expected is the zone code, or "" when no zone applies.
struct SectorCase {
  std::string name;
  PlanPoint point;
  double bearing;
  int zones;
  std::string expected;
};

void PrintTo(const SectorCase& c, std::ostream* os) {
  *os << c.name;
}

class PlanSector : public testing::TestWithParam<SectorCase> {};

TEST_P(PlanSector, NamesTheZoneSeenFromTheCentre) {
  const SectorCase& c = GetParam();
  EXPECT_EQ(sectorOf(c.point, {0, 0}, c.bearing, c.zones), c.expected);
}

// Straight up (negative y) and straight right of the origin, 100 px out, in image coordinates.
const PlanPoint kUp{0, -100};
const PlanPoint kRight{100, 0};

// The bearing is added to the point's own angle: UpFacingEast is 0 + 90 = 90, giving E.
// RightOfEastFacingPlanIsSouth is 90 + 90 = 180, giving S. −22.5 wraps to 337.5, which opens N,
// and 382.5 wraps to 22.5, which opens NE. With 16 zones, 101.25 is the E/ESE boundary and so
// gives ESE. A zone count of 12 is treated as 8, and a point on the centre has no direction, so it
// gives "".
INSTANTIATE_TEST_SUITE_P(
    Points, PlanSector,
    testing::Values(SectorCase{"UpIsNorth", kUp, 0, 8, "N"},
                    SectorCase{"RightIsEastUnturned", kRight, 0, 8, "E"},
                    SectorCase{"DownLeftIsSouthWest", {-100, 100}, 0, 8, "SW"},
                    SectorCase{"UpFacingEast", kUp, 90, 8, "E"},
                    SectorCase{"RightOfEastFacingPlanIsSouth", kRight, 90, 8, "S"},
                    SectorCase{"AlmostFullTurn", kUp, 359.9, 8, "N"},
                    SectorCase{"AlmostFullTurnSixteen", kUp, 359.9, 16, "N"},
                    SectorCase{"NegativeBearing", kUp, -90, 8, "W"},
                    SectorCase{"NegativeBoundaryBearing", kUp, -22.5, 8, "N"},
                    SectorCase{"BearingAboveFullTurn", kUp, 450, 8, "E"},
                    SectorCase{"BearingAboveFullTurnOnBoundary", kUp, 382.5, 8, "NE"},
                    // Boundaries belong to the zone clockwise from them.
                    SectorCase{"BoundaryNorthToNorthEast", kUp, 22.5, 8, "NE"},
                    SectorCase{"JustBeforeBoundary", kUp, 22.4999, 8, "N"},
                    SectorCase{"BoundaryNorthWestToNorth", kUp, 337.5, 8, "N"},
                    SectorCase{"JustBeforeNorthFromWest", kUp, 337.4999, 8, "NW"},
                    SectorCase{"GeometricBoundary", towards(22.5), 0, 8, "NE"},
                    SectorCase{"GeometricBoundarySouthWest", towards(247.5), 0, 8, "W"},
                    SectorCase{"GeometricBoundarySixteen", towards(101.25), 0, 16, "ESE"},
                    SectorCase{"SixteenBoundaryIntoNorth", kUp, 348.75, 16, "N"},
                    SectorCase{"SixteenJustBeforeNorth", kUp, 348.7499, 16, "NNW"},
                    SectorCase{"SixteenInBetween", kUp, 22.5, 16, "NNE"},
                    SectorCase{"SixteenUpFacingSouthWest", kUp, 225, 16, "SW"},
                    SectorCase{"OtherZoneCountsUseEight", kUp, 22.5, 12, "NE"},
                    SectorCase{"CentreHasNoZone", {0, 0}, 45, 8, ""}),
    [](const auto& info) { return info.param.name; });

// For 8 zones, boundary k lies at 22.5 + 45k. Exactly on it the next zone clockwise wins, and 1e-6
// before it the earlier zone holds: k = 7 gives 337.5, which wraps to eight[0], N.
TEST(PlanSectorBoundaries, EveryBoundaryOpensTheNextZone) {
  const char* eight[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const char* sixteen[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                           "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
  for (int k = 0; k < 8; ++k) {
    const double boundary = 22.5 + 45.0 * k;
    EXPECT_EQ(sectorOf(kUp, {0, 0}, boundary, 8), eight[(k + 1) % 8]) << boundary;
    EXPECT_EQ(sectorOf(kUp, {0, 0}, boundary - 1e-6, 8), eight[k]) << boundary;
    // Here the angle comes from the point, built with floating sin and cos, rather than from the
    // bearing, and the same clockwise zone is still expected on the boundary.
    EXPECT_EQ(sectorOf(towards(boundary), {0, 0}, 0, 8), eight[(k + 1) % 8]) << boundary;
  }
  for (int k = 0; k < 16; ++k) {
    // Sixteen zones are 22.5° wide, so boundaries sit at 11.25 + 22.5k; k = 15 is 348.75, which
    // opens N again.
    const double boundary = 11.25 + 22.5 * k;
    EXPECT_EQ(sectorOf(kUp, {0, 0}, boundary, 16), sixteen[(k + 1) % 16]) << boundary;
    EXPECT_EQ(sectorOf(kUp, {0, 0}, boundary - 1e-6, 16), sixteen[k]) << boundary;
  }
}

// A 90 × 90 square gives a ninth from 30 to 60 on each axis; the point (30, 60) on its edge counts
// as inside, while (29, 45) does not.
TEST(PlanCentralNinth, IsCentredOnTheCentroid) {
  const std::vector<PlanPoint> square{{0, 0}, {90, 0}, {90, 90}, {0, 90}};
  const PlanBox n = centralNinth(square);
  EXPECT_DOUBLE_EQ(n.x, 30);
  EXPECT_DOUBLE_EQ(n.w, 30);
  EXPECT_TRUE(inCentralNinth({45, 45}, square));
  EXPECT_TRUE(inCentralNinth({30, 60}, square));
  EXPECT_FALSE(inCentralNinth({29, 45}, square));
  // An L-shape's centre moves into the larger part, and the ninth with it.
  const std::vector<PlanPoint> ell{{0, 0}, {120, 0}, {120, 60}, {60, 60}, {60, 120}, {0, 120}};
  // By the same area weighting, the L's centroid is x = (7200·60 + 3600·30) / 10800 = 50 and
  // likewise y = 50, so (50, 50) lies in the ninth and (75, 75) lies outside it.
  EXPECT_TRUE(inCentralNinth({50, 50}, ell));
  EXPECT_FALSE(inCentralNinth({75, 75}, ell));
  // A two-point outline has no area, and here even its mean point (1, 1) is not in a ninth.
  EXPECT_FALSE(inCentralNinth({1, 1}, std::vector<PlanPoint>{{0, 0}, {2, 2}}));
}

// Results stay in [0, 360): −90 gives 270 and 720 gives 0. −1e-20 must give 0, because adding 360
// to it would round to exactly 360. NaN also maps to 0.
TEST(PlanBearing, NormalisesIntoOneTurn) {
  EXPECT_DOUBLE_EQ(normalizeBearing(-90), 270);
  EXPECT_DOUBLE_EQ(normalizeBearing(720), 0);
  EXPECT_DOUBLE_EQ(normalizeBearing(359.9), 359.9);
  EXPECT_DOUBLE_EQ(normalizeBearing(-1e-20), 0);
  EXPECT_DOUBLE_EQ(normalizeBearing(std::nan("")), 0);
}

// A point in image pixels, the plan's bearing, and the deity name expected for the pada under it,
// or "" when there is none.
struct MandalaCase {
  std::string name;
  PlanPoint point;
  double bearing;
  std::string deity;
};

void PrintTo(const MandalaCase& c, std::ostream* os) {
  *os << c.name;
}

class PlanMandala : public testing::TestWithParam<MandalaCase> {};

// A 900-unit square, so the cases' points at 50, 150, … sit in the middles of 100-unit steps along
// each axis.
const PlanBox kSquare{0, 0, 900, 900};

TEST_P(PlanMandala, NamesThePada) {
  const MandalaCase& c = GetParam();
  EXPECT_EQ(mandalaCell(c.point, kSquare, c.bearing).deity, c.deity);
}

// Turning moves which corner is which: at 90 the top right is south-east (Anila), at 180 the top
// left is south-east, and at 270 or −90 the top left is south-west and the top right north-west
// (Roga). At 44.9 the walls are unchanged. The far edge (900, 900) still counts as inside, while x
// = −1 is outside.
INSTANTIATE_TEST_SUITE_P(
    Points, PlanMandala,
    testing::Values(MandalaCase{"Centre", {450, 450}, 0, "Brahma"},
                    MandalaCase{"BrahmaEdge", {305, 595}, 0, "Brahma"},
                    MandalaCase{"NorthEastCorner", {850, 50}, 0, "Shikhi"},
                    MandalaCase{"SouthEastCorner", {850, 850}, 0, "Anila"},
                    MandalaCase{"SouthWestCorner", {50, 850}, 0, "Pitra"},
                    MandalaCase{"NorthWestCorner", {50, 50}, 0, "Roga"},
                    MandalaCase{"FourthNorthPada", {350, 50}, 0, "Bhallata"},
                    MandalaCase{"FourthEastPada", {850, 350}, 0, "Indra"},
                    MandalaCase{"SecondSouthPada", {750, 850}, 0, "Pusha"},
                    MandalaCase{"LastWestPada", {50, 150}, 0, "Papyakshma"},
                    MandalaCase{"NorthDeva", {450, 150}, 0, "Prithvidhara"},
                    MandalaCase{"EastDeva", {650, 450}, 0, "Aryaman"},
                    MandalaCase{"NorthEastNorthTriangle", {650, 150}, 0, "Apa"},
                    MandalaCase{"NorthEastEastTriangle", {750, 250}, 0, "Apavatsa"},
                    MandalaCase{"SouthWestSouthTriangle", {250, 750}, 0, "Indra"},
                    MandalaCase{"SouthWestWestTriangle", {150, 650}, 0, "Jaya"},
                    // Up facing east: the image's top right is the south-east corner.
                    MandalaCase{"TurnedEastTopRight", {850, 50}, 90, "Anila"},
                    MandalaCase{"TurnedSouthTopLeft", {50, 50}, 180, "Anila"},
                    MandalaCase{"TurnedWestTopLeft", {50, 50}, 270, "Pitra"},
                    MandalaCase{"SlightTurnKeepsTheWalls", {850, 50}, 44.9, "Shikhi"},
                    MandalaCase{"NegativeTurn", {850, 50}, -90, "Roga"},
                    MandalaCase{"OnTheFarEdge", {900, 900}, 0, "Anila"},
                    MandalaCase{"Outside", {-1, 450}, 0, ""}),
    [](const auto& info) { return info.param.name; });

// Brahma comes first. The outer ring's names must match the padas of the E, S, W and N sides from
// the reference table, in that order, and exactly 12 deities are in the middle ring.
TEST(PlanMandalaDeities, FortyFiveWithTheEntrancePadasInOrder) {
  const auto all = mandalaDeities();
  ASSERT_EQ(all.size(), 45u);
  EXPECT_EQ(all[0].name, "Brahma");
  std::vector<std::string> outer;
  std::vector<std::string> expected;
  for (const MandalaDeity& d : all)
    if (d.ring == MandalaRing::Outer) outer.emplace_back(d.name);
  for (const char* side : {"E", "S", "W", "N"})
    for (const Pada& pada : findPadaSide(side)->padas) expected.emplace_back(pada.name);
  EXPECT_EQ(outer, expected);
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const MandalaDeity& d) { return d.ring == MandalaRing::Middle; }),
            12);
}

// Every deity's label sits inside its own pada, whichever way the plan is turned and however
// the box is stretched: the drawing and the lookup agree.
TEST(PlanMandalaDeities, LabelsLieInTheirOwnPadas) {
  // The box is offset from the origin and wider than it is tall, and the bearings include 30 and
  // 300, so the mapping is checked for scale, offset and turns that are not quarter turns.
  const PlanBox box{100, 40, 630, 360};
  for (double bearing : {0.0, 90.0, 180.0, 270.0, 30.0, 300.0}) {
    for (const MandalaDeity& d : mandalaDeities()) {
      // Maps the deity's grid column and row to an image point, which the lookup on the next line
      // must send back to the same deity.
      const PlanPoint p = mandalaToImage(d.col, d.row, box, bearing);
      EXPECT_EQ(mandalaCell(p, box, bearing).deity, d.name) << d.name << " at " << bearing;
    }
  }
}

// A box of zero width has no cells, so any point is outside and has no deity.
TEST(PlanMandalaDeities, EmptyBoxHasNoPadas) {
  EXPECT_FALSE(mandalaCell({0, 0}, PlanBox{0, 0, 0, 100}, 0).inside());
  EXPECT_EQ(mandalaCell({0, 0}, PlanBox{0, 0, 0, 100}, 0).deity, "");
}

// Members are written in a fixed key order. Markers keep the order they were first set in, and
// setting an existing name again updates it in place.
TEST(FloorPlanStateForm, RoundTripsInItsKeyOrder) {
  FloorPlanState s;
  s.image = "plan-1.png";
  s.bearing = 30.5;
  s.outline = {{0, 0}, {10, 0}, {10, 8}, {0, 8}};
  s.setMarker("Kitchen", {9, 7});
  s.setMarker("Master Bedroom", {1, 7});
  s.setMarker("Kitchen", {8, 7});  // moves, keeps its place
  s.showMandala = true;
  // showZones is never set here, yet "zones" is written as true, so it defaults to on. Coordinates
  // are written as doubles, for example 0.0.
  const Json j = s.toJson();
  EXPECT_EQ(j.dump(),
            R"({"image":"plan-1.png","bearing":30.5,"outline":[[0.0,0.0],[10.0,0.0],[10.0,8.0],)"
            R"([0.0,8.0]],"markers":{"Kitchen":[8.0,7.0],"Master Bedroom":[1.0,7.0]},)"
            R"("zones":true,"mandala":true})");
  const FloorPlanState back = FloorPlanState::fromJson(j);
  // Reading the JSON back and writing it again must reproduce the same JSON.
  EXPECT_EQ(back.toJson(), j);
  s.removeMarker("Kitchen");
  EXPECT_EQ(s.marker("Kitchen"), nullptr);
  ASSERT_NE(s.marker("Master Bedroom"), nullptr);
}

// Only the bearing is given: it is normalised from −90 to 270, and every other member keeps its
// default.
TEST(FloorPlanStateForm, AbsentMembersKeepDefaultsAndBearingIsNormalised) {
  const FloorPlanState s = FloorPlanState::fromJson(Json::parse(R"({"bearing":-90})"));
  EXPECT_EQ(s.image, "");
  EXPECT_DOUBLE_EQ(s.bearing, 270);
  EXPECT_TRUE(s.outline.empty());
  EXPECT_TRUE(s.showZones);
  EXPECT_FALSE(s.showMandala);
}

// Each parameter is a case name, used as the test name, paired with the JSON text to parse.
class FloorPlanStateUnreadable
    : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(FloorPlanStateUnreadable, Throws) {
  EXPECT_THROW(FloorPlanState::fromJson(Json::parse(GetParam().second)), std::invalid_argument);
}

// Every case must throw std::invalid_argument: a top level that is not an object, a member of the
// wrong type, an outline corner with three numbers, or an image name that is a path or "..".
INSTANTIATE_TEST_SUITE_P(
    Forms, FloorPlanStateUnreadable,
    testing::Values(std::pair{"List", "[]"}, std::pair{"ImageNumber", R"({"image":3})"},
                    // A stored name must never lead outside the plan folder.
                    std::pair{"ImageWithFolder", R"({"image":"../prefs.json"})"},
                    std::pair{"ImageAbsolute", R"({"image":"/etc/passwd"})"},
                    std::pair{"ImageDotDot", R"({"image":".."})"},
                    std::pair{"BearingText", R"({"bearing":"N"})"},
                    std::pair{"OutlineObject", R"({"outline":{}})"},
                    std::pair{"CornerTriple", R"({"outline":[[1,2,3]]})"},
                    std::pair{"MarkerText", R"({"markers":{"Kitchen":"SE"}})"},
                    std::pair{"ZonesNumber", R"({"zones":1})"}),
    [](const auto& info) { return info.param.first; });

}  // namespace
}  // namespace vaastu
