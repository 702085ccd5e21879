#include "engine/i18n.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/json.h"
#include "engine/json_util.h"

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

// Where a language's object lies in the catalogue's text, until it is decoded.
struct Stretch {
  size_t begin = 0, end = 0;
};
using Stretches = std::unordered_map<std::string, Stretch, StringHash, std::equal_to<>>;

// The text languages are decoded from: a copy owned here, or text that lasts the whole run.
struct CatalogueText {
  std::shared_ptr<const std::string> owned;
  std::string_view view;
  explicit operator bool() const { return view.data() != nullptr; }
};

// The catalogue in use: the languages decoded so far, and the text the others are decoded from.
struct Installed {
  Catalogue decoded;
  CatalogueText text;
  Stretches pending;
};

Installed& installed() {
  static Installed c;
  return c;
}

std::string gCurrent = "en";
const TextMap* gCurrentMap = nullptr;  // the current language's map, resolved once per change

void decodeInto(Catalogue& decoded, Stretches& pending, std::string_view text,
                std::string_view code);

// The decoded map of `code`, decoding it now if needed; null when the catalogue has none.
const TextMap* languageMap(std::string_view code) {
  Installed& c = installed();
  if (c.text) decodeInto(c.decoded, c.pending, c.text.view, code);
  auto it = c.decoded.find(code);
  return it == c.decoded.end() ? nullptr : &it->second;
}

void resolveCurrent() {
  // English is the keys themselves: its texts are never looked up.
  gCurrentMap = gCurrent == "en" ? nullptr : languageMap(gCurrent);
}

// Builds the catalogue straight from the parser's events: no document tree, and keys and
// texts are moved into the maps as they are read. Values that are not texts are turned into
// text exactly as a document would print them (a number 5 becomes "5").
class CatalogueReader : public JsonSaxTypes {
 public:
  explicit CatalogueReader(Catalogue& out) : _out(out) {}
  // Reads the text of one language's object (a member's value) into `out[lang]`.
  CatalogueReader(Catalogue& out, std::string lang) : _out(out), _lang(std::move(lang)) {
    _topWasObject = true;
    _depth = 1;
    _single = true;
  }

  // Usable only when the whole text was read and every language member was an object.
  bool usable() const {
    return _topWasObject && _depth == (_single ? 1 : 0) && _notObjects.empty() &&
           (!_single || _out.count(_lang) > 0);
  }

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
  bool _single = false;  // reading one language's object alone
  std::string _lang;
  std::string _key;
  TextMap* _map = nullptr;
  size_t _lastSize = 0;  // languages share most keys: size the next map like the last
  std::unordered_set<std::string> _notObjects;
  std::optional<DomBuilder> _nested;
  Json _nestedValue;
  int _nestedDepth = 0;
};

// A quick pass over a catalogue's text that checks it is JSON exactly as the parser would
// (strings' UTF-8 and escapes, numbers, literals, no comments, nothing after the end) and finds
// where each language's value lies, without decoding any text but the language codes. A
// language is then decoded from its own stretch of text when it is first needed.
class CatalogueScanner {
 public:
  struct Member {
    std::string lang;
    size_t begin = 0, end = 0;
    bool object = false;
  };

  explicit CatalogueScanner(std::string_view text)
      : _p(text.data()), _begin(text.data()), _end(text.data() + text.size()) {}

  // The top-level members in order, or nothing when the text is not a JSON object.
  std::optional<std::vector<Member>> members() {
    std::vector<Member> out;
    // The parser skips a byte order mark at the start.
    if (_end - _p >= 3 && std::string_view(_p, 3) == "\xEF\xBB\xBF") _p += 3;
    _ws();
    if (!_eat('{')) return std::nullopt;
    _ws();
    if (!_eat('}')) {
      for (;;) {
        _ws();
        const char* keyStart = _p;
        if (!_string()) return std::nullopt;
        Member m;
        try {
          m.lang = Json::parse(keyStart, _p).get<std::string>();
        } catch (const std::exception&) {
          return std::nullopt;
        }
        _ws();
        if (!_eat(':')) return std::nullopt;
        _ws();
        m.begin = size_t(_p - _begin);
        m.object = _p < _end && *_p == '{';
        if (!_value(0)) return std::nullopt;
        m.end = size_t(_p - _begin);
        out.push_back(std::move(m));
        _ws();
        if (_eat(',')) continue;
        if (_eat('}')) break;
        return std::nullopt;
      }
    }
    _ws();
    if (_p != _end) return std::nullopt;
    return out;
  }

 private:
  static constexpr int kMaxDepth = 512;

