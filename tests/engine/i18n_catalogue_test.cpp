// Decoding of catalogue files: the streaming reader must give exactly what reading the whole
// document and converting it would give, and nothing at all for a file it cannot use.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/i18n.h"
#include "engine/json.h"
#include "support/test_paths.h"

namespace vaastu {
namespace {

using Expected = std::map<std::string, std::map<std::string, std::string>>;

// The straightforward reading: whole document, then every value turned into text.
std::optional<Expected> viaDocument(std::string_view text) {
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!doc.is_object()) return std::nullopt;
  Expected out;
  for (auto& [lang, entries] : doc.items()) {
    if (!entries.is_object()) return std::nullopt;
    auto& m = out[lang];
    for (auto& [key, value] : entries.items())
      m[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return out;
}

class CatalogueDecodingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    clearCatalogue();
    setCurrentLanguage("en");
  }

  // Installs the decoded text and checks every pair of the expected catalogue through `t`.
  void expectSameAsDocument(std::string_view text) {
    const std::optional<Expected> expected = viaDocument(text);
    ASSERT_TRUE(expected.has_value()) << "the case itself must be a usable catalogue";
    CatalogueData data = parseCatalogue(text);
    ASSERT_TRUE(data.ok());
    installCatalogue(std::move(data));
    for (const auto& [lang, entries] : *expected) {
      setCurrentLanguage(lang);
      for (const auto& [key, value] : entries) {
        EXPECT_TRUE(hasTranslation(lang, key)) << lang << " / " << key;
        // `t` never translates into English nor an empty key.
        if (lang != "en" && !key.empty()) {
          EXPECT_EQ(t(key), value) << lang << " / " << key;
        }
      }
    }
  }
};

struct UsableCase {
  const char* name;
  const char* text;
};

void PrintTo(const UsableCase& c, std::ostream* os) {
  *os << c.name;
}

class UsableCatalogueTest : public CatalogueDecodingTest,
                            public ::testing::WithParamInterface<UsableCase> {};

TEST_P(UsableCatalogueTest, MatchesTheWholeDocumentReading) {
  expectSameAsDocument(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, UsableCatalogueTest,
    ::testing::Values(
        UsableCase{
            "Texts",
            R"({"hi": {"Compass": "कम्पास", "Plot": "भूखंड"}, "ta": {"Compass": "திசைகாட்டி"}})"},
        UsableCase{"EmptyObjects", R"({"hi": {}, "ta": {}})"}, UsableCase{"NoLanguages", R"({})"},
        UsableCase{"EmptyTranslation", R"({"hi": {"Compass": ""}})"},
        UsableCase{
            "Numbers",
            R"({"hi": {"a": 5, "b": -12, "c": 18446744073709551615, "d": 2.5, "e": 1e3, "f": 5.0}})"},
        UsableCase{"BooleansAndNull", R"({"hi": {"yes": true, "no": false, "none": null}})"},
        UsableCase{"NestedValuesArePrinted",
                   R"({"hi": {"list": [1, "two", {"x": [true]}], "obj": {"b": 1, "a": [ ]}}})"},
        UsableCase{
            "EscapesAndUnicode",
            R"({"hi": {"Tab\tQuote\"": "\u0928\u092e\u0938\u094d\u0924\u0947 \ud83d\ude00"}})"},
        UsableCase{"RepeatedKeyKeepsTheLast", R"({"hi": {"Compass": "one", "Compass": "two"}})"},
        UsableCase{"RepeatedLanguageKeepsTheLast",
                   R"({"hi": {"Compass": "one", "Plot": "p"}, "hi": {"Compass": "two"}})"},
        UsableCase{"TextLanguageReplacedByObject", R"({"hi": "text", "hi": {"Compass": "two"}})"},
        UsableCase{"UnknownLanguageCodes",
                   R"({"xx": {"Compass": "?"}, "en": {"Compass": "Compass!"}})"},
        UsableCase{"EmptyKey", R"({"hi": {"": "something"}})"},
        UsableCase{"ByteOrderMarkAndBlanks",
                   "\xEF\xBB\xBF \r\n\t{ \"hi\" :\n{\"Compass\"\t:\r\"x\" } }\n"},
        UsableCase{"EscapedLanguageCode", R"({"\u0068i": {"Compass": "x"}})"},
        UsableCase{"FourByteUtf8AndEscapes",
                   "{\"hi\": {\"a\\/b\\\\\": \"\xF0\x9F\x98\x80 \\b\\f\\n\\r\\t\"}}"},
        UsableCase{"DeeplyNestedValue", R"({"hi": {"x": [[[[[{"a": [[{}]]}]]]]]}})"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnusableCase {
  const char* name;
  const char* text;
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnusableCatalogueTest : public CatalogueDecodingTest,
                              public ::testing::WithParamInterface<UnusableCase> {};

// Nothing of a file that cannot be used is kept, not even the languages read before the fault.
TEST_P(UnusableCatalogueTest, GivesAnEmptyCatalogue) {
  ASSERT_TRUE(loadCatalogue(R"({"hi": {"Compass": "कम्पास"}})"));
  ASSERT_FALSE(viaDocument(GetParam().text).has_value()) << "the case itself must be unusable";
  CatalogueData data = parseCatalogue(GetParam().text);
  EXPECT_FALSE(data.ok());
  installCatalogue(std::move(data));
  setCurrentLanguage("hi");
  EXPECT_EQ(t("Compass"), "Compass");
  EXPECT_FALSE(hasTranslation("hi", "Compass"));
  EXPECT_FALSE(hasTranslation("ta", "Compass"));
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, UnusableCatalogueTest,
    ::testing::Values(UnusableCase{"Empty", ""}, UnusableCase{"Blank", "  \n"},
                      UnusableCase{"NotJson", R"({"hi": {"Compass": "कम्पास")"},
                      UnusableCase{"TrailingText", R"({"hi": {"Compass": "कम्पास"}} extra)"},
                      UnusableCase{"TopLevelList", R"([{"hi": {"Compass": "कम्पास"}}])"},
                      UnusableCase{"TopLevelText", R"("hi")"}, UnusableCase{"TopLevelNumber", "5"},
                      UnusableCase{"LaterLanguageIsText",
                                   R"({"hi": {"Compass": "कम्पास"}, "ta": "திசைகாட்டி"})"},
                      UnusableCase{"LaterLanguageIsList",
                                   R"({"hi": {"Compass": "कम्पास"}, "ta": ["x", {"y": 1}]})"},
                      UnusableCase{"LanguageIsNull", R"({"hi": null})"},
                      UnusableCase{"ObjectReplacedByText", R"({"ta": {"Compass": "x"}, "ta": 3})"},
                      UnusableCase{"BrokenUtf8", "{\"hi\": {\"Compass\": \"\xff\xfe\"}}"},
                      UnusableCase{"Comment", R"({"hi": {"Compass": "x"} /* note */})"},
                      // Faults deep inside one language's texts are found at once as well.
                      UnusableCase{"BadEscape", R"({"ta": {"x": "y"}, "hi": {"a": "\q"}})"},
                      UnusableCase{"LoneLowSurrogate", R"({"hi": {"a": "\udc00"}})"},
                      UnusableCase{"HighSurrogateAlone", R"({"hi": {"a": "\ud83d x"}})"},
                      UnusableCase{"ShortUnicodeEscape", R"({"hi": {"a": "\u12"}})"},
                      UnusableCase{"ControlCharacter", "{\"hi\": {\"a\": \"x\ty\"}}"},
                      UnusableCase{"OverlongUtf8", "{\"hi\": {\"a\": \"\xC0\xAF\"}}"},
                      UnusableCase{"SurrogateInUtf8", "{\"hi\": {\"a\": \"\xED\xA0\x80\"}}"},
                      UnusableCase{"TruncatedUtf8", "{\"hi\": {\"a\": \"\xE0\xA4\"}}"},
                      UnusableCase{"LeadingZero", R"({"hi": {"a": 01}})"},
                      UnusableCase{"BareMinus", R"({"hi": {"a": -}})"},
                      UnusableCase{"FractionWithoutDigits", R"({"hi": {"a": 1.}})"},
                      UnusableCase{"ExponentWithoutDigits", R"({"hi": {"a": 1e+}})"},
                      UnusableCase{"BrokenLiteral", R"({"hi": {"a": tru}})"},
                      UnusableCase{"TrailingComma", R"({"hi": {"a": "b",}})"},
                      UnusableCase{"MissingColon", R"({"hi": {"a" "b"}})"},
                      UnusableCase{"UnclosedList", R"({"hi": {"a": [1, 2}})"},
                      UnusableCase{"SingleQuotes", R"({"hi": {'a': "b"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueDecodingTest, PackagedCatalogueMatchesTheWholeDocumentReading) {
  std::ifstream file(vaastu::test::sourceDir() + "/assets/i18n.json", std::ios::binary);
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  expectSameAsDocument(text.str());
}

// Decoding may run on a worker while `t` is used: it must leave the catalogue in use alone.
TEST_F(CatalogueDecodingTest, DecodingLeavesTheCatalogueInUseUntilInstalled) {
  ASSERT_TRUE(loadCatalogue(R"({"hi": {"Compass": "old"}})"));
  setCurrentLanguage("hi");
  CatalogueData fresh = parseCatalogue(R"({"hi": {"Compass": "new"}})");
  EXPECT_EQ(t("Compass"), "old");
  installCatalogue(std::move(fresh));
  EXPECT_EQ(t("Compass"), "new");
}

// Only the language in use is decoded, when it is made current or asked about; a decoded
// catalogue brings along what was decoded before it was installed.
TEST_F(CatalogueDecodingTest, LanguagesAreDecodedWhenFirstUsed) {
  ASSERT_TRUE(loadCatalogue(
      R"({"hi": {"Compass": "कम्पास"}, "ta": {"Compass": "திசைகாட்டி"}, "bn": {"Compass": "কম্পাস"}})"));
  for (const char* code : {"hi", "ta", "bn", "en"}) EXPECT_FALSE(isLanguageDecoded(code)) << code;
  setCurrentLanguage("hi");
  EXPECT_TRUE(isLanguageDecoded("hi"));
  EXPECT_FALSE(isLanguageDecoded("ta"));
  EXPECT_EQ(t("Compass"), "कम्पास");
  EXPECT_TRUE(hasTranslation("ta", "Compass"));
  EXPECT_TRUE(isLanguageDecoded("ta"));
  EXPECT_FALSE(isLanguageDecoded("bn"));
  setCurrentLanguage("bn");
  EXPECT_EQ(t("Compass"), "কম্পাস");

  CatalogueData fresh = parseCatalogue(R"({"hi": {"Compass": "new"}, "ta": {"Compass": "t"}})");
  fresh.decode("ta");
  fresh.decode("xx");  // no such language: nothing
  installCatalogue(std::move(fresh));
  EXPECT_TRUE(isLanguageDecoded("ta"));
  EXPECT_FALSE(isLanguageDecoded("hi"));
  EXPECT_FALSE(isLanguageDecoded("xx"));
  setCurrentLanguage("hi");
  EXPECT_EQ(t("Compass"), "new");
}

// Compiled-in text is read in place: languages decoded later come from the caller's text,
// with the same results as from a copy, and a text that is no catalogue is refused alike.
TEST_F(CatalogueDecodingTest, LastingTextIsDecodedInPlace) {
  static const std::string lasting =
      R"({"hi": {"Compass": "कम्पास"}, "ta": {"Compass": "திசைகாட்டி"}})";
  CatalogueData data = parseLastingCatalogue(lasting);
  ASSERT_TRUE(data.ok());
  installCatalogue(std::move(data));
  EXPECT_FALSE(isLanguageDecoded("ta"));
  setCurrentLanguage("ta");
  EXPECT_EQ(t("Compass"), "திசைகாட்டி");
  setCurrentLanguage("hi");
  EXPECT_EQ(t("Compass"), "कम्पास");
  for (const char* bad : {"", "[]", R"({"hi": "x"})", R"({"hi": {"Compass": )"})
    EXPECT_FALSE(parseLastingCatalogue(bad).ok()) << bad;
}

// An index written when the program is built says where each language lies, so a start reads
// only the language in use. An index that does not fit the text is refused whole.
TEST_F(CatalogueDecodingTest, IndexedTextReadsOnlyTheLanguagesInUse) {
  static const std::string text = R"({"hi": {"Compass": "कम्पास"}, "ta": {"Compass": "x"}})";
  const size_t hi = text.find('{', 1), hiEnd = text.find('}') + 1;
  const size_t ta = text.find('{', hiEnd), taEnd = text.rfind('}');
  const std::string index = "size " + std::to_string(text.size()) + "\nhi " + std::to_string(hi) +
                            " " + std::to_string(hiEnd) + "\nta " + std::to_string(ta) + " " +
                            std::to_string(taEnd) + "\n";
  CatalogueData data = parseIndexedCatalogue(text, index);
  ASSERT_TRUE(data.ok());
  installCatalogue(std::move(data));
  setCurrentLanguage("hi");
  EXPECT_EQ(t("Compass"), "कम्पास");
  EXPECT_FALSE(isLanguageDecoded("ta"));
  setCurrentLanguage("ta");
  EXPECT_EQ(t("Compass"), "x");

  const std::string size = "size " + std::to_string(text.size()) + "\n";
  struct Bad {
    const char* why;
    std::string index;
  };
  const Bad bad[] = {
      {"empty", ""},
      {"no size", "hi 6 20\n"},
      {"other size", "size 3\nhi 6 20\n"},
      {"past the end", size + "hi 6 " + std::to_string(text.size() + 1) + "\n"},
      {"backwards", size + "hi 20 6\n"},
      {"not a number", size + "hi six 20\n"},
      {"missing end", size + "hi 6\n"},
  };
  for (const Bad& b : bad) EXPECT_FALSE(parseIndexedCatalogue(text, b.index).ok()) << b.why;

  // A stretch that does not lie on an object's borders is found again from the whole text when
  // its language is first read.
  for (const std::string& off : {size + "hi 0 4\n", size + "hi " + std::to_string(hi + 1) + " " +
                                                        std::to_string(hiEnd) + "\n"}) {
    CatalogueData shifted = parseIndexedCatalogue(text, off);
    ASSERT_TRUE(shifted.ok()) << off;
    installCatalogue(std::move(shifted));
    setCurrentLanguage("hi");
    EXPECT_EQ(t("Compass"), "कम्पास") << off;
  }

  // A stretch that is no object's text leaves its language in English.
  const std::string broken = size + "hi " + std::to_string(hi) + " " + std::to_string(taEnd) + "\n";
  CatalogueData wrong = parseIndexedCatalogue(text, broken);
  ASSERT_TRUE(wrong.ok());
  installCatalogue(std::move(wrong));
  setCurrentLanguage("hi");
  EXPECT_EQ(t("Compass"), "Compass");
}

}  // namespace
}  // namespace vaastu
