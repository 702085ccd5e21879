// Aayadi: the integer formulas on the rounded area and the band rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/vaastu.h"
#include "support/param_name.h"

namespace vaastu {
namespace {

// One plot size and every value aayadi() is expected to give for it.
struct AayadiCase {
  double length, breadth;
  long long area;
  int aaya, vyaya;
  std::string yoni;
  int nakshatra, vara, tithi;
  std::string band;
};

// gtest uses this to print a failing case as its size, rounded area and band.
void PrintTo(const AayadiCase& c, std::ostream* os) {
  *os << c.length << " x " << c.breadth << " -> area " << c.area << ", " << c.band;
}

class VaastuAayadi : public testing::TestWithParam<AayadiCase> {};

TEST_P(VaastuAayadi, Computes) {
  const AayadiCase& c = GetParam();
  // aayadi() takes raw feet and rounds length × breadth to an integer area. Every other member is
  // derived from that integer.
  const AayadiResult r = aayadi(c.length, c.breadth);
  EXPECT_EQ(r.area, c.area);
  EXPECT_EQ(r.aaya, c.aaya);
  EXPECT_EQ(r.vyaya, c.vyaya);
  EXPECT_EQ(r.yoni, c.yoni);
  EXPECT_EQ(r.nakshatra, c.nakshatra);
  EXPECT_EQ(r.vara, c.vara);
  EXPECT_EQ(r.tithi, c.tithi);
  EXPECT_EQ(r.band, c.band);
}

// Worked example for 40 × 30: area 1200, 8·1200 = 9600 and 9·1200 = 10800. aaya = 9600 mod 12 = 0,
// shown as 12. vyaya = 10800 mod 10 = 0, shown as 10. Nakshatra = 9600 mod 27 + 1 = 16. Since 12 >
// 10 and Dhwaja is favourable, the band is Excellent. The 0.4 × 1 case rounds to area 0, so every
// remainder is 0 and the band is again Excellent.
INSTANTIATE_TEST_SUITE_P(
    Sizes, VaastuAayadi,
    testing::Values(AayadiCase{40, 30, 1200, 12, 10, "Dhwaja", 16, 7, 1, "Excellent"},
                    AayadiCase{25.5, 20.2, 515, 4, 5, "Dhooma", 17, 2, 11, "Needs attention"},
                    AayadiCase{10, 10, 100, 8, 10, "Vrishabha", 18, 5, 6, "Average"},
                    AayadiCase{33, 27, 891, 12, 9, "Dhooma", 1, 5, 4, "Average"},
                    AayadiCase{13, 2, 26, 4, 4, "Gaja", 20, 4, 14, "Average"},
                    // Halves round away from zero.
                    AayadiCase{2.5, 1, 3, 12, 7, "Dhooma", 25, 7, 10, "Average"},
                    AayadiCase{0.5, 1, 1, 8, 9, "Shwana", 9, 3, 9, "Needs attention"},
                    AayadiCase{0.4, 1, 0, 12, 10, "Dhwaja", 1, 1, 1, "Excellent"}),
    [](const auto& info) {
      // The test name joins the two dimensions, e.g. 40x30, through the shared number-naming
      // helper.
      return test::numberName(info.param.length) + "x" + test::numberName(info.param.breadth);
    });

// The dump is compared as text, so the JSON keys must come out in this exact order.
TEST(VaastuAayadiJson, KeysInOrder) {
  EXPECT_EQ(aayadi(40, 30).toJson().dump(),
            R"j({"area":1200,"aaya":12,"vyaya":10,"aaya_ok":true,"yoni":"Dhwaja","yoni_desc":)j"
            R"j("flag — victory & gain","yoni_ok":true,"nakshatra":16,"vara":7,"tithi":1,"band":)j"
            R"j("Excellent","verdict":"Auspicious dimensions — income (Aaya) exceeds expense )j"
            R"j((Vyaya) and the yoni is favourable."})j");
}

