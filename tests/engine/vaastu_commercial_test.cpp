// Commercial analysis: area rules per business type and their rating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vaastu.h"
#include "support/param_name.h"

namespace vaastu {
namespace {

// One business key, the number of rules it should get, and the area names expected after the
// common ones.
struct RulesCase {
  std::string biz;
  std::size_t count;
  std::vector<std::string> extras;  // the areas after the ten common ones
};

// gtest uses this to print a failing case as the quoted business key and its rule count.
void PrintTo(const RulesCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.biz) << ": " << c.count << " rules";
}

class VaastuCommercialRules : public testing::TestWithParam<RulesCase> {};

// commercialRulesFor() returns the ten common area rules in commonAreaRules() order, followed by
// any extras for the business.
TEST_P(VaastuCommercialRules, CommonRulesThenExtras) {
  const RulesCase& c = GetParam();
  const std::vector<AreaRule> rules = commercialRulesFor(c.biz);
  ASSERT_EQ(rules.size(), c.count);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(rules[i].area, commonAreaRules()[i].area);
  std::vector<std::string> extras;
  for (std::size_t i = 10; i < rules.size(); ++i) extras.emplace_back(rules[i].area);
  EXPECT_EQ(extras, c.extras);
  // The JSON form must hold the same number of rules and begin with the same first common rule.
  const Json json = commercialRulesJson(c.biz);
  ASSERT_EQ(json.size(), c.count);
  EXPECT_EQ(json[0]["area"], "Main entrance");
}

// Business keys match exactly. "MALL" and the unlisted "bakery" and "" get only the ten common
// rules, with no error. "retail" is listed but has no extras.
INSTANTIATE_TEST_SUITE_P(
    Businesses, VaastuCommercialRules,
    testing::Values(RulesCase{"retail", 10, {}},
                    RulesCase{"mall",
                              14,
                              {"Atrium / open space", "Escalators / Lifts", "Food court",
                               "Parking / Basement"}},
                    RulesCase{"factory",
                              14,
                              {"Assembly / Production line", "Boiler / Furnace",
                               "Loading / Dispatch bay", "Effluent / Waste"}},
                    RulesCase{"restaurant", 12, {"Dining / Seating", "Water / RO / Sink"}},
                    RulesCase{"clinic", 12, {"Operation / Procedure", "Pharmacy"}},
                    RulesCase{"showroom", 11, {"Glass frontage / Display"}},
                    RulesCase{"office", 12, {"Workstations", "Boardroom"}},
                    RulesCase{"salon", 11, {"Wash basins"}},
                    RulesCase{"grocery", 11, {"Cold storage / Fridge"}},
                    RulesCase{"jewellery", 11, {"Vault / Locker"}}, RulesCase{"bakery", 10, {}},
                    RulesCase{"", 10, {}}, RulesCase{"MALL", 10, {}}),
    [](const auto& info) { return test::paramName(info.param.biz); });

// A named placement set for one business, with the expected score, band, count of rated rows, and
// each row's verdict and direction name in order.
struct CommercialCase {
  std::string name;
  std::string biz;
  Placements placements;
  int score;
  std::string band;
  int n;
  std::vector<std::string> verdicts;
  std::vector<std::string> dirNames;
};

void PrintTo(const CommercialCase& c, std::ostream* os) {
  *os << c.name << " (" << c.biz << ", " << c.placements.size() << " placed)";
}

class VaastuCommercial : public testing::TestWithParam<CommercialCase> {};

// Beyond the expected values, every rated row is checked. A row has a remedy exactly when its
// verdict is bad, and there is one dosha per bad row.
TEST_P(VaastuCommercial, RatesPlacements) {
  const CommercialCase& c = GetParam();
  const CommercialResult r = analyzeCommercial(c.placements, c.biz);
  EXPECT_EQ(r.score, c.score);
  EXPECT_EQ(r.band, c.band);
  EXPECT_EQ(r.n, c.n);
  std::vector<std::string> verdicts, names;
  std::size_t bad = 0;
  for (const AreaRow& row : r.rows) {
    verdicts.emplace_back(row.verdict);
    names.push_back(row.dirName);
    EXPECT_EQ(row.remedy.has_value(), row.verdict == kVerdictBad);
    // The bool adds as 0 or 1, so this counts the bad rows.
    bad += row.verdict == kVerdictBad;
  }
  EXPECT_EQ(verdicts, c.verdicts);
  EXPECT_EQ(names, c.dirNames);
  EXPECT_EQ(r.doshas.size(), bad);
}

// Worked scores: ideal plus bad averages to 50 (Average), good plus ideal to 80 (Excellent), a
// single bad row to 0. Placements for an area the business lacks, such as Pharmacy in retail, are
// skipped and not counted in n. So are placements with an empty direction code. For a zone code
// like WNW, the direction name keeps the full zone name.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaastuCommercial,
    testing::Values(CommercialCase{"Empty", "retail", {}, 0, "Needs attention", 0, {}, {}},
                    CommercialCase{"MallFoodCourtAndEntrance",
                                   "mall",
                                   {{"Food court", "SE"}, {"Main entrance", "SW"}},
                                   50,
                                   "Average",
                                   2,
                                   {"ideal", "bad"},
                                   {"South-East", "South-West"}},
                    CommercialCase{"ExtraAreaOfAnotherBusinessIgnored",
                                   "retail",
                                   {{"Pharmacy", "N"}, {"Toilets", "W"}},
                                   100,
                                   "Excellent",
                                   1,
                                   {"ideal"},
                                   {"West"}},
                    CommercialCase{"ToiletsZoneFolded",
                                   "retail",
                                   {{"Toilets", "WNW"}},
                                   100,
                                   "Excellent",
                                   1,
                                   {"ideal"},
                                   {"West-of-North-West"}},
                    CommercialCase{"GoodCashCounter",
                                   "jewellery",
                                   {{"Owner / Cash counter", "SW"}, {"Vault / Locker", "SW"}},
                                   80,
                                   "Excellent",
                                   2,
                                   {"good", "ideal"},
                                   {"South-West", "South-West"}},
                    CommercialCase{"EmptyCodeIgnored",
                                   "office",
                                   {{"Boardroom", ""}, {"Workstations", "S"}},
                                   0,
                                   "Needs attention",
                                   1,
                                   {"bad"},
                                   {"South"}}),
    [](const auto& info) { return info.param.name; });

