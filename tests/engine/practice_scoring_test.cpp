// Checklist score, severity and the plan calendar.
#include "engine/practice_scoring.h"

#include <gtest/gtest.h>

#include "practice_test_util.h"
#include "support/param_name.h"

namespace vaastu {
namespace {

using namespace std::chrono;
using practice_test::smallDocument;

// One row of the checklist-score table: ratings keyed by point, whether the user rents, and the
// expected score, band label and poor-rated point keys split into hard limits and fixables.
struct ScoreCase {
  std::string name;
  TextMap ratings;
  bool renting;
  // Absent when nothing counts toward the maximum, as when every rating value or item key is
  // unknown; the band is then empty too.
  std::optional<int> score;
  std::string band;
  std::vector<std::string> hardLimits;
  std::vector<std::string> fixables;
};

// Googletest calls this to print a failing parameter, so a failure shows the case name rather than
// the raw struct.
void PrintTo(const ScoreCase& c, std::ostream* os) {
  *os << c.name;
}

class ChecklistScoreTest : public ::testing::TestWithParam<ScoreCase> {
 protected:
  // Each test builds its own PracticeData from a fresh parse of the small document.
  PracticeData data{smallDocument()};
};

// The small document's flat: door (weight 3, tenant, not fixable), kitchen (2, fixable),
// light (1, not fixable). Bands: Great from 75, Fine from 50, Weak from 0.
TEST_P(ChecklistScoreTest, Scores) {
  const auto& c = GetParam();
  // Every case scores the "flat" checklist, so the weights in the comment above apply.
  auto s = checklistScore(data, "flat", c.ratings, c.renting);
  EXPECT_EQ(s.score, c.score);
  EXPECT_EQ(s.band, c.band);
  EXPECT_EQ(s.hardLimits, c.hardLimits);
  EXPECT_EQ(s.fixables, c.fixables);
}

// The score is the rounded share of full marks among rated points only. Each rated point adds its
// weight times its rating's points, and the maximum adds its weight times 2, the top of the scale.
// Light good and kitchen fair give 1*2 + 2*1 = 4 of 6, which is 66.7 and rounds to 67. While
// renting, the door (a tenant point) weighs 3 and the others weigh 1, so door good and kitchen
// poor give 6 of 8, which is 75, exactly Great's minimum. A poor door is a hard limit when buying
// but fixable when renting.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChecklistScoreTest,
    ::testing::Values(
        ScoreCase{"NothingRated", {}, false, std::nullopt, "", {}, {}},
        ScoreCase{"UnknownRatingKeysAreIgnored",
                  {{"door", "excellent"}, {"kitchen", "4"}},
                  false,
                  std::nullopt,
                  "",
                  {},
                  {}},
        ScoreCase{
            "UnknownItemKeysAreIgnored", {{"garage", "good"}}, false, std::nullopt, "", {}, {}},
        ScoreCase{"PoorHardLimitScoresZeroInTheLastBand",
                  {{"door", "poor"}},
                  false,
                  0,
                  "Weak",
                  {"door"},
                  {}},
        ScoreCase{"RentingTenantPointIsFixableNotAHardLimit",
                  {{"door", "poor"}},
                  true,
                  0,
                  "Weak",
                  {},
                  {"door"}},
        ScoreCase{"WeightedShareOfFullMarks",  // got 1*2 + 2*1 = 4 of 6 -> 66.7
                  {{"light", "good"}, {"kitchen", "fair"}},
                  false,
                  67,
                  "Fine",
                  {},
                  {}},
        ScoreCase{"HalvesRoundAwayFromZero",  // 3*1 + 1*2 = 5 of 8 -> 62.5
                  {{"door", "fair"}, {"light", "good"}},
                  false,
                  63,
                  "Fine",
                  {},
                  {}},
        ScoreCase{"FullMarks",
                  {{"door", "good"}, {"kitchen", "good"}, {"light", "good"}},
                  false,
                  100,
                  "Great",
                  {},
                  {}},
        ScoreCase{"UnratedPointsDoNotLowerTheScore",  // 3*2 + 1*1 = 7 of 8 -> 87.5
                  {{"door", "good"}, {"light", "fair"}},
                  false,
                  88,
                  "Great",
                  {},
                  {}},
        ScoreCase{"PoorPointsInChecklistOrder",
                  {{"light", "poor"}, {"kitchen", "poor"}, {"door", "poor"}},
                  false,
                  0,
                  "Weak",
                  {"door", "light"},
                  {"kitchen"}},
        ScoreCase{"RentingWeighsTenantPointsThreeTimes",  // door 3*2=6, kitchen 1*0 -> 6 of 8
                  {{"door", "good"}, {"kitchen", "poor"}},
                  true,
                  75,
                  "Great",
                  {},
                  {"kitchen"}}),
    [](const auto& info) { return info.param.name; });

// Top starts at 67, and these ratings score exactly 67 (4 of 6, rounded), so a score equal to a
// band's minimum lands in that band.
TEST(ChecklistScoreEdgeTest, BandMinimumIsInclusive) {
  Json doc = smallDocument();
  doc["bands"] =
      Json::parse(R"([{"label":"Top","min":67,"advice":""},{"label":"Low","min":0,"advice":""}])");
  PracticeData d(doc);
  EXPECT_EQ(checklistScore(d, "flat", {{"light", "good"}, {"kitchen", "fair"}}, false).band, "Top");
}

TEST(ChecklistScoreEdgeTest, LaterRatingWithTheSameKeyWins) {
  Json doc = smallDocument();
  // Appends a second "good" worth 1 point. Door good then earns 3*1 = 3, while full marks still
  // count 2 per weight, giving 3 of 6; the score of 50 shows the later entry was used.
  doc["ratings"].push_back({{"key", "good"}, {"label", "Good"}, {"points", 1}});
  PracticeData d(doc);
  EXPECT_EQ(checklistScore(d, "flat", {{"door", "good"}}, false).score, 50);
}

TEST(ChecklistScoreEdgeTest, NoMatchingBandGivesAnEmptyBand) {
  Json doc = smallDocument();
  // With a single band starting at 90, a score of 0 reaches no band; this is reported as an empty
  // label, not as an error.
  doc["bands"] = Json::parse(R"([{"label":"Top","min":90,"advice":""}])");
  PracticeData d(doc);
  auto s = checklistScore(d, "flat", {{"door", "poor"}}, false);
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.band, "");
}

