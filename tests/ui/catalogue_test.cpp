// Every text the shell and the common widgets look up has a translation in every language,
// and the packaged assets are really inside the program.
#include <gtest/gtest.h>

#include <QFile>
#include <QResource>

#include "engine/i18n.h"
#include "engine/json.h"
#include "shell/shell_texts.h"
#include "ui_test_support.h"

namespace vaastu {
namespace {

TEST(ShellCatalogue, AssetsAreCompiledIntoTheProgram) {
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/assets/i18n.json")));
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf")));
  // Read in place at every start, so stored as it is.
  EXPECT_EQ(
      QResource(QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf")).compressionAlgorithm(),
      QResource::NoCompression);
  EXPECT_FALSE(uitest::packagedCatalogue().empty());
}

// The index built with the program places every language where a full reading finds it: each
// language read through it has exactly the texts of the document.
TEST(ShellCatalogue, BuiltIndexMatchesTheWholeReading) {
  const QResource text(QStringLiteral(":/assets/i18n.json"));
  const QResource index(QStringLiteral(":/assets/i18n.index"));
  ASSERT_TRUE(text.isValid());
  ASSERT_TRUE(index.isValid());
  ASSERT_EQ(text.compressionAlgorithm(), QResource::NoCompression);
  ASSERT_EQ(index.compressionAlgorithm(), QResource::NoCompression);
  const std::string_view json(reinterpret_cast<const char*>(text.data()), size_t(text.size()));
  const std::string_view places(reinterpret_cast<const char*>(index.data()), size_t(index.size()));
  const Json whole = Json::parse(json);
  CatalogueData indexed = parseIndexedCatalogue(json, places);
  ASSERT_TRUE(indexed.ok());
  installCatalogue(std::move(indexed));
  for (const Language& lang : languages()) {
    if (lang.code == "en") continue;
    ASSERT_TRUE(whole.contains(std::string(lang.code))) << lang.code;
    setCurrentLanguage(lang.code);
    for (const auto& [key, value] : whole[std::string(lang.code)].items())
      EXPECT_EQ(t(key), value.get<std::string>()) << lang.code << " / " << key;
  }
  setCurrentLanguage("en");
  clearCatalogue();
}

TEST(ShellCatalogue, EveryShellTextIsTranslatedIntoEveryLanguage) {
  ASSERT_TRUE(loadCatalogue(uitest::packagedCatalogue()));
  std::vector<std::string> missing;
  for (const Language& lang : languages()) {
    if (lang.code == "en") continue;
    for (std::string_view key : shellCatalogueKeys()) {
      if (!hasTranslation(lang.code, key)) {
        missing.push_back(std::string(lang.code) + ": " + std::string(key));
        continue;
      }
      setCurrentLanguage(lang.code);
      if (t(key).empty())
        missing.push_back(std::string(lang.code) + " (empty): " + std::string(key));
    }
  }
  setCurrentLanguage("en");
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string all;
    for (const auto& m : missing) all += m + "\n";
    return all;
  }();
}

TEST(ShellCatalogue, KeysAreUniqueAndNonEmpty) {
  const auto keys = shellCatalogueKeys();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_FALSE(keys[i].empty());
    for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]);
  }
}

}  // namespace
}  // namespace vaastu
