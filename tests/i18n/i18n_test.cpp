/*
 * Tests the language layer: loading the catalogue from the JSON file named by VAASTU_I18N_FILE,
 * looking texts up with t and tq, restoring the saved language from preferences, switching with
 * setLang, and the fixed language table. Each test gets its own catalogue path and preferences
 * file from the fixture. resetI18nForTesting runs before and after every test, so no chosen or
 * decoded language carries over. initI18n and setLang return futures, and the helpers run the
 * event loop until these settle before any check. The tests expect English, a language without a
 * catalogue member, and any unusable catalogue all to give back the key itself.
 */
#include "i18n/i18n.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "store/pref_keys.h"
#include "store/qt_test_support.h"

namespace vaastu {
namespace {

using testing::waitFor;

// The preference key as a QString, for reading the saved choice back with prefs()->getString.
const QString kLangKey = prefkey::kAppLang.qkey();

// A catalogue file and a preferences file of its own for every test.
class I18nTest : public testing::TempPrefsFixture {
 protected:
  // The base set-up runs first so that _dir exists before the catalogue path is built. The
  // variable is set before the reset, so the next initI18n in the test reads this test's file.
  void SetUp() override {
    TempPrefsFixture::SetUp();
    _catalogue = _dir.filePath(QStringLiteral("i18n.json"));
    qputenv("VAASTU_I18N_FILE", QFile::encodeName(_catalogue));
    resetI18nForTesting();
  }
  // This is the reverse of SetUp: the language state is cleared while the variable still names
  // this test's file, and only then does the base remove the folder.
  void TearDown() override {
    resetI18nForTesting();
    qunsetenv("VAASTU_I18N_FILE");
    TempPrefsFixture::TearDown();
  }

  // ASSERT_TRUE inside a helper leaves only the helper, so a failed write is reported but the
  // calling test carries on.
  void writeCatalogue(const QByteArray& text) { ASSERT_TRUE(testing::writeAll(_catalogue, text)); }

  void init() { ASSERT_TRUE(waitFor(initI18n())); }

  // The code goes through Latin-1, which covers every code in the table, and the helper waits
  // until both the switch and the save have settled.
  void choose(const char* code) { ASSERT_TRUE(waitFor(setLang(QString::fromLatin1(code)))); }

  QString _catalogue;
};

// The "en" member shows that English ignores the catalogue. "Plot" maps to an empty text and
// "Five" to a number. "xx" has a member but is not in the language table, so it can never be
// chosen.
constexpr const char* kCatalogue = R"({
  "en": {"Compass": "Kompass"},
  "hi": {"Compass": "कम्पास", "Plot": "", "Five": 5},
  "ta": {"Compass": "திசைகாட்டி"},
  "xx": {"Compass": "unused"}
})";

TEST_F(I18nTest, EnglishReturnsTheKeyEvenWithAnEnglishMember) {
  writeCatalogue(kCatalogue);
  init();
  EXPECT_EQ(appLang()->code(), QStringLiteral("en"));
  // Even though "en" maps Compass to Kompass, English gives back the key.
  EXPECT_EQ(t("Compass"), "Compass");
}

TEST_F(I18nTest, TranslatesIntoTheChosenLanguage) {
  writeCatalogue(kCatalogue);
  init();
  choose("hi");
  EXPECT_EQ(tq("Compass"), QString::fromUtf8("कम्पास"));
  // A key the chosen language lacks falls back to the key itself.
  EXPECT_EQ(t("Unknown text"), "Unknown text");
  EXPECT_EQ(t("Five"), "5");  // numbers in the catalogue become text
  choose("ta");
  EXPECT_EQ(t("Compass"), "திசைகாட்டி");
}

TEST_F(I18nTest, EmptyTranslationStaysEmpty) {
  writeCatalogue(kCatalogue);
  init();
  choose("hi");
  // An empty translation is returned as it is and is not replaced by the key.
  EXPECT_EQ(t("Plot"), "");
}

TEST_F(I18nTest, LanguageWithoutAMemberStaysEnglish) {
  writeCatalogue(kCatalogue);
  init();
  // "mr" is in the table, so the choice is kept, but the catalogue has no "mr" member.
  choose("mr");
  EXPECT_EQ(appLang()->code(), QStringLiteral("mr"));
  EXPECT_EQ(t("Compass"), "Compass");
}

