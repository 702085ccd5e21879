#pragma once
// Every input of the Vaastu tools as one value, and its stored form: the JSON object kept under
// "vaastu_state_v1" and inside site files.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"

namespace vaastu {

// Insertion-ordered text → text map (room → direction code, area → direction code).
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// Sets `key` to `value` in place, appends a new key, or removes the key when `value` is empty.
void setEntry(TextPairs& map, const std::string& key, const std::string& value);

struct VaastuInputs {
  int compassZones = 8;
  TextPairs analyzer;
  std::string biz = "retail";
  TextPairs commercial;
  std::string plotShape, plotCut, plotExt, plotRoad, plotSlope;
  double aayadiLength = 40;
  double aayadiBreadth = 30;
  std::string entranceFacing;

  // "compassZones", "analyzer", "biz", "commercial", "plotShape", "plotCut", "plotExt",
  // "plotRoad", "plotSlope", "aayadiLength", "aayadiBreadth", "entranceFacing".
  Json toJson() const;
  // Reads the members of `doc` in that order, each absent (or null) member giving its default.
  // Stops at the first member of a wrong type and returns false: the members before it are
  // read, the rest keep their values. A map's non-text values count as their JSON text.
  bool readJson(const Json& doc);
};

}  // namespace vaastu
