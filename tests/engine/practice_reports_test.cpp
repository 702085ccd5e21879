// Text reports, date helpers and the ranking of findings.
#include "engine/practice_reports.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/i18n.h"
#include "practice_test_util.h"
#include "support/env_var.h"
#include "support/param_name.h"

namespace vaastu {
namespace {

using namespace std::chrono;
using practice_test::smallDocument;

// Builds the date without checking it, so callers pass only real calendar dates.
constexpr year_month_day date(int y, unsigned m, unsigned d) {
  return year_month_day{year{y}, month{m}, day{d}};
}

// The closing line expected while SetUp pins the server setting; the setting's trailing slash is
// not doubled before "static".
const char* const kClosing = "Made with TAVO Vaastu: http://127.0.0.1:8765/static/vaastu/";

// Reports end with the suite server's address; pin it, and start from the English catalogue.
class ReportTest : public ::testing::Test {
 protected:
  // Clearing the catalogue and resetting the language before and after each test keeps
  // translations loaded by one test from leaking into the next.
  void SetUp() override {
    test::setEnv("TAVO_SERVER_URL", "http://127.0.0.1:8765/");
    clearCatalogue();
    setCurrentLanguage("en");
  }
  void TearDown() override {
    test::unsetEnv("TAVO_SERVER_URL");
    clearCatalogue();
    setCurrentLanguage("en");
  }
  // Each test gets fresh practice data built from the small test document.
  PracticeData data{smallDocument()};
};

// Puts the flags first for short test tables; the reason is always empty, and issue, zone and
// remedy default to "Issue", "N" and empty.
Finding finding(std::string id, std::string impact, bool reversible, bool relevant,
                std::string issue = "Issue", std::string zone = "N", std::string remedy = "") {
  return Finding(std::move(id), std::move(zone), std::move(issue), "", std::move(impact),
                 std::move(remedy), reversible, relevant);
}

// The two findings whose issue is empty or only blanks are left out. The ids do not name the
// impacts, so "medium" is in fact a high finding. The result is a new sequence.
TEST(RankedFindingsTest, MostSevereFirstAndStableWithinASeverity) {
  Audit a("a", "", "", "");
  a.findings = {
      finding("low1", "low", true, false),    finding("high", "high", false, true),
      finding("low2", "medium", true, false), finding("blank", "high", false, true, " \t "),
      finding("medium", "high", true, false), finding("empty", "high", false, false, "")};
  std::vector<std::string> ids;
  for (const auto& f : rankedFindings(a)) ids.push_back(f.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"high", "medium", "low1", "low2"}));
  EXPECT_EQ(a.findings.size(), 6u);  // the audit itself is untouched
}

struct NiceDateCase {
  std::string text;
  std::string expected;
};

void PrintTo(const NiceDateCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class NiceDateTest : public ::testing::TestWithParam<NiceDateCase> {};

// This suite does not use the fixture, so it resets the catalogue and language itself.
TEST_P(NiceDateTest, ShowsDatesAndLeavesOtherTextAlone) {
  clearCatalogue();
  setCurrentLanguage("en");
  EXPECT_EQ(niceDate(GetParam().text), GetParam().expected);
}

// Dashed or compact dates, optionally followed by a time after T or a space, are shown with a day,
// a month name and a year. Any time or offset is ignored, so 23:30+05:30 still shows 7 Mar.
// Impossible dates, unpadded parts, trailing text, a bare T, hour 25 and slashed forms come back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, NiceDateTest,
    ::testing::Values(
        NiceDateCase{"2025-03-07", "7 Mar 2025"}, NiceDateCase{"2025-12-31", "31 Dec 2025"},
        NiceDateCase{"20250107", "7 Jan 2025"}, NiceDateCase{"2025-03-07T10:30:00", "7 Mar 2025"},
        NiceDateCase{"2025-03-07 10:30", "7 Mar 2025"},
        NiceDateCase{"2025-03-07T10:30:00.123Z", "7 Mar 2025"},
        NiceDateCase{"2025-03-07T23:30:00+05:30", "7 Mar 2025"},
        NiceDateCase{"2024-02-29", "29 Feb 2024"}, NiceDateCase{"", ""},
        NiceDateCase{"next week", "next week"}, NiceDateCase{"2025-02-30", "2025-02-30"},
        NiceDateCase{"2025-13-01", "2025-13-01"}, NiceDateCase{"2025-3-7", "2025-3-7"},
        NiceDateCase{"2025-03-07x", "2025-03-07x"}, NiceDateCase{"2025-03-07T", "2025-03-07T"},
        NiceDateCase{"2025-03-07T25:00", "2025-03-07T25:00"},
        NiceDateCase{"07/03/2025", "07/03/2025"}),
    [](const auto& info) { return test::paramName(info.param.text); });

