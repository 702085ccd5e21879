/*
 * Writes the practice records to their stored JSON form and reads them back. Each toJson writes
 * every field. Each fromJson checks the shape with requireObject and the helpers below: a wrong
 * container type throws PracticeError, a null member takes its default, and a null id gets a fresh
 * one from newId. TextSet keeps insertion order in a vector and rejects repeats with a linear
 * search, so reading a stored list also drops repeats. PlanRun diaries pass values through
 * numberJson and day keys through dayOf. newId serialises its callers on a static mutex so that
 * ids keep increasing within the process.
 */
#include "engine/practice_records.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

namespace vaastu {

namespace {

// `what` only names the value in the error message.
void requireObject(const Json& json, std::string_view what) {
  if (!json.is_object()) throw PracticeError(std::string(what) + " is not a JSON object");
}

// A record read without its id gets a fresh one, so it can still be told apart from others.
std::string idOf(const Json& object) {
  const Json& v = jsonMember(object, "id");
  return v.is_null() ? newId() : jsonText(v);
}

// Null reads as an empty map and any other non-object throws. Each value goes through jsonText, so
// a number stored where text belongs is read as its text.
TextMap textMap(const Json& value, std::string_view what) {
  TextMap out;
  if (value.is_null()) return out;
  if (!value.is_object()) throw PracticeError(std::string(what) + " is not an object");
  for (const auto& [k, v] : value.items()) out[k] = jsonText(v);
  return out;
}

// Same rules as textMap for arrays; element order is kept and repeats are left in place for the
// caller.
std::vector<std::string> textList(const Json& value, std::string_view what) {
  std::vector<std::string> out;
  if (value.is_null()) return out;
  if (!value.is_array()) throw PracticeError(std::string(what) + " is not a list");
  for (const auto& e : value) out.push_back(jsonText(e));
  return out;
}

Json textMapJson(const TextMap& map) {
  Json out = Json::object();
  for (const auto& [k, v] : map) out[k] = v;
  return out;
}

// Day keys are decimal integers; anything else counts as day 0, which is dropped.
int dayOf(const std::string& key) {
  // Examples: "5", "+5" and "05" give 5. "5x", "", a lone "+" and a number beyond int range all
  // give 0, through the error, end and empty checks below.
  int day = 0;
  const char* first = key.data();
  const char* last = key.data() + key.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, day);
  if (ec != std::errc() || end != last || first == last) return 0;
  return day;
}

Json numberJson(double v) {
  // Whole numbers are written without a fraction so a stored 3 stays 3.
  if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 9007199254740992.0)
    return static_cast<std::int64_t>(v);
  return v;
}

}  // namespace

// ---------------------------------------------------------------- TextSet

TextSet::TextSet(std::initializer_list<std::string> values) {
  // Goes through insert, so repeats in the list are dropped: {"a", "a"} holds one member.
  for (const auto& v : values) insert(v);
}

bool TextSet::insert(const std::string& value) {
  // Linear search on every insert, which keeps _values free of repeats.
  if (contains(value)) return false;
  _values.push_back(value);
  return true;
}

bool TextSet::erase(const std::string& value) {
  // Removing the first match is enough, since insert and toggle never store a value twice.
  auto it = std::find(_values.begin(), _values.end(), value);
  if (it == _values.end()) return false;
  _values.erase(it);
  return true;
}

bool TextSet::contains(const std::string& value) const {
  return std::find(_values.begin(), _values.end(), value) != _values.end();
}

bool TextSet::toggle(const std::string& value) {
  // When erase finds the value it is now absent, hence false; otherwise it was absent and is
  // appended.
  if (erase(value)) return false;
  _values.push_back(value);
  return true;
}

Json TextSet::toJson() const {
  Json out = Json::array();
  for (const auto& v : _values) out.push_back(v);
  return out;
}

TextSet TextSet::fromJson(const Json& value) {
  TextSet out;
  // Repeats in the stored array are dropped through insert, and the first occurrence keeps its
  // place.
  for (auto& v : textList(value, "a set")) out.insert(v);
  return out;
}

