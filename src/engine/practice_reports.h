#pragma once
// Plain-text reports of the practice tools (audit summary, plan progress, property comparison)
// and the small date and ranking helpers that the reports, screens and PDF request share.
// Every report is its lines joined by "\n", without a trailing line feed; texts of the
// program and of the practice content go through `t`, what the user typed is written as is.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/practice.h"
#include "engine/practice_records.h"
#include "engine/practice_scoring.h"

namespace vaastu {

// The audit's findings whose issue is not blank, most severe first; equal severities keep
// their order in the audit.
std::vector<Finding> rankedFindings(const Audit& audit);

// The calendar date of an ISO 8601 date text ("2025-03-07", "20250307", optionally followed
// by a time such as "T10:30:00Z"). Impossible dates (2025-02-30) give nothing. A time zone
// offset does not move the date: the date is taken as written.
std::optional<std::chrono::year_month_day> parseDate(std::string_view text);
// "7 Mar 2025" (month through `t`) for a date text; any other text is given back unchanged.
std::string niceDate(std::string_view text);
// "2025-03-07".
std::string ymd(std::chrono::year_month_day date);
// Today's date in India Standard Time (UTC + 5:30), whatever the computer's time zone.
std::chrono::year_month_day istToday(
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The text without leading and trailing white space (ASCII and Unicode blanks).
std::string trimmed(std::string_view text);

// t("Made with TAVO Vaastu"), ": " and this application's web page.
std::string closingLine();

// The reports. They throw PracticeError when the content lacks what they need (the plan of
// that key, integer points, weights and band minimums for the scores).
std::string auditText(const PracticeData& data, const Audit& audit);
std::string planText(const PracticeData& data, std::string_view key, const PlanRun& run);
// As above with "today" given, for tests and the command-line tool. A run whose start is not
// a date counts as day 0.
std::string planText(const PracticeData& data, std::string_view key, const PlanRun& run,
                     std::chrono::year_month_day today);
std::string comparisonText(const PracticeData& data, const std::vector<PropertyEval>& properties);
std::string comparisonText(const PracticeData& data,
                           const std::vector<std::shared_ptr<PropertyEval>>& properties);

// checklistScore of the property's kind, ratings and rental flag.
ChecklistScore scoreOf(const PracticeData& data, const PropertyEval& property);
// The "text" of the checklist point with that key, or the key itself when no point has it.
std::string itemText(const PracticeData& data, std::string_view kind, std::string_view key);

}  // namespace vaastu
