// Home analysis: rating rooms against the room table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vaastu.h"

namespace vaastu {
namespace {

// Expected result of one home analysis: score, band, rated count n, one verdict per row in input
// order, and the number of doshas.
struct HomeCase {
  std::string name;
  Placements placements;
  int score;
  std::string band;
  int n;
  std::vector<std::string> verdicts;  // one per row, in input order
  std::size_t doshas;
};

// Prints the name and the input size, so a failure shows how many rooms were placed.
void PrintTo(const HomeCase& c, std::ostream* os) {
  *os << c.name << " (" << c.placements.size() << " placed)";
}

class VaastuHome : public testing::TestWithParam<HomeCase> {};

TEST_P(VaastuHome, RatesPlacements) {
  const HomeCase& c = GetParam();
  const HomeResult r = analyze(c.placements);
  EXPECT_EQ(r.score, c.score);
  EXPECT_EQ(r.band, c.band);
  // The verdict text is not listed per case; it must be whatever scoreBand gives for the expected
  // score.
  EXPECT_EQ(r.verdict, scoreBand(c.score).verdict);
  EXPECT_EQ(r.n, c.n);
  ASSERT_EQ(r.rows.size(), c.verdicts.size());
  for (std::size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(r.rows[i].verdict, c.verdicts[i]);
  EXPECT_EQ(r.doshas.size(), c.doshas);
}

// Ideal counts 100, good 60 and bad 0, averaged over the rated rows and rounded. Mixed gives (100
// + 60 + 0)/3 = 53.3, so 53, and RoundsUp gives 200/3 = 66.7, so 67. Eleven has 7 ideal, 3 good
// and 1 bad: 880/11 = 80. An empty input scores 0, and unknown room names or empty codes are
// dropped. Zone codes such as ESE fold to their parent, and lower-case codes still count.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaastuHome,
    testing::Values(
        HomeCase{"Empty", {}, 0, "Needs attention", 0, {}, 0},
        HomeCase{"KitchenIdeal", {{"Kitchen", "SE"}}, 100, "Excellent", 1, {"ideal"}, 0},
        HomeCase{"KitchenGood", {{"Kitchen", "NW"}}, 60, "Good", 1, {"good"}, 0},
        HomeCase{"KitchenZoneFolded", {{"Kitchen", "ESE"}}, 100, "Excellent", 1, {"ideal"}, 0},
        HomeCase{"LowerCaseCodeStillRated", {{"Kitchen", "se"}}, 100, "Excellent", 1, {"ideal"}, 0},
        HomeCase{"TwoBad",
                 {{"Kitchen", "NE"}, {"Master Bedroom", "NE"}},
                 0,
                 "Needs attention",
                 2,
                 {"bad", "bad"},
                 2},
        HomeCase{"Mixed",
                 {{"Kitchen", "SE"}, {"Master Bedroom", "S"}, {"Pooja / Prayer Room", "SW"}},
                 53,
                 "Average",
                 3,
                 {"ideal", "good", "bad"},
                 1},
        HomeCase{"RoundsUp",
                 {{"Kitchen", "SE"}, {"Staircase", "S"}, {"Septic Tank", "NE"}},
                 67,
                 "Good",
                 3,
                 {"ideal", "ideal", "bad"},
                 1},
        HomeCase{"UnknownRoomIgnored",
                 {{"Garage", "NE"}, {"Kitchen", "SE"}},
                 100,
                 "Excellent",
                 1,
                 {"ideal"},
                 0},
        HomeCase{"RoomNamesAreExact",
                 {{"kitchen", "SE"}, {"Kitchen ", "SE"}},
                 0,
                 "Needs attention",
                 0,
                 {},
                 0},
        HomeCase{"EmptyCodeIgnored",
                 {{"Kitchen", ""}, {"Study Room", "E"}},
                 100,
                 "Excellent",
                 1,
                 {"ideal"},
                 0},
        // NW is in none of the master bedroom's lists: anything not ideal or good is bad.
        HomeCase{
            "NotInAnyListIsBad", {{"Master Bedroom", "NW"}}, 0, "Needs attention", 1, {"bad"}, 1},
        HomeCase{"UnknownCodeIsBad", {{"Kitchen", "Up"}}, 0, "Needs attention", 1, {"bad"}, 1},
        HomeCase{"Eleven",
                 {{"Main Entrance / Door", "NE"},
                  {"Pooja / Prayer Room", "NNE"},
                  {"Kitchen", "SE"},
                  {"Master Bedroom", "SW"},
                  {"Children's Bedroom", "W"},
                  {"Living / Drawing Room", "N"},
                  {"Dining Room", "S"},
                  {"Bathroom / Toilet", "NE"},
                  {"Study Room", "W"},
                  {"Staircase", "SE"},
                  {"Cash Locker / Safe", "SW"}},
                 80,
                 "Excellent",
                 11,
                 {"ideal", "ideal", "ideal", "ideal", "ideal", "ideal", "good", "bad", "good",
                  "good", "ideal"},
                 1}),
    [](const auto& info) { return info.param.name; });

// A 16-zone code keeps its own name and "governs" text, and the JSON keys follow a fixed order.
TEST(VaastuHomeRows, ZoneRowCarriesZoneTexts) {
  const HomeResult r = analyze(Placements{{"Kitchen", "ESE"}});
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].dirName, "East-of-South-East");
  ASSERT_TRUE(r.rows[0].zoneGoverns.has_value());
  EXPECT_EQ(*r.rows[0].zoneGoverns, "Analysis, churning & anxiety");
  EXPECT_EQ(r.toJson().dump(),
            R"j({"rows":[{"room":"Kitchen","icon":"🍳","dir":"ESE","dir_name":)j"
            R"j("East-of-South-East","zone_governs":"Analysis, churning & anxiety","verdict":)j"
            R"j("ideal","ideal":"South-East"}],"doshas":[],"score":100,"band":"Excellent",)j"
            R"j("verdict":"This home is strongly Vastu-compliant.","n":1})j");
}