// ---------------------------------------------------------------- Finding

Finding::Finding() : id(newId()) {}

Finding::Finding(std::string id_, std::string zone_, std::string issue_, std::string reason_,
                 std::string impact_, std::string remedy_, bool reversible_, bool relevant_)
    : id(std::move(id_)),
      zone(std::move(zone_)),
      issue(std::move(issue_)),
      reason(std::move(reason_)),
      impact(std::move(impact_)),
      remedy(std::move(remedy_)),
      reversible(reversible_),
      relevant(relevant_) {}

Json Finding::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["zone"] = zone;
  j["issue"] = issue;
  j["reason"] = reason;
  j["impact"] = impact;
  j["remedy"] = remedy;
  j["reversible"] = reversible;
  j["relevant"] = relevant;
  return j;
}

Finding Finding::fromJson(const Json& j) {
  requireObject(j, "finding");
  const Json& rev = jsonMember(j, "reversible");
  const Json& rel = jsonMember(j, "relevant");
  // Absent members take the defaults of Finding(). Reversible is true unless the stored value is
  // the boolean false, and relevant is true only for the boolean true, so a text such as "no"
  // leaves reversible true.
  return Finding(idOf(j), jsonMemberText(j, "zone", "C"), jsonMemberText(j, "issue", ""),
                 jsonMemberText(j, "reason", ""), jsonMemberText(j, "impact", "medium"),
                 jsonMemberText(j, "remedy", ""), !(rev.is_boolean() && !rev.get<bool>()),
                 rel.is_boolean() && rel.get<bool>());
}

// ---------------------------------------------------------------- Audit

Audit::Audit(std::string id_, std::string date_, std::string consultant_, std::string followup_)
    : id(std::move(id_)),
      date(std::move(date_)),
      consultant(std::move(consultant_)),
      followup(std::move(followup_)) {}

Json Audit::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["client"] = client;
  j["phone"] = phone;
  j["type"] = type;
  j["address"] = address;
  j["date"] = date;
  j["consultant"] = consultant;
  j["summary"] = summary;
  j["followup"] = followup;
  j["notes"] = notes;
  j["concerns"] = concerns.toJson();
  j["stages"] = stages.toJson();
  j["documented"] = documented.toJson();
  j["intake"] = textMapJson(intake);
  Json z = Json::object();
  // Each zone code maps to its own object of texts, which mirrors the nested map.
  for (const auto& [code, inner] : zones) z[code] = textMapJson(inner);
  j["zones"] = std::move(z);
  Json f = Json::array();
  for (const auto& finding : findings) f.push_back(finding.toJson());
  j["findings"] = std::move(f);
  Json s = Json::array();
  for (const auto& text : strengths) s.push_back(text);
  j["strengths"] = std::move(s);
  return j;
}

Audit Audit::fromJson(const Json& j) {
  requireObject(j, "audit");
  // The constructor takes the id, date, consultant and follow-up; the other fields are set one by
  // one below.
  Audit a(idOf(j), jsonMemberText(j, "date", ""), jsonMemberText(j, "consultant", ""),
          jsonMemberText(j, "followup", ""));
  a.client = jsonMemberText(j, "client", "");
  a.phone = jsonMemberText(j, "phone", "");
  // "Home" is the default when the type is absent or null.
  a.type = jsonMemberText(j, "type", "Home");
  a.address = jsonMemberText(j, "address", "");
  a.summary = jsonMemberText(j, "summary", "");
  a.notes = jsonMemberText(j, "notes", "");
  a.concerns = TextSet::fromJson(jsonMember(j, "concerns"));
  a.stages = TextSet::fromJson(jsonMember(j, "stages"));
  a.documented = TextSet::fromJson(jsonMember(j, "documented"));
  a.intake = textMap(jsonMember(j, "intake"), "intake");
  const Json& zones = jsonMember(j, "zones");
  if (!zones.is_null()) {
    if (!zones.is_object()) throw PracticeError("zones is not an object");
    for (const auto& [code, inner] : zones.items()) {
      // Checked before textMap, so a null zone entry throws here even though textMap would accept
      // null.
      if (!inner.is_object()) throw PracticeError("a zone entry is not an object");
      a.zones[code] = textMap(inner, "zone entry");
    }
  }
  const Json& findings = jsonMember(j, "findings");
  if (!findings.is_null()) {
    if (!findings.is_array()) throw PracticeError("findings is not a list");
    // One malformed finding makes the whole audit fail to load.
    for (const auto& f : findings) a.findings.push_back(Finding::fromJson(f));
  }
  a.strengths = textList(jsonMember(j, "strengths"), "strengths");
  return a;
}