// Only the month name goes through the catalogue, while the day and year stay as digits.
TEST_F(ReportTest, NiceDateTranslatesTheMonth) {
  ASSERT_TRUE(loadCatalogue(R"({"hi": {"Mar": "मार्च"}})"));
  setCurrentLanguage("hi");
  EXPECT_EQ(niceDate("2025-03-07"), "7 मार्च 2025");
}

// The year is padded to four digits, so 987 becomes "0987", and parseDate turns ymd's text back
// into the same date.
TEST(YmdTest, PadsMonthAndDay) {
  EXPECT_EQ(ymd(date(2025, 1, 5)), "2025-01-05");
  EXPECT_EQ(ymd(date(2025, 12, 31)), "2025-12-31");
  EXPECT_EQ(ymd(date(987, 3, 7)), "0987-03-07");
  EXPECT_EQ(parseDate(ymd(date(2025, 1, 5))), date(2025, 1, 5));
}

// India is 5:30 ahead of UTC, so 18:30 UTC on 31 Mar is already 1 Apr, 18:29 is still 31 Mar, and
// 19:00 on 31 Dec falls in the next year.
TEST(IstTodayTest, IsTheDateInIndiaWhateverTheClock) {
  auto at = [](int y, unsigned m, unsigned d, int h, int min) {
    return sys_days(date(y, m, d)) + hours(h) + minutes(min);
  };
  EXPECT_EQ(istToday(at(2025, 3, 31, 20, 0)), date(2025, 4, 1));
  EXPECT_EQ(istToday(at(2025, 3, 31, 18, 29)), date(2025, 3, 31));
  EXPECT_EQ(istToday(at(2025, 3, 31, 18, 30)), date(2025, 4, 1));
  EXPECT_EQ(istToday(at(2025, 12, 31, 19, 0)), date(2026, 1, 1));
  EXPECT_EQ(istToday(at(2025, 3, 1, 0, 0)), date(2025, 3, 1));
}

// Blanks are removed only at the ends, so the inner space in "a b" stays. Multi-byte blanks are
// stripped too, and a word in another script loses only its trailing space.
TEST(TrimmedTest, RemovesAsciiAndUnicodeBlanks) {
  EXPECT_EQ(trimmed("  a b \t\n"), "a b");
  EXPECT_EQ(trimmed("\xC2\xA0x\xE3\x80\x80"), "x");
  EXPECT_EQ(trimmed(" \xE2\x80\x83 "), "");
  EXPECT_EQ(trimmed("वास्तु "), "वास्तु");
}

// With nothing filled in, the heading falls back to "Client", and the blank summary and the
// missing findings leave only empty lines before the closing line.
TEST_F(ReportTest, EmptyAuditGivesFourLines) {
  Audit a("a", "", "", "");
  EXPECT_EQ(auditText(data, a), std::string("Vaastu audit — Client\n\n\n") + kClosing);
}

