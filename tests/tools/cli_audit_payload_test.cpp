// vaastu-cli audit-payload: the audit PDF request body from the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/json.h"
#include "tools/cli_runner.h"

namespace vaastu {
namespace {

using testing_cli::CliRun;
using testing_cli::runCli;

// The process id keeps parallel runs of the test binary from sharing these files.
std::string tempPath(const std::string& name) {
  return testing::TempDir() + "cli_audit_payload_" + std::to_string(getpid()) + "_" + name;
}

// Small content and catalogue, so the expected payloads do not follow the shipped wording.
const char* const kContent = R"({
  "checklist": {}, "plans": {},
  "audit": {"property_types": ["Home", "Shop"], "concerns": ["Health"],
            "intake": [{"key": "goal", "q": "Goal?"}, {"key": "since", "q": "Since when?"}],
            "zones": ["N", "NE", "C"], "zone_names": {"N": "North", "NE": "North-east"},
            "action_when": {}}
})";

const char* const kCatalogue = R"({
  "mr": {"Health": "आरोग्य", "Shop": "दुकान", "Goal?": "उद्दिष्ट?", "North": "उत्तर",
         "North-east": "ईशान्य", "Mar": "मार्च"},
  "bn": {"Health": "স্বাস্থ্য", "Shop": "দোকান", "Goal?": "লক্ষ্য?", "North": "উত্তর",
         "Mar": "মার্চ"}
})";

const char* const kAudit = R"({"id":"a1","client":"Mehta","type":"Shop","date":"2025-03-07",
  "consultant":"Rao","followup":"","concerns":["Health"],
  "intake":{"goal":"More sales","since":"   "},
  "zones":{"N":{"there":"Door","notes":""},"NE":{"there":" ","notes":"  "},"C":{"notes":"open"}},
  "findings":[{"id":"f1","zone":"N","issue":"Clutter","impact":"low"},
              {"id":"f2","zone":"NE","issue":"Toilet","impact":"high","reversible":false,"remedy":"Shut"}],
  "strengths":["Bright"]})";

class CliAuditPayloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The files are written once for the whole suite and read by every test through run().
    std::ofstream(contentPath(), std::ios::binary) << kContent;
    std::ofstream(cataloguePath(), std::ios::binary) << kCatalogue;
  }
  static void TearDownTestSuite() {
    unlink(contentPath().c_str());
    unlink(cataloguePath().c_str());
  }
  static std::string contentPath() { return tempPath("content.json"); }
  static std::string cataloguePath() { return tempPath("catalogue.json"); }

  // The command name is put in front and the content and catalogue options go after the positional
  // arguments, so each case passes only AUDIT, ANALYZER and any further options.
  static CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), "audit-payload");
    args.insert(args.end(), {"--content", contentPath(), "--catalogue", cataloguePath()});
    return runCli(args);
  }
};