// ---------------------------------------------------------------- PropertyEval

PropertyEval::PropertyEval(std::string id_, std::string kind_)
    : id(std::move(id_)), kind(std::move(kind_)) {}

Json PropertyEval::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = name;
  j["kind"] = kind;
  j["notes"] = notes;
  j["rental"] = rental;
  j["ratings"] = textMapJson(ratings);
  j["essentials"] = essentials.toJson();
  return j;
}

PropertyEval PropertyEval::fromJson(const Json& j) {
  requireObject(j, "property");
  PropertyEval p(idOf(j), jsonMemberText(j, "kind", "flat"));
  p.name = jsonMemberText(j, "name", "");
  p.notes = jsonMemberText(j, "notes", "");
  const Json& rental = jsonMember(j, "rental");
  // Anything but the boolean true, a text "true" included, reads as not rental.
  p.rental = rental.is_boolean() && rental.get<bool>();
  p.ratings = textMap(jsonMember(j, "ratings"), "ratings");
  p.essentials = TextSet::fromJson(jsonMember(j, "essentials"));
  return p;
}

// ---------------------------------------------------------------- PlanRun

PlanRun::PlanRun(std::string start_) : start(std::move(start_)) {}

Json PlanRun::toJson() const {
  Json j = Json::object();
  j["start"] = start;
  j["done"] = done.toJson();
  Json d = Json::object();
  for (const auto& [day, entries] : diary) {
    Json e = Json::object();
    // Day numbers become decimal keys, which dayOf reads back on load.
    for (const auto& [key, value] : entries) e[key] = numberJson(value);
    d[std::to_string(day)] = std::move(e);
  }
  j["diary"] = std::move(d);
  return j;
}

PlanRun PlanRun::fromJson(const Json& j) {
  requireObject(j, "plan run");
  PlanRun run(jsonMemberText(j, "start", ""));
  run.done = TextSet::fromJson(jsonMember(j, "done"));
  const Json& diary = jsonMember(j, "diary");
  if (!diary.is_null()) {
    if (!diary.is_object()) throw PracticeError("diary is not an object");
    for (const auto& [key, day] : diary.items()) {
      if (!day.is_object()) throw PracticeError("a diary day is not an object");
      std::map<std::string, double> entries;
      for (const auto& [entry, value] : day.items()) {
        // A value that is not a number throws, even for an otherwise valid diary.
        if (!value.is_number()) throw PracticeError("a diary value is not a number");
        entries[entry] = value.get<double>();
      }
      // Keys that name the same day, such as "5" and "05", overwrite one another in the order
      // items() yields them.
      run.diary[dayOf(key)] = std::move(entries);
    }
    // Removes every key that dayOf rejected, together with a literal "0" key.
    run.diary.erase(0);
  }
  return run;
}

// ---------------------------------------------------------------- newId

std::string newId() {
  // These statics are shared by every caller. The lock guards both lastMicros and the generator,
  // which is seeded once.
  static std::mutex lock;
  static std::int64_t lastMicros = 0;
  static std::mt19937 random{std::random_device{}()};
  std::lock_guard guard(lock);
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  // Two ids in the same microsecond (or after the clock stepped back) would differ only by
  // chance; move ahead of the last one instead.
  if (micros <= lastMicros) micros = lastMicros + 1;
  lastMicros = micros;
  // The suffix is not zero-padded, so it adds one to three digits.
  std::uniform_int_distribution<int> suffix(0, 998);
  return std::to_string(micros) + std::to_string(suffix(random));
}

}  // namespace vaastu