TEST(ChecklistScoreEdgeTest, MalformedContentFailsCleanly) {
  // Copies the small document, applies one edit and builds PracticeData. Construction succeeds for
  // every edit below, so each failure surfaces only when scoring reads the bad value.
  auto broken = [](auto edit) {
    Json doc = smallDocument();
    edit(doc);
    return PracticeData(doc);
  };
  // Rating points given as the string "2" instead of an integer make scoring throw PracticeError.
  EXPECT_THROW(checklistScore(broken([](Json& d) { d["ratings"][0]["points"] = "2"; }), "flat",
                              {{"door", "good"}}, false),
               PracticeError);
  // A fractional weight throws as well, instead of being rounded or cut.
  EXPECT_THROW(checklistScore(broken([](Json& d) { d["checklist"]["flat"][0]["weight"] = 2.5; }),
                              "flat", {{"door", "good"}}, false),
               PracticeError);
  // While renting the buying weight is not read.
  EXPECT_EQ(checklistScore(broken([](Json& d) { d["checklist"]["flat"][0]["weight"] = "x"; }),
                           "flat", {{"door", "good"}}, true)
                .score,
            100);
  // A band minimum stored as text throws once the score is compared with it; door good scores 100
  // here, so the first band is read.
  EXPECT_THROW(checklistScore(broken([](Json& d) { d["bands"][0]["min"] = "75"; }), "flat",
                              {{"door", "good"}}, false),
               PracticeError);
  // Absurd weights and points stay defined.
  auto huge = broken([](Json& d) {
    // With both at the int64 maximum, weight times points cannot be represented; the expected
    // PracticeError shows the product is checked rather than left to wrap.
    d["checklist"]["flat"][0]["weight"] = std::numeric_limits<std::int64_t>::max();
    d["ratings"][0]["points"] = std::numeric_limits<std::int64_t>::max();
  });
  EXPECT_THROW(checklistScore(huge, "flat", {{"door", "good"}}, false), PracticeError);
  // A zero weight leaves the only rated point adding 0 to the maximum, and the score comes back
  // absent.
  auto zero = broken([](Json& d) { d["checklist"]["flat"][0]["weight"] = 0; });
  EXPECT_EQ(checklistScore(zero, "flat", {{"door", "good"}}, false).score, std::nullopt);
}

