#pragma once
// The practice content: checklists, rating scale, score bands, the 30-day plans and the site
// audit template. PracticeData reads the JSON document once, when it is made, into the plain
// structs below; its accessors never throw. A part of the document that breaks its shape reads
// as empty (or as its default) and is named in faults(), so whoever needs a whole document
// (the content refresh, the command-line tool) can refuse it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json_util.h"

namespace vaastu {

// A practice document or record that breaks its required shape.
class PracticeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes JSON text; throws PracticeError when it is not JSON or nests deeper than `maxDepth`
// (a guard against stack exhaustion on hostile input).
Json parseJson(std::string_view text, int maxDepth = 64);

// One point of a checklist ("checklist" -> kind -> list).
struct ChecklistPoint {
  std::string key;
  std::string text;
  std::string hint;
  std::optional<std::int64_t> weight;  // weight when buying; absent when not an integer
  bool tenant = false;                 // matters to a tenant ("tenant" exactly true)
  bool fixable = false;  // remedies can put a poor rating right ("fixable" exactly true)
  bool operator==(const ChecklistPoint&) const = default;
};

// One step of the rating scale ("ratings").
struct Rating {
  std::string key;
  std::string label;
  std::optional<std::int64_t> points;  // absent when not an integer
  bool operator==(const Rating&) const = default;
};

// One score band ("bands"), best band first.
struct PracticeBand {
  std::string label;
  std::optional<std::int64_t> min;  // lowest score in the band; absent when not an integer
  std::string advice;
  bool operator==(const PracticeBand&) const = default;
};

struct PlanWeek {
  std::string title;
  std::vector<std::string> tasks;
  bool operator==(const PlanWeek&) const = default;
};

// One entry of a plan's daily diary.
struct DiaryField {
  std::string key;
  std::string label;
  std::string kind;
  // A mark from 1 to 5; any other kind asks for a number.
  bool isScale() const { return kind == "scale"; }
  bool operator==(const DiaryField&) const = default;
};

// One 30-day plan ("plans" -> key).
struct Plan {
  std::string title;
  std::string intro;
  std::vector<PlanWeek> weeks;
  std::vector<DiaryField> diary;
  // The tasks of all weeks together.
  std::size_t taskCount() const;
  bool operator==(const Plan&) const = default;
};

struct AuditStage {
  std::string key;
  std::string title;
  std::string text;
  bool operator==(const AuditStage&) const = default;
};

struct IntakeQuestion {
  std::string key;
  std::string question;  // "q"
  bool operator==(const IntakeQuestion&) const = default;
};

struct ImpactLevel {
  std::string key;
  std::string label;
  bool operator==(const ImpactLevel&) const = default;
};

// Code or severity to text, in the document's order.
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// Everything the site audit asks and offers ("audit").
struct AuditTemplate {
  std::vector<AuditStage> stages;
  std::vector<std::string> propertyTypes;
  std::vector<std::string> concerns;
  std::vector<IntakeQuestion> intake;
  std::vector<std::string> document;
  std::vector<std::string> zones;
  TextPairs zoneNames;
  std::vector<std::string> tips;
  std::vector<ImpactLevel> impact;
  TextPairs actionWhen;
  int followupDays = 21;
  bool operator==(const AuditTemplate&) const = default;
};

class PracticeData {
 public:
  // Reads a decoded document; throws PracticeError unless it is a JSON object. Nothing else
  // throws: the parts that break their shape are listed in faults().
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
  // Forgets the cached instance (tests).
  static void resetCache();

  // The whole decoded document (its version; the typed accessors below for everything else).
  const Json& json() const { return _doc; }
  // What breaks the documented shape, one line each, in document order; empty when nothing.
  const std::vector<std::string>& faults() const { return _faults; }

  // Top level. Absent lists read as empty, absent texts as "".
  // The points of a property kind ("flat", "plot"); empty when the kind is absent.
  const std::vector<ChecklistPoint>& checklist(std::string_view kind) const;
  // The kinds, in document order.
  std::vector<std::string> checklistKinds() const;
  // The point of that kind with that key; null when none has it.
  const ChecklistPoint* point(std::string_view kind, std::string_view key) const;
  const std::vector<Rating>& ratings() const { return _ratings; }
  const std::vector<PracticeBand>& bands() const { return _bands; }
  const std::vector<std::string>& essentials() const { return _essentials; }
  const std::vector<std::string>& dueDiligence() const { return _dueDiligence; }
  const std::string& perspective() const { return _perspective; }
  const std::string& rentalNote() const { return _rentalNote; }
  // The plan under that key; null when the document has none.
  const Plan* plan(std::string_view key) const;
  // The plan keys, in document order.
  std::vector<std::string> planKeys() const;
  int planDays() const { return _planDays; }  // 30 when absent

  const AuditTemplate& audit() const { return _audit; }
  const std::vector<AuditStage>& stages() const { return _audit.stages; }
  const std::vector<std::string>& propertyTypes() const { return _audit.propertyTypes; }
  const std::vector<std::string>& concerns() const { return _audit.concerns; }
  const std::vector<IntakeQuestion>& intake() const { return _audit.intake; }
  const std::vector<std::string>& document() const { return _audit.document; }  // to document
  const std::vector<std::string>& zones() const { return _audit.zones; }
  const std::vector<std::string>& tips() const { return _audit.tips; }
  const std::vector<ImpactLevel>& impact() const { return _audit.impact; }
  int followupDays() const { return _audit.followupDays; }  // 21 when absent

  // Lookups in "zone_names" / "action_when": nothing when the code or severity is absent.
  std::optional<std::string> zoneName(std::string_view code) const;
  std::optional<std::string> actionWhenText(std::string_view severity) const;

  // The advice of the first band whose label equals `label`; "" when none has it.
  std::string bandAdvice(std::string_view label) const;

  // The two list readers of the document. A list of objects: null reads as empty; anything
  // but an array of objects throws PracticeError.
  static std::vector<Json> objectList(const Json& value);
  // A list of texts: null reads as empty; anything but an array throws PracticeError; each
  // element is taken in its text form.
  static std::vector<std::string> textList(const Json& value);

 private:
  void _read();

  Json _doc;
  std::vector<std::string> _faults;
  std::vector<std::pair<std::string, std::vector<ChecklistPoint>>> _checklists;
  std::vector<Rating> _ratings;
  std::vector<PracticeBand> _bands;
  std::vector<std::string> _essentials;
  std::vector<std::string> _dueDiligence;
  std::string _perspective;
  std::string _rentalNote;
  std::vector<std::pair<std::string, Plan>> _plans;
  int _planDays = 30;
  AuditTemplate _audit;
};

}  // namespace vaastu
