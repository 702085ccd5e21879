// Odd and random input to every Vaastu operation: nothing may crash, throw or leave its
// documented ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/vaastu.h"

namespace vaastu {
namespace {

// Feeds random and odd input through the public operations and checks only invariants, never exact
// values.
class VaastuFuzz : public testing::Test {
 protected:
  // A fixed seed makes every run draw the same sequence, so a failure repeats.
  std::mt19937 _rng{20260101};

  // Uniform in [0, n − 1]; n must be at least 1, since with 0 the n − 1 wraps to the largest
  // size_t.
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(_rng);
  }

  // The length runs from 0 to maxLen, and each byte takes any of the 256 values, so NUL and
  // invalid UTF-8 both occur.
  std::string randomBytes(std::size_t maxLen) {
    std::string s(pick(maxLen + 1), '\0');
    for (char& c : s) c = static_cast<char>(pick(256));
    return s;
  }

  // Lowers each ASCII capital with a 50% chance and leaves all other bytes alone.
  std::string randomCase(std::string_view code) {
    std::string s(code);
    for (char& c : s)
      if (pick(2) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }

  // A mix of real codes and names (in random case) and junk.
  std::string oddText() {
    // Edge inputs: empty text, whitespace, invalid UTF-8 bytes, non-ASCII letters, an embedded NUL
    // (built with an explicit length, since a literal would stop at it), a 100000-character
    // string, and JSON-like punctuation.
    static const std::vector<std::string> fixed{"",
                                                " ",
                                                "NE ",
                                                "\xff\xfe",
                                                "\xc3",
                                                "é",
                                                "北东",
                                                "ＮＥ",
                                                std::string("N\0E", 3),
                                                std::string(100000, 'N'),
                                                "square",
                                                "Kitchen",
                                                "Toilets",
                                                "mall",
                                                "null",
                                                "\"",
                                                "\\"};
    // Four equally likely sources: the fixed list, random bytes, a zone code in random case, or a
    // real room or common-area name.
    switch (pick(4)) {
      case 0:
        return fixed[pick(fixed.size())];
      case 1:
        return randomBytes(24);
      case 2:
        // Assumes the zone table has at least 16 rows.
        return randomCase(zoneTable()[pick(16)].code);
      default: {
        const auto rooms = roomTable();
        const auto areas = commonAreaRules();
        return pick(2) ? std::string(rooms[pick(rooms.size())].room)
                       : std::string(areas[pick(areas.size())].area);
      }
    }
  }

  // Two times in three a real zone code, otherwise odd text.
  std::string code() { return pick(3) ? std::string(zoneTable()[pick(16)].code) : oddText(); }

  // Compact dump with the replace handler, so invalid UTF-8 carried through from random input is
  // substituted rather than thrown; any other failure to serialise still fails the test.
  static void dumps(const Json& j) {
    EXPECT_NO_THROW((void)j.dump(-1, ' ', false, Json::error_handler_t::replace));
  }

  // Every score must lie in 0..100, and its band and verdict must be exactly those that scoreBand
  // gives for it.
  static void checkScored(int score, std::string_view band, std::string_view verdict) {
    EXPECT_GE(score, 0);
    EXPECT_LE(score, 100);
    EXPECT_EQ(band, scoreBand(score).band);
    EXPECT_EQ(verdict, scoreBand(score).verdict);
  }
};

TEST_F(VaastuFuzz, Conversions) {
  for (int i = 0; i < 1000; ++i) {
    const std::string s = oddText();
    const std::string up = to8(s);
    // When the converted text names a zone, its length is that zone's parent code; otherwise the
    // input's length is kept.
    EXPECT_EQ(up.size(), findZone(up) ? findZone(up)->parent.size() : s.size());
    // The conversion leaves no ASCII lower-case letters.
    EXPECT_TRUE(std::none_of(up.begin(), up.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    EXPECT_LE(entranceSides(s).size(), 2u);
    (void)directionName(s);
    (void)dirName(s);
    (void)commercialRulesFor(s);
    dumps(commercialRulesJson(s));
  }
}

TEST_F(VaastuFuzz, PlotAnalysis) {
  for (int i = 0; i < 3000; ++i) {
    // Half the shapes are real keys from the first 8 plot shapes, and half are junk.
    const std::string shape = pick(2) ? std::string(plotShapes()[pick(8)].key) : oddText();
    const PlotResult r = analyzePlot(shape, code(), code(), code(), code());
    checkScored(r.score, r.band, r.verdict);
    // At most 5 scoring factors are reported.
    EXPECT_LE(r.factors.size(), 5u);
    dumps(r.toJson());
  }
}

TEST_F(VaastuFuzz, HomeAndCommercialAnalysis) {
  for (int i = 0; i < 1000; ++i) {
    Placements placements;
    // Between 0 and 19 placements, each with odd text for the room and a mostly real code.
    const std::size_t count = pick(20);
    for (std::size_t k = 0; k < count; ++k) placements.emplace_back(oddText(), code());
    const HomeResult home = analyze(placements);
    checkScored(home.score, home.band, home.verdict);
    // Unrecognised placements are dropped, so n can fall below the input count; rows always match
    // n, and each dosha comes from a row.
    EXPECT_LE(static_cast<std::size_t>(home.n), count);
    EXPECT_EQ(home.rows.size(), static_cast<std::size_t>(home.n));
    EXPECT_LE(home.doshas.size(), home.rows.size());
    dumps(home.toJson());

    const std::string biz = pick(2) ? std::string(businessTypes()[pick(10)].key) : oddText();
    const CommercialResult shop = analyzeCommercial(placements, biz);
    checkScored(shop.score, shop.band, shop.verdict);
    EXPECT_EQ(shop.rows.size(), static_cast<std::size_t>(shop.n));
    EXPECT_LE(shop.doshas.size(), shop.rows.size());
    dumps(shop.toJson());
  }
}

// Placements given as JSON of any type, including nulls, arrays, nested objects and invalid UTF-8
// keys, must analyse without throwing.
TEST_F(VaastuFuzz, JsonPlacementsOfAnyShape) {
  const std::vector<Json> shapes{Json(),
                                 Json::array(),
                                 Json::object(),
                                 Json(1.5),
                                 Json("Kitchen"),
                                 Json::parse(R"j({"Kitchen":["SE"],"Study Room":{"a":1}})j"),
                                 Json::parse(R"j({"Kitchen":null,"Toilets":true})j"),
                                 Json{{"Kitchen", "\xff"}, {"\xfe", "SE"}}};
  for (const Json& j : shapes) {
    EXPECT_NO_THROW(dumps(analyze(j).toJson()))
        << j.dump(-1, ' ', false, Json::error_handler_t::replace);
    EXPECT_NO_THROW(dumps(analyzeCommercial(j, "mall").toJson()));
  }
}

TEST_F(VaastuFuzz, Aayadi) {
  // Zeros of both signs, a negative, the largest double below 0.5, the smallest subnormal, the
  // largest finite magnitudes, both infinities and NaN.
  const double specials[] = {0.0,
                             -0.0,
                             -1.0,
                             0.49999999999999994,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  // Magnitudes spread from 1e-20 to 1e20; the length is negated one time in five.
  std::uniform_real_distribution<double> exponent(-20, 20);
  for (int i = 0; i < 5000; ++i) {
    const double l =
        pick(4) ? std::pow(10.0, exponent(_rng)) * (pick(5) ? 1 : -1) : specials[pick(10)];
    const double b = pick(4) ? std::pow(10.0, exponent(_rng)) : specials[pick(10)];
    const AayadiResult r = aayadi(l, b);
    // Each derived count must stay in its fixed range for every input, and aayaOk must be exactly
    // aaya > vyaya.
    EXPECT_TRUE(r.aaya == 4 || r.aaya == 8 || r.aaya == 12);
    EXPECT_TRUE(r.vyaya >= 1 && r.vyaya <= 10);
    EXPECT_TRUE(r.nakshatra >= 1 && r.nakshatra <= 27);
    EXPECT_TRUE(r.vara >= 1 && r.vara <= 7);
    EXPECT_TRUE(r.tithi >= 1 && r.tithi <= 15);
    EXPECT_EQ(r.aayaOk, r.aaya > r.vyaya);
    EXPECT_FALSE(r.band.empty());
    dumps(r.toJson());
  }
}

}  // namespace
}  // namespace vaastu
