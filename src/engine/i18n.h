#pragma once
// Language catalogue and the lookup `t`. Plain C++: the app, the command-line tool and the
// tests share it. The catalogue is installed once at start; each language's texts are decoded
// from it the first time that language is used (made current or asked about), on the thread
// that calls `t`.
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace vaastu {

struct Language {
  std::string_view code;
  std::string_view english;     // English name of the language (not shown)
  std::string_view native;      // shown in the language menu, never translated
  std::string_view shortLabel;  // shown on the title bar's language button
};

// The seventeen selectable languages, in menu order.
const std::array<Language, 17>& languages();
// The row of a code, or nullptr when the code is not selectable.
const Language* findLanguage(std::string_view code);
bool isLanguageCode(std::string_view code);

// A decoded catalogue that is not in use yet. Decoding touches nothing shared, so it may run
// on any thread; installing it is for the thread that calls `t`.
class CatalogueData {
 public:
  CatalogueData();
  CatalogueData(CatalogueData&&) noexcept;
  CatalogueData& operator=(CatalogueData&&) noexcept;
  ~CatalogueData();
  // False when the text could not be used (the data is then empty).
  bool ok() const { return _ok; }
  // Decodes the texts of `code` now rather than at its first use (nothing when the catalogue
  // has no such language or it is decoded already).
  void decode(std::string_view code);

 private:
  friend CatalogueData parseCatalogue(std::string_view jsonText);
  friend CatalogueData parseLastingCatalogue(std::string_view jsonText);
  // The same without reading the text through: `index` says where each language lies ("size N",
  // then "CODE BEGIN END" lines, as written when the program is built). Not ok when the index
  // does not fit the text; a language whose stretch cannot be read is left without texts.
  CatalogueData parseIndexedCatalogue(std::string_view jsonText, std::string_view index);
  friend CatalogueData parseIndexedCatalogue(std::string_view jsonText, std::string_view index);
  friend void installCatalogue(CatalogueData&& data);
  struct Maps;
  std::unique_ptr<Maps> _maps;
  bool _ok = false;
};

// Checks the text of a catalogue file and finds its languages; their texts are decoded when
// first used (see CatalogueData::decode). The top level must be an object of objects; keys and
// values are turned into text. On any failure the result is empty (never partial), not ok.
CatalogueData parseCatalogue(std::string_view jsonText);
// The same for text that outlives every use of the catalogue (data compiled into the program):
// languages are decoded from it in place, so it is neither copied nor kept.
CatalogueData parseLastingCatalogue(std::string_view jsonText);
// The same without reading the text through: `index` says where each language lies ("size N",
// then "CODE BEGIN END" lines, as written when the program is built). Not ok when the index
// does not fit the text; a language whose stretch cannot be read is left without texts.
CatalogueData parseIndexedCatalogue(std::string_view jsonText, std::string_view index);
// Makes `data` the catalogue, replacing the previous one.
void installCatalogue(CatalogueData&& data);

// parseCatalogue and installCatalogue in one step; false when the text could not be used.
bool loadCatalogue(std::string_view jsonText);
void clearCatalogue();

// The language `t` translates into. Any code is accepted here; validation belongs to setLang.
void setCurrentLanguage(std::string_view code);
std::string_view currentLanguage();

// The key in the current language. Allocation-free: the result views either the key or
// the catalogue's storage, which lives until the next loadCatalogue/clearCatalogue.
std::string_view t(std::string_view key);

// Whether the catalogue holds `key` for language `code` (used by the translation checks).
bool hasTranslation(std::string_view code, std::string_view key);

// Whether the texts of `code` have been decoded from the catalogue in use (for tests).
bool isLanguageDecoded(std::string_view code);

}  // namespace vaastu
