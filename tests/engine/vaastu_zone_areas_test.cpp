#include "engine/vaastu_zone_areas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vaastu {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::map<std::string, double> byCode(const std::vector<ZoneShare>& shares) {
  std::map<std::string, double> out;
  for (const ZoneShare& s : shares) out[std::string(s.code)] = s.share;
  return out;
}

double sum(const std::vector<ZoneShare>& shares) {
  double total = 0;
  for (const ZoneShare& s : shares) total += s.share;
  return total;
}

bool inside(const std::vector<PlanPoint>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const PlanPoint& a = poly[i];
    const PlanPoint& b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The shares estimated by sampling a fine grid with sectorOf: an independent way to the same
// numbers, good to about a percent.
std::map<std::string, double> sampled(const std::vector<PlanPoint>& poly, PlanPoint centre,
                                      double bearing, int zones) {
  const PlanBox box = boundingBox(poly);
  const int steps = 500;
  std::map<std::string, double> count;
  double all = 0;
  for (int i = 0; i < steps; ++i)
    for (int j = 0; j < steps; ++j) {
      const double x = box.x + (i + 0.5) * box.w / steps;
      const double y = box.y + (j + 0.5) * box.h / steps;
      if (!inside(poly, x, y)) continue;
      count[std::string(sectorOf({x, y}, centre, bearing, zones))] += 1;
      all += 1;
    }
  for (auto& [code, n] : count) n /= all;
  return count;
}

void expectNearSampling(const std::vector<PlanPoint>& poly, PlanPoint centre, double bearing,
                        int zones) {
  const std::vector<ZoneShare> exact = zoneAreas(poly, centre, bearing, zones);
  ASSERT_EQ(exact.size(), static_cast<std::size_t>(zones));
  EXPECT_NEAR(sum(exact), 1.0, 1e-9);
  std::map<std::string, double> estimate = sampled(poly, centre, bearing, zones);
  for (const ZoneShare& s : exact) {
    EXPECT_GE(s.share, -1e-12) << s.code;
    EXPECT_NEAR(s.share, estimate[std::string(s.code)], 0.01) << s.code << " bearing " << bearing;
  }
}

const std::vector<PlanPoint> kSquare = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};

TEST(ZoneAreas, ARegularOctagonAroundItsCentreSharesEquallyAtAnyBearing) {
  // Corners on the sectors' boundaries (22.5° + k·45° from north), so each sector holds one
  // side's triangle.
  std::vector<PlanPoint> octagon;
  for (int k = 0; k < 8; ++k) {
    const double a = (22.5 + 45.0 * k) * kPi / 180.0;
    octagon.push_back({100 + 50 * std::sin(a), 100 - 50 * std::cos(a)});
  }
  for (double bearing : {0.0, 45.0, 90.0, -315.0}) {
    const auto shares = zoneAreas(octagon, {100, 100}, bearing, 8);
    ASSERT_EQ(shares.size(), 8u);
    for (const ZoneShare& s : shares) EXPECT_NEAR(s.share, 0.125, 1e-12) << s.code << bearing;
  }
}

TEST(ZoneAreas, ASquareAroundItsCentreGivesTheMainSidesLessThanTheCorners) {
  // Each main direction's sector is a triangle on a side: half-width 20·tan 22.5° at distance
  // 20, so 400·tan 22.5° = 165.69 of 1600 = 0.103553; each corner sector holds the rest of its
  // quarter, 400 − 165.69 = 234.31, or 0.146447.
  const double side = std::tan(22.5 * kPi / 180.0) / 4;
  const double corner = 0.25 - side;
  auto shares = byCode(zoneAreas(kSquare, {20, 20}, 0, 8));
  for (const char* c : {"N", "E", "S", "W"}) EXPECT_NEAR(shares[c], side, 1e-12) << c;
  for (const char* c : {"NE", "SE", "SW", "NW"}) EXPECT_NEAR(shares[c], corner, 1e-12) << c;
  // Turned by 45°, the image's corners face the main directions; by 90°, nothing changes.
  shares = byCode(zoneAreas(kSquare, {20, 20}, 45, 8));
  EXPECT_NEAR(shares["N"], corner, 1e-12);
  EXPECT_NEAR(shares["NE"], side, 1e-12);
  shares = byCode(zoneAreas(kSquare, {20, 20}, 90, 8));
  EXPECT_NEAR(shares["N"], side, 1e-12);
  // 359.9° is all but 0°.
  shares = byCode(zoneAreas(kSquare, {20, 20}, 359.9, 8));
  EXPECT_NEAR(shares["N"], side, 1e-3);
  EXPECT_NE(shares["N"], side);
}