TEST_F(I18nTest, EmptyKeyIsEmptyInEveryLanguage) {
  writeCatalogue(R"({"hi": {"": "something"}})");
  init();
  // Runs over every entry of the table, so even "hi", which maps the empty key, must give an empty
  // text.
  for (const auto& lang : languages()) {
    choose(std::string(lang.code).c_str());
    EXPECT_EQ(t(""), "") << lang.code;
  }
}

// Catalogue files that cannot be used: every language shows English.
struct BadCatalogue {
  const char* name;
  QByteArray text;  // null: no file at all
};

void PrintTo(const BadCatalogue& c, std::ostream* os) {
  *os << c.name;
}

class BadCatalogueTest : public I18nTest, public ::testing::WithParamInterface<BadCatalogue> {};

TEST_P(BadCatalogueTest, GivesEnglishEverywhere) {
  // A null QByteArray writes no file at all, while an empty one writes a file of zero bytes; this
  // separates the Missing and Empty cases.
  if (!GetParam().text.isNull()) writeCatalogue(GetParam().text);
  init();
  for (const char* code : {"hi", "ta"}) {
    choose(code);
    EXPECT_EQ(t("Compass"), "Compass") << code;
    EXPECT_EQ(tq("Compass"), QStringLiteral("Compass")) << code;
    // After a bad catalogue no language reports a translation, not even the one whose member
    // parsed.
    EXPECT_FALSE(hasTranslation(code, "Compass"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    I18n, BadCatalogueTest,
    ::testing::Values(
        BadCatalogue{"Missing", QByteArray()}, BadCatalogue{"Empty", QByteArray("")},
        BadCatalogue{"NotJson", R"({"hi": {"Compass": "कम्पास")"},
        BadCatalogue{"TopLevelList", R"([{"hi": {"Compass": "कम्पास"}}])"},
        // One language's value is a text: no language survives, not even the good one.
        BadCatalogue{"OneLanguageIsText", R"({"hi": {"Compass": "कम्पास"}, "ta": "திசைகாட்டி"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The value seeded into preferences before init, and the language code init must end on.
struct SavedLang {
  const char* name;
  Json saved;  // null: nothing saved
  const char* expected;
};

void PrintTo(const SavedLang& c, std::ostream* os) {
  *os << c.name;
}

class SavedLangTest : public I18nTest, public ::testing::WithParamInterface<SavedLang> {};

TEST_P(SavedLangTest, IsRestoredOnlyWhenSelectable) {
  writeCatalogue(kCatalogue);
  if (!GetParam().saved.is_null()) seed(Json{{std::string(prefkey::kAppLang), GetParam().saved}});
  // The spy is attached before init, so restoring a saved language other than English counts as
  // one change. Staying on English emits nothing.
  QSignalSpy spy(appLang(), &AppLang::changed);
  init();
  EXPECT_EQ(appLang()->code(), QString::fromLatin1(GetParam().expected));
  EXPECT_EQ(currentLanguage(), GetParam().expected);
  // For example, "hi" is restored and expects 1 signal, while "HI" is not accepted, falls back to
  // "en" and expects 0.
  EXPECT_EQ(spy.count(), std::string_view(GetParam().expected) == "en" ? 0 : 1);
}

// "doi" is the last entry of the table and is restored even though the catalogue has no member for
// it. "xx" has a catalogue member but no table entry. Uppercase, empty and non-text values all
// fall back to "en".
INSTANTIATE_TEST_SUITE_P(
    I18n, SavedLangTest,
    ::testing::Values(SavedLang{"Nothing", Json(), "en"}, SavedLang{"Hindi", "hi", "hi"},
                      SavedLang{"Dogri", "doi", "doi"}, SavedLang{"OutsideTheTable", "xx", "en"},
                      SavedLang{"UpperCase", "HI", "en"}, SavedLang{"Empty", "", "en"},
                      SavedLang{"NotAText", 7, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(I18nTest, RestoredLanguageTranslatesAtOnce) {
  writeCatalogue(kCatalogue);
  seed(Json{{std::string(prefkey::kAppLang), "hi"}});
  init();
  // The restored language translates right after init, with no setLang call.
  EXPECT_EQ(tq("Compass"), QString::fromUtf8("कम्पास"));
}

// At start only the restored language is decoded; each other one when it is first chosen, and
// every switch gives that language's texts.
TEST_F(I18nTest, OnlyTheLanguagesShownAreDecoded) {
  writeCatalogue(kCatalogue);
  seed(Json{{std::string(prefkey::kAppLang), "hi"}});
  init();
  // Only the restored language is decoded; "en" never needs decoding and the others have not been
  // shown yet.
  EXPECT_TRUE(isLanguageDecoded("hi"));
  for (const char* code : {"en", "ta", "xx"}) EXPECT_FALSE(isLanguageDecoded(code)) << code;
  struct Step {
    const char* code;
    const char* compass;
  };
  // "ta" is decoded on first use. The second "hi" and "ta" show that a switch back gives the right
  // texts. "bn" has no member and gives the key.
  for (const Step& step : {Step{"ta", "திசைகாட்டி"}, Step{"en", "Compass"}, Step{"hi", "कम्पास"},
                           Step{"ta", "திசைகாட்டி"}, Step{"bn", "Compass"}}) {
    choose(step.code);
    EXPECT_EQ(tq("Compass"), QString::fromUtf8(step.compass)) << step.code;
  }
  EXPECT_TRUE(isLanguageDecoded("ta"));
  // "xx" was never chosen, so it stays undecoded.
  EXPECT_FALSE(isLanguageDecoded("xx"));
}

TEST_F(I18nTest, SetLangSwitchesBeforeSavingAndThenSaves) {
  writeCatalogue(kCatalogue);
  init();
  QSignalSpy spy(appLang(), &AppLang::changed);
  // The future is not waited on yet, so the checks below see the state before the save settles.
  auto saved = setLang(QStringLiteral("ta"));
  // Visible at once, saved later.
  EXPECT_EQ(appLang()->code(), QStringLiteral("ta"));
  EXPECT_EQ(t("Compass"), "திசைகாட்டி");
  ASSERT_EQ(spy.count(), 1);
  // The changed signal carries the new code as its first argument.
  EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("ta"));
  ASSERT_TRUE(waitFor(saved));
  // Reads the file on disk, so the save must have reached the file and not only memory.
  EXPECT_EQ(testing::readPrefsFile(_path)[std::string(prefkey::kAppLang.key)], "ta");
}

TEST_F(I18nTest, SetLangOutsideTheTableSwitchesToEnglishAndSavesIt) {
  writeCatalogue(kCatalogue);
  init();
  choose("hi");
  choose("klingon");
  EXPECT_EQ(appLang()->code(), QStringLiteral("en"));
  EXPECT_EQ(t("Compass"), "Compass");
  // The saved "en" replaces the "hi" saved by the earlier choice.
  EXPECT_EQ(prefs()->getString(kLangKey), QStringLiteral("en"));
}

TEST_F(I18nTest, ChoosingTheCurrentLanguageAgainDoesNotNotify) {
  writeCatalogue(kCatalogue);
  init();
  choose("hi");
  QSignalSpy spy(appLang(), &AppLang::changed);
  choose("hi");
  // Choosing the language already shown emits nothing. Over the four choices only the switch from
  // hi to en counts, for a total of 1.
  EXPECT_EQ(spy.count(), 0);
  choose("en");
  choose("en");
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(I18nTest, FailedSaveKeepsTheChoiceForThisRun) {
  writeCatalogue(kCatalogue);
  // A preferences path that can never be written.
  ASSERT_TRUE(testing::writeAll(_dir.filePath(QStringLiteral("file")), "x"));
  qputenv("VAASTU_PREFS_FILE", QFile::encodeName(_dir.filePath(QStringLiteral("file/p.json"))));
  // The instance is dropped so that the next use reads the new VAASTU_PREFS_FILE.
  Preferences::resetInstanceForTesting();
  init();
  // choose only waits for the future to settle; the failed save does not undo the switch.
  choose("hi");
  EXPECT_EQ(appLang()->code(), QStringLiteral("hi"));
  EXPECT_EQ(tq("Compass"), QString::fromUtf8("कम्पास"));
}

TEST(QsTest, ConvertsUtf8Exactly) {
  EXPECT_EQ(qs("ଓଡ଼ିଆ"), QString::fromUtf8("ଓଡ଼ିଆ"));
  // Three bytes with a NUL in the middle stay three characters, so the conversion stops at the
  // given length and not at the NUL.
  EXPECT_EQ(qs(std::string_view("a\0b", 3)).size(), 3);
  EXPECT_TRUE(qs("").isEmpty());
}

TEST(LanguageTableTest, SeventeenCodesWithEnglishFirst) {
  ASSERT_EQ(languages().size(), 17u);
  EXPECT_EQ(languages().front().code, "en");
  EXPECT_EQ(languages().back().code, "doi");
  EXPECT_EQ(findLanguage("or")->shortLabel, "ଓଡ଼ି");
  // A code outside the table gives a null pointer rather than English.
  EXPECT_EQ(findLanguage("xx"), nullptr);
}

}  // namespace
}  // namespace vaastu
