/*
 * Holds the suite's app catalogue and turns an app row into the web address that opens it. The
 * catalogue is built once, with this application's own row first. fromJson and toJson read and
 * write a registry row leniently. webUrl checks the server base and each path segment of "web" and
 * then percent-encodes them; tavoOpenUrl adds the query that tavoOpenQuery orders. tavoNumber and
 * zarvelParams turn plot inputs into query pairs for the floor-plan app.
 */
#include "engine/tavo_suite.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/build_info.h"
#include "engine/json_util.h"

namespace vaastu {
namespace {

// A string is taken as it is; any other JSON value is written as its dump, so the number 5 becomes
// "5".
std::string textOf(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// The scheme and web path default to the id, and the package is "app.tavo." plus the id; for
// example, "anka" gets "app.tavo.anka".
TavoApp row(const char* id, const char* name, const char* emoji, const char* about) {
  TavoApp app;
  app.id = id;
  app.name = name;
  app.emoji = emoji;
  app.scheme = id;
  app.package = std::string("app.tavo.") + id;
  app.web = id;
  app.about = about;
  return app;
}

std::vector<TavoApp> buildCatalogue() {
  std::vector<TavoApp> apps;
  TavoApp self = row("vaastu", "Vaastu", "🧭",
                     "Vaastu Shastra: compass, room analyzer, entrance padas, plot and remedies.");
  // Only this row's scheme differs from its id. The row must stay first because tavoSelfApp
  // returns the catalogue's front.
  self.scheme = "davuzazizo";
  apps.push_back(std::move(self));
  apps.push_back(row("zarvel", "Vaastu Zarvel", "📐",
                     "Furnished floor plans for every floor of a home or business, with cost and "
                     "3D."));
  apps.push_back(row("muhurat", "Muhurat", "🪔",
                     "Auspicious dates and times for griha pravesh, bhoomi pujan and other "
                     "beginnings."));
  apps.push_back(
      row("anka", "Anka", "🔢", "Numerology of names, dates of birth, mobile and vehicle numbers."));
  apps.push_back(
      row("panchang", "Panchang", "📅", "Daily tithi, nakshatra, yoga and karana for your city."));
  apps.push_back(
      row("kundli", "Kundli", "🪐", "Birth chart from date, time and place of birth."));
  apps.push_back(row("milan", "Milan", "💞", "Horoscope matching with guna milan for marriage."));
  apps.push_back(row("ratna", "Ratna", "💎",
                     "Gemstone suggestions from your birth chart, with wearing rules."));
  apps.push_back(
      row("mantra", "Mantra", "📿", "Mantras with meaning and a mala counter for daily japa."));
  apps.push_back(row("puja", "Puja", "🌺", "Step-by-step home puja guides with samagri lists."));
  apps.push_back(
      row("vrat", "Vrat", "🌙", "Fasting days, vrat kathas and reminders for the whole year."));
  apps.push_back(
      row("rangoli", "Rangoli", "🎨", "Rangoli and kolam designs for doorways and festivals."));
  apps.push_back(row("vatika", "Vatika", "🌿",
                     "Vaastu-friendly plants for home, balcony and garden, with care tips."));
  apps.push_back(
      row("rasoi", "Rasoi", "🍲", "Sattvic recipes and a weekly meal plan for the family."));
  apps.push_back(row("kharcha", "Kharcha", "💰",
                     "Home budget: rent, bills and festival spending in one place."));
  apps.push_back(row("yoga", "Yoga", "🧘", "Daily yoga and pranayama routines for every age."));
  return apps;
}

bool startsWithHttp(std::string_view base) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string head = lower(base.substr(0, 8));
  const std::size_t schemeLength = head.rfind("https://", 0) == 0  ? 8
                                   : head.rfind("http://", 0) == 0 ? 7
                                                                   : 0;
  // A scheme with nothing after it names no server.
  return schemeLength > 0 && base.size() > schemeLength;
}

}  // namespace

TavoApp TavoApp::fromJson(const Json& json) {
  TavoApp app;
  if (!json.is_object()) {
    // A row that is not an object gets "null" in every field that has a "null" default, and an
    // empty emoji and about.
    app.id = app.name = app.scheme = app.package = app.web = "null";
    return app;
  }
  app.id = jsonMemberText(json, "id", "null");
  app.name = jsonMemberText(json, "name", "null");
  app.emoji = jsonMemberText(json, "emoji", "");
  app.scheme = jsonMemberText(json, "scheme", "null");
  app.package = jsonMemberText(json, "package", "null");
  // The default is the id already read, so a row missing both gets "null".
  app.web = jsonMemberText(json, "web", app.id);
  app.about = jsonMemberText(json, "about", "");
  if (auto it = json.find("about_t"); it != json.end() && it->is_object()) {
    for (const auto& [code, text] : it->items()) app.aboutT.emplace_back(code, textOf(text));
  }
  // Update and platform data are kept only when they are objects; any other value is dropped.
  if (auto it = json.find("android"); it != json.end() && it->is_object()) app.android = *it;
  if (auto it = json.find("windows"); it != json.end() && it->is_object()) app.windows = *it;
  return app;
}

Json TavoApp::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["name"] = name;
  out["emoji"] = emoji;
  out["scheme"] = scheme;
  out["package"] = package;
  out["web"] = web;
  out["about"] = about;
  // about_t is written only when there are translations, so a row without them has no such member.
  if (!aboutT.empty()) {
    Json texts = Json::object();
    for (const auto& [code, text] : aboutT) texts[code] = text;
    out["about_t"] = std::move(texts);
  }
  if (android) out["android"] = *android;
  if (windows) out["windows"] = *windows;
  return out;
}

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // The check below 0x80 keeps std::isalnum from treating bytes of multi-byte UTF-8 as letters.
    // Each byte is encoded on its own, so "é" becomes %C3%A9 and a space becomes %20.
    if (std::isalnum(c) && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high nibble comes first, then the low one.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::optional<std::string> TavoApp::webUrl(std::string_view base) const {
  if (!startsWithHttp(base)) return std::nullopt;
  if (web.empty() || web.size() > kMaxWebLength) return std::nullopt;
  std::string path;
  std::size_t start = 0;
  // The loop runs while start equals the size so that the text after the last "/" is read too. For
  // example, "a/b" gives the segments "a" and "b" and the path "a/b/".
  while (start <= web.size()) {
    std::size_t end = web.find('/', start);
    if (end == std::string::npos) end = web.size();
    const std::string_view segment = std::string_view(web).substr(start, end - start);
    start = end + 1;
    // Empty segments ("a//b", a leading or trailing "/") carry nothing: skip them, so that no
    // "//" can turn the rest of the path into another host.
    if (segment.empty()) continue;
    // Dot segments reject the whole address rather than being skipped, so the path can never climb
    // out of "/static/".
    if (segment == "." || segment == "..") return std::nullopt;
    for (unsigned char c : segment)
      if (c < 0x20 || c == 0x7F || c == '\\') return std::nullopt;
    path += percentEncode(segment);
    path += '/';
  }
  // A web made only of slashes leaves no path and gives nothing.
  if (path.empty()) return std::nullopt;
  std::string url(base);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + "/static/" + path;
}

std::optional<std::string> TavoApp::webUrl() const {
  return webUrl(serverBaseUrl());
}

const std::vector<TavoApp>& tavoCatalogue() {
  // A function-local static is built on the first call only, and C++ makes that first
  // initialisation thread-safe.
  static const std::vector<TavoApp> apps = buildCatalogue();
  return apps;
}

const TavoApp& tavoSelfApp() {
  return tavoCatalogue().front();
}

TextPairs tavoOpenQuery(std::string_view action, const TextPairs& params) {
  // "do" comes first. A "do" among the params finds it and replaces its value in place, and any
  // repeated key keeps its first position with its last value.
  TextPairs query{{"do", std::string(action)}};
  for (const auto& [key, value] : params) {
    // A caller's "from" is dropped so the one appended at the end always names this application.
    if (key == "from") continue;
    auto it = std::find_if(query.begin(), query.end(),
                           [&key = key](const auto& p) { return p.first == key; });
    if (it != query.end()) {
      it->second = value;
    } else {
      query.emplace_back(key, value);
    }
  }
  query.emplace_back("from", std::string(kTavoSelfId));
  return query;
}

std::optional<std::string> tavoOpenUrl(const TavoApp& app, std::string_view action,
                                       const TextPairs& params, std::string_view base) {
  std::optional<std::string> url = app.webUrl(base);
  if (!url) return std::nullopt;
  // The query follows the slash that ends the web address: the first pair after "?", the rest
  // after "&".
  char separator = '?';
  for (const auto& [key, value] : tavoOpenQuery(action, params)) {
    *url += separator;
    *url += percentEncode(key);
    *url += '=';
    *url += percentEncode(value);
    separator = '&';
  }
  return url;
}

std::string tavoNumber(double value) {
  // NaN and infinities are written as "0".
  if (!std::isfinite(value)) return "0";
  // Whole values below 1e15 in magnitude print without decimals, and -0.0 prints as "0". Larger
  // whole values and fractions go through to_chars, which writes the shortest text that reads back
  // as the same number.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

TextPairs zarvelParams(const ZarvelInputs& inputs, std::string_view biz) {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  TextPairs params;
  // Length and breadth are sent only as a pair; a missing or non-positive one drops both.
  if (inputs.length > 0 && inputs.breadth > 0) {
    params.emplace_back("l", tavoNumber(inputs.length));
    params.emplace_back("b", tavoNumber(inputs.breadth));
  }
  if (!inputs.facing.empty()) params.emplace_back("facing", inputs.facing);
  // The lower-cased corner code is the key and "cut" the value; for example, cut "NE" gives ("ne",
  // "cut").
  if (!inputs.cut.empty()) params.emplace_back(lower(inputs.cut), "cut");
  // The comparison with the cut corner is made before lower-casing, so it is case-sensitive.
  if (!inputs.ext.empty() && inputs.ext != inputs.cut)
    params.emplace_back(lower(inputs.ext), "extended");
  if (!biz.empty()) params.emplace_back("biz", std::string(biz));
  return params;
}

}  // namespace vaastu
