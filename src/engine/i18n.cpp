#include "engine/i18n.h"

#include <unordered_map>

#include "engine/json.h"

namespace vaastu {
namespace {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using TextMap = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;
using Catalogue = std::unordered_map<std::string, TextMap, StringHash, std::equal_to<>>;

constexpr std::array<Language, 17> kLanguages{{
    {"en", "English", "English", "EN"},
    {"hi", "Hindi", "हिंदी", "हिं"},
    {"mr", "Marathi", "मराठी", "मरा"},
    {"bn", "Bengali", "বাংলা", "বাং"},
    {"te", "Telugu", "తెలుగు", "తెలు"},
    {"ta", "Tamil", "தமிழ்", "தமி"},
    {"gu", "Gujarati", "ગુજરાતી", "ગુજ"},
    {"kn", "Kannada", "ಕನ್ನಡ", "ಕನ್"},
    {"ml", "Malayalam", "മലയാളം", "മല"},
    {"pa", "Punjabi", "ਪੰਜਾਬੀ", "ਪੰ"},
    {"or", "Odia", "ଓଡ଼ିଆ", "ଓଡ଼ି"},
    {"as", "Assamese", "অসমীয়া", "অস"},
    {"ne", "Nepali", "नेपाली", "ने"},
    {"sa", "Sanskrit", "संस्कृतम्", "सं"},
    {"mai", "Maithili", "मैथिली", "मै"},
    {"kok", "Konkani", "कोंकणी", "कों"},
    {"doi", "Dogri", "डोगरी", "डो"},
}};

Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

std::string gCurrent = "en";
const TextMap* gCurrentMap = nullptr;  // the current language's map, resolved once per change

void resolveCurrent() {
  auto& cat = catalogue();
  auto it = cat.find(std::string_view(gCurrent));
  gCurrentMap = it == cat.end() ? nullptr : &it->second;
}

std::string asText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

}  // namespace

const std::array<Language, 17>& languages() { return kLanguages; }

const Language* findLanguage(std::string_view code) {
  for (const auto& l : kLanguages)
    if (l.code == code) return &l;
  return nullptr;
}

bool isLanguageCode(std::string_view code) { return findLanguage(code) != nullptr; }

bool loadCatalogue(std::string_view jsonText) {
  Catalogue fresh;
  bool ok = false;
  try {
    Json doc = Json::parse(jsonText.begin(), jsonText.end());
    if (doc.is_object()) {
      ok = true;
      for (auto& [lang, entries] : doc.items()) {
        if (!entries.is_object()) {
          ok = false;
          break;
        }
        TextMap& m = fresh[lang];
        m.reserve(entries.size());
        for (auto& [key, value] : entries.items()) m[key] = asText(value);
      }
    }
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) fresh.clear();
  catalogue() = std::move(fresh);
  resolveCurrent();
  return ok;
}

void clearCatalogue() {
  catalogue().clear();
  resolveCurrent();
}

void setCurrentLanguage(std::string_view code) {
  gCurrent = std::string(code);
  resolveCurrent();
}

std::string_view currentLanguage() { return gCurrent; }

std::string_view t(std::string_view key) {
  if (gCurrent == "en" || key.empty() || !gCurrentMap) return key;
  auto it = gCurrentMap->find(key);
  return it == gCurrentMap->end() ? key : std::string_view(it->second);
}

bool hasTranslation(std::string_view code, std::string_view key) {
  auto& cat = catalogue();
  auto it = cat.find(code);
  return it != cat.end() && it->second.count(key) > 0;
}

}  // namespace vaastu
