// Direction model: codes, folding, entrance sides and the table builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vaastu.h"
#include "support/param_name.h"

namespace vaastu {
namespace {

// Collects the object's keys in iteration order, so comparing against a list checks the key order
// as well as the key set.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// A direction code and the main direction to8() should fold it to.
struct To8Case {
  std::string code;
  std::string expected;
};

// Spelt as the case names spell codes: some codes are not UTF-8.
void PrintTo(const To8Case& c, std::ostream* os) {
  *os << test::exactName(c.code) << " -> " << test::exactName(c.expected);
}

class VaastuTo8 : public testing::TestWithParam<To8Case> {};

// to8() leaves the eight main codes as they are and folds each in-between zone to its parent main
// direction.
TEST_P(VaastuTo8, FoldsIntoMainDirection) {
  EXPECT_EQ(to8(GetParam().code), GetParam().expected);
}

// Each in-between zone folds to the next main direction clockwise, e.g. NNE→NE and NNW→N. The
// embedded-NUL case is built with an explicit length of 3, so it checks that the byte after the
// NUL is still upper-cased.
INSTANTIATE_TEST_SUITE_P(
    Codes, VaastuTo8,
    testing::Values(To8Case{"N", "N"}, To8Case{"NE", "NE"}, To8Case{"E", "E"}, To8Case{"SE", "SE"},
                    To8Case{"S", "S"}, To8Case{"SW", "SW"}, To8Case{"W", "W"}, To8Case{"NW", "NW"},
                    To8Case{"NNE", "NE"}, To8Case{"ENE", "E"}, To8Case{"ESE", "SE"},
                    To8Case{"SSE", "S"}, To8Case{"SSW", "SW"}, To8Case{"WSW", "W"},
                    To8Case{"WNW", "NW"}, To8Case{"NNW", "N"},
                    // Upper-cased before the lookup; unknown text comes back upper-cased.
                    To8Case{"sse", "S"}, To8Case{"nNw", "N"}, To8Case{"north", "NORTH"},
                    To8Case{"X", "X"}, To8Case{"", ""},
                    // Only ASCII letters change case; other bytes pass through untouched.
                    To8Case{"né", "Né"},
                    To8Case{"\xff"
                            "ne",
                            "\xff"
                            "NE"},
                    To8Case{std::string("n\0e", 3), std::string("N\0E", 3)}),
    [](const auto& info) { return test::exactName(info.param.code); });

// A direction code and the plot sides entranceSides() should list for it.
struct SidesCase {
  std::string code;
  std::vector<std::string_view> expected;
};

void PrintTo(const SidesCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.code) << " -> " << testing::PrintToString(c.expected);
}

class VaastuEntranceSides : public testing::TestWithParam<SidesCase> {};

// entranceSides() gives one side for a cardinal code, and two for a corner, with N or S first and
// then E or W. It ignores case. A zone, a word, an empty string or a trailing space all give an
// empty list.
TEST_P(VaastuEntranceSides, ListsPlotSides) {
  EXPECT_EQ(entranceSides(GetParam().code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, VaastuEntranceSides,
                         testing::Values(SidesCase{"N", {"N"}}, SidesCase{"E", {"E"}},
                                         SidesCase{"S", {"S"}}, SidesCase{"W", {"W"}},
                                         SidesCase{"NE", {"N", "E"}}, SidesCase{"SE", {"S", "E"}},
                                         SidesCase{"SW", {"S", "W"}}, SidesCase{"NW", {"N", "W"}},
                                         SidesCase{"ne", {"N", "E"}}, SidesCase{"sW", {"S", "W"}},
                                         SidesCase{"NNE", {}}, SidesCase{"", {}},
                                         SidesCase{"North", {}}, SidesCase{"NE ", {}}),
                         [](const auto& info) { return test::exactName(info.param.code); });

// sub16() lists only the eight in-between zones, clockwise from NNE. None of them is one of the
// main directions that findDirection() knows.
TEST(VaastuDirections, Sub16IsTheInBetweenZonesInZoneOrder) {
  const std::vector<std::string_view> expected{"NNE", "ENE", "ESE", "SSE",
                                               "SSW", "WSW", "WNW", "NNW"};
  EXPECT_EQ(std::vector<std::string_view>(sub16().begin(), sub16().end()), expected);
  for (std::string_view code : sub16()) {
    EXPECT_TRUE(isInBetweenZone(code));
    EXPECT_EQ(findDirection(code), nullptr);
  }
}

// allDirections() returns the eight main directions clockwise from N. Each row has the same keys
// in the same order, and an integer angle of index × 45.
TEST(VaastuDirections, AllDirectionsRowsAndKeys) {
  const Json list = allDirections();
  ASSERT_EQ(list.size(), 8u);
  const std::vector<std::string> codes{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const std::vector<std::string> keys{"code",  "name",    "sanskrit", "deity", "planet", "element",
                                      "color", "governs", "ideal",    "avoid", "angle"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]["code"], codes[i]);
    EXPECT_EQ(keysOf(list[i]), keys);
    ASSERT_TRUE(list[i]["angle"].is_number_integer());
    EXPECT_EQ(list[i]["angle"].get<int>(), static_cast<int>(i) * 45);
  }
  EXPECT_EQ(list[7]["angle"], 315);
  EXPECT_EQ(list[1].dump(),
            R"j({"code":"NE","name":"North-East","sanskrit":"Ishanya","deity":"Ishwara (Shiva)",)j"
            R"j("planet":"Jupiter / Ketu","element":"Water","color":"Light blue, White, Yellow",)j"
            R"j("governs":"Spirituality, wisdom, health and clarity of mind","ideal":"Pooja / )j"
            R"j(prayer room, underground water, borewell, meditation — keep clean, light and )j"
            R"j(uncluttered","avoid":"Toilet, kitchen, staircase, heavy furniture, bedroom — )j"
            R"j(never load or cut this corner","angle":45})j");
}