// Pins the JSON layout. Rows carry area, icon, dir_name, verdict, note and ideal, plus remedy only
// on a bad row. Each dosha repeats the area, icon and remedy, with the direction under "where".
// Score, band, verdict and n follow.
TEST(VaastuCommercialRows, JsonShape) {
  const CommercialResult r =
      analyzeCommercial(Placements{{"Food court", "SE"}, {"Main entrance", "SW"}}, "mall");
  EXPECT_EQ(
      r.toJson().dump(),
      R"j({"rows":[{"area":"Food court","icon":"🍔","dir_name":"South-East","verdict":"ideal",)j"
      R"j("note":"The food-court fire in the SE (Agneya).","ideal":"South-East"},{"area":)j"
      R"j("Main entrance","icon":"🚪","dir_name":"South-West","verdict":"bad","note":"An )j"
      R"j(auspicious N/E/NE entrance draws footfall and revenue.","ideal":"North, East, )j"
      R"j(North-East","remedy":"For a SW/S entrance add a brass threshold, a Panchamukhi )j"
      R"j(Hanuman and bright light; check the 32 padas."}],"doshas":[{"area":"Main )j"
      R"j(entrance","icon":"🚪","where":"South-West","remedy":"For a SW/S entrance add a brass )j"
      R"j(threshold, a Panchamukhi Hanuman and bright light; check the 32 padas."}],"score":50,)j"
      R"j("band":"Average","verdict":"Several placements need Vastu remedies.","n":2})j");
}

// The JSON overload takes an area-to-code object and builds rows in the object's own key order.
// The entry "x" adds no row. Toilets in NE and an entrance in N average to 50.
TEST(VaastuCommercialRows, JsonOverloadKeepsOrder) {
  const CommercialResult r = analyzeCommercial(
      Json::parse(R"j({"Toilets":"NE","Main entrance":"N","x":null})j"), "retail");
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].area, "Toilets");
  EXPECT_EQ(r.rows[1].area, "Main entrance");
  EXPECT_EQ(r.score, 50);
}

// businessTypes() lists ten keys in a fixed order. findBusinessType() matches keys
// case-sensitively. Some icons include the U+FE0F variation selector, so they must be compared
// byte for byte.
TEST(VaastuCommercialTables, BusinessTypesAndIcons) {
  std::vector<std::string_view> keys, labels;
  for (const BusinessType& b : businessTypes()) {
    keys.push_back(b.key);
    labels.push_back(b.label);
  }
  EXPECT_EQ(keys,
            (std::vector<std::string_view>{"retail", "mall", "showroom", "restaurant", "grocery",
                                           "office", "factory", "clinic", "salon", "jewellery"}));
  EXPECT_EQ(labels[3], "Restaurant / Caf\u00e9");
  EXPECT_EQ(findBusinessType("salon")->label, "Salon / Spa");
  EXPECT_EQ(findBusinessType("Salon"), nullptr);
  EXPECT_EQ(commonAreaRules()[6].icon, "\u2699\uFE0F");
  EXPECT_EQ(extraAreaRules("mall")[3].icon, "\U0001F17F\uFE0F");
  EXPECT_EQ(extraAreaRules("grocery")[0].icon, "\u2744\uFE0F");
  EXPECT_TRUE(extraAreaRules("retail").empty());
  // Each rule's ideal and good lists are disjoint from its bad list.
  for (const BusinessType& b : businessTypes())
    for (const AreaRule& rule : commercialRulesFor(b.key)) {
      // No direction code may be both recommended and forbidden for the same area in any
      // business's rules.
      for (std::string_view code : rule.ideal) EXPECT_FALSE(rule.bad.contains(code)) << rule.area;
      for (std::string_view code : rule.good) EXPECT_FALSE(rule.bad.contains(code)) << rule.area;
    }
}

}  // namespace
}  // namespace vaastu