// The weight, high-impact mark and poor-rating outcome of a point, buying and renting: the one
// rule the score and the property editor's marks share.
struct PointRuleCase {
  std::string name;
  ChecklistPoint point;
  bool renting;
  // Expected effective weight; it is absent only when buying and the point stores none.
  std::optional<std::int64_t> weight;
  // Expected high-impact mark; in these rows it is set exactly when the effective weight is 3.
  bool highImpact;
  // Expected outcome of a poor rating: true makes the point fixable, false makes it a hard limit.
  bool poorFixable;
};

void PrintTo(const PointRuleCase& c, std::ostream* os) {
  *os << c.name;
}

class PointRuleTest : public ::testing::TestWithParam<PointRuleCase> {};

TEST_P(PointRuleTest, WeightMarkAndPoorOutcome) {
  const auto& c = GetParam();
  EXPECT_EQ(pointWeight(c.point, c.renting), c.weight);
  EXPECT_EQ(isHighImpact(c.point, c.renting), c.highImpact);
  EXPECT_EQ(poorIsFixable(c.point, c.renting), c.poorFixable);
}

// Builds a point with a fixed key and text and no hint; only the weight, tenant flag and fixable
// flag vary across the table.
ChecklistPoint pointOf(std::optional<std::int64_t> weight, bool tenant, bool fixable) {
  return ChecklistPoint{"k", "Text", "", weight, tenant, fixable};
}

// Buying uses the stored weight and the fixable flag as they are. Renting ignores both: tenant
// points weigh 3 and others weigh 1, even with no stored weight, and each renting row expects a
// poor rating to be fixable.
INSTANTIATE_TEST_SUITE_P(
    Table, PointRuleTest,
    ::testing::Values(
        PointRuleCase{"BuyingHeavy", pointOf(3, false, false), false, 3, true, false},
        PointRuleCase{"BuyingHeavyTenantPoint", pointOf(3, true, false), false, 3, true, false},
        PointRuleCase{"BuyingMiddle", pointOf(2, true, true), false, 2, false, true},
        PointRuleCase{"BuyingLight", pointOf(1, false, false), false, 1, false, false},
        PointRuleCase{"BuyingWithoutAWeight", pointOf(std::nullopt, false, false), false,
                      std::nullopt, false, false},
        PointRuleCase{"RentingTenantPoint", pointOf(1, true, false), true, 3, true, true},
        PointRuleCase{"RentingOtherPoint", pointOf(3, false, false), true, 1, false, true},
        PointRuleCase{"RentingWithoutAWeight", pointOf(std::nullopt, true, false), true, 3, true,
                      true},
        PointRuleCase{"RentingFixable", pointOf(2, false, true), true, 1, false, true}),
    [](const auto& info) { return info.param.name; });

// The band of a score: the first band, best first, whose minimum the score reaches.
struct BandCase {
  int score;
  std::string band;
};

void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.score;
}

class ScoreBandTest : public ::testing::TestWithParam<BandCase> {
 protected:
  PracticeData data{smallDocument()};  // Great from 75, Fine from 50, Weak from 0
};

TEST_P(ScoreBandTest, FirstBandWhoseMinimumTheScoreReaches) {
  const auto& c = GetParam();
  EXPECT_EQ(scoreBandLabel(data, c.score), c.band);
  // Advice is looked up by the returned label. It is non-empty exactly when a band was found,
  // because every small-document band has advice text and the empty label has none.
  EXPECT_EQ(data.bandAdvice(c.band).empty(), c.band.empty());
}

// Covers both sides of each minimum; -1 falls below the lowest minimum of 0 and gets no band.
INSTANTIATE_TEST_SUITE_P(Table, ScoreBandTest,
                         ::testing::Values(BandCase{100, "Great"}, BandCase{75, "Great"},
                                           BandCase{74, "Fine"}, BandCase{50, "Fine"},
                                           BandCase{49, "Weak"}, BandCase{0, "Weak"},
                                           BandCase{-1, ""}),
                         [](const auto& info) {
                           // Googletest parameter names allow only letters, digits and
                           // underscores, so the negative score is named Below.
                           return info.param.score < 0 ? std::string("Below")
                                                       : std::to_string(info.param.score);
                         });

