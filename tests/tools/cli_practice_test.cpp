// Runs the built vaastu-cli's practice sub-commands and checks stdout, stderr and the status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json.h"
#include "tools/cli_runner.h"

namespace vaastu {
namespace {

using testing_cli::CliRun;
using testing_cli::readFile;
using testing_cli::runCli;

// Writes `text` to `path`, replacing any earlier file.
void spit(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The process id keeps parallel runs from sharing these files.
std::string tempPath(const std::string& name) {
  return testing::TempDir() + "cli_practice_" + std::to_string(getpid()) + "_" + name;
}

// A small practice document, so that expected scores and texts do not follow the shipped
// wording.
const char* const kContent = R"({
  "checklist": {"flat": [
    {"key": "door", "text": "Door faces east", "hint": "", "weight": 3, "tenant": true, "fixable": false},
    {"key": "kitchen", "text": "Kitchen in the south-east", "hint": "", "weight": 2, "tenant": false, "fixable": true},
    {"key": "light", "text": "Light from the north", "hint": "", "weight": 1, "tenant": false, "fixable": false}]},
  "ratings": [{"key": "good", "label": "Good", "points": 2}, {"key": "fair", "label": "Fair", "points": 1},
              {"key": "poor", "label": "Poor", "points": 0}],
  "bands": [{"label": "Great", "min": 75, "advice": ""}, {"label": "Fine", "min": 50, "advice": ""},
            {"label": "Weak", "min": 0, "advice": ""}],
  "perspective": "One lens.",
  "plans": {"home": {"title": "Home plan", "intro": "Small steps.",
                     "weeks": [{"title": "W1", "tasks": ["a", "b"]}, {"title": "W2", "tasks": ["c"]}]}},
  "plan_days": 30,
  "audit": {"zones": ["N", "NE", "C"], "zone_names": {"N": "North", "NE": "North-east"},
            "action_when": {}}
})";

// Only "hi" entries exist; strings that are not listed, such as finding issues, stay in English.
const char* const kCatalogue =
    R"({"hi": {"Vaastu audit": "वास्तु ऑडिट", "Client": "ग्राहक", "High": "उच्च", "North-east": "ईशान",
        "Mar": "मार्च", "Made with TAVO Vaastu": "TAVO वास्तु से बना"}})";

// The closing line is built from TAVO_SERVER_URL, which the suite sets to the same address.
const char* const kClosing = "Made with TAVO Vaastu: http://127.0.0.1:8765/static/vaastu/";

// A practice document whose rating points are not integers: it reads, but nothing can be
// scored with it.
const char* const kPointsNotIntegers =
    R"({"checklist": {"flat": [{"key": "entrance", "text": "Entrance", "weight": 3}]},
        "ratings": [{"key": "good", "label": "Good", "points": 1.5}],
        "bands": [{"min": 0, "label": "Weak"}], "plans": {}})";

class CliPracticeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    spit(contentPath(), kContent);
    spit(cataloguePath(), kCatalogue);
    spit(tempPath("array.json"), "[1, 2]");
    spit(tempPath("points.json"), kPointsNotIntegers);
    // Overwrites any TAVO_SERVER_URL already in the environment, so the closing text in the
    // expected outputs does not depend on the caller's setting.
    setenv("TAVO_SERVER_URL", "http://127.0.0.1:8765", 1);
  }
  static void TearDownTestSuite() {
    unlink(contentPath().c_str());
    unlink(cataloguePath().c_str());
    unlink(tempPath("array.json").c_str());
    unlink(tempPath("points.json").c_str());
    unsetenv("TAVO_SERVER_URL");
  }
  static std::string contentPath() { return tempPath("content.json"); }
  static std::string cataloguePath() { return tempPath("catalogue.json"); }

  // The command with the small content document.
  static CliRun run(std::vector<std::string> args) {
    // Inserted after the first element, so `args` must not be empty and must start with the
    // command name; options given in a case follow the content option.
    args.insert(args.begin() + 1, {"--content", contentPath()});
    return runCli(args);
  }
};

