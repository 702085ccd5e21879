#pragma once
// The apps of the TAVO suite: one app's row as the suite registry describes it, the catalogue
// built into this application, the web addresses by which the suite apps are opened, and the
// parameters handed to the floor-plan app. Plain C++: no Qt.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"

namespace vaastu {

// Ordered text → text pairs (query parameters, description translations).
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// This application's id in the suite.
inline constexpr std::string_view kTavoSelfId = "vaastu";
// The floor-plan app's id.
inline constexpr std::string_view kZarvelId = "zarvel";

struct TavoApp {
  std::string id;
  std::string name;
  std::string emoji;
  std::string scheme;           // kept, not used on the desktop
  std::string package;          // kept, not used on the desktop
  std::string web;              // path of the app's page under the server's "/static/"
  std::string about;            // English one-line description
  TextPairs aboutT;             // language code → description, in the registry's order
  std::optional<Json> android;  // kept, not read on the desktop
  std::optional<Json> windows;  // update information of the desktop build

  // Lenient reader: a missing "id", "name", "scheme" or "package" reads as "null", a missing
  // "web" as the id, missing "emoji"/"about" as ""; other value types are written as text.
  static TavoApp fromJson(const Json& json);
  Json toJson() const;

  // The app's web page: `base` (the suite server's address), "/static/", web and "/". The
  // registry comes from the network, so web is only ever path text below "/static/": each of
  // its segments is percent-encoded, and nothing is given when it holds a "." or ".."
  // segment, control characters or a backslash, is empty or longer than kMaxWebLength, or
  // when `base` is not an http or https address.
  std::optional<std::string> webUrl(std::string_view base) const;
  // webUrl against the configured suite server.
  std::optional<std::string> webUrl() const;

  static constexpr std::size_t kMaxWebLength = 256;
};

// The suite as built into this application, in the order the suite page lists it.
const std::vector<TavoApp>& tavoCatalogue();
// This application's own row of the catalogue.
const TavoApp& tavoSelfApp();

// RFC 3986 percent-encoding: everything but letters, digits and "-._~" becomes %XX.
std::string percentEncode(std::string_view text);

// The query of an address that opens a suite app: "do" = action, the params in order (a "do"
// among them replaces the action, a "from" among them is dropped), then "from" = "vaastu".
// Keys and values are percent-encoded.
TextPairs tavoOpenQuery(std::string_view action, const TextPairs& params);
// webUrl of the app with that query, or nothing when webUrl gives nothing.
std::optional<std::string> tavoOpenUrl(const TavoApp& app, std::string_view action,
                                       const TextPairs& params, std::string_view base);

// A number as the suite writes it: without decimals when whole ("40"), else in the shortest
// decimal form that reads back as the same number ("40.5").
std::string tavoNumber(double value);

// The plot details handed to the floor-plan app.
struct ZarvelInputs {
  double length = 0;
  double breadth = 0;
  std::string facing;  // entrance facing code, "" when not set
  std::string cut;     // cut corner code, "" when none
  std::string ext;     // extended corner code, "" when none
};

// "l" and "b" (both only when both are above 0), "facing", the cut corner ("ne" = "cut"), the
// extended corner when it is not also the cut one ("sw" = "extended"), and "biz" when given.
TextPairs zarvelParams(const ZarvelInputs& inputs, std::string_view biz = {});

}  // namespace vaastu
