/*
 * Turns the practice JSON document into typed lists and lookups, and keeps one shared instance for
 * the run. The constructor stores the document, and _read then walks it part by part through
 * Reader. Reader catches each shape error of a part, records it in _faults with its place, and
 * returns an empty part, so only a non-object document throws. load fills a function-local
 * shared_ptr slot on its first success and returns it afterwards; cached and resetCache read and
 * clear the same slot. Lookups scan the stored vectors in document order and return the first
 * match.
 */
#include "engine/practice.h"

#include <limits>

#include "engine/json_util.h"

namespace vaastu {

namespace {

// A function-local static starts empty on first use and is the one slot that load, cached and
// resetCache share.
std::shared_ptr<const PracticeData>& slot() {
  static std::shared_ptr<const PracticeData> instance;
  return instance;
}

std::string inQuotes(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

// An integer value, or nothing when it is anything else (a fraction, a text, out of range).
std::optional<std::int64_t> integerOf(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  // is_number_integer also holds for unsigned values; those above the int64 maximum, such as 2^63,
  // give nothing rather than wrapping.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  return value.get<std::int64_t>();
}

// Only a JSON true counts; 1, "true", null and absent members all read as false.
bool exactlyTrue(const Json& value) {
  return value.is_boolean() && value.get<bool>();
}

// Collects what breaks the document's shape while it is read; every reader falls back to an
// empty part.
class Reader {
 public:
  explicit Reader(std::vector<std::string>& faults) : _faults(faults) {}

  // objectList throws on the first bad element, so a single non-object element empties the whole
  // list, not just that element.
  std::vector<Json> objects(const Json& value, std::string_view where) {
    try {
      return PracticeData::objectList(value);
    } catch (const PracticeError& e) {
      _fault(where, e.what());
      return {};
    }
  }

  std::vector<std::string> texts(const Json& value, std::string_view where) {
    try {
      return PracticeData::textList(value);
    } catch (const PracticeError& e) {
      _fault(where, e.what());
      return {};
    }
  }

  // The member `key` of `parent` when it is an object; null (and a fault) otherwise.
  const Json& requiredObject(const Json& parent, std::string_view key, std::string_view what) {
    // Returning a static null keeps the caller's loop over items() empty when the part is missing.
    static const Json null;
    const Json& value = jsonMember(parent, key);
    if (value.is_object()) return value;
    _faults.push_back(std::string(what) + " " + inQuotes(key) + " is missing or not an object");
    return null;
  }

  int integer(const Json& value, int fallback, std::string_view what) {
    // Absent or null takes the fallback silently; a fraction, a text or a value outside int range
    // takes it with a fault, so plan_days 3000000000 gives 30.
    if (value.is_null()) return fallback;
    const auto v = integerOf(value);
    if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
      return static_cast<int>(*v);
    _faults.push_back(inQuotes(what) + " is not an integer in range");
    return fallback;
  }

  TextPairs pairs(const Json& object) {
    TextPairs out;
    if (!object.is_object()) return out;
    // Each value is kept in its text form, so 5 becomes "5"; a non-object yields no pairs.
    for (const auto& [key, value] : object.items()) out.emplace_back(key, jsonText(value));
    return out;
  }

 private:
  void _fault(std::string_view where, std::string_view what) {
    _faults.push_back(std::string(where) + ": " + std::string(what));
  }

  std::vector<std::string>& _faults;
};

std::optional<std::string> lookup(const TextPairs& pairs, std::string_view key) {
  for (const auto& [k, v] : pairs)
    if (k == key) return v;
  return std::nullopt;
}

}  // namespace

// The byte bound is always that of a whole document; only the depth comes from the caller.
Json parseJson(std::string_view text, int maxDepth) {
  JsonRefusal why = JsonRefusal::None;
  std::optional<Json> value =
      parseJsonLimited(text, {json_limits::kDocument.maxBytes, maxDepth}, &why);
  if (value) return std::move(*value);
  if (why == JsonRefusal::TooDeep) throw PracticeError("JSON nests too deeply");
  if (why == JsonRefusal::TooLarge) throw PracticeError("JSON text too large");
  throw PracticeError("not JSON");
}

std::size_t Plan::taskCount() const {
  std::size_t n = 0;
  for (const auto& week : weeks) n += week.tasks.size();
  return n;
}

PracticeData::PracticeData(Json document) : _doc(std::move(document)) {
  // This is the only shape check that throws; _read records every other one in _faults.
  if (!_doc.is_object()) throw PracticeError("practice content is not a JSON object");
  _read();
}

void PracticeData::_read() {
  Reader r(_faults);

  // With "checklist" missing, the null has no items, so there are no kinds and exactly one fault.
  const Json& checklists = r.requiredObject(_doc, "checklist", "content");
  for (const auto& [kind, list] : checklists.items()) {
    std::vector<ChecklistPoint> points;
    // Absent texts read as ""; a weight that is absent or not an integer reads as nothing.
    for (const Json& item : r.objects(list, "checklist " + inQuotes(kind)))
      points.push_back({jsonMemberText(item, "key"), jsonMemberText(item, "text"),
                        jsonMemberText(item, "hint"), integerOf(jsonMember(item, "weight")),
                        exactlyTrue(jsonMember(item, "tenant")),
                        exactlyTrue(jsonMember(item, "fixable"))});
    // A kind is kept even when its list was empty or refused, so checklistKinds still names it.
    _checklists.emplace_back(kind, std::move(points));
  }
  for (const Json& rating : r.objects(jsonMember(_doc, "ratings"), "\"ratings\""))
    _ratings.push_back({jsonMemberText(rating, "key"), jsonMemberText(rating, "label"),
                        integerOf(jsonMember(rating, "points"))});
  for (const Json& band : r.objects(jsonMember(_doc, "bands"), "\"bands\""))
    _bands.push_back({jsonMemberText(band, "label"), integerOf(jsonMember(band, "min")),
                      jsonMemberText(band, "advice")});
  _essentials = r.texts(jsonMember(_doc, "essentials"), "\"essentials\"");
  _dueDiligence = r.texts(jsonMember(_doc, "due_diligence"), "\"due_diligence\"");
  _perspective = jsonMemberText(_doc, "perspective");
  _rentalNote = jsonMemberText(_doc, "rental_note");

  const Json& plans = r.requiredObject(_doc, "plans", "content");
  for (const auto& [key, value] : plans.items()) {
    // A plan entry that is not an object is faulted and then skipped, so planKeys does not list
    // it.
    const Json& object = r.requiredObject(plans, key, "plan");
    if (!object.is_object()) continue;
    const std::string where = "plan " + inQuotes(key);
    Plan plan{jsonMemberText(object, "title"), jsonMemberText(object, "intro"), {}, {}};
    // A bad tasks list leaves only that week without tasks; a bad weeks list leaves the plan with
    // no weeks.
    for (const Json& week : r.objects(jsonMember(object, "weeks"), where + " weeks"))
      plan.weeks.push_back(
          {jsonMemberText(week, "title"), r.texts(jsonMember(week, "tasks"), where + " tasks")});
    for (const Json& entry : r.objects(jsonMember(object, "diary"), where + " diary"))
      plan.diary.push_back({jsonMemberText(entry, "key"), jsonMemberText(entry, "label"),
                            jsonMemberText(entry, "kind")});
    _plans.emplace_back(key, std::move(plan));
  }
  _planDays = r.integer(jsonMember(_doc, "plan_days"), 30, "plan_days");

  const Json& audit = r.requiredObject(_doc, "audit", "content");
  // Without an audit object, the whole template keeps its defaults, followupDays 21 included.
  if (!audit.is_object()) return;
  for (const Json& stage : r.objects(jsonMember(audit, "stages"), "audit \"stages\""))
    _audit.stages.push_back({jsonMemberText(stage, "key"), jsonMemberText(stage, "title"),
                             jsonMemberText(stage, "text")});
  _audit.propertyTypes = r.texts(jsonMember(audit, "property_types"), "audit \"property_types\"");
  _audit.concerns = r.texts(jsonMember(audit, "concerns"), "audit \"concerns\"");
  for (const Json& question : r.objects(jsonMember(audit, "intake"), "audit \"intake\""))
    _audit.intake.push_back({jsonMemberText(question, "key"), jsonMemberText(question, "q")});
  _audit.document = r.texts(jsonMember(audit, "document"), "audit \"document\"");
  _audit.zones = r.texts(jsonMember(audit, "zones"), "audit \"zones\"");
  // A missing zone_names object is faulted and gives no pairs, so zoneName returns nothing for
  // every code.
  _audit.zoneNames = r.pairs(r.requiredObject(audit, "zone_names", "audit"));
  _audit.tips = r.texts(jsonMember(audit, "tips"), "audit \"tips\"");
  for (const Json& level : r.objects(jsonMember(audit, "impact"), "audit \"impact\""))
    _audit.impact.push_back({jsonMemberText(level, "key"), jsonMemberText(level, "label")});
  _audit.actionWhen = r.pairs(r.requiredObject(audit, "action_when", "audit"));
  _audit.followupDays = r.integer(jsonMember(audit, "followup_days"), 21, "followup_days");
}

PracticeData PracticeData::fromText(std::string_view text) {
  return PracticeData(parseJson(text));
}

std::shared_ptr<const PracticeData> PracticeData::load(
    const std::function<std::string()>& readContent) {
  // A filled slot returns at once without calling readContent; if reading or decoding throws, the
  // slot stays empty, so the next call tries again.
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

std::vector<Json> PracticeData::objectList(const Json& value) {
  std::vector<Json> out;
  // Null stands for an absent part and reads as empty without a fault.
  if (value.is_null()) return out;
  if (!value.is_array()) throw PracticeError("expected a list of objects");
  out.reserve(value.size());
  for (const auto& element : value) {
    if (!element.is_object()) throw PracticeError("a list element is not an object");
    out.push_back(element);
  }
  return out;
}

std::vector<std::string> PracticeData::textList(const Json& value) {
  std::vector<std::string> out;
  if (value.is_null()) return out;
  if (!value.is_array()) throw PracticeError("expected a list of texts");
  out.reserve(value.size());
  // Elements are not type-checked: 3 becomes "3" and null becomes "".
  for (const auto& element : value) out.push_back(jsonText(element));
  return out;
}

const std::vector<ChecklistPoint>& PracticeData::checklist(std::string_view kind) const {
  // A static empty vector gives a lasting reference for an absent kind.
  static const std::vector<ChecklistPoint> none;
  for (const auto& [k, points] : _checklists)
    if (k == kind) return points;
  return none;
}

std::vector<std::string> PracticeData::checklistKinds() const {
  std::vector<std::string> out;
  for (const auto& entry : _checklists) out.push_back(entry.first);
  return out;
}

const ChecklistPoint* PracticeData::point(std::string_view kind, std::string_view key) const {
  // The pointer refers into this instance's vectors and stays valid as long as the instance lives.
  for (const auto& p : checklist(kind))
    if (p.key == key) return &p;
  return nullptr;
}

const Plan* PracticeData::plan(std::string_view key) const {
  for (const auto& [k, plan] : _plans)
    if (k == key) return &plan;
  return nullptr;
}

std::vector<std::string> PracticeData::planKeys() const {
  std::vector<std::string> out;
  for (const auto& entry : _plans) out.push_back(entry.first);
  return out;
}

std::optional<std::string> PracticeData::zoneName(std::string_view code) const {
  return lookup(_audit.zoneNames, code);
}

std::optional<std::string> PracticeData::actionWhenText(std::string_view severity) const {
  return lookup(_audit.actionWhen, severity);
}

std::string PracticeData::bandAdvice(std::string_view label) const {
  // Labels must match exactly; when several bands share a label, the first one in document order
  // wins.
  for (const auto& band : _bands)
    if (band.label == label) return band.advice;
  return {};
}

}  // namespace vaastu