TEST(ZoneAreas, AnLShapeMissingItsNorthEastQuarterHasNothingThere) {
  // 40 × 40 without its top-right 20 × 20 (north up), seen from the inner corner (20, 20):
  // area 1200. N keeps only its left half-triangle, 0.5 · 20 · 8.284 = 82.84 (0.069036), and E
  // only its lower half, the same. NE lies wholly in the missing quarter. S and W keep both
  // halves, 165.69 (0.138071); SE, SW and NW keep their corners, 234.31 (0.195262).
  const std::vector<PlanPoint> l = {{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}};
  const auto shares = zoneAreas(l, {20, 20}, 0, 8);
  ASSERT_EQ(shares.size(), 8u);
  const char* order[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const double expected[] = {0.069036, 0,        0.069036, 0.195262,
                             0.138071, 0.195262, 0.138071, 0.195262};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(shares[i].code, order[i]);
    EXPECT_NEAR(shares[i].share, expected[i], 1e-6) << order[i];
  }
  // Below half of the ideal eighth: a cut in the north-east.
  EXPECT_LT(shares[1].share, 0.125 / 2);
  // Sixteen zones: the three around NE are empty.
  const auto sixteen = byCode(zoneAreas(l, {20, 20}, 0, 16));
  for (const char* c : {"NNE", "NE", "ENE"}) EXPECT_NEAR(sixteen.at(c), 0, 1e-12) << c;
}

TEST(ZoneAreas, TrianglesConcaveOutlinesAndOutsideCentresAgreeWithSampling) {
  const std::vector<PlanPoint> triangle = {{0, 0}, {60, 10}, {20, 50}};
  const std::vector<PlanPoint> u = {{0, 0},  {15, 0}, {15, 30}, {35, 30},
                                    {35, 0}, {50, 0}, {50, 45}, {0, 45}};
  for (double bearing : {0.0, 45.0, 90.0, 359.9, 200.0}) {
    expectNearSampling(triangle, polygonCentroid(triangle), bearing, 8);
    expectNearSampling(u, polygonCentroid(u), bearing, 16);
    // The U's centroid lies in its notch, outside the outline; a centre far outside too.
    expectNearSampling(u, {25, 10}, bearing, 8);
    expectNearSampling(kSquare, {-30, 20}, bearing, 16);
  }
}

TEST(ZoneAreas, EitherWindingGivesTheSameShares) {
  const std::vector<PlanPoint> u = {{0, 0},  {15, 0}, {15, 30}, {35, 30},
                                    {35, 0}, {50, 0}, {50, 45}, {0, 45}};
  const std::vector<PlanPoint> reversed(u.rbegin(), u.rend());
  const auto a = zoneAreas(u, {25, 25}, 30, 16);
  const auto b = zoneAreas(reversed, {25, 25}, 30, 16);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i].share, b[i].share, 1e-12);
}

TEST(ZoneAreas, NoAreaOrAnUnknownZoneCountGivesNothing) {
  EXPECT_TRUE(zoneAreas(std::vector<PlanPoint>{{0, 0}, {1, 1}}, {0, 0}, 0, 8).empty());
  EXPECT_TRUE(zoneAreas(std::vector<PlanPoint>{{0, 0}, {1, 1}, {2, 2}}, {0, 0}, 0, 8).empty());
  EXPECT_TRUE(zoneAreas(kSquare, {20, 20}, 0, 12).empty());
  EXPECT_TRUE(zoneAreas(std::vector<PlanPoint>{{0, 0}, {NAN, 1}, {2, 0}}, {0, 0}, 0, 8).empty());
}