  bool _eat(char c) {
    if (_p < _end && *_p == c) {
      ++_p;
      return true;
    }
    return false;
  }

  void _ws() {
    while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
  }

  bool _literal(std::string_view word) {
    if (size_t(_end - _p) < word.size() || std::string_view(_p, word.size()) != word) return false;
    _p += word.size();
    return true;
  }

  bool _digits() {
    const char* start = _p;
    while (_p < _end && *_p >= '0' && *_p <= '9') ++_p;
    return _p != start;
  }

  bool _number() {
    _eat('-');
    if (_eat('0')) {
      // no leading zeros
    } else if (_p < _end && *_p >= '1' && *_p <= '9') {
      _digits();
    } else {
      return false;
    }
    if (_eat('.') && !_digits()) return false;
    if (_p < _end && (*_p == 'e' || *_p == 'E')) {
      ++_p;
      if (!_eat('+')) _eat('-');
      if (!_digits()) return false;
    }
    return true;
  }

  static int _hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u"; -1 when malformed.
  int _codeUnit() {
    if (_end - _p < 4) return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = _hex(_p[i]);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    _p += 4;
    return v;
  }

  bool _continuation(unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    if (_p >= _end) return false;
    const auto c = static_cast<unsigned char>(*_p);
    if (c < lo || c > hi) return false;
    ++_p;
    return true;
  }

  bool _string() {
    if (!_eat('"')) return false;
    while (_p < _end) {
      const auto c = static_cast<unsigned char>(*_p++);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (_p >= _end) return false;
        const char e = *_p++;
        if (e == 'u') {
          const int unit = _codeUnit();
          if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (!_literal("\\u")) return false;
            const int low = _codeUnit();
            if (low < 0xDC00 || low > 0xDFFF) return false;
          }
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
        continue;
      }
      if (c < 0x80) continue;
      bool ok = false;
      if (c >= 0xC2 && c <= 0xDF)
        ok = _continuation();
      else if (c == 0xE0)
        ok = _continuation(0xA0, 0xBF) && _continuation();
      else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        ok = _continuation() && _continuation();
      else if (c == 0xED)
        ok = _continuation(0x80, 0x9F) && _continuation();
      else if (c == 0xF0)
        ok = _continuation(0x90, 0xBF) && _continuation() && _continuation();
      else if (c >= 0xF1 && c <= 0xF3)
        ok = _continuation() && _continuation() && _continuation();
      else if (c == 0xF4)
        ok = _continuation(0x80, 0x8F) && _continuation() && _continuation();
      if (!ok) return false;
    }
    return false;
  }

  bool _value(int depth) {
    if (_p >= _end || depth > kMaxDepth) return false;
    switch (*_p) {
      case '"':
        return _string();
      case '{': {
        ++_p;
        _ws();
        if (_eat('}')) return true;
        for (;;) {
          _ws();
          if (!_string()) return false;
          _ws();
          if (!_eat(':')) return false;
          _ws();
          if (!_value(depth + 1)) return false;
          _ws();
          if (_eat(',')) continue;
          return _eat('}');
        }
      }
      case '[': {
        ++_p;
        _ws();
        if (_eat(']')) return true;
        for (;;) {
          _ws();
          if (!_value(depth + 1)) return false;
          _ws();
          if (_eat(',')) continue;
          return _eat(']');
        }
      }
      case 't':
        return _literal("true");
      case 'f':
        return _literal("false");
      case 'n':
        return _literal("null");
      default:
        return _number();
    }
  }

  const char* _p;
  const char* _begin;
  const char* _end;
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

namespace {

// Decodes the pending language `code` of `text` into `decoded`. A language whose object cannot
// be read (which the scan rules out) is left without texts, that is English.
std::optional<Stretches> scanStretches(std::string_view jsonText);

void decodeInto(Catalogue& decoded, Stretches& pending, std::string_view text,
                std::string_view code) {
  auto it = pending.find(code);
  if (it == pending.end()) return;
  Stretch stretch = it->second;
  std::string lang = it->first;
  pending.erase(it);
  // An index's stretches are checked here, when their language is first read, rather than all
  // at start: touching each language's first and last bytes would page in most of the text.
  // One that is no object's borders is found again from the whole text.
  if (text[stretch.begin] != '{' || text[stretch.end - 1] != '}') {
    const std::optional<Stretches> all = scanStretches(text);
    const auto found = all ? all->find(lang) : Stretches::const_iterator();
    if (!all || found == all->end()) {
      decoded.erase(lang);
      return;
    }
    stretch = found->second;
  }
  Catalogue one;
  CatalogueReader reader(one, lang);
  bool read = false;
  const std::string_view part(text.data() + stretch.begin, stretch.end - stretch.begin);
  try {
    read = Json::sax_parse(part.begin(), part.end(), &reader);
  } catch (const std::exception&) {
    read = false;
  }
  auto found = one.find(std::string_view(lang));
  if (read && reader.usable() && found != one.end())
    decoded.insert_or_assign(lang, std::move(found->second));
  else
    decoded.erase(lang);
}

}  // namespace