// name labels the case; args are the command and its arguments; out is the expected stdout without
// its final newline.
struct OkCase {
  std::string name;
  std::vector<std::string> args;
  std::string out;  // stdout without the final newline
};

// Prints only the name, so failure reports stay short.
void PrintTo(const OkCase& c, std::ostream* os) {
  *os << c.name;
}

class CliPracticeOutput : public CliPracticeTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(CliPracticeOutput, Prints) {
  CliRun r = run(GetParam().args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, GetParam().out + "\n");
}

// From the three cases: high, reversible, not relevant gives Medium; medium, not reversible,
// relevant gives High; "HIGH" is not matched as high and gives Low, so the check is
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliPracticeOutput,
    ::testing::Values(
        OkCase{"SeverityHighImpact", {"severity", "high", "true", "false"}, R"("Medium")"},
        OkCase{"SeverityAllAgainst", {"severity", "medium", "false", "true"}, R"("High")"},
        OkCase{"SeverityCaseSensitive", {"severity", "HIGH", "true", "false"}, R"("Low")"},
        OkCase{"ScoreHardLimit",
               {"checklist-score", "flat", "false", R"({"door":"poor"})"},
               R"({"score":0,"band":"Weak","hardLimits":["door"],"fixables":[]})"},
        OkCase{"ScoreRentingMakesPoorFixable",
               {"checklist-score", "flat", "true", R"({"door":"poor"})"},
               R"({"score":0,"band":"Weak","hardLimits":[],"fixables":["door"]})"},
        OkCase{"ScoreWeighted",
               {"checklist-score", "flat", "false", R"({"light":"good","kitchen":"fair"})"},
               R"({"score":67,"band":"Fine","hardLimits":[],"fixables":[]})"},
        OkCase{"ScoreAbsent",
               {"checklist-score", "flat", "false", R"({"door":"superb"})"},
               R"({"score":null,"band":"","hardLimits":[],"fixables":[]})"},
        OkCase{"ScoreUnknownKind",
               {"checklist-score", "villa", "false", "{}"},
               R"({"score":null,"band":"","hardLimits":[],"fixables":[]})"},
        OkCase{"PlanDayStart", {"plan-day", "2025-03-01", "2025-03-01", "30"}, "1"},
        OkCase{"PlanDayBeforeStart", {"plan-day", "2025-03-02", "2025-03-01", "30"}, "0"},
        OkCase{"PlanDayCapped", {"plan-day", "2025-03-01", "2025-04-10", "30"}, "30"},
        OkCase{"PlanDayLeapYear", {"plan-day", "2024-02-28", "2024-03-01", "30"}, "3"},
        OkCase{"AuditTextEmpty",
               {"audit-text", "{}"},
               std::string("Vaastu audit — Client\n\n\n") + kClosing},
        OkCase{"AuditTextRanked",
               {"audit-text",
                R"({"id":"1","client":"Mehta","date":"2025-03-07","followup":"2025-03-28",
                    "findings":[{"zone":"N","issue":"Clutter","impact":"low","remedy":"  "},
                                {"zone":"NE","issue":"Toilet","impact":"high","reversible":false,"remedy":"Keep closed"},
                                {"zone":"SW","issue":"  ","impact":"high"}]})"},
               std::string("Vaastu audit — Mehta · 7 Mar 2025\n\n"
                           "• [High] North-east: Toilet → Keep closed\n"
                           "• [Low] North: Clutter\n\n"
                           "Next check-in: 28 Mar 2025\n\n") +
                   kClosing},
        OkCase{
            "PlanText",
            {"plan-text", "home", R"({"start":"2025-03-01","done":["0.0","1.0"]})", "2025-03-05"},
            std::string("Home plan\nDay 5 / 30 · 2 / 3 tasks done\n\nSmall steps.\n\n") + kClosing},
        OkCase{"ComparisonText",
               {"comparison-text",
                R"([{"id":"1","kind":"plot"},
                    {"id":"2","name":"Lake View","kind":"flat","rental":true,"ratings":{"door":"good"}},
                    {"id":"3","name":"Old Town","kind":"flat","ratings":{"door":"poor","kitchen":"good"}}])"},
               std::string("Vaastu property comparison\n\n"
                           "• Lake View (Flat, renting): 100% — Great\n"
                           "• Old Town (Flat): 40% — Weak\n"
                           "   Hard limits: Door faces east\n"
                           "• Unnamed property (Plot): not rated yet\n\n"
                           "One lens.\n\n") +
                   kClosing},
        OkCase{
            "RecordFinding",
            {"record", "finding", R"({"id":"1","reversible":null})"},
            R"({"id":"1","zone":"C","issue":"","reason":"","impact":"medium","remedy":"","reversible":true,"relevant":false})"},
        OkCase{
            "RecordProperty",
            {"record", "property", R"({"id":7,"rental":"yes","essentials":["a","a"]})"},
            R"({"id":"7","name":"","kind":"flat","notes":"","rental":false,"ratings":{},"essentials":["a"]})"},
        OkCase{"RecordPlan",
               {"record", "plan",
                R"({"start":"2025-03-01","diary":{"3":{"sleep":4.5},"word":{"x":1}}})"},
               R"({"start":"2025-03-01","done":[],"diary":{"3":{"sleep":4.5}}})"},
        OkCase{
            "RecordAudit",
            {"record", "audit",
             R"({"id":"a","concerns":["Health","Health"],"zones":{"N":{"there":5}}})"},
            R"({"id":"a","client":"","phone":"","type":"Home","address":"","date":"","consultant":"",)"
            R"("summary":"","followup":"","notes":"","concerns":["Health"],"stages":[],"documented":[],)"
            R"("intake":{},"zones":{"N":{"there":"5"}},"findings":[],"strengths":[]})"}),
    [](const auto& info) { return info.param.name; });

