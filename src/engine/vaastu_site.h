#pragma once
// A site: a house, shop or plot with every input of the Vaastu tools and the floor-plan page's
// state, and the site file that hands one on (".vaastu": JSON with the plan image inside).
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json.h"
#include "engine/vaastu_inputs.h"

namespace vaastu {

inline constexpr std::array<std::string_view, 3> kSiteKinds = {"home", "commercial", "plot"};
inline constexpr std::string_view kSiteFileFormat = "vaastu-site";
inline constexpr int kSiteFileVersion = 1;
// Larger files are refused before they are read.
inline constexpr std::size_t kSiteFileMaxBytes = std::size_t(64) << 20;

struct Site {
  std::string name;
  std::string kind = "home";  // one of kSiteKinds
  std::string client;
  std::string address;
  std::string created;  // UTC, "2026-12-16T03:12:00Z"; may be empty
  std::string changed;
  VaastuInputs inputs;
  Json plan = nullptr;  // the floor-plan page's stored form, null when none

  // "name", "kind", "client", "address", "created", "changed", "inputs", "plan".
  Json toJson() const;
  // Reads and checks every member (see SiteFileError); members it does not know are ignored.
  static Site fromJson(const Json& json);
};

struct SiteFileError : std::runtime_error {
  enum class Reason { NotASiteFile, NewerVersion, TooLarge, Invalid };
  SiteFileError(Reason reason, const std::string& what)
      : std::runtime_error(what), reason(reason) {}
  Reason reason;
};

struct SiteFile {
  Site site;
  std::string imageName;    // the plan image's plain file name; empty when there is none
  std::string imageBase64;  // its bytes in base64 (standard alphabet, padded)

  // {"format": "vaastu-site", "version": 1, "site": {...}, "image": {"name", "data"} or null}
  Json toJson() const;
};

// The text of a site file.
std::string writeSiteFile(const SiteFile& file);
// Reads a site file's text, checking every field: throws SiteFileError with an English
// message naming what is wrong. The image's bytes are checked only to be base64 of at most
// kSiteFileMaxBytes; whether they are a picture is for the caller to see.
SiteFile readSiteFile(std::string_view text);

// How many bytes `text` decodes to, or -1 when it is not padded standard base64.
long long base64DecodedSize(std::string_view text);

// The analyses of a site: {"name", "kind", "house", "commercial" (a commercial site only, else
// null), "plot", "entrance" (null when no facing is set), "aayadi"}.
Json siteSummary(const Site& site);

}  // namespace vaastu