// The summary is trimmed, finding 4 is dropped for its blank issue, and the blank remedy of
// finding 1 leaves out the arrow. Zones are named from the data where it has a name (NE, N), and
// SW is shown as stored. The consultant never appears.
TEST_F(ReportTest, FullAuditText) {
  Audit a("a", "2025-03-07", "R. Sharma", "2025-03-28");
  a.client = "Mehta family";
  a.summary = "  Mostly sound; fix the north-east.  ";
  a.findings = {finding("1", "low", true, false, "Clutter", "N", "   "),
                finding("2", "high", false, true, "Toilet", "NE", "Keep the door closed"),
                finding("3", "low", true, false, "Shoes at door", "SW", "Move the rack"),
                finding("4", "high", true, true, "   ", "C")};
  EXPECT_EQ(auditText(data, a),
            "Vaastu audit — Mehta family · 7 Mar 2025\n"
            "Mostly sound; fix the north-east.\n"
            "\n"
            "• [High] North-east: Toilet → Keep the door closed\n"
            "• [Low] North: Clutter\n"
            "• [Low] SW: Shoes at door → Move the rack\n"
            "\n"
            "Next check-in: 28 Mar 2025\n"
            "\n" +
                std::string(kClosing));
}

// Program labels, impact words and zone names are translated, but the issue and remedy "High" are
// the user's words and stay as typed. Only the text before the colon of the closing line is
// translated.
TEST_F(ReportTest, AuditTextTranslatesProgramAndContentTextsButNotTheUsersWords) {
  ASSERT_TRUE(loadCatalogue(R"({"hi": {"Vaastu audit": "वास्तु ऑडिट", "High": "उच्च",
      "North-east": "ईशान", "Made with TAVO Vaastu": "TAVO वास्तु", "Client": "ग्राहक"}})"));
  setCurrentLanguage("hi");
  Audit a("a", "", "", "");
  a.findings = {finding("2", "high", false, true, "High", "NE", "High")};
  EXPECT_EQ(auditText(data, a),
            "वास्तु ऑडिट — ग्राहक\n\n• [उच्च] ईशान: High → High\n\nTAVO वास्तु: "
            "http://127.0.0.1:8765/static/vaastu/");
}

// Text that niceDate cannot read as a date is shown as stored, both for the visit date and for the
// next check-in.
TEST_F(ReportTest, AuditTextOfANonDateShowsItAsStored) {
  Audit a("a", "last Tuesday", "", "soon");
  a.client = "X";
  EXPECT_EQ(auditText(data, a),
            std::string("Vaastu audit — X · last Tuesday\n\n\nNext check-in: soon\n\n") + kClosing);
}

// The day counts from 1 at the start date: 1 Mar to 5 Mar gives Day 5. It is 0 before the start or
// with no start, and it stops at 30. Each of the two done entries counts toward the plan's three
// tasks, and an unknown plan throws.
TEST_F(ReportTest, PlanText) {
  PlanRun run("2025-03-01");
  run.done = {"0.0", "1.0"};
  EXPECT_EQ(planText(data, "home", run, date(2025, 3, 5)),
            std::string("Home plan\nDay 5 / 30 · 2 / 3 tasks done\n\nSmall steps.\n\n") + kClosing);
  // Returns the text between the first and second line breaks.
  auto secondLine = [](const std::string& text) {
    auto from = text.find('\n') + 1;
    return text.substr(from, text.find('\n', from) - from);
  };
  EXPECT_EQ(secondLine(planText(data, "home", run, date(2025, 2, 1))),
            "Day 0 / 30 · 2 / 3 tasks done");
  EXPECT_EQ(secondLine(planText(data, "home", run, date(2026, 1, 1))),
            "Day 30 / 30 · 2 / 3 tasks done");
  PlanRun undated("");
  EXPECT_EQ(secondLine(planText(data, "home", undated, date(2025, 3, 5))),
            "Day 0 / 30 · 0 / 3 tasks done");
  EXPECT_THROW(planText(data, "work", run), PracticeError);
}