TEST(ScoreBandEdgeTest, AMinimumThatIsNotAnIntegerFailsOnlyWhenReached) {
  Json doc = smallDocument();
  // Fine's minimum becomes the text "50". A score of 80 stops at Great before Fine is read, while
  // 60 passes Great and throws on Fine, so bands are read best first and only as far as needed.
  doc["bands"][1]["min"] = "50";
  PracticeData d(doc);
  EXPECT_EQ(scoreBandLabel(d, 80), "Great");
  EXPECT_THROW(scoreBandLabel(d, 60), PracticeError);
}

TEST(ChecklistScoreTest, ToJsonUsesNullForAnAbsentScore) {
  ChecklistScore s;
  // A default score serializes with a null score, an empty band and empty lists, with keys in the
  // order score, band, hardLimits, fixables.
  EXPECT_EQ(s.toJson().dump(), R"({"score":null,"band":"","hardLimits":[],"fixables":[]})");
  s.score = 63;
  s.band = "Fine";
  s.hardLimits = {"door"};
  EXPECT_EQ(s.toJson().dump(), R"({"score":63,"band":"Fine","hardLimits":["door"],"fixables":[]})");
}

// Every row of the severity table.
struct SeverityCase {
  // Impact text as given; the table shows only the exact strings high, medium and low change the
  // base level.
  std::string impact;
  bool reversible;
  bool relevant;
  std::string expected;
};

void PrintTo(const SeverityCase& c, std::ostream* os) {
  *os << c.impact << (c.reversible ? " reversible" : "") << (c.relevant ? " relevant" : "");
}

class SeverityTest : public ::testing::TestWithParam<SeverityCase> {};

TEST_P(SeverityTest, MatchesTheTable) {
  const auto& c = GetParam();
  EXPECT_EQ(severity(c.impact, c.reversible, c.relevant), c.expected);
}

// Impact sets the base level. A reversible change that is not relevant drops it one step, an
// irreversible relevant change raises it one step, and the other combinations keep it, clamped
// between Low and High. For example, high, reversible and unrelated gives Medium, while low,
// irreversible and relevant also gives Medium.
INSTANTIATE_TEST_SUITE_P(
    Table, SeverityTest,
    ::testing::Values(
        SeverityCase{"high", true, false, "Medium"}, SeverityCase{"high", true, true, "High"},
        SeverityCase{"high", false, false, "High"}, SeverityCase{"high", false, true, "High"},
        SeverityCase{"medium", true, false, "Low"}, SeverityCase{"medium", true, true, "Medium"},
        SeverityCase{"medium", false, false, "Medium"}, SeverityCase{"medium", false, true, "High"},
        SeverityCase{"low", true, false, "Low"}, SeverityCase{"low", true, true, "Low"},
        SeverityCase{"low", false, false, "Low"}, SeverityCase{"low", false, true, "Medium"},
        // The match is exact: anything else counts as medium.
        SeverityCase{"HIGH", true, false, "Low"}, SeverityCase{"", false, true, "High"},
        SeverityCase{"severe", false, false, "Medium"}),
    [](const auto& info) {
      // Names join the impact text with a suffix for each flag, so rows that share an impact still
      // get different names.
      return test::paramName(info.param.impact) + (info.param.reversible ? "_Reversible" : "") +
             (info.param.relevant ? "_Relevant" : "");
    });

TEST(SeverityRankTest, HighFirst) {
  // A lower rank sorts first; an unknown label ranks after Low.
  EXPECT_LT(severityRank("High"), severityRank("Medium"));
  EXPECT_LT(severityRank("Medium"), severityRank("Low"));
  EXPECT_LT(severityRank("Low"), severityRank("other"));
}

// Builds a calendar date from plain numbers for the tables below.
constexpr year_month_day date(int y, unsigned m, unsigned d) {
  return year_month_day{year{y}, month{m}, day{d}};
}

// Writes year-month-day without padding, as in 2025-3-1, for failure output and test names.
std::string ymdText(year_month_day d) {
  return std::to_string(int(d.year())) + "-" + std::to_string(unsigned(d.month())) + "-" +
         std::to_string(unsigned(d.day()));
}

struct DayCase {
  year_month_day start;
  year_month_day today;
  // Plan length in days; zero or negative gives day 0.
  int planDays;
  int expected;
};

