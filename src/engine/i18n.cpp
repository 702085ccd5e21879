#include "engine/i18n.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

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

// Builds the catalogue straight from the parser's events: no document tree, and keys and
// texts are moved into the maps as they are read. Values that are not texts are turned into
// text exactly as a document would print them (a number 5 becomes "5").
class CatalogueReader {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit CatalogueReader(Catalogue& out) : _out(out) {}

  // Usable only when the whole text was read and every language member was an object.
  bool usable() const { return _topWasObject && _depth == 0 && _notObjects.empty(); }

  bool null() { return _scalar(Json(nullptr)); }
  bool boolean(bool v) { return _scalar(Json(v)); }
  bool number_integer(number_integer_t v) { return _scalar(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return _scalar(Json(v)); }
  bool number_float(number_float_t v, const string_t&) { return _scalar(Json(v)); }
  bool binary(binary_t&) { return false; }  // not part of JSON text

  bool string(string_t& v) {
    if (_nested) return _nested->string(v);
    if (_depth == 2) {
      _map->insert_or_assign(std::move(_key), std::move(v));
      return true;
    }
    return _scalar(Json(v));
  }

  bool key(string_t& k) {
    if (_nested) return _nested->key(k);
    if (_depth == 1)
      _lang = std::move(k);
    else
      _key = std::move(k);
    return true;
  }

  bool start_object(std::size_t n) {
    if (_nested || _depth == 2) return _startNested().start_object(n);
    if (_depth == 0) {
      _topWasObject = true;
      _depth = 1;
      return true;
    }
    // A language member. A repeated member replaces the earlier one, as in a document.
    _notObjects.erase(_lang);
    _map = &_out[_lang];
    _map->clear();
    _map->reserve(_lastSize);
    _depth = 2;
    return true;
  }

  bool end_object() {
    if (_nested) return _endNested(_nested->end_object());
    if (_depth == 2) _lastSize = _map->size();
    --_depth;
    return true;
  }

  bool start_array(std::size_t n) {
    if (_nested || _depth == 2) return _startNested().start_array(n);
    if (_depth == 0) return false;  // the top level must be an object
    // A language member that is a list: remembered as unusable, its content skipped.
    _notObject();
    return _startNested().start_array(n);
  }

  bool end_array() { return _endNested(_nested->end_array()); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

  bool _scalar(const Json& v) {
    if (_nested) return _handOn(v);
    if (_depth == 0) return false;  // the top level must be an object
    if (_depth == 1) {
      _notObject();
      return true;
    }
    _map->insert_or_assign(std::move(_key), v.dump());
    return true;
  }

  bool _handOn(const Json& v) {
    switch (v.type()) {
      case Json::value_t::null:
        return _nested->null();
      case Json::value_t::boolean:
        return _nested->boolean(v.get<bool>());
      case Json::value_t::number_integer:
        return _nested->number_integer(v.get<number_integer_t>());
      case Json::value_t::number_unsigned:
        return _nested->number_unsigned(v.get<number_unsigned_t>());
      case Json::value_t::number_float:
        return _nested->number_float(v.get<number_float_t>(), {});
      default:
        return false;
    }
  }

  void _notObject() {
    _out.erase(_lang);
    _notObjects.insert(_lang);
  }

  // Values below a translation (objects, lists) are collected whole, then printed.
  DomBuilder& _startNested() {
    if (!_nested) {
      _nestedValue = Json();
      _nested.emplace(_nestedValue, false);
    }
    ++_nestedDepth;
    return *_nested;
  }

  bool _endNested(bool ok) {
    if (--_nestedDepth > 0) return ok;
    _nested.reset();
    if (_depth == 2) _map->insert_or_assign(std::move(_key), _nestedValue.dump());
    return ok;
  }

  Catalogue& _out;
  int _depth = 0;  // 1: inside the top object, 2: inside a language's object
  bool _topWasObject = false;
  std::string _lang;
  std::string _key;
  TextMap* _map = nullptr;
  size_t _lastSize = 0;  // languages share most keys: size the next map like the last
  std::unordered_set<std::string> _notObjects;
  std::optional<DomBuilder> _nested;
  Json _nestedValue;
  int _nestedDepth = 0;
};

}  // namespace

const std::array<Language, 17>& languages() {
  return kLanguages;
}

const Language* findLanguage(std::string_view code) {
  for (const auto& l : kLanguages)
    if (l.code == code) return &l;
  return nullptr;
}

bool isLanguageCode(std::string_view code) {
  return findLanguage(code) != nullptr;
}

struct CatalogueData::Maps {
  Catalogue catalogue;
};

CatalogueData::CatalogueData() : _maps(std::make_unique<Maps>()) {}
CatalogueData::CatalogueData(CatalogueData&&) noexcept = default;
CatalogueData& CatalogueData::operator=(CatalogueData&&) noexcept = default;
CatalogueData::~CatalogueData() = default;

CatalogueData parseCatalogue(std::string_view jsonText) {
  CatalogueData data;
  CatalogueReader reader(data._maps->catalogue);
  bool read = false;
  try {
    read = Json::sax_parse(jsonText.begin(), jsonText.end(), &reader);
  } catch (const std::exception&) {
    read = false;
  }
  data._ok = read && reader.usable();
  if (!data._ok) data._maps->catalogue.clear();
  return data;
}

void installCatalogue(CatalogueData&& data) {
  if (data._maps)
    catalogue() = std::move(data._maps->catalogue);
  else
    catalogue().clear();
  data._ok = false;
  resolveCurrent();
}

bool loadCatalogue(std::string_view jsonText) {
  CatalogueData data = parseCatalogue(jsonText);
  const bool ok = data.ok();
  installCatalogue(std::move(data));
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

std::string_view currentLanguage() {
  return gCurrent;
}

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