// The exact string pins both the key order and the cleaning. The date becomes "7 Mar 2025". The
// blank "since" answer is dropped, and so is zone NE, whose texts are only spaces. Zone C keeps
// its bare key as its name because it has no entry in zone_names. The high-impact finding comes
// before the low one. Fields the audit lacks, such as address, reason and notes, appear as empty
// texts.
TEST_F(CliAuditPayloadTest, PrintsThePayloadInItsKeyOrder) {
  // The second argument is the analyzer object; with these two rooms the payload carries a numeric
  // score, while the next test shows that an empty analyzer gives null.
  CliRun r = run({kAudit, R"({"Kitchen":"SE","Master Bedroom":"NE"})"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(
      r.out,
      R"({"lang":"en","audit":{"client":{"name":"Mehta","concerns":["Health"]},)"
      R"("property":{"type":"Shop","address":""},"date":"7 Mar 2025","consultant":"Rao",)"
      R"("score":50,"summary":"","strengths":["Bright"],"intake":[{"q":"Goal?","a":"More sales"}],)"
      R"("zones":[{"name":"North","there":"Door","notes":""},{"name":"C","there":"","notes":"open"}],)"
      R"("findings":[{"severity":"High","zone":"North-east","issue":"Toilet","reason":"",)"
      R"("remedy":"Shut"},{"severity":"Low","zone":"North","issue":"Clutter","reason":"",)"
      R"("remedy":""}],"followup":"","notes":""}})"
      "\n");
}

TEST_F(CliAuditPayloadTest, ScoreIsNullWithAnEmptyAnalyzer) {
  CliRun r = run({kAudit, "{}"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Json::parse(r.out)["audit"]["score"].is_null());
}

// name labels the case; lang is the option passed; pdfLang is the expected "lang" field; the rest
// are the expected texts of the first concern, type, question, zone and finding zone, and the
// date.
struct LangCase {
  std::string name;
  std::string lang;
  std::string pdfLang;
  std::string concern, type, question, zone, findingZone, date;
};

class CliAuditPayloadLanguage : public CliAuditPayloadTest,
                                public ::testing::WithParamInterface<LangCase> {};

TEST_P(CliAuditPayloadLanguage, ContentTextsFollowThePdfLanguage) {
  const LangCase& c = GetParam();
  CliRun r = run({kAudit, "{}", "--lang", c.lang});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json p = Json::parse(r.out);
  EXPECT_EQ(p["lang"], c.pdfLang);
  EXPECT_EQ(p["audit"]["client"]["concerns"][0], c.concern);
  EXPECT_EQ(p["audit"]["property"]["type"], c.type);
  EXPECT_EQ(p["audit"]["intake"][0]["q"], c.question);
  EXPECT_EQ(p["audit"]["zones"][0]["name"], c.zone);
  EXPECT_EQ(p["audit"]["findings"][0]["zone"], c.findingZone);
  // Severity stays in English in every language.
  EXPECT_EQ(p["audit"]["findings"][0]["severity"], "High");
  EXPECT_EQ(p["audit"]["date"], c.date);
}

// Marathi translates every text, including the month inside the date. Bengali reports "en" and
// keeps the English texts even though the catalogue has Bengali entries, so a language the
// catalogue knows is not by itself enough to change the PDF language.
INSTANTIATE_TEST_SUITE_P(Languages, CliAuditPayloadLanguage,
                         ::testing::Values(LangCase{"Marathi", "mr", "mr", "आरोग्य", "दुकान",
                                                    "उद्दिष्ट?", "उत्तर", "ईशान्य", "7 मार्च 2025"},
                                           LangCase{"Bengali", "bn", "en", "Health", "Shop",
                                                    "Goal?", "North", "North-east", "7 Mar 2025"}),
                         [](const auto& info) { return info.param.name; });

struct UsageCase {
  std::string name;
  std::vector<std::string> args;
  std::string mentions;
};

class CliAuditPayloadUsage : public CliAuditPayloadTest,
                             public ::testing::WithParamInterface<UsageCase> {};

// Every usage error must give status 2, nothing on stdout, and one line on stderr containing the
// case's word.
TEST_P(CliAuditPayloadUsage, ExitsTwoWithOneLineAndNoOutput) {
  CliRun r = run(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  // The first newline must be the last character, so the message is exactly one line; the
  // assertion above keeps `size() - 1` from wrapping on an empty message.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CliAuditPayloadUsage,
    ::testing::Values(UsageCase{"MissingAnalyzer", {kAudit}, "expected 2 arguments"},
                      UsageCase{"AuditNotJson", {"{", "{}"}, "AUDIT"},
                      UsageCase{"AuditWrongShape", {R"({"findings":"x"})", "{}"}, "AUDIT"},
                      UsageCase{"AnalyzerNotObject", {kAudit, "[]"}, "ANALYZER"},
                      UsageCase{"AnalyzerValueNotText", {kAudit, R"({"Kitchen":3})"}, "ANALYZER"},
                      UsageCase{"UnknownLanguage", {kAudit, "{}", "--lang", "xx"}, "language"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vaastu
