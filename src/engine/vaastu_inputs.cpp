/*
 * Converts VaastuInputs to and from its JSON object. toJson writes every field. readJson reads the
 * fields back one at a time through small readers. Each reader returns the default for an absent
 * or null member and throws the private WrongType when the member has the wrong type. readJson
 * catches that in one place, so a bad member ends the read early. The text maps go through
 * setEntry, which replaces, appends or removes an entry.
 */
#include "engine/vaastu_inputs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/json_util.h"

namespace vaastu {

namespace {

// A string keeps its text; any other value becomes its JSON text, so the number 5 gives "5" and
// true gives "true".
std::string asText(const Json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// Each entry becomes an object member; if a key appears twice, the later value overwrites the
// earlier one.
Json mapToJson(const TextPairs& map) {
  Json out = Json::object();
  for (const auto& [k, v] : map) out[k] = v;
  return out;
}

// Reading stops at the first member of the wrong type; this marks that.
struct WrongType {};

// null counts as absent: the member was never set.
const Json* member(const Json& doc, const char* name) {
  const Json& value = jsonMember(doc, name);
  return value.is_null() ? nullptr : &value;
}

std::string readText(const Json& doc, const char* name, const char* fallback) {
  const Json* v = member(doc, name);
  if (!v) return fallback;
  if (!v->is_string()) throw WrongType{};
  return v->get<std::string>();
}

double readReal(const Json& doc, const char* name, double fallback) {
  const Json* v = member(doc, name);
  if (!v) return fallback;
  if (!v->is_number()) throw WrongType{};
  return v->get<double>();
}

TextPairs readMap(const Json& doc, const char* name) {
  TextPairs out;
  const Json* v = member(doc, name);
  if (!v) return out;
  if (!v->is_object()) throw WrongType{};
  // Entries pass through setEntry, so a member whose value is the empty string, such as
  // {"Kitchen": ""}, adds nothing to the map.
  for (auto& [key, value] : v->items()) setEntry(out, key, asText(value));
  return out;
}

int readInt(const Json& doc, const char* name, int fallback) {
  const Json* v = member(doc, name);
  if (!v) return fallback;
  // 8.0 is a floating-point number, not an integer, so it is refused here even though it holds a
  // whole value.
  if (!v->is_number_integer()) throw WrongType{};
  // Positive numbers parse as unsigned; both kinds must fit an int.
  if (v->is_number_unsigned()
          ? v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
          : (v->get<std::int64_t>() < std::numeric_limits<int>::min() ||
             v->get<std::int64_t>() > std::numeric_limits<int>::max()))
    throw WrongType{};
  // The range check above means this conversion keeps the value: 3000000000 was refused there,
  // while -5 passes.
  return v->get<int>();
}

}  // namespace

void setEntry(TextPairs& map, const std::string& key, const std::string& value) {
  // Linear search; only the first entry with this key is read, replaced or removed.
  auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == key; });
  // Removing a key that is not present does nothing.
  if (value.empty()) {
    if (it != map.end()) map.erase(it);
  } else if (it != map.end()) {
    it->second = value;
  } else {
    // A new key goes at the end, which keeps insertion order; a replaced key keeps its position.
    map.emplace_back(key, value);
  }
}

Json VaastuInputs::toJson() const {
  Json doc = Json::object();
  doc["compassZones"] = compassZones;
  doc["analyzer"] = mapToJson(analyzer);
  doc["biz"] = biz;
  doc["commercial"] = mapToJson(commercial);
  doc["plotShape"] = plotShape;
  doc["plotCut"] = plotCut;
  doc["plotExt"] = plotExt;
  doc["plotRoad"] = plotRoad;
  doc["plotSlope"] = plotSlope;
  doc["aayadiLength"] = aayadiLength;
  doc["aayadiBreadth"] = aayadiBreadth;
  doc["entranceFacing"] = entranceFacing;
  return doc;
}

bool VaastuInputs::readJson(const Json& doc) {
  try {
    compassZones = readInt(doc, "compassZones", 8);
    analyzer = readMap(doc, "analyzer");
    biz = readText(doc, "biz", "retail");
    commercial = readMap(doc, "commercial");
    plotShape = readText(doc, "plotShape", "");
    plotCut = readText(doc, "plotCut", "");
    plotExt = readText(doc, "plotExt", "");
    plotRoad = readText(doc, "plotRoad", "");
    plotSlope = readText(doc, "plotSlope", "");
    aayadiLength = readReal(doc, "aayadiLength", 40);
    aayadiBreadth = readReal(doc, "aayadiBreadth", 30);
    entranceFacing = readText(doc, "entranceFacing", "");
  } catch (const WrongType&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace vaastu