// The catalogue and language options follow the inserted content option. The missing client, the
// impact label, the zone name, the month and the closing are translated; the issue "Toilet" has no
// entry and stays in English.
TEST_F(CliPracticeTest, TextsFollowTheLanguage) {
  CliRun r = run(
      {"audit-text", "--catalogue", cataloguePath(), "--lang", "hi",
       R"({"date":"2025-03-07","findings":[{"zone":"NE","issue":"Toilet","impact":"high","relevant":true}]})"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "वास्तु ऑडिट — ग्राहक · 7 मार्च 2025\n\n• [उच्च] ईशान: Toilet\n\n"
            "TAVO वास्तु से बना: http://127.0.0.1:8765/static/vaastu/\n");
}

// runCli is called directly, without --content, so the shipped content is used. Its "entrance"
// item rated good scores 100, and its "work" plan exists with 30 days, unlike the small document,
// where "work" is an error (PlanTextNoSuchPlan).
TEST_F(CliPracticeTest, DefaultsToTheShippedContentAndCatalogue) {
  CliRun r = runCli({"checklist-score", "flat", "false", R"({"entrance":"good"})"});
  EXPECT_EQ(r.status, 0) << r.err;
  Json score = Json::parse(r.out);
  EXPECT_EQ(score["score"], 100);
  EXPECT_FALSE(score["band"].get<std::string>().empty());
  CliRun text = runCli({"plan-text", "work", R"({"start":"2025-03-01"})", "2025-03-02"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Day 2 / 30"), std::string::npos);
}

// name labels the case; args are the command and its arguments; mentions is a word the one-line
// message must contain.
struct UsageCase {
  std::string name;
  std::vector<std::string> args;
  std::string mentions;  // a word the message must contain
};

void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.name;
}

class CliPracticeUsage : public CliPracticeTest, public ::testing::WithParamInterface<UsageCase> {};

// A usage error must give status 2 and an empty stdout. stderr must start with "vaastu-cli: " and
// be exactly one line; the assertion before the newline check keeps `size() - 1` from wrapping on
// an empty message.
TEST_P(CliPracticeUsage, ExitsTwoWithOneLine) {
  CliRun r = run(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.rfind("vaastu-cli: ", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CliPracticeUsage,
    ::testing::Values(
        UsageCase{"SeverityTooFewArgs", {"severity", "high", "true"}, "expected 3 arguments"},
        UsageCase{"SeverityNotABool", {"severity", "high", "yes", "false"}, "REVERSIBLE"},
        UsageCase{"ScoreRatingsNotJson", {"checklist-score", "flat", "false", "{"}, "RATINGS"},
        UsageCase{"ScoreRatingsAList", {"checklist-score", "flat", "false", "[]"}, "RATINGS"},
        UsageCase{"ScoreRentingNotABool", {"checklist-score", "flat", "1", "{}"}, "RENTING"},
        UsageCase{"PlanDayBadDate", {"plan-day", "2025-02-30", "2025-03-01", "30"}, "START"},
        UsageCase{
            "PlanDayDateWithTime", {"plan-day", "2025-03-01", "2025-03-01T10:00", "30"}, "TODAY"},
        UsageCase{"PlanDayDaysNotInt", {"plan-day", "2025-03-01", "2025-03-01", "3x"}, "PLANDAYS"},
        UsageCase{"AuditFindingsAText", {"audit-text", R"({"findings":"none"})"}, "AUDIT"},
        UsageCase{"AuditNotAnObject", {"audit-text", "[]"}, "AUDIT"},
        UsageCase{"AuditTooDeep", {"audit-text", std::string(3000, '[')}, "AUDIT"},
        UsageCase{"PlanTextNoSuchPlan", {"plan-text", "work", "{}", "2025-03-01"}, "work"},
        UsageCase{
            "PlanTextRunDiaryText", {"plan-text", "home", R"({"diary":"x"})", "2025-03-01"}, "RUN"},
        UsageCase{"ComparisonNotAList", {"comparison-text", "{}"}, "PROPERTIES"},
        UsageCase{"ComparisonElementAText", {"comparison-text", R"(["x"])"}, "PROPERTIES"},
        UsageCase{"RecordUnknownKind", {"record", "house", "{}"}, "KIND"},
        UsageCase{"RecordBadShape", {"record", "plan", R"({"done":"x"})"}, "JSON"},
        UsageCase{
            "UnknownOption", {"severity", "--colour", "red", "high", "true", "true"}, "--colour"},
        UsageCase{"UnknownLanguage",
                  {"severity", "--lang", "klingon", "high", "true", "true"},
                  "klingon"},
        UsageCase{"MissingContentFile",
                  {"checklist-score", "--content", "/nonexistent/p.json", "flat", "false", "{}"},
                  "content"},
        UsageCase{"ContentNotADocument",
                  {"checklist-score", "--content", tempPath("array.json"), "flat", "false", "{}"},
                  "content"},
        UsageCase{"ScoreContentPointsNotIntegers",
                  {"checklist-score", "--content", tempPath("points.json"), "flat", "false",
                   R"({"entrance":"good"})"},
                  "does not fit a checklist score"},
        UsageCase{"ComparisonContentPointsNotIntegers",
                  {"comparison-text", "--content", tempPath("points.json"),
                   R"([{"id":"1","kind":"flat","ratings":{"entrance":"good"}}])"},
                  "does not fit a comparison"},
        UsageCase{"MissingCatalogue",
                  {"audit-text", "--catalogue", "/nonexistent/c.json", "{}"},
                  "catalogue"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vaastu