// Doshas follow row order, where is the full direction name, and the remedy is copied from the
// room's rule. For a code like NE, zone_governs is written as null rather than left out.
TEST(VaastuHomeRows, BadRowsCarryRemedyAndDosha) {
  const HomeResult r = analyze(Placements{{"Kitchen", "NE"}, {"Master Bedroom", "NE"}});
  ASSERT_EQ(r.doshas.size(), 2u);
  EXPECT_EQ(r.doshas[0].room, "Kitchen");
  EXPECT_EQ(r.doshas[0].where, "North-East");
  EXPECT_EQ(r.doshas[1].room, "Master Bedroom");
  EXPECT_EQ(r.doshas[1].icon, "\U0001F6CF\uFE0F");
  EXPECT_EQ(r.doshas[1].remedy, findRoom("Master Bedroom")->remedy);
  const Json row = r.toJson()["rows"][1];
  std::vector<std::string> keys;
  for (auto it = row.begin(); it != row.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"room", "icon", "dir", "dir_name", "zone_governs",
                                            "verdict", "ideal", "remedy"}));
  EXPECT_TRUE(row["zone_governs"].is_null());
  EXPECT_EQ(row["remedy"], findRoom("Master Bedroom")->remedy);
  const Json dosha = r.toJson()["doshas"][0];
  EXPECT_EQ(dosha.dump(), Json({{"room", "Kitchen"},
                                {"icon", "\U0001F373"},
                                {"where", "North-East"},
                                {"remedy", findRoom("Kitchen")->remedy}})
                              .dump());
}

// Without a remedy, a good row has the seven other keys.
TEST(VaastuHomeRows, GoodRowsHaveNoRemedyKey) {
  const Json row = analyze(Placements{{"Kitchen", "NW"}}).toJson()["rows"][0];
  EXPECT_FALSE(row.contains("remedy"));
  EXPECT_EQ(row.size(), 7u);
}

