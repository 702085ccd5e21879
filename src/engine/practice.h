#pragma once
// The practice content: checklists, rating scale, score bands, the 30-day plans and the site
// audit template. PracticeData is the read-only accessor over that JSON document. Every getter
// has a fixed shape and fallback; a document that breaks a required shape makes the getter
// throw PracticeError (never undefined behaviour), so callers decide how to degrade.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"

namespace vaastu {

// A practice document or record that breaks its required shape.
class PracticeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text form of a JSON value: a string as it is, null as "", anything else as its compact
// JSON text (7 gives "7", true gives "true"). Never throws, even on invalid UTF-8.
std::string jsonText(const Json& value);

// Decodes JSON text; throws PracticeError when it is not JSON or nests deeper than `maxDepth`
// (a guard against stack exhaustion on hostile input).
Json parseJson(std::string_view text, int maxDepth = 64);

// Compact JSON text of a value; invalid UTF-8 is replaced rather than thrown about.
std::string dumpJson(const Json& value);

class PracticeData {
 public:
  // Takes a decoded document; throws PracticeError unless it is a JSON object.
  explicit PracticeData(Json document);
  // Decodes the text of a document; throws PracticeError when it is not a JSON object.
  static PracticeData fromText(std::string_view text);

  // The run's instance. The first call reads the text through `readContent` and decodes it;
  // every later call gives the same instance without reading again. A failure (the reader
  // throws, or the text is not a JSON object) propagates and caches nothing, so the next
  // call tries again.
  static std::shared_ptr<const PracticeData> load(const std::function<std::string()>& readContent);
  // The cached instance, or null before the first successful load.
  static std::shared_ptr<const PracticeData> cached();
  // Forgets the cached instance (tests, and a content reload on the next start).
  static void resetCache();

  // The whole decoded document.
  const Json& json() const { return _doc; }

  // Top level.
  std::vector<Json> checklist(std::string_view kind) const;
  std::vector<Json> ratings() const;
  std::vector<Json> bands() const;
  std::vector<std::string> essentials() const;
  std::vector<std::string> dueDiligence() const;
  std::string perspective() const;
  std::string rentalNote() const;
  // A copy of the plan object; throws when "plans" or the key is missing or not an object.
  Json plan(std::string_view key) const;
  int planDays() const;  // 30 when absent

  // A copy of the "audit" object, made on every call.
  Json audit() const;
  std::vector<Json> stages() const;
  std::vector<std::string> propertyTypes() const;
  std::vector<std::string> concerns() const;
  std::vector<Json> intake() const;
  std::vector<std::string> document() const;  // things to document on site
  std::vector<std::string> zones() const;
  // The document's own map (read only): zone code to display name.
  const Json& zoneNames() const;
  std::vector<std::string> tips() const;
  std::vector<Json> impact() const;
  // The document's own map (read only): severity ("High", "Medium", "Low") to text.
  const Json& actionWhen() const;
  int followupDays() const;  // 21 when absent

  // Lookups in zoneNames / actionWhen: nothing when the code or severity is absent.
  std::optional<std::string> zoneName(std::string_view code) const;
  std::optional<std::string> actionWhenText(std::string_view severity) const;

  // The advice of the first band whose label equals `label`; "" when none has it.
  std::string bandAdvice(std::string_view label) const;

  // A list of objects: null reads as empty; anything but an array of objects throws.
  static std::vector<Json> _m(const Json& value);
  // A list of texts: null reads as empty; anything but an array throws; each element is
  // taken in its text form.
  static std::vector<std::string> _s(const Json& value);

 private:
  const Json& _auditObject() const;
  const Json& _requiredObject(const Json& parent, std::string_view key,
                              std::string_view what) const;
  static int _intOr(const Json& value, int fallback, std::string_view what);

  Json _doc;
};

}  // namespace vaastu