// The formulas and the band rule over a sweep of areas.
TEST(VaastuAayadiSweep, RangesAndBandRule) {
  // With breadth 1 and a whole-number length, the rounded area equals a. This lets the loop check
  // each formula against the area directly.
  for (long long a = 1; a <= 5000; ++a) {
    const AayadiResult r = aayadi(static_cast<double>(a), 1);
    ASSERT_EQ(r.area, a);
    // aaya comes from 8·area mod 12, with 0 shown as 12. Since 8·area is a multiple of 4, only 4,
    // 8 and 12 can occur.
    EXPECT_TRUE(r.aaya == 4 || r.aaya == 8 || r.aaya == 12) << a;
    EXPECT_GE(r.vyaya, 1);
    EXPECT_LE(r.vyaya, 10);
    // The yoni is the yoniTable() row at index 3·area mod 8.
    EXPECT_EQ(r.yoni, yoniTable()[(3 * a) % 8].name);
    EXPECT_EQ(r.yoniOk, yoniTable()[(3 * a) % 8].favourable);
    EXPECT_EQ(r.nakshatra, (8 * a) % 27 + 1);
    EXPECT_EQ(r.vara, (9 * a) % 7 + 1);
    EXPECT_EQ(r.tithi, (8 * a) % 15 + 1);
    EXPECT_EQ(r.aayaOk, r.aaya > r.vyaya);
    // Excellent needs both aaya > vyaya and a favourable yoni. Average needs just one of them.
    // Neither gives Needs attention.
    const char* band = r.aayaOk && r.yoniOk   ? "Excellent"
                       : r.aayaOk || r.yoniOk ? "Average"
                                              : "Needs attention";
    EXPECT_EQ(r.band, band) << a;
  }
}

TEST(VaastuAayadiTable, YoniRows) {
  ASSERT_EQ(yoniTable().size(), 8u);
  // The favourable and unfavourable yonis alternate, starting with a favourable one at index 0.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(yoniTable()[i].favourable, i % 2 == 0);
  EXPECT_EQ(yoniTable()[0].name, "Dhwaja");
  EXPECT_EQ(yoniTable()[7].name, "Dhwanksha");
  EXPECT_EQ(yoniTable()[6].desc, "elephant — abundance");
}

// Out-of-range inputs still give members inside their documented ranges.
TEST(VaastuAayadiOdd, NonPositiveAndNonFinite) {
  // Inputs are NaN, infinities, negatives, huge products and zero. Each member must still land in
  // its 1-based range and have a non-empty yoni name.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (auto [l, b] : {std::pair{nan, 3.0},
                      {inf, 2.0},
                      {-inf, 2.0},
                      {inf, 0.0},
                      {-7.0, 3.0},
                      {1e300, 1e300},
                      {-1e300, 1e300},
                      {0.0, 0.0}}) {
    const AayadiResult r = aayadi(l, b);
    EXPECT_GE(r.aaya, 1);
    EXPECT_LE(r.aaya, 12);
    EXPECT_GE(r.vyaya, 1);
    EXPECT_LE(r.vyaya, 10);
    EXPECT_GE(r.nakshatra, 1);
    EXPECT_LE(r.nakshatra, 27);
    EXPECT_GE(r.vara, 1);
    EXPECT_LE(r.vara, 7);
    EXPECT_GE(r.tithi, 1);
    EXPECT_LE(r.tithi, 15);
    EXPECT_FALSE(r.yoni.empty());
  }
  // A NaN product gives area 0.
  EXPECT_EQ(aayadi(nan, 1).area, 0);
  // A negative area is kept as it is. The remainders below are taken as non-negative (floored), so
  // -168 mod 12 gives 0, shown as 12, rather than a negative index.
  EXPECT_EQ(aayadi(-7, 3).area, -21);
  EXPECT_EQ(aayadi(-7, 3).aaya, 12);        // -168 mod 12 = 0
  EXPECT_EQ(aayadi(-7, 3).vyaya, 1);        // -189 mod 10 = 1
  EXPECT_EQ(aayadi(-7, 3).yoni, "Dhooma");  // -63 mod 8 = 1
}

}  // namespace
}  // namespace vaastu