TEST(ZoneAreas, TheJsonFormKeepsTheOrderAndSixDecimals) {
  const Json j = zoneAreasJson(zoneAreas(kSquare, {20, 20}, 0, 8));
  EXPECT_EQ(j.dump(), R"({"N":0.103553,"NE":0.146447,"E":0.103553,"SE":0.146447,"S":0.103553,)"
                      R"("SW":0.146447,"W":0.103553,"NW":0.146447})");
}

// ---------------------------------------------------------------------------------------------

std::string codes(const std::vector<CornerReading>& readings) {
  std::string out;
  for (const CornerReading& r : readings) out += (out.empty() ? "" : " ") + r.code;
  return out;
}

struct CornerCase {
  const char* name;
  std::vector<PlanPoint> outline;
  double bearing;
  const char* cuts;
  const char* extensions;
};

TEST(OutlineCorners, MissingAndProtrudingCornersAreNamedByDirection) {
  const CornerCase cases[] = {
      {"Square", kSquare, 0, "", ""},
      // Missing its top-right quarter: the NE corner ninth is wholly gone.
      {"LMissingNorthEast", {{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}}, 0, "NE", ""},
      {"LOtherWinding", {{0, 40}, {40, 40}, {40, 20}, {20, 20}, {20, 0}, {0, 0}}, 0, "NE", ""},
      // The same picture with the image's up facing east: its top-right is the south-east.
      {"LTurned", {{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}}, 90, "SE", ""},
      {"LNearlyTurned", {{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}}, 80, "SE", ""},
      // A 6 × 6 notch out of a 40 × 40 corner is a ninth's fifth: slack, not a cut.
      {"SmallNotch", {{0, 0}, {34, 0}, {34, 6}, {40, 6}, {40, 40}, {0, 40}}, 0, "", ""},
      // A 30 × 30 house with a 10 × 10 room standing out north at its east end: the rows it
      // spans cross a third of the width, so the house is the main rectangle and the room
      // extends its north-east.
      {"RoomOutNorthEast", {{0, 10}, {20, 10}, {20, 0}, {30, 0}, {30, 40}, {0, 40}}, 0, "", "NE"},
      // The same room out west at the south end.
      {"RoomOutSouthWest", {{10, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 20}, {10, 20}}, 0, "", "SW"},
      // Two cuts, the larger first: the south-west ninth wholly, 100 of the north-east's 177.8.
      {"TwoCuts",
       {{0, 0}, {30, 0}, {30, 10}, {40, 10}, {40, 40}, {15, 40}, {15, 25}, {0, 25}},
       0,
       "SW NE",
       ""},
  };
  for (const CornerCase& c : cases) {
    const OutlineCorners got = outlineCorners(c.outline, c.bearing);
    EXPECT_EQ(codes(got.cuts), c.cuts) << c.name;
    EXPECT_EQ(codes(got.extensions), c.extensions) << c.name;
  }
}

TEST(OutlineCorners, AmountsSayHowMuch) {
  const OutlineCorners l = outlineCorners(
      std::vector<PlanPoint>{{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}}, 0);
  ASSERT_EQ(l.cuts.size(), 1u);
  EXPECT_NEAR(l.cuts[0].amount, 1.0, 1e-9);
  // The room out north-east: 100 beyond a 30 × 30 main rectangle.
  const OutlineCorners room = outlineCorners(
      std::vector<PlanPoint>{{0, 10}, {20, 10}, {20, 0}, {30, 0}, {30, 40}, {0, 40}}, 0);
  ASSERT_EQ(room.extensions.size(), 1u);
  EXPECT_NEAR(room.extensions[0].amount, 100.0 / 900, 0.01);
  EXPECT_TRUE(outlineCorners(std::vector<PlanPoint>{{0, 0}, {1, 1}}, 0).cuts.empty());
}

}  // namespace
}  // namespace vaastu
