/*
 * Checks the plural choice per language code, then checks that tn puts the count into the singular
 * or plural text that choice selects. The fixture loads a small Hindi and Tamil catalogue and
 * clears it after each test.
 */
#include "engine/i18n_plural.h"

#include <gtest/gtest.h>

#include "engine/i18n.h"

namespace vaastu {
namespace {

// English gives the singular only for 1, so 0, 2, 11 and -1 are plural. "hi", "bn", "pa" and "doi"
// also give it for 0, while "ta", "mr" and "kok" do not. Since "ml" with 21 stays plural, no
// last-digit rule is in play.
TEST(Plural, EachLanguageTakesTheSingularForItsOwnCounts) {
  const struct {
    const char* lang;
    long long n;
    bool singular;
  } cases[] = {
      {"en", 1, true},  {"en", 0, false},  {"en", 2, false}, {"en", 11, false}, {"en", -1, false},
      {"hi", 0, true},  {"hi", 1, true},   {"hi", 2, false}, {"bn", 0, true},   {"pa", 0, true},
      {"doi", 0, true}, {"ta", 0, false},  {"ta", 1, true},  {"mr", 0, false},  {"ml", 21, false},
      {"or", 1, true},  {"kok", 0, false}, {"sa", 2, false},
  };
  // Streaming the code and count names the failing row, because one test covers every case.
  for (const auto& c : cases)
    EXPECT_EQ(takesSingular(c.lang, c.n), c.singular) << c.lang << " " << c.n;
}

class PluralLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only "hi" and "ta" get texts, so English and "mr" fall back to the keys. Both the singular
    // and the plural English key need their own translation.
    ASSERT_TRUE(loadCatalogue(R"({"hi": {"%n hard limit": "%n कठोर सीमा",
                                         "%n hard limits": "%n कठोर सीमाएँ"},
                                  "ta": {"%n hard limit": "%n வரம்பு",
                                         "%n hard limits": "%n வரம்புகள்"}})"));
  }
  // Catalogue and language are shared by every test, so both go back to empty and English here.
  void TearDown() override {
    clearCatalogue();
    setCurrentLanguage("en");
  }
  static std::string limits(long long n) { return tn(n, "%n hard limit", "%n hard limits"); }
};

TEST_F(PluralLookup, TheCountGoesIntoTheFormItsLanguageChooses) {
  setCurrentLanguage("en");
  EXPECT_EQ(limits(1), "1 hard limit");
  EXPECT_EQ(limits(0), "0 hard limits");
  EXPECT_EQ(limits(12), "12 hard limits");
  setCurrentLanguage("hi");
  // Hindi takes the singular for 0, where English at the top took "0 hard limits".
  EXPECT_EQ(limits(0), "0 कठोर सीमा");
  EXPECT_EQ(limits(1), "1 कठोर सीमा");
  EXPECT_EQ(limits(3), "3 कठोर सीमाएँ");
  setCurrentLanguage("ta");
  EXPECT_EQ(limits(0), "0 வரம்புகள்");
  EXPECT_EQ(limits(1), "1 வரம்பு");
  // A language without the texts falls back to English, still counted right.
  setCurrentLanguage("mr");
  EXPECT_EQ(limits(1), "1 hard limit");
}

TEST_F(PluralLookup, OnlyPercentNIsReplaced) {
  setCurrentLanguage("en");
  // Every "%n" is replaced, while "100%" and the bare "%" stay as written.
  EXPECT_EQ(tn(5, "%n of %n", "%n of %n, 100% %"), "5 of 5, 100% %");
  EXPECT_EQ(tn(1, "no number", "x"), "no number");
  // A negative count takes the English plural, and the "%" after the placeholder is kept.
  EXPECT_EQ(tn(-2, "%n", "%n%"), "-2%");
}

}  // namespace
}  // namespace vaastu