struct CatalogueData::Maps {
  Catalogue catalogue;
  CatalogueText text;
  Stretches pending;
};

CatalogueData::CatalogueData() : _maps(std::make_unique<Maps>()) {}
CatalogueData::CatalogueData(CatalogueData&&) noexcept = default;
CatalogueData& CatalogueData::operator=(CatalogueData&&) noexcept = default;
CatalogueData::~CatalogueData() = default;

namespace {

// Where each language lies in `jsonText`, or nothing when the text is not a catalogue.
std::optional<Stretches> scanStretches(std::string_view jsonText) {
  std::optional<std::vector<CatalogueScanner::Member>> members =
      CatalogueScanner(jsonText).members();
  if (!members) return std::nullopt;
  // A repeated member replaces the earlier one, as in a document.
  Stretches stretches;
  std::unordered_set<std::string> notObjects;
  for (CatalogueScanner::Member& m : *members) {
    if (m.object) {
      notObjects.erase(m.lang);
      stretches.insert_or_assign(std::move(m.lang), Stretch{m.begin, m.end});
    } else {
      stretches.erase(m.lang);
      notObjects.insert(std::move(m.lang));
    }
  }
  if (!notObjects.empty()) return std::nullopt;
  return stretches;
}

}  // namespace

CatalogueData parseCatalogue(std::string_view jsonText) {
  CatalogueData data;
  std::optional<Stretches> stretches = scanStretches(jsonText);
  if (!stretches) return data;
  auto copy = std::make_shared<const std::string>(jsonText);
  data._maps->text = CatalogueText{copy, *copy};
  data._maps->pending = std::move(*stretches);
  data._ok = true;
  return data;
}

CatalogueData parseLastingCatalogue(std::string_view jsonText) {
  CatalogueData data;
  std::optional<Stretches> stretches = scanStretches(jsonText);
  if (!stretches) return data;
  data._maps->text = CatalogueText{nullptr, jsonText};
  data._maps->pending = std::move(*stretches);
  data._ok = true;
  return data;
}

CatalogueData parseIndexedCatalogue(std::string_view jsonText, std::string_view index) {
  CatalogueData data;
  Stretches stretches;
  bool sized = false;
  while (!index.empty()) {
    const size_t eol = index.find('\n');
    const std::string_view line = index.substr(0, eol);
    index = eol == std::string_view::npos ? std::string_view() : index.substr(eol + 1);
    const auto number = [](std::string_view digits, size_t& out) {
      if (digits.empty() || digits.size() > 12) return false;
      out = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + size_t(c - '0');
      }
      return true;
    };
    const size_t first = line.find(' ');
    if (first == std::string_view::npos) return data;
    const std::string_view word = line.substr(0, first);
    const std::string_view rest = line.substr(first + 1);
    if (!sized) {
      size_t size = 0;
      if (word != "size" || !number(rest, size) || size != jsonText.size()) return data;
      sized = true;
      continue;
    }
    const size_t second = rest.find(' ');
    size_t begin = 0, end = 0;
    if (second == std::string_view::npos || !number(rest.substr(0, second), begin) ||
        !number(rest.substr(second + 1), end) || begin >= end || end > jsonText.size())
      return data;
    stretches.insert_or_assign(std::string(word), Stretch{begin, end});
  }
  if (!sized) return data;
  data._maps->text = CatalogueText{nullptr, jsonText};
  data._maps->pending = std::move(stretches);
  data._ok = true;
  return data;
}

void CatalogueData::decode(std::string_view code) {
  if (_maps && _maps->text) decodeInto(_maps->catalogue, _maps->pending, _maps->text.view, code);
}

void installCatalogue(CatalogueData&& data) {
  Installed& c = installed();
  c = Installed{};
  if (data._maps) {
    c.decoded = std::move(data._maps->catalogue);
    c.text = std::move(data._maps->text);
    c.pending = std::move(data._maps->pending);
  }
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
  installed() = Installed{};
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
  const TextMap* map = languageMap(code);
  return map && map->count(key) > 0;
}

bool isLanguageDecoded(std::string_view code) {
  return installed().decoded.count(code) > 0;
}

}  // namespace vaastu
