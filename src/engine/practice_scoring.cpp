/*
 * Scores a property's checklist, grades a finding's severity, and works out a plan's day, week and
 * diary averages. checklistScore builds a rating-to-points table from the content and walks the
 * checklist of the given kind. It weighs each rated point with pointWeight and sorts "poor"
 * ratings into fixables or hard limits through poorIsFixable. It then rounds the share of full
 * marks and looks up the band with scoreBandLabel. The plan helpers only do calendar arithmetic on
 * year_month_day values and the recorded diary days.
 */
#include "engine/practice_scoring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace vaastu {

namespace {

// Turns a missing integer from the content into a PracticeError that names the field, so bad
// content stops the report instead of scoring as zero.
double integerOr(const std::optional<std::int64_t>& value, std::string_view what) {
  if (!value) throw PracticeError("\"" + std::string(what) + "\" is not an integer");
  return static_cast<double>(*value);
}

}  // namespace

Json ChecklistScore::toJson() const {
  Json j = Json::object();
  j["score"] = score ? Json(*score) : Json();
  j["band"] = band;
  j["hardLimits"] = hardLimits;
  j["fixables"] = fixables;
  return j;
}

std::optional<std::int64_t> pointWeight(const ChecklistPoint& point, bool renting) {
  if (renting) return point.tenant ? 3 : 1;
  return point.weight;
}

bool isHighImpact(const ChecklistPoint& point, bool renting) {
  return pointWeight(point, renting) == 3;
}

bool poorIsFixable(const ChecklistPoint& point, bool renting) {
  return point.fixable || renting;
}

std::string scoreBandLabel(const PracticeData& data, int score) {
  for (const auto& band : data.bands())
    if (integerOr(band.min, "min") <= score) return band.label;
  return {};
}

ChecklistScore checklistScore(const PracticeData& data, std::string_view kind,
                              const TextMap& ratings, bool renting) {
  std::map<std::string, double, std::less<>> points;
  // A rating key listed twice keeps the points of its last entry.
  for (const auto& rating : data.ratings()) points[rating.key] = integerOr(rating.points, "points");

  ChecklistScore result;
  // Whole-number arithmetic in doubles: exact for any sane content, and no overflow on a
  // hostile one.
  double got = 0;
  double full = 0;
  for (const auto& point : data.checklist(kind)) {
    auto rated = ratings.find(point.key);
    // Points the user did not rate, or rated with a key the content does not know, count neither
    // towards full marks nor towards the poor lists.
    if (rated == ratings.end()) continue;
    auto worth = points.find(rated->second);
    if (worth == points.end()) continue;
    const double w = integerOr(pointWeight(point, renting), "weight");
    if (rated->second == "poor")
      (poorIsFixable(point, renting) ? result.fixables : result.hardLimits).push_back(point.key);
    // Each point is out of 2 times its weight. For example, weights 3 and 1 rated worth 2 and 0
    // give got 6 and full 8, so the score is 75.
    full += 2 * w;
    got += w * worth->second;
  }
  // With nothing rated, the score and band stay empty. Points of weight 0 rated "poor" can still
  // have filled the lists.
  if (full == 0) return result;

  // For example, 62.5 rounds to 63.
  double exact = std::round(100.0 * got / full);  // halves away from zero
  if (!std::isfinite(exact) || exact < std::numeric_limits<int>::min() ||
      exact > std::numeric_limits<int>::max())
    throw PracticeError("checklist score out of range");
  int score = static_cast<int>(exact);
  result.score = score;
  result.band = scoreBandLabel(data, score);
  return result;
}

std::string severity(std::string_view impact, bool reversible, bool relevant) {
  // Starts at 3, 2 or 1 for the impact and adds one each for irreversible and relevant. High
  // impact and irreversible gives 4, so "High". Low impact, reversible and not relevant stays 1,
  // so "Low".
  int s = impact == "high" ? 3 : impact == "low" ? 1 : 2;
  if (!reversible) ++s;
  if (relevant) ++s;
  return s >= 4 ? "High" : s == 3 ? "Medium" : "Low";
}

int severityRank(std::string_view severity) {
  if (severity == "High") return 0;
  if (severity == "Medium") return 1;
  if (severity == "Low") return 2;
  return 3;
}

int planDay(std::chrono::year_month_day start, std::chrono::year_month_day today, int planDays) {
  using namespace std::chrono;
  long long d = (sys_days(today) - sys_days(start)).count();
  // The start day itself is day 1. For example, start 1 Mar and today 5 Mar give a difference of
  // 4, so day 5; any day before the start gives 0.
  long long day = d + 1;
  if (day < 1) return 0;
  // The outer max keeps the result at 0 even when planDays is negative.
  return static_cast<int>(std::max<long long>(0, std::min<long long>(day, planDays)));
}

int planWeek(int day) {
  // Days 1 to 7 are week 0, 8 to 14 week 1 and 15 to 21 week 2. Day 22 and every later day fall in
  // week 3, and so does nothing beyond it; day 0 also gives week 0.
  if (day <= 7) return 0;
  if (day <= 14) return 1;
  if (day <= 21) return 2;
  return 3;
}

std::optional<double> diaryAverage(const Diary& diary, std::string_view key, int from, int to) {
  if (from > to) return std::nullopt;
  double sum = 0;
  int count = 0;
  // Walk the recorded days in the span rather than every number in it: a wide span costs
  // nothing extra.
  for (auto it = diary.lower_bound(from); it != diary.end() && it->first <= to; ++it) {
    auto value = it->second.find(std::string(key));
    if (value == it->second.end()) continue;
    sum += value->second;
    ++count;
  }
  // Days in the span that lack the key do not lower the mean: only days holding it are counted.
  if (count == 0) return std::nullopt;
  return sum / count;
}

}  // namespace vaastu
