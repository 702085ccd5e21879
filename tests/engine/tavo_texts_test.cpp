// The suite text table and its lookups.
#include "engine/tavo_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/i18n.h"
#include "engine/tavo_suite.h"

namespace vaastu {
namespace {

// The texts the suite screens of this application look up.
const char* const kSuiteKeys[] = {
    "TAVO apps",
    "Update available",
    "Connect my TAVO apps",
    "Shares these details with every TAVO app on this device, so you enter them once.",
    "Nothing to share yet — fill in your details in this app first.",
    "Connect",
    "No other TAVO app to connect yet.",
    "Connected — your other TAVO apps now have these details.",
    "Could not open it.",
    "Updates",
    "Check again",
    "This app",
    "Up to date",
    "Released",
    "Update",
    "All your TAVO apps are up to date.",
    "Update downloaded — it installs when you close the app.",
    "Restart now",
    "Updating to the new version…",
    "Downloading…",
    "Could not download — check your internet connection.",
    "Name",
    "Date of birth",
    "Mobile",
    "Business",
    "Vehicle no.",
    "Plot length (ft)",
    "Plot breadth (ft)",
    "Bearing (°)",
    "Facing",
};

// Each test starts from a small catalogue that holds "Update" only in Sanskrit ("sa") and "Shown
// once." in Sanskrit and Hindi. TearDown puts the language back to English and clears the
// catalogue, so no language or catalogue entry carries over into the next test.
class TavoTexts : public testing::Test {
 protected:
  void SetUp() override {
    // The tests depend on these entries. "Update" has a table row, but "sa" has no table column,
    // so the Sanskrit text can only come from here. "Shown once." has no table row, so every
    // language has to reach the catalogue for it.
    ASSERT_TRUE(loadCatalogue(R"({"sa":{"Update":"नवीकरणम्","Shown once.":"एकवारं दर्शितम्।"},
                                  "hi":{"Shown once.":"एक बार दिखाया गया।"}})"));
  }
  void TearDown() override {
    setCurrentLanguage("en");
    clearCatalogue();
  }
};

// Every row is checked the same way. Its English key must be unique. Each language column must be
// non-empty and must differ from the English. If the key contains "TAVO", each translation must
// keep that word.
TEST_F(TavoTexts, EveryRowHasAllTwelveEntriesAndKeepsTheBrandWord) {
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < tavoTextRowCount(); ++i) {
    const TavoTextRow& row = tavoTextRows()[i];
    SCOPED_TRACE(std::string(row.english));
    // std::set::insert reports false in .second when the key is already present, so a repeated
    // English key fails here.
    EXPECT_TRUE(seen.insert(row.english).second) << "row twice";
    const bool brand = row.english.find("TAVO") != std::string_view::npos;
    for (std::size_t c = 0; c < kTavoTextLanguages.size(); ++c) {
      const std::string_view entry = row.translations[c];
      EXPECT_FALSE(entry.empty()) << kTavoTextLanguages[c];
      // A column that equals the English text counts as untranslated, even when it is non-empty.
      EXPECT_NE(entry, row.english) << kTavoTextLanguages[c] << " left in English";
      if (brand) {
        EXPECT_NE(entry.find("TAVO"), std::string_view::npos) << kTavoTextLanguages[c];
      }
    }
  }
}

// Each key the suite screens look up must resolve to a row.
TEST_F(TavoTexts, TheTableHoldsEveryKeyTheScreensUse) {
  for (const char* key : kSuiteKeys) EXPECT_NE(findTavoText(key), nullptr) << key;
  // Rows are unique (checked above). So this count leaves room for no row beyond the suite keys
  // plus one row per tavoCatalogue() entry.
  EXPECT_EQ(tavoTextRowCount(), std::size(kSuiteKeys) + tavoCatalogue().size());
}

// Pins the exact text in columns 0, 4 and 11 of one row, so a shift in the column order of
// kTavoTextLanguages shows up here.
TEST_F(TavoTexts, TheDocumentedTitleRowReadsAsGiven) {
  const TavoTextRow* row = findTavoText("TAVO apps");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->translations[0], "TAVO ऐप्स");
  EXPECT_EQ(row->translations[4], "TAVO செயலிகள்");
  EXPECT_EQ(row->translations[11], "TAVO एप्स");
}

// rt() uses the table column when the current language has one. English returns the key itself. A
// language with no column falls back to the catalogue, and then to the key when the catalogue has
// no entry either.
TEST_F(TavoTexts, LanguagesWithAColumnUseTheTableOthersTheCatalogue) {
  setCurrentLanguage("hi");
  EXPECT_EQ(rt("Update"), "अपडेट करें");
  setCurrentLanguage("en");
  EXPECT_EQ(rt("Update"), "Update");
  setCurrentLanguage("sa");  // no column: the catalogue
  EXPECT_EQ(rt("Update"), "नवीकरणम्");
  setCurrentLanguage("kok");  // no column and no catalogue entry: the key
  EXPECT_EQ(rt("Update"), "Update");
}

// For a key with no row, rt() must give the same result as the plain catalogue lookup t() in each
// language, whether or not that language has a table column. A key known to neither the table nor
// the catalogue comes back unchanged.
TEST_F(TavoTexts, ATextWithoutARowGoesToTheCatalogueInEveryLanguage) {
  for (std::string_view code : {"en", "hi", "ta", "sa", "doi"}) {
    setCurrentLanguage(code);
    EXPECT_EQ(rt("Shown once."), t("Shown once.")) << code;
    EXPECT_EQ(rt("A registry text the table does not know."),
              "A registry text the table does not know.")
        << code;
  }
  // Shows that the fallback really reaches the catalogue, rather than rt() and t() both just
  // returning the key.
  setCurrentLanguage("hi");
  EXPECT_EQ(rt("Shown once."), "एक बार दिखाया गया।");
}

// tavoAbout() looks in three places in order. First the app's own about_t entry for the current
// language, if it is non-empty. Then the table row whose English key is the app's about text. Then
// that English text itself.
TEST_F(TavoTexts, AboutPrefersTheAppsOwnNonEmptyTranslation) {
  TavoApp app = TavoApp::fromJson(Json::parse(
      R"({"id":"anka","about":"Numerology of names, dates of birth, mobile and vehicle numbers.",
          "about_t":{"ta":"பெயர் எண் கணிதம்.","hi":""}})"));
  setCurrentLanguage("ta");
  EXPECT_EQ(tavoAbout(app), "பெயர் எண் கணிதம்.");
  setCurrentLanguage("hi");  // empty entry counts as missing: the table
  EXPECT_EQ(tavoAbout(app), "नाम, जन्म तिथि, मोबाइल और वाहन नंबर का अंक ज्योतिष।");
  setCurrentLanguage("en");
  EXPECT_EQ(tavoAbout(app), app.about);

  // After the change, Bengali has no about_t entry and no row, so it gets the English text. Tamil
  // still gets its own about_t entry, because that entry wins even though the table has no row for
  // the new text.
  app.about = "Something new from the server.";  // no row: the English text
  setCurrentLanguage("bn");
  EXPECT_EQ(tavoAbout(app), "Something new from the server.");
  setCurrentLanguage("ta");
  EXPECT_EQ(tavoAbout(app), "பெயர் எண் கணிதம்.");
}

}  // namespace
}  // namespace vaastu
