#pragma once
// Fixed arithmetic of the practice tools: a property's checklist score and band, a finding's
// severity, and the calendar of a 30-day plan. Pure functions over the content and records.
#include <chrono>
#include <cstdint>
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
// Throws PracticeError when a value it needs is not an integer (a rating's "points", the
// buying "weight" of a rated point, a band's "min" before the score's band).
ChecklistScore checklistScore(const PracticeData& data, std::string_view kind,
                              const TextMap& ratings, bool renting);

// The weight of a point in the score: while renting, 3 for a point a tenant lives with and 1
// for the rest; while buying, the point's own weight (nothing when the content has none).
std::optional<std::int64_t> pointWeight(const ChecklistPoint& point, bool renting);
// A point of weight 3 is marked high impact.
bool isHighImpact(const ChecklistPoint& point, bool renting);
// Whether a poor rating of the point can be put right with remedies: a fixable point, or any
// point while renting. Otherwise it is a hard limit.
bool poorIsFixable(const ChecklistPoint& point, bool renting);
// The label of the band a score falls in: the first band, best first, whose "min" is at most
// the score; "" when none. Throws PracticeError on a "min" that is not an integer before it.
std::string scoreBandLabel(const PracticeData& data, int score);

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
