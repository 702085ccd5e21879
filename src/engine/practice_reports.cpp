/*
 * Provides date parsing, text trimming, finding ranking and the plain-text messages for audits,
 * plans and property comparisons. parseDate and timePart form a hand-written reader built on
 * `digits` and `consume`, which move a shared position only on success. trimmed strips single-byte
 * control blanks and the multi-byte sequences listed in blankAt from both ends. The message
 * builders collect lines, pass engine texts through tr in the current language, join them with
 * newlines and end each message with closingLine.
 */
#include "engine/practice_reports.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/build_info.h"
#include "engine/i18n.h"
#include "engine/i18n_plural.h"

namespace vaastu {

namespace {

// Translated with tr, that is in the current language, unlike the PDF-language copy used for
// payload dates.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string tr(std::string_view key) {
  return std::string(t(key));
}

// No trailing newline; an empty list gives "".
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads exactly `n` digits at `pos`.
std::optional<int> digits(std::string_view s, std::size_t& pos, std::size_t n) {
  // On failure `pos` stays where it was. With the widths used here (2 and 4) the value cannot
  // overflow.
  if (pos + n > s.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (!isDigit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  pos += n;
  return v;
}

bool consume(std::string_view s, std::size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

// hh[:mm[:ss[.fff]]] followed by an optional zone ("Z", "+05:30", "-0800"), to the end.
bool timePart(std::string_view s, std::size_t pos) {
  // Accepts forms such as "10", "1030", "10:30" and "10:30:15,5" with an optional zone. The colon
  // flags below reject "10:" and "10:30:", where a colon is followed by no digits.
  auto hh = digits(s, pos, 2);
  if (!hh || *hh > 24) return false;
  bool colon = consume(s, pos, ':');
  if (auto mm = digits(s, pos, 2)) {
    if (*mm > 59) return false;
    bool colon2 = consume(s, pos, ':');
    if (auto ss = digits(s, pos, 2)) {
      if (*ss > 59) return false;
      // A '.' or ',' must be followed by at least one digit; there is no limit on how many.
      if (consume(s, pos, '.') || consume(s, pos, ',')) {
        std::size_t from = pos;
        while (pos < s.size() && isDigit(s[pos])) ++pos;
        if (pos == from) return false;
      }
    } else if (colon2) {
      return false;
    }
  } else if (colon) {
    return false;
  }
  if (pos == s.size()) return true;
  // One optional space is allowed between the time and the zone.
  consume(s, pos, ' ');
  if (consume(s, pos, 'Z') || consume(s, pos, 'z')) return pos == s.size();
  if (consume(s, pos, '+') || consume(s, pos, '-')) {
    auto zh = digits(s, pos, 2);
    if (!zh || *zh > 23) return false;
    // The colon in an offset is optional and its minutes may be left off, so "+05", "+0530" and
    // "+05:30" all pass.
    consume(s, pos, ':');
    if (pos < s.size()) {
      auto zm = digits(s, pos, 2);
      if (!zm || *zm > 59) return false;
    }
    return pos == s.size();
  }
  return false;
}

// The trailing or leading blank at `pos` of `s`, as a byte length (0 when none).
std::size_t blankAt(std::string_view s, std::size_t pos) {
  // `pos` must be inside `s`; callers only pass positions below its size. ASCII space and the
  // bytes from \t to \r count as one byte.
  unsigned char c = static_cast<unsigned char>(s[pos]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  // Each sequence is compared byte for byte at `pos`, and the first that matches gives its length.
  static constexpr std::array<std::string_view, 18> kBlanks = {
      "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
      "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
      "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
      "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE3\x80\x80"};
  for (auto b : kBlanks)
    if (s.substr(pos, b.size()) == b) return b.size();
  if (s.substr(pos, 3) == "\xE2\x81\x9F" || s.substr(pos, 3) == "\xEF\xBB\xBF") return 3;
  return 0;
}

bool blank(std::string_view s) {
  return trimmed(s).empty();
}

}  // namespace

// Example: " \tKitchen \n" gives "Kitchen"; text made only of blanks gives "".
std::string trimmed(std::string_view s) {
  std::size_t from = 0;
  while (from < s.size()) {
    std::size_t n = blankAt(s, from);
    if (!n) break;
    from += n;
  }
  std::size_t to = s.size();
  while (to > from) {
    // Try each blank length ending at `to`.
    std::size_t n = 0;
    // A blank ending at `to` may be 1, 2 or 3 bytes long. A length is taken only when blankAt
    // finds a sequence of exactly that length starting there, and `to - from >= len` keeps the
    // check inside the part not yet stripped.
    for (std::size_t len : {1u, 2u, 3u}) {
      if (to - from >= len && blankAt(s, to - len) == len) {
        n = len;
        break;
      }
    }
    if (!n) break;
    to -= n;
  }
  return std::string(s.substr(from, to - from));
}

// Findings with a blank issue are dropped. The stable sort orders by ascending severityRank, so
// findings of equal severity keep the order in which they were entered.
std::vector<Finding> rankedFindings(const Audit& audit) {
  std::vector<Finding> kept;
  for (const auto& f : audit.findings)
    if (!blank(f.issue)) kept.push_back(f);
  std::stable_sort(kept.begin(), kept.end(), [](const Finding& a, const Finding& b) {
    return severityRank(severity(a.impact, a.reversible, a.relevant)) <
           severityRank(severity(b.impact, b.reversible, b.relevant));
  });
  return kept;
}

std::optional<std::chrono::year_month_day> parseDate(std::string_view s) {
  using namespace std::chrono;
  std::size_t pos = 0;
  // Accepts "YYYY-MM-DD" or "YYYYMMDD", optionally followed by a time.
  auto y = digits(s, pos, 4);
  if (!y) return std::nullopt;
  bool extended = consume(s, pos, '-');
  auto m = digits(s, pos, 2);
  if (!m) return std::nullopt;
  // The two forms cannot be mixed, so "YYYY-MMDD" is rejected.
  if (extended && !consume(s, pos, '-')) return std::nullopt;
  auto d = digits(s, pos, 2);
  if (!d) return std::nullopt;
  if (pos < s.size()) {
    // The time is checked for form only and then ignored; just the calendar date is returned.
    if (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ') return std::nullopt;
    if (!timePart(s, pos + 1)) return std::nullopt;
  }
  year_month_day date{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  // ok() rejects month 13, day 0 and day 31 in a 30-day month.
  if (!date.ok()) return std::nullopt;
  return date;
}

std::string niceDate(std::string_view text) {
  auto date = parseDate(text);
  // Unparsable text, the empty string included, comes back unchanged.
  if (!date) return std::string(text);
  return std::to_string(static_cast<unsigned>(date->day())) + " " +
         tr(kMonths[static_cast<unsigned>(date->month()) - 1]) + " " +
         std::to_string(static_cast<int>(date->year()));
}

std::string ymd(std::chrono::year_month_day date) {
  char buf[32];
  // Year padded to four digits, month and day to two.
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buf;
}

std::chrono::year_month_day istToday(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Adds five and a half hours to system_clock time before flooring to whole days, so the day
  // turns over that much earlier than at UTC midnight.
  return year_month_day{floor<days>(now + hours(5) + minutes(30))};
}

std::string closingLine() {
  return tr("Made with TAVO Vaastu") + ": " + serverBaseUrl() + "/static/vaastu/";
}

std::string auditText(const PracticeData& data, const Audit& audit) {
  std::vector<std::string> lines;
  std::string head =
      tr("Vaastu audit") + " — " + (audit.client.empty() ? tr("Client") : audit.client);
  if (!audit.date.empty()) head += " · " + niceDate(audit.date);
  lines.push_back(std::move(head));
  // The summary is trimmed and omitted when blank.
  if (std::string summary = trimmed(audit.summary); !summary.empty())
    lines.push_back(std::move(summary));
  lines.emplace_back();
  for (const auto& f : rankedFindings(audit)) {
    // Only the zone and severity are translated; the issue and remedy are printed as stored.
    std::string zone = data.zoneName(f.zone).value_or(f.zone);
    std::string line =
        "• [" + tr(severity(f.impact, f.reversible, f.relevant)) + "] " + tr(zone) + ": " + f.issue;
    if (!blank(f.remedy)) line += " → " + f.remedy;
    lines.push_back(std::move(line));
  }
  if (!audit.followup.empty()) {
    lines.emplace_back();
    lines.push_back(tr("Next check-in") + ": " + niceDate(audit.followup));
  }
  lines.emplace_back();
  lines.push_back(closingLine());
  return joinLines(lines);
}

std::string planText(const PracticeData& data, std::string_view key, const PlanRun& run) {
  // Uses today's date from istToday as the plan's reference day.
  return planText(data, key, run, istToday());
}

std::string planText(const PracticeData& data, std::string_view key, const PlanRun& run,
                     std::chrono::year_month_day today) {
  const Plan* plan = data.plan(key);
  // An unknown key throws rather than giving an empty message.
  if (!plan) throw PracticeError("plan \"" + std::string(key) + "\" is missing or not an object");
  int planDays = data.planDays();
  auto start = parseDate(run.start);
  // Day 0 when the start date cannot be parsed; otherwise planDay works it out from the start,
  // today and plan length.
  int day = start ? planDay(*start, today, planDays) : 0;
  const std::size_t total = plan->taskCount();
  std::vector<std::string> lines;
  lines.push_back(tr(plan->title));
  lines.push_back(tr("Day") + " " + std::to_string(day) + " / " + std::to_string(planDays) + " · " +
                  std::to_string(run.done.size()) + " / " +
                  tn(static_cast<long long>(total), "%n task done", "%n tasks done"));
  lines.emplace_back();
  lines.push_back(tr(plan->intro));
  lines.emplace_back();
  lines.push_back(closingLine());
  return joinLines(lines);
}

namespace {

std::string comparison(const PracticeData& data, const std::vector<const PropertyEval*>& input) {
  struct Row {
    const PropertyEval* property;
    ChecklistScore score;
  };
  std::vector<Row> rows;
  rows.reserve(input.size());
  // Each property is scored once, before sorting, so scoreOf is not called again inside the
  // comparator.
  for (const auto* p : input) rows.push_back({p, scoreOf(data, *p)});
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // Descending by score, with an unrated property counted as -1 so it sorts after rated scores
    // of 0 or more; the stable sort keeps input order among ties.
    return a.score.score.value_or(-1) > b.score.score.value_or(-1);
  });

  std::vector<std::string> lines = {tr("Vaastu property comparison"), ""};
  for (const auto& [p, s] : rows) {
    std::string line = "• " + (p->name.empty() ? tr("Unnamed property") : p->name) + " (" +
                       (p->kind == "plot" ? tr("Plot") : tr("Flat"));
    if (p->rental) line += ", " + tr("renting");
    line += "): ";
    if (s.score)
      line += std::to_string(*s.score) + "% — " + tr(s.band);
    else
      line += tr("not rated yet");
    lines.push_back(std::move(line));
    if (!s.hardLimits.empty()) {
      std::string limits = "   " + tr("Hard limits") + ": ";
      for (std::size_t i = 0; i < s.hardLimits.size(); ++i) {
        if (i) limits += "; ";
        // Each hard limit is shown as its checklist text via itemText, then translated, and the
        // limits are joined by "; ".
        limits += tr(itemText(data, p->kind, s.hardLimits[i]));
      }
      lines.push_back(std::move(limits));
    }
  }
  lines.emplace_back();
  lines.push_back(tr(data.perspective()));
  lines.emplace_back();
  lines.push_back(closingLine());
  return joinLines(lines);
}

}  // namespace

std::string comparisonText(const PracticeData& data, const std::vector<PropertyEval>& properties) {
  std::vector<const PropertyEval*> ptrs;
  // The pointers refer into `properties` and are used only during this call.
  for (const auto& p : properties) ptrs.push_back(&p);
  return comparison(data, ptrs);
}

std::string comparisonText(const PracticeData& data,
                           const std::vector<std::shared_ptr<PropertyEval>>& properties) {
  std::vector<const PropertyEval*> ptrs;
  for (const auto& p : properties)
    if (p) ptrs.push_back(p.get());
  return comparison(data, ptrs);
}

ChecklistScore scoreOf(const PracticeData& data, const PropertyEval& property) {
  return checklistScore(data, property.kind, property.ratings, property.rental);
}

std::string itemText(const PracticeData& data, std::string_view kind, std::string_view key) {
  const ChecklistPoint* point = data.point(kind, key);
  // Falls back to the key itself when data has no such point for this kind.
  return point ? point->text : std::string(key);
}

}  // namespace vaastu
