#include "engine/practice.h"

#include <limits>

namespace vaastu {

namespace {

struct TooDeep {};

std::shared_ptr<const PracticeData>& slot() {
  static std::shared_ptr<const PracticeData> instance;
  return instance;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

}  // namespace

std::string jsonText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return dumpJson(value);
}

std::string dumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json parseJson(std::string_view text, int maxDepth) {
  try {
    return Json::parse(text.begin(), text.end(), [maxDepth](int depth, Json::parse_event_t, Json&) {
      if (depth > maxDepth) throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    throw PracticeError("JSON nests too deeply");
  } catch (const Json::exception& e) {
    throw PracticeError(std::string("not JSON: ") + e.what());
  }
}

PracticeData::PracticeData(Json document) : _doc(std::move(document)) {
  if (!_doc.is_object()) throw PracticeError("practice content is not a JSON object");
}

PracticeData PracticeData::fromText(std::string_view text) {
  return PracticeData(parseJson(text));
}

std::shared_ptr<const PracticeData> PracticeData::load(
    const std::function<std::string()>& readContent) {
  if (auto have = slot()) return have;
  auto made = std::make_shared<const PracticeData>(fromText(readContent()));
  slot() = made;
  return made;
}

std::shared_ptr<const PracticeData> PracticeData::cached() {
  return slot();
}

void PracticeData::resetCache() {
  slot().reset();
}

std::vector<Json> PracticeData::_m(const Json& value) {
  std::vector<Json> out;
  if (value.is_null()) return out;
  if (!value.is_array()) throw PracticeError("expected a list of objects");
  out.reserve(value.size());
  for (const auto& element : value) {
    if (!element.is_object()) throw PracticeError("a list element is not an object");
    out.push_back(element);
  }
  return out;
}

std::vector<std::string> PracticeData::_s(const Json& value) {
  std::vector<std::string> out;
  if (value.is_null()) return out;
  if (!value.is_array()) throw PracticeError("expected a list of texts");
  out.reserve(value.size());
  for (const auto& element : value) out.push_back(jsonText(element));
  return out;
}

int PracticeData::_intOr(const Json& value, int fallback, std::string_view what) {
  if (value.is_null()) return fallback;
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      auto v = value.get<std::uint64_t>();
      if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return static_cast<int>(v);
    } else {
      auto v = value.get<std::int64_t>();
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return static_cast<int>(v);
    }
  }
  throw PracticeError(quoted(what) + " is not an integer in range");
}

const Json& PracticeData::_requiredObject(const Json& parent, std::string_view key,
                                          std::string_view what) const {
  auto it = parent.find(key);
  if (it == parent.end() || !it->is_object())
    throw PracticeError(std::string(what) + " " + quoted(key) + " is missing or not an object");
  return *it;
}

const Json& PracticeData::_auditObject() const {
  return _requiredObject(_doc, "audit", "content");
}

static const Json& member(const Json& object, std::string_view key) {
  static const Json null;
  auto it = object.find(key);
  return it == object.end() ? null : *it;
}

std::vector<Json> PracticeData::checklist(std::string_view kind) const {
  return _m(member(_requiredObject(_doc, "checklist", "content"), kind));
}

std::vector<Json> PracticeData::ratings() const {
  return _m(member(_doc, "ratings"));
}
std::vector<Json> PracticeData::bands() const {
  return _m(member(_doc, "bands"));
}
std::vector<std::string> PracticeData::essentials() const {
  return _s(member(_doc, "essentials"));
}
std::vector<std::string> PracticeData::dueDiligence() const {
  return _s(member(_doc, "due_diligence"));
}
std::string PracticeData::perspective() const {
  return jsonText(member(_doc, "perspective"));
}
std::string PracticeData::rentalNote() const {
  return jsonText(member(_doc, "rental_note"));
}

Json PracticeData::plan(std::string_view key) const {
  return _requiredObject(_requiredObject(_doc, "plans", "content"), key, "plan");
}

int PracticeData::planDays() const {
  return _intOr(member(_doc, "plan_days"), 30, "plan_days");
}

Json PracticeData::audit() const {
  return _auditObject();
}
std::vector<Json> PracticeData::stages() const {
  return _m(member(_auditObject(), "stages"));
}
std::vector<std::string> PracticeData::propertyTypes() const {
  return _s(member(_auditObject(), "property_types"));
}
std::vector<std::string> PracticeData::concerns() const {
  return _s(member(_auditObject(), "concerns"));
}
std::vector<Json> PracticeData::intake() const {
  return _m(member(_auditObject(), "intake"));
}
std::vector<std::string> PracticeData::document() const {
  return _s(member(_auditObject(), "document"));
}
std::vector<std::string> PracticeData::zones() const {
  return _s(member(_auditObject(), "zones"));
}
const Json& PracticeData::zoneNames() const {
  return _requiredObject(_auditObject(), "zone_names", "audit");
}
std::vector<std::string> PracticeData::tips() const {
  return _s(member(_auditObject(), "tips"));
}
std::vector<Json> PracticeData::impact() const {
  return _m(member(_auditObject(), "impact"));
}
const Json& PracticeData::actionWhen() const {
  return _requiredObject(_auditObject(), "action_when", "audit");
}
int PracticeData::followupDays() const {
  return _intOr(member(_auditObject(), "followup_days"), 21, "followup_days");
}

std::optional<std::string> PracticeData::zoneName(std::string_view code) const {
  const Json& names = zoneNames();
  auto it = names.find(code);
  if (it == names.end()) return std::nullopt;
  return jsonText(*it);
}

std::optional<std::string> PracticeData::actionWhenText(std::string_view severity) const {
  const Json& texts = actionWhen();
  auto it = texts.find(severity);
  if (it == texts.end()) return std::nullopt;
  return jsonText(*it);
}

std::string PracticeData::bandAdvice(std::string_view label) const {
  for (const auto& band : bands()) {
    if (jsonText(member(band, "label")) == label) return jsonText(member(band, "advice"));
  }
  return {};
}

}  // namespace vaastu