// The ideal list is written out as full direction names joined by ", ".
TEST(VaastuHomeRows, IdealListsDirectionNames) {
  const HomeResult r = analyze(Placements{{"Main Entrance / Door", "S"}});
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].ideal, "North, East, North-East, North-West");
  EXPECT_EQ(r.rows[0].dirName, "South");
  EXPECT_EQ(r.doshas[0].where, "South");
}

TEST(VaastuHomeRows, RowsKeepInputOrder) {
  const HomeResult r =
      analyze(Placements{{"Study Room", "E"}, {"Kitchen", "SE"}, {"Staircase", "S"}});
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].room, "Study Room");
  EXPECT_EQ(r.rows[1].room, "Kitchen");
  EXPECT_EQ(r.rows[2].room, "Staircase");
}

// An object's member order is kept, and a value that is not a string is skipped; a non-object
// input rates nothing.
TEST(VaastuHomeJson, ObjectOrderKeptOtherShapesIgnored) {
  const Json placements = Json::parse(R"j({"Study Room":"E","Kitchen":"NE","Dining Room":7})j");
  const HomeResult r = analyze(placements);
  EXPECT_EQ(r.n, 2);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].room, "Study Room");
  EXPECT_EQ(r.rows[1].room, "Kitchen");
  for (const Json& odd : {Json(), Json::array({"Kitchen", "SE"}), Json("Kitchen"), Json(3)})
    EXPECT_EQ(analyze(odd).n, 0) << odd.dump();
}

// Every code a rule lists as ideal or good must rate that way, through its zones too.
TEST(VaastuRoomTable, ListsAgreeWithRating) {
  // Each of the 16 zone codes is checked for every room, so folding a zone to its parent must
  // agree with the rule's lists, and no code may be both ideal or good and bad.
  for (const RoomRule& rule : roomTable()) {
    for (const ZoneInfo& z : zoneTable()) {
      const std::string verdict(
          analyze(Placements{{std::string(rule.room), std::string(z.code)}}).rows.at(0).verdict);
      const std::string expected = rule.ideal.contains(z.parent)  ? "ideal"
                                   : rule.good.contains(z.parent) ? "good"
                                                                  : "bad";
      EXPECT_EQ(verdict, expected) << rule.room << " " << z.code;
    }
    for (std::string_view code : rule.ideal) EXPECT_FALSE(rule.bad.contains(code)) << rule.room;
    for (std::string_view code : rule.good) EXPECT_FALSE(rule.bad.contains(code)) << rule.room;
  }
}

// The table has 15 rows; the Kitchen row is matched against its full JSON, including key order.
TEST(VaastuRoomTable, RowsInOrderWithKeys) {
  const Json rows = roomTableJson();
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0]["room"], "Main Entrance / Door");
  EXPECT_EQ(rows[14]["room"], "Cash Locker / Safe");
  EXPECT_EQ(rows[2].dump(),
            R"j({"room":"Kitchen","icon":"🍳","ideal":["SE"],"good":["NW"],"bad":["NE","N",)j"
            R"j("SW"],"note":"Fire belongs in the south-east (Agneya); cook facing east. The )j"
            R"j(stove and sink should not be adjacent.","remedy":"A kitchen away from the )j"
            R"j(south-east is best relocated there; if it is fixed, keep it very clean, use )j"
            R"j(earthy/green tones, place a Vastu pyramid, and move the gas stove to the )j"
            R"j(south-east corner of the room."})j");
  // Some icons end in the emoji variation selector U+FE0F, so an exact comparison includes it.
  EXPECT_EQ(findRoom("Septic Tank")->icon, "\U0001F573\uFE0F");
  EXPECT_EQ(findRoom("Staircase")->icon, "\U0001FA9C");
  EXPECT_EQ(findRoom("Pooja / Prayer Room")->icon, "\U0001FA94");
}

}  // namespace
}  // namespace vaastu