// allDirections16() returns sixteen rows, each with a float angle of index × 22.5. So index 15 is
// NNW at 337.5°, index 2 is NE at 45° and index 9 sits at 202.5°.
TEST(VaastuDirections, AllDirections16RowsAndKeys) {
  const Json list = allDirections16();
  ASSERT_EQ(list.size(), 16u);
  const std::vector<std::string> keys{"code",    "angle",   "activate", "name", "parent",
                                      "element", "governs", "ideal",    "avoid"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(keysOf(list[i]), keys);
    ASSERT_TRUE(list[i]["angle"].is_number_float());
    EXPECT_DOUBLE_EQ(list[i]["angle"].get<double>(), static_cast<double>(i) * 22.5);
    EXPECT_FALSE(list[i]["activate"].get<std::string>().empty()) << list[i]["code"];
  }
  EXPECT_EQ(list[15]["code"], "NNW");
  EXPECT_EQ(list[15]["angle"].get<double>(), 337.5);
  EXPECT_EQ(list[15]["parent"], "N");
  EXPECT_EQ(list[2]["name"], "North-East (Ishanya)");
  EXPECT_EQ(list[9]["governs"], "Disposal, waste & expenditure");
}

// Each main direction is its own parent; an in-between zone belongs to the next main
// direction clockwise, and shares that direction's sub-16 slot.
TEST(VaastuDirections, ZoneParentsFollowTheCompass) {
  // zoneTable() alternates main directions (even indices) and zones (odd indices). So the parent
  // of an odd entry is the next entry, wrapping at 16. For example, index 15 (NNW) wraps to index
  // 0, which is N.
  const auto zones = zoneTable();
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const std::string_view expected = i % 2 == 0 ? zones[i].code : zones[(i + 1) % 16].code;
    EXPECT_EQ(zones[i].parent, expected) << zones[i].code;
    EXPECT_EQ(to8(zones[i].code), expected);
  }
}

// Editing or erasing parts of a returned JSON value must not change what later calls return.
TEST(VaastuDirections, ResultsAreFreshCopies) {
  Json first = allDirections();
  first[0]["name"] = "changed";
  first.erase(1);
  Json zones = allDirections16();
  zones[0]["activate"] = "changed";
  Json c = centre();
  c["name"] = "changed";
  EXPECT_EQ(allDirections().size(), 8u);
  EXPECT_EQ(allDirections()[0]["name"], "North");
  EXPECT_NE(allDirections16()[0]["activate"], "changed");
  EXPECT_EQ(centre()["name"], "Brahmasthan (Centre)");
}

// The JSON from centre() and the struct from centreRecord() describe the same centre.
TEST(VaastuDirections, CentreRecord) {
  EXPECT_EQ(centre().dump(),
            R"j({"name":"Brahmasthan (Centre)","deity":"Brahma","element":"Space (Akash)",)j"
            R"j("governs":"The nucleus of energy — overall health, harmony and prosperity of )j"
            R"j(the whole home","ideal":"Keep open, clean, well-lit and empty — a courtyard or )j"
            R"j(open space is ideal","avoid":"Toilet, staircase, heavy pillars, beams, kitchen )j"
            R"j(or clutter at the centre"})j");
  EXPECT_EQ(centreRecord().element, "Space (Akash)");
}

struct NameCase {
  std::string code;
  std::string directionName;
  std::string dirName;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.code) << " -> " << testing::PrintToString(c.dirName);
}

class VaastuNames : public testing::TestWithParam<NameCase> {};

// directionName() names only the eight main codes and returns anything else unchanged. dirName()
// also spells out the in-between zones. Neither changes case, so "ne" stays "ne".
TEST_P(VaastuNames, NamesACode) {
  EXPECT_EQ(directionName(GetParam().code), GetParam().directionName);
  EXPECT_EQ(dirName(GetParam().code), GetParam().dirName);
}

INSTANTIATE_TEST_SUITE_P(Codes, VaastuNames,
                         testing::Values(NameCase{"NE", "North-East", "North-East"},
                                         NameCase{"ESE", "ESE", "East-of-South-East"},
                                         NameCase{"NNW", "NNW", "North-of-North-West"},
                                         NameCase{"ne", "ne", "ne"}, NameCase{"", "", ""},
                                         NameCase{"Up", "Up", "Up"}),
                         [](const auto& info) { return test::exactName(info.param.code); });

// findDirection() and findZone() match codes exactly, with no case folding. findZone() also knows
// the in-between zones.
TEST(VaastuDirections, LookupsAreExact) {
  EXPECT_NE(findDirection("SW"), nullptr);
  EXPECT_EQ(findDirection("sw"), nullptr);
  EXPECT_EQ(findDirection("SSW"), nullptr);
  ASSERT_NE(findZone("SSW"), nullptr);
  EXPECT_EQ(findZone("SSW")->parent, "SW");
  EXPECT_EQ(findZone(""), nullptr);
}

}  // namespace
}  // namespace vaastu
