#pragma once
// Fixed arithmetic of the practice tools: a property's checklist score and band, a finding's
// severity, and the calendar of a 30-day plan. Pure functions over the content and records.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/practice.h"
#include "engine/practice_records.h"

namespace vaastu {

struct ChecklistScore {
  std::optional<int> score;             // absent while no point with a known rating is rated
  std::string band;                     // "" while score is absent
  std::vector<std::string> hardLimits;  // keys rated "poor" that cannot be fixed, checklist order
  std::vector<std::string> fixables;    // keys rated "poor" that remedies can put right

  // {"score", "band", "hardLimits", "fixables"}; score null when absent.
  Json toJson() const;
  bool operator==(const ChecklistScore&) const = default;
};

// The weighted share of full marks (2 points per point) over the rated points, 0 to 100.
// Throws PracticeError when the content breaks a required shape (a "points" or buying "weight"
// that is not an integer, a missing "checklist" object).
ChecklistScore checklistScore(const PracticeData& data, std::string_view kind,
                              const TextMap& ratings, bool renting);

// "High", "Medium" or "Low" from a finding's impact ("high", "medium", "low"; anything else
// counts as medium), whether it can be undone, and whether it touches the client's concern.
std::string severity(std::string_view impact, bool reversible, bool relevant);
// Ranking order of severities: "High" 0, "Medium" 1, "Low" 2 (anything else after them).
int severityRank(std::string_view severity);

// Day of a plan that started on `start`, counted on `today`: 1 on the start day, 0 before it,
// never more than `planDays` (nor below 0).
int planDay(std::chrono::year_month_day start, std::chrono::year_month_day today, int planDays);
// Week index 0 to 3 of a plan day.
int planWeek(int day);
// Mean of the values under `key` on days `from` to `to` (both included); nothing when no day
// in the span holds the key.
std::optional<double> diaryAverage(const Diary& diary, std::string_view key, int from, int to);

}  // namespace vaastu
