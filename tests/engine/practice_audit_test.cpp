// Finding suggestions, zone filling and the audit PDF payload and file name.
#include "engine/practice_audit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/i18n.h"
#include "engine/practice_reports.h"
#include "engine/practice_scoring.h"
#include "engine/vaastu_reference.h"
#include "practice_test_util.h"

namespace vaastu {
namespace {

using namespace std::chrono;
using practice_test::smallDocument;

// Builds the fixed "today" that auditPdfFileName uses when the audit has no date.
constexpr year_month_day date(int y, unsigned m, unsigned d) {
  return year_month_day{year{y}, month{m}, day{d}};
}

// Translations in a Devanagari language (Marathi, Hindi) and in two that are not (Tamil,
// Bengali), so that each test can tell the PDF's language from the screen's.
const char* const kCatalogue = R"({
  "hi": {"Kitchen": "रसोई", "North-east": "ईशान", "Master Bedroom": "मास्टर बेडरूम",
         "South-west": "नैऋत्य", "Mar": "मार्च", "Health": "स्वास्थ्य", "Home": "घर",
         "Goal?": "लक्ष्य?", "North": "उत्तर", "Centre": "केंद्र"},
  "mr": {"Kitchen": "स्वयंपाकघर", "North-east": "ईशान्य", "Mar": "मार्च", "Health": "आरोग्य",
         "Home": "घर", "Goal?": "उद्दिष्ट?", "North": "उत्तर", "Centre": "मध्य"},
  "ta": {"Kitchen": "சமையலறை", "North-east": "வடகிழக்கு", "Mar": "மார்ச்", "Health": "உடல்நலம்",
         "Home": "வீடு", "Goal?": "இலக்கு?"},
  "bn": {"Kitchen": "রান্নাঘর", "Health": "স্বাস্থ্য", "Home": "বাড়ি", "Goal?": "লক্ষ্য?",
         "Mar": "মার্চ"}
})";

// Loads kCatalogue and starts in English. TearDown undoes both because the language and catalogue
// outlive a single test.
class AuditEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loadCatalogue(kCatalogue));
    setCurrentLanguage("en");
  }
  void TearDown() override {
    clearCatalogue();
    setCurrentLanguage("en");
  }
  // Id "a1" with empty date, consultant and follow-up, as the full constructor call in PayloadTest
  // shows.
  static Audit blankAudit() { return Audit("a1", "", "", ""); }
  // Each test gets fresh content from smallDocument, whose zone names cover N, NE and C, with C
  // named "Centre".
  PracticeData data{smallDocument()};
};

// `name` labels the case, `current` is the screen language set, and `expected` is what pdfLang
// must give.
struct PdfLangCase {
  std::string name;
  std::string current;
  std::string expected;
};

class PdfLangTest : public AuditEngineTest, public ::testing::WithParamInterface<PdfLangCase> {};

