#pragma once
// What the practice tools create: site audits with their findings, evaluated properties and
// runs of the 30-day plans. Each record has a JSON form (the stored form) and a reader of it
// that is lenient about values (a number where a text belongs reads as its text) and strict
// about shapes (a text where a list belongs throws PracticeError).
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/practice.h"

namespace vaastu {

// A set of texts that remembers the order its members were added in.
class TextSet {
 public:
  TextSet() = default;
  TextSet(std::initializer_list<std::string> values);

  // False when `value` was already a member.
  bool insert(const std::string& value);
  // False when `value` was not a member.
  bool erase(const std::string& value);
  bool contains(const std::string& value) const;
  // Adds when absent, removes when present; gives whether it is a member afterwards.
  bool toggle(const std::string& value);
  void clear() { _values.clear(); }

  std::size_t size() const { return _values.size(); }
  bool empty() const { return _values.empty(); }
  const std::vector<std::string>& values() const { return _values; }
  auto begin() const { return _values.begin(); }
  auto end() const { return _values.end(); }

  Json toJson() const;
  // Null reads as empty; anything but an array throws; repeats are dropped.
  static TextSet fromJson(const Json& value);

  bool operator==(const TextSet&) const = default;

 private:
  std::vector<std::string> _values;
};

using TextMap = std::map<std::string, std::string>;

class Finding {
 public:
  // A new finding as the audit editor adds it: a fresh id, the centre, medium impact,
  // reversible, not linked to a concern.
  Finding();
  Finding(std::string id, std::string zone, std::string issue, std::string reason,
          std::string impact, std::string remedy, bool reversible, bool relevant);

  std::string id;
  std::string zone = "C";
  std::string issue;
  std::string reason;
  std::string impact = "medium";  // "high", "medium" or "low"
  std::string remedy;
  bool reversible = true;  // can be put right without demolition
  bool relevant = false;   // linked to the client's concern

  Json toJson() const;
  static Finding fromJson(const Json& json);
  bool operator==(const Finding&) const = default;
};

class Audit {
 public:
  Audit(std::string id, std::string date, std::string consultant, std::string followup);

  std::string id;
  std::string client;
  std::string phone;
  std::string type = "Home";
  std::string address;
  std::string date;  // year-month-day of the visit, or ""
  std::string consultant;
  std::string summary;
  std::string followup;  // year-month-day of the follow-up check-in, or ""
  std::string notes;
  TextSet concerns;
  TextSet stages;
  TextSet documented;
  TextMap intake;                        // intake question key -> answer
  std::map<std::string, TextMap> zones;  // zone code -> {"there", "notes"}
  std::vector<Finding> findings;
  std::vector<std::string> strengths;

  Json toJson() const;
  static Audit fromJson(const Json& json);
  bool operator==(const Audit&) const = default;
};

class PropertyEval {
 public:
  PropertyEval(std::string id, std::string kind);

  std::string id;
  std::string name;
  std::string kind = "flat";  // "flat" or "plot": the checklist used
  std::string notes;
  bool rental = false;
  TextMap ratings;  // checklist item key -> rating key
  TextSet essentials;

  Json toJson() const;
  static PropertyEval fromJson(const Json& json);
  bool operator==(const PropertyEval&) const = default;
};

// Day number (1 and up) -> diary entry key -> value.
using Diary = std::map<int, std::map<std::string, double>>;

class PlanRun {
 public:
  explicit PlanRun(std::string start);

  std::string start;  // year-month-day
  TextSet done;       // "<week index>.<task index>"
  Diary diary;

  Json toJson() const;
  static PlanRun fromJson(const Json& json);
  bool operator==(const PlanRun&) const = default;
};

// A fresh identifier: microseconds since the Unix epoch followed by a random number from 0 to
// 998, digits only. Within a process the microsecond part never repeats, so ids stay unique
// however fast they are made.
std::string newId();

}  // namespace vaastu