void PrintTo(const DayCase& c, std::ostream* os) {
  *os << ymdText(c.start) << " to " << ymdText(c.today) << " of " << c.planDays;
}

class PlanDayTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(PlanDayTest, CountsFromOne) {
  const auto& c = GetParam();
  EXPECT_EQ(planDay(c.start, c.today, c.planDays), c.expected);
}

// The plan day is the number of whole days from start to today plus one. It is 0 before the start
// and capped at the plan length. 27 February to 1 March 2025 is 2 days, so day 3; in 2024, 28
// February to 1 March also spans 2 days because of 29 February, so again day 3; 1 to 30 March is
// 29 days, so day 30.
INSTANTIATE_TEST_SUITE_P(
    Calendar, PlanDayTest,
    ::testing::Values(DayCase{date(2025, 3, 1), date(2025, 3, 1), 30, 1},    // start day
                      DayCase{date(2025, 3, 2), date(2025, 3, 1), 30, 0},    // starts tomorrow
                      DayCase{date(2025, 3, 1), date(2025, 4, 10), 30, 30},  // 40 days on
                      DayCase{date(2025, 3, 1), date(2025, 3, 30), 30, 30},  // last day
                      DayCase{date(2025, 2, 27), date(2025, 3, 1), 30, 3},   // across February
                      DayCase{date(2024, 2, 28), date(2024, 3, 1), 30, 3},   // leap day
                      DayCase{date(2024, 12, 31), date(2025, 1, 1), 30, 2},  // new year
                      DayCase{date(2025, 3, 1), date(2025, 3, 5), 0, 0},     // no plan length
                      DayCase{date(2025, 3, 1), date(2025, 3, 5), -4, 0},    // nonsense length
                      DayCase{date(2000, 1, 1), date(2099, 1, 1), 30, 30}),
    [](const auto& info) {
      // Dates contain dashes and lengths can be negative, so both pass through the naming helpers
      // to form valid test names.
      return "From" + test::paramName(ymdText(info.param.start)) + "_To" +
             test::paramName(ymdText(info.param.today)) + "_Of" +
             test::numberName(info.param.planDays);
    });

TEST(PlanWeekTest, SevenDaysAWeekAndTheLastWeekRunsOn) {
  // Pairs of plan day and zero-based week. Days 1 to 7 are week 0 and each further seven days add
  // one week, but from day 22 on every day stays in week 3; day 0 also maps to week 0.
  const std::vector<std::pair<int, int>> cases = {{0, 0},  {1, 0},  {7, 0},  {8, 1},  {14, 1},
                                                  {15, 2}, {21, 2}, {22, 3}, {30, 3}, {99, 3}};
  for (auto [day, week] : cases) EXPECT_EQ(planWeek(day), week) << day;
}

TEST(DiaryAverageTest, AveragesOnlyTheDaysThatHoldTheKey) {
  // Maps a plan day to the values recorded that day; a key missing on a day is skipped rather than
  // counted as zero.
  Diary diary = {{2, {{"sleep", 3}}},
                 {5, {{"sleep", 4}, {"calm", 1}}},
                 {6, {{"calm", 5}}},
                 {9, {{"sleep", 1}}}};
  // The range is inclusive. Days 2 and 5 hold sleep values of 3 and 4, averaging 3.5; day 9 lies
  // outside.
  EXPECT_EQ(diaryAverage(diary, "sleep", 1, 7), 3.5);
  // Calm is recorded on days 5 and 6 as 1 and 5, averaging 3.
  EXPECT_EQ(diaryAverage(diary, "calm", 1, 7), 3.0);
  EXPECT_EQ(diaryAverage(diary, "energy", 1, 7), std::nullopt);
  EXPECT_EQ(diaryAverage(diary, "sleep", 5, 5), 4.0);
  // A start after the end selects no days and gives no average.
  EXPECT_EQ(diaryAverage(diary, "sleep", 9, 1), std::nullopt);
  // The extreme bounds take all three sleep values, (3 + 4 + 1) / 3, without the range arithmetic
  // failing.
  EXPECT_EQ(diaryAverage(diary, "sleep", std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max()),
            8.0 / 3);
  EXPECT_EQ(diaryAverage({}, "sleep", 1, 30), std::nullopt);
}

}  // namespace
}  // namespace vaastu