// The kept codes include "ne", "sa", "mai", "kok" and "doi", which have no catalogue texts. So the
// choice depends on the code alone, not on what is translated.
TEST_P(PdfLangTest, DevanagariLanguagesKeepTheirCodeOthersGiveEnglish) {
  setCurrentLanguage(GetParam().current);
  EXPECT_EQ(pdfLang(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PdfLangTest,
    ::testing::Values(PdfLangCase{"English", "en", "en"}, PdfLangCase{"Hindi", "hi", "hi"},
                      PdfLangCase{"Marathi", "mr", "mr"}, PdfLangCase{"Nepali", "ne", "ne"},
                      PdfLangCase{"Sanskrit", "sa", "sa"}, PdfLangCase{"Maithili", "mai", "mai"},
                      PdfLangCase{"Konkani", "kok", "kok"}, PdfLangCase{"Dogri", "doi", "doi"},
                      PdfLangCase{"Bengali", "bn", "en"}, PdfLangCase{"Tamil", "ta", "en"},
                      PdfLangCase{"Punjabi", "pa", "en"}, PdfLangCase{"Odia", "or", "en"}),
    [](const auto& info) { return info.param.name; });

// pt goes through the catalogue only when pdfLang keeps the language. Under Tamil it returns the
// key, while t still gives the Tamil text. Keys missing from the catalogue come back unchanged in
// either case.
TEST_F(AuditEngineTest, PtTranslatesOnlyForAPdfLanguage) {
  setCurrentLanguage("hi");
  EXPECT_EQ(pt("Kitchen"), "रसोई");
  EXPECT_EQ(pt("Not in the catalogue"), "Not in the catalogue");
  setCurrentLanguage("ta");
  EXPECT_EQ(pt("Kitchen"), "Kitchen");
  EXPECT_EQ(std::string(t("Kitchen")), "சமையலறை");
}

// A "YYYY-MM-DD" text becomes day without a leading zero, then the short month through the PDF
// language, then the year. Text that is not such a date, including empty text, comes back as
// given.
TEST_F(AuditEngineTest, NiceInWritesTheMonthInThePdfLanguage) {
  setCurrentLanguage("mr");
  EXPECT_EQ(niceDateInPdfLang("2025-03-07"), "7 मार्च 2025");
  setCurrentLanguage("ta");
  // The screen shows the Tamil month; the PDF of a Tamil user is English.
  EXPECT_EQ(niceDate("2025-03-07"), "7 மார்ச் 2025");
  EXPECT_EQ(niceDateInPdfLang("2025-03-07"), "7 Mar 2025");
  EXPECT_EQ(niceDateInPdfLang("next week"), "next week");
  EXPECT_EQ(niceDateInPdfLang(""), "");
}

// The issue joins the room with the content's name for the zone, and the remedy is copied from the
// room's reference entry. The severity of high, not reversible and not relevant is "High". A
// non-empty id is generated for the finding.
TEST_F(AuditEngineTest, KitchenInTheNorthEastIsAHighFindingThatCannotBeUndone) {
  Audit a = blankAudit();
  const SuggestOutcome out = suggestFindings(data, a, {{"Kitchen", "NE"}});
  EXPECT_EQ(out.added, 1);
  ASSERT_EQ(a.findings.size(), 1u);
  const Finding& f = a.findings[0];
  EXPECT_EQ(f.zone, "NE");
  EXPECT_EQ(f.issue, "Kitchen — North-east");
  EXPECT_EQ(f.impact, "high");
  EXPECT_FALSE(f.reversible);
  EXPECT_FALSE(f.relevant);
  EXPECT_EQ(f.reason, "");
  EXPECT_EQ(f.remedy, std::string(findRoom("Kitchen")->remedy));
  EXPECT_EQ(severity(f.impact, f.reversible, f.relevant), "High");
  EXPECT_FALSE(f.id.empty());
}

TEST_F(AuditEngineTest, OtherRoomsGiveMediumFindingsAndInBetweenZonesFoldToTheirDirection) {
  Audit a = blankAudit();
  // "wsw" is read in capitals and folds to its main direction, the west.
  suggestFindings(data, a, {{"Living / Drawing Room", "wsw"}});
  ASSERT_EQ(a.findings.size(), 1u);
  // The parent in the zone reference decides the fold, so this checks the code against the table
  // rather than a fixed letter.
  EXPECT_EQ(a.findings[0].zone, std::string(findZone("WSW")->parent));
  EXPECT_EQ(a.findings[0].zone, "W");
  EXPECT_EQ(a.findings[0].impact, "medium");
  // With no content name for W, the issue falls back to the zone code.
  EXPECT_EQ(a.findings[0].issue, "Living / Drawing Room — W");  // the content names no W
  EXPECT_EQ(severity(a.findings[0].impact, false, false), "Medium");
}

TEST_F(AuditEngineTest, SuggestingTwiceAddsEachFindingAndStrengthOnce) {
  Audit a = blankAudit();
  // Kitchen in NE gives a finding and Master Bedroom in SW gives a strength. Kitchen2 in N adds
  // neither.
  const Placements rooms = {{"Kitchen", "NE"}, {"Master Bedroom", "SW"}, {"Kitchen2", "N"}};
  SuggestOutcome first = suggestFindings(data, a, rooms);
  EXPECT_EQ(first.added, 1);
  EXPECT_EQ(first.strengthsAdded, 1);
  EXPECT_EQ(a.strengths, (std::vector<std::string>{"Master Bedroom — SW"}));
  SuggestOutcome second = suggestFindings(data, a, rooms);
  // The second run adds nothing because the same finding and strength are already in the audit.
  EXPECT_EQ(second.added, 0);
  EXPECT_EQ(second.strengthsAdded, 0);
  EXPECT_EQ(a.findings.size(), 1u);
  EXPECT_EQ(a.strengths.size(), 1u);
}

// The suggestion texts are written in the language pdfLang picks at the time of the call, so each
// audit here follows the language set just before it.
TEST_F(AuditEngineTest, SuggestionsAreWrittenInThePdfLanguage) {
  Audit hindi = blankAudit();
  setCurrentLanguage("hi");
  suggestFindings(data, hindi, {{"Kitchen", "NE"}});
  ASSERT_EQ(hindi.findings.size(), 1u);
  // Room and zone are both taken from the Hindi catalogue.
  EXPECT_EQ(hindi.findings[0].issue, "रसोई — ईशान");
  EXPECT_EQ(hindi.findings[0].zone, "NE");  // codes are never translated

  Audit tamil = blankAudit();
  setCurrentLanguage("ta");
  suggestFindings(data, tamil, {{"Kitchen", "NE"}});
  ASSERT_EQ(tamil.findings.size(), 1u);
  // Tamil is not a PDF language, so the issue and the remedy stay English although the catalogue
  // has a Tamil "Kitchen".
  EXPECT_EQ(tamil.findings[0].issue, "Kitchen — North-east");
  EXPECT_EQ(tamil.findings[0].remedy, std::string(findRoom("Kitchen")->remedy));
}

// An empty placement list changes nothing, so the existing strengths survive and fillZones reports
// false.
TEST_F(AuditEngineTest, NothingPlacedLeavesTheAuditAlone) {
  Audit a = blankAudit();
  a.strengths = {"Light"};
  const Audit before = a;
  EXPECT_EQ(suggestFindings(data, a, {}).added, 0);
  EXPECT_FALSE(fillZones(a, {}));
  EXPECT_EQ(a, before);
}

// "SSE" folds into S and lower-case "ne" into NE. Rooms sharing a main direction are joined with
// ", " in placement order.
TEST_F(AuditEngineTest, FillZonesGroupsRoomsByMainDirectionAndAddsNothingTheSecondTime) {
  Audit a = blankAudit();
  const Placements rooms = {
      {"Kitchen", "SSE"}, {"Pooja / Prayer Room", "ne"}, {"Master Bedroom", "S"}};
  ASSERT_TRUE(fillZones(a, rooms));
  EXPECT_EQ(a.zones["S"]["there"], "Kitchen, Master Bedroom");
  EXPECT_EQ(a.zones["NE"]["there"], "Pooja / Prayer Room");
  const Audit once = a;
  // The repeat still returns true though nothing changes, so the result does not signal a change.
  ASSERT_TRUE(fillZones(a, rooms));
  EXPECT_EQ(a, once);
}

// Existing "there" text is split on commas, trimmed, and stripped of empty parts. A room already
// listed, like Kitchen, is not added twice, and "notes" is left as it was.
TEST_F(AuditEngineTest, FillZonesKeepsWhatIsThereAndTidiesItsCommas) {
  Audit a = blankAudit();
  a.zones["S"] = {{"there", " Sofa ,, Kitchen , "}, {"notes", "damp wall"}};
  fillZones(a, {{"Kitchen", "S"}, {"Master Bedroom", "S"}});
  EXPECT_EQ(a.zones["S"]["there"], "Sofa, Kitchen, Master Bedroom");
  EXPECT_EQ(a.zones["S"]["notes"], "damp wall");
}

// Room names in "there" follow the PDF language: Hindi is translated, Tamil stays English.
TEST_F(AuditEngineTest, FillZonesWritesRoomNamesInThePdfLanguage) {
  Audit a = blankAudit();
  setCurrentLanguage("hi");
  fillZones(a, {{"Kitchen", "SE"}});
  EXPECT_EQ(a.zones["SE"]["there"], "रसोई");
  setCurrentLanguage("ta");
  Audit b = blankAudit();
  fillZones(b, {{"Kitchen", "SE"}});
  EXPECT_EQ(b.zones["SE"]["there"], "Kitchen");
}

// The payload of a full audit, key by key.
class PayloadTest : public AuditEngineTest {
 protected:
  // Built so that the payload has to drop parts. The NE zone holds only blanks, f3's issue is
  // blanks, and the intake has a key that no content question uses.
  Audit fullAudit() {
    Audit a("a1", "2025-03-07", "R. Rao", "2025-03-28");
    a.client = "Mehta";
    a.address = "12 Lake Road";
    a.type = "Home";
    a.summary = "Good home.";
    a.notes = "Call first.";
    a.concerns.insert("Health");
    a.intake = {{"goal", "Better sleep"}, {"unknown", "ignored"}};
    a.zones["N"] = {{"there", "Door"}};
    a.zones["NE"] = {{"there", "  "}, {"notes", " "}};
    a.zones["C"] = {{"notes", "open"}};
    a.findings = {Finding("f1", "N", "Low thing", "", "low", "", true, false),
                  Finding("f2", "NE", "Toilet", "Dirty", "high", "Move it", false, false),
                  Finding("f3", "N", "  ", "", "high", "", false, false)};
    a.strengths = {"Bright", "Quiet"};
    return a;
  }
};

// In the expected text, zones follow the content order N, NE, C, with blank NE left out and N's
// missing notes sent as "". Findings go High before Low, so f2 precedes f1, and blank f3 is gone.
// Intake sends the question text and drops "unknown". The single Kitchen in SE gives the score of
// 100.
TEST_F(PayloadTest, KeysComeInTheirDocumentedOrder) {
  const Json p = auditPayload(data, fullAudit(), {{"Kitchen", "SE"}});
  EXPECT_EQ(p.dump(),
            R"({"lang":"en","audit":{"client":{"name":"Mehta","concerns":["Health"]},)"
            R"("property":{"type":"Home","address":"12 Lake Road"},"date":"7 Mar 2025",)"
            R"("consultant":"R. Rao","score":100,"summary":"Good home.",)"
            R"("strengths":["Bright","Quiet"],"intake":[{"q":"Goal?","a":"Better sleep"}],)"
            R"("zones":[{"name":"North","there":"Door","notes":""},)"
            R"({"name":"Centre","there":"","notes":"open"}],)"
            R"("findings":[{"severity":"High","zone":"North-east","issue":"Toilet",)"
            R"("reason":"Dirty","remedy":"Move it"},{"severity":"Low","zone":"North",)"
            R"("issue":"Low thing","reason":"","remedy":""}],)"
            R"("followup":"28 Mar 2025","notes":"Call first."}})");
}

// A null score distinguishes "nothing to score" from a real score of 0.
TEST_F(PayloadTest, ScoreIsNullWithoutPlacedRooms) {
  EXPECT_TRUE(auditPayload(data, fullAudit(), {})["audit"]["score"].is_null());
  // Rooms the analysis does not know are not placed rooms either.
  EXPECT_TRUE(auditPayload(data, fullAudit(), {{"Moat", "N"}})["audit"]["score"].is_null());
}

// Even with nothing filled in, the lists are empty arrays and the dates are empty texts, never
// null or missing.
TEST_F(PayloadTest, EmptyAuditSendsEmptyListsAndTexts) {
  const Json p = auditPayload(data, blankAudit(), {})["audit"];
  EXPECT_EQ(p["intake"], Json::array());
  EXPECT_EQ(p["zones"], Json::array());
  EXPECT_EQ(p["findings"], Json::array());
  EXPECT_EQ(p["date"], "");
  EXPECT_EQ(p["followup"], "");
}

// Concerns, type, intake question, zone names and date all go through the PDF language. Under
// Marathi they are translated.
TEST_F(PayloadTest, MarathiSendsContentTextsInMarathiBengaliInEnglish) {
  setCurrentLanguage("mr");
  Json p = auditPayload(data, fullAudit(), {});
  EXPECT_EQ(p["lang"], "mr");
  EXPECT_EQ(p["audit"]["client"]["concerns"], Json::array({"आरोग्य"}));
  EXPECT_EQ(p["audit"]["property"]["type"], "घर");
  EXPECT_EQ(p["audit"]["intake"][0]["q"], "उद्दिष्ट?");
  EXPECT_EQ(p["audit"]["zones"][0]["name"], "उत्तर");
  EXPECT_EQ(p["audit"]["findings"][0]["zone"], "ईशान्य");
  // Severity is computed from impact, reversible and relevant, not looked up in the catalogue.
  EXPECT_EQ(p["audit"]["findings"][0]["severity"], "High");  // always English
  EXPECT_EQ(p["audit"]["date"], "7 मार्च 2025");

  setCurrentLanguage("bn");
  p = auditPayload(data, fullAudit(), {});
  // Bengali is not kept by pdfLang, so the payload is English although the catalogue has Bengali
  // texts for the same keys.
  EXPECT_EQ(p["lang"], "en");
  EXPECT_EQ(p["audit"]["client"]["concerns"], Json::array({"Health"}));
  EXPECT_EQ(p["audit"]["property"]["type"], "Home");
  EXPECT_EQ(p["audit"]["intake"][0]["q"], "Goal?");
  EXPECT_EQ(p["audit"]["date"], "7 Mar 2025");
}

// `name` labels the case, `client` and `date` fill the audit, and `expected` is the whole file
// name.
struct FileNameCase {
  std::string name;
  std::string client;
  std::string date;
  std::string expected;
};

class PdfFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

// The second argument is the today used when the audit date is empty.
TEST_P(PdfFileNameTest, ClientAndDateBecomeASafeFileName) {
  Audit a("a1", GetParam().date, "", "");
  a.client = GetParam().client;
  EXPECT_EQ(auditPdfFileName(a, date(2026, 1, 5)), GetParam().expected);
}

// A run of characters other than ASCII letters, digits and hyphens becomes one hyphen, so "A. B. &
// Sons" gives "A-B-Sons". An all-Devanagari name shrinks to a single hyphen rather than the
// "client" that an empty name gets. The date is cleaned the same way, so "../../etc/x" gives
// "-etc-x" with no dot or slash left. A client name longer than 80 characters is cut to 80.
INSTANTIATE_TEST_SUITE_P(
    Names, PdfFileNameTest,
    ::testing::Values(
        FileNameCase{"Punctuation", "A. B. & Sons", "2025-03-07",
                     "vaastu-audit-A-B-Sons-2025-03-07.pdf"},
        FileNameCase{"EmptyClient", "", "2025-03-07", "vaastu-audit-client-2025-03-07.pdf"},
        FileNameCase{"DevanagariOnly", "मेहता", "2025-03-07", "vaastu-audit---2025-03-07.pdf"},
        FileNameCase{"NoDateGivesToday", "Mehta", "", "vaastu-audit-Mehta-2026-01-05.pdf"},
        FileNameCase{"DateCannotLeaveTheFolder", "Mehta", "../../etc/x",
                     "vaastu-audit-Mehta--etc-x.pdf"},
        FileNameCase{"VeryLongName", std::string(300, 'x'), "2025-03-07",
                     "vaastu-audit-" + std::string(80, 'x') + "-2025-03-07.pdf"}),
    [](const auto& info) { return info.param.name; });

// The table must hold 16 rows in a fixed order, each with an icon and a remedy.
TEST(RemediesTableTest, SixteenRowsWithUniqueDoshasInTableOrder) {
  const auto rows = remedyTable();
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows.front().dosha, "Toilet in the North-East");
  EXPECT_EQ(rows.back().dosha, "Septic tank / STP in the NE, SW or centre");
  for (const RemedyRow& row : rows) {
    // The address check holds only if remedyTable hands back the stored rows, not copies. It also
    // shows each dosha finds its own row, so no two rows share one.
    EXPECT_EQ(findRemedy(row.dosha), &row);
    EXPECT_FALSE(row.icon.empty());
    EXPECT_FALSE(row.remedy.empty());
  }
  // toJson writes the keys in the order dosha, icon, effect, remedy.
  EXPECT_EQ(
      rows[7].toJson().dump(),
      R"({"dosha":"Mirror facing the bed","icon":"🪞","effect":"Disturbs sleep, health and )"
      R"(relationships (energy bounces back at night).","remedy":"Cover the mirror at night )"
      R"(with a cloth, or reposition it so it does not reflect the sleeping person."})");
}

}  // namespace
}  // namespace vaastu