// Rated properties come first, by score from highest to lowest. Those with no known rating follow
// in input order, so the plot comes before "Old house". A poor rating on the door point is listed
// as a hard limit using that point's text.
TEST_F(ReportTest, ComparisonSortsByScoreAndNamesHardLimits) {
  PropertyEval plot("1", "plot");  // unrated
  PropertyEval flat("2", "flat");
  flat.name = "Lake View 4B";
  flat.ratings = {{"door", "poor"}, {"kitchen", "good"}, {"light", "good"}};  // 6 of 12 -> 50
  PropertyEval rented("3", "flat");
  rented.rental = true;
  rented.ratings = {{"door", "good"}};  // 100
  PropertyEval ghost("4", "flat");
  ghost.name = "Old house";
  ghost.ratings = {{"ghost", "poor"}};  // unknown point: not rated
  EXPECT_EQ(comparisonText(data, std::vector<PropertyEval>{plot, flat, ghost, rented}),
            "Vaastu property comparison\n"
            "\n"
            "• Unnamed property (Flat, renting): 100% — Great\n"
            "• Lake View 4B (Flat): 50% — Fine\n"
            "   Hard limits: Door faces east\n"
            "• Unnamed property (Plot): not rated yet\n"
            "• Old house (Flat): not rated yet\n"
            "\n"
            "Vaastu is one lens.\n"
            "\n" +
                std::string(kClosing));
}

// The null pointer is skipped, so the pointer form gives the same text as the value form with only
// the flat.
TEST_F(ReportTest, ComparisonOfStoredPointersMatchesTheValueForm) {
  auto flat = std::make_shared<PropertyEval>("2", "flat");
  flat->ratings = {{"door", "good"}};
  std::vector<std::shared_ptr<PropertyEval>> stored = {flat, nullptr};
  EXPECT_EQ(comparisonText(data, stored), comparisonText(data, std::vector<PropertyEval>{*flat}));
}

// An unknown point or an unknown kind gives back the key as its text.
TEST_F(ReportTest, ItemTextFallsBackToTheKey) {
  EXPECT_EQ(itemText(data, "flat", "kitchen"), "Kitchen in the south-east");
  EXPECT_EQ(itemText(data, "flat", "moat"), "moat");
  EXPECT_EQ(itemText(data, "villa", "kitchen"), "kitchen");
  // A hard limit whose key no point of the kind has is written as the key itself.
  PropertyEval p("1", "plot");
  p.ratings = {{"shape", "poor"}};
  Json doc = smallDocument();
  // With this point's text set to null, the hard-limit line ends right after its label.
  doc["checklist"]["plot"][0]["text"] = nullptr;
  PracticeData d(doc);
  EXPECT_NE(comparisonText(d, std::vector<PropertyEval>{p}).find("   Hard limits: \n"),
            std::string::npos);
}

// scoreOf passes the property's own kind and rental flag: renting raises door-good, kitchen-poor
// from the non-rental score to 75, and plot has no points with these keys, so there is no score.
TEST_F(ReportTest, ScoreOfUsesThePropertysOwnKindAndRentalFlag) {
  PropertyEval p("1", "flat");
  p.ratings = {{"door", "good"}, {"kitchen", "poor"}};
  EXPECT_EQ(scoreOf(data, p), checklistScore(data, "flat", p.ratings, false));
  p.rental = true;
  EXPECT_EQ(scoreOf(data, p).score, 75);
  p.kind = "plot";
  EXPECT_EQ(scoreOf(data, p).score, std::nullopt);
}

// Without the setting, the address comes from serverBaseUrl(), and no double slash may appear
// before "static".
TEST_F(ReportTest, ClosingLineFollowsTheServerSetting) {
  EXPECT_EQ(closingLine(), kClosing);
  test::unsetEnv("TAVO_SERVER_URL");
  EXPECT_EQ(closingLine(), "Made with TAVO Vaastu: " + serverBaseUrl() + "/static/vaastu/");
  EXPECT_EQ(closingLine().find("//static"), std::string::npos);
}

}  // namespace
}  // namespace vaastu
