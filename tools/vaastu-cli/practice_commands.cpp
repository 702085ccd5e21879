// The practice engine's sub-commands: scoring, the plan calendar, the text reports and the
// records' JSON forms. Each takes --content FILE (the practice content), --catalogue FILE
// (the language catalogue) and --lang CODE.
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "engine/i18n.h"
#include "engine/practice.h"
#include "engine/practice_audit.h"
#include "engine/practice_records.h"
#include "engine/practice_reports.h"
#include "engine/practice_scoring.h"

namespace vaastu::cli {
namespace {

using Args = std::vector<std::string>;

// Group 1 puts these commands after the Vaastu tables (group 0) and before the plan geometry (2)
// and site (3) commands in --help.
constexpr int kPracticeGroup = 1;
// make appends this to each synopsis, so --help shows the options. setup still checks the count
// against the bare synopsis.
const char* const kOptionsSynopsis = " [--content FILE] [--catalogue FILE] [--lang CODE]";

// Reads in binary mode so the bytes reach the parser unchanged. It gives nullopt when the file
// cannot be opened or a read error sets badbit; an empty file gives an empty string.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

// The positional arguments and the settings every practice sub-command shares.
struct Setup {
  Args positional;
  // Either the --content value or the shipped practice.json, chosen in setup.
  std::string contentPath;
  std::string cataloguePath;
  std::string lang;

  // Reads and parses the file on every call. A PracticeError becomes a UsageError naming the path,
  // so a bad content file exits with status 2 rather than 1.
  PracticeData content() const {
    auto text = readFile(contentPath);
    if (!text) throw UsageError("cannot read the content file \"" + contentPath + "\"");
    try {
      return PracticeData::fromText(*text);
    } catch (const PracticeError& e) {
      throw UsageError("the content file \"" + contentPath + "\" is not a practice document (" +
                       e.what() + ")");
    }
  }

  // Loads the catalogue and selects the language; the texts go through `t`.
  void language() const {
    // Loading the catalogue and selecting the language change state used by the text functions.
    // Commands call this only after their arguments and the content have been read, so those
    // errors are reported first. It must come before auditText, planText, comparisonText or
    // auditPayload.
    auto text = readFile(cataloguePath);
    if (!text) throw UsageError("cannot read the catalogue file \"" + cataloguePath + "\"");
    if (!loadCatalogue(*text))
      throw UsageError("the catalogue file \"" + cataloguePath + "\" is not a language catalogue");
    setCurrentLanguage(lang);
  }
};

// What `compute` gives from the content; a content file the engine cannot use for it (a
// number that must be an integer and is not, say) is the caller's error, named by `purpose`.
template <typename Compute>
auto fromContent(const Setup& s, std::string_view purpose, Compute compute) {
  // Returns whatever compute returns, a JSON line or plain text. Only PracticeError is turned into
  // a usage error; other exceptions reach main and give status 1.
  try {
    return compute();
  } catch (const PracticeError& e) {
    throw UsageError("the content file \"" + s.contentPath + "\" does not fit " +
                     std::string(purpose) + " (" + e.what() + ")");
  }
}

// Options are split off first; --content, --catalogue and --lang are the only names accepted. The
// language code is checked before the positional count, and it is checked even by commands that
// never load the catalogue, such as severity, plan-day and record.
Setup setup(const Args& args, std::size_t count, std::string_view synopsis) {
  ParsedArgs parsed = parseOptions(args, {"content", "catalogue", "lang"});
  Setup s;
  s.positional = std::move(parsed.positional);
  s.contentPath = parsed.value("content", shippedFile("practice.json", "data/practice.json"));
  s.cataloguePath = parsed.value("catalogue", shippedFile("i18n.json", "i18n.json"));
  // With no --lang, "en" is used.
  s.lang = parsed.value("lang", "en");
  if (!isLanguageCode(s.lang)) throw UsageError("unknown language code \"" + s.lang + "\"");
  expectArgs(s.positional, count, synopsis);
  return s;
}

// Only lowercase "true" and "false" are accepted; "True", "1" and "yes" are usage errors.
bool parseBool(std::string_view what, const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  throw UsageError(std::string(what) + " must be true or false, got \"" + text + "\"");
}

std::chrono::year_month_day parseYmd(std::string_view what, const std::string& text) {
  // The length check happens before parseDate is called, so "2025-3-1" (8 characters) is refused
  // whatever parseDate would make of it.
  auto date = text.size() == 10 ? parseDate(text) : std::nullopt;
  if (!date)
    throw UsageError(std::string(what) + " must be a date as YYYY-MM-DD, got \"" + text + "\"");
  return *date;
}

// std::from_chars rejects a leading '+' and reports overflow as result_out_of_range. "12.5" stops
// at the '.', so end != last. "99999999999" overflows an int. Each of these cases is a usage
// error.
int parseInt(std::string_view what, const std::string& text) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || end != last)
    throw UsageError(std::string(what) + " must be an integer, got \"" + text + "\"");
  return value;
}

// A JSON argument, with the nesting limit of every stored practice text.
Json parseArg(std::string_view what, const std::string& text) {
  try {
    return vaastu::parseJson(text);
  } catch (const PracticeError&) {
    throw UsageError(std::string(what) + " is not valid JSON");
  }
}

template <typename Record>
Record readRecord(std::string_view what, const std::string& text) {
  // There are two stages: first the JSON text, then the record's own fromJson. Both stages report
  // their failure as a UsageError naming `what`.
  Json json = parseArg(what, text);
  try {
    return Record::fromJson(json);
  } catch (const PracticeError& e) {
    throw UsageError(std::string(what) + ": " + e.what());
  }
}

TextMap parseRatings(const std::string& text) {
  Json json = parseArg("RATINGS", text);
  if (!json.is_object())
    throw UsageError("RATINGS must be a JSON object of checklist point key to rating key");
  TextMap out;
  // Each value goes through jsonText instead of being checked as a string, so non-string ratings
  // are passed on in text form rather than refused.
  for (const auto& [key, value] : json.items()) out[key] = jsonText(value);
  return out;
}

// Fixes the group at kPracticeGroup and appends the shared options to the synopsis, so each
// practice command only passes its positional synopsis.
Command make(std::string name, std::string synopsis, std::string summary, std::string example,
             std::function<std::string(const Args&)> run) {
  return Command{std::move(name),    synopsis + kOptionsSynopsis,
                 std::move(summary), std::move(example),
                 kPracticeGroup,     std::move(run)};
}

const Registrar severityCommand{make(
    "severity", "IMPACT REVERSIBLE RELEVANT",
    "Severity of a finding (\"High\", \"Medium\" or \"Low\"); REVERSIBLE and RELEVANT are "
    "true or false.",
    "vaastu-cli severity high false true", [](const Args& args) {
      Setup s = setup(args, 3, "IMPACT REVERSIBLE RELEVANT");
      const auto& p = s.positional;
      // IMPACT is passed as given, without a check here. The two flags must be exactly true or
      // false.
      return dump(Json(severity(p[0], parseBool("REVERSIBLE", p[1]), parseBool("RELEVANT", p[2]))));
    })};

const Registrar checklistScoreCommand{
    make("checklist-score", "KIND RENTING RATINGS",
         "Checklist score of a property: KIND flat or plot, RENTING true or false, RATINGS a JSON "
         "object of point key to rating key.",
         R"(vaastu-cli checklist-score flat false '{"entrance":"good","kitchen":"poor"}')",
         [](const Args& args) {
           Setup s = setup(args, 3, "KIND RENTING RATINGS");
           const auto& p = s.positional;
           bool renting = parseBool("RENTING", p[1]);
           TextMap ratings = parseRatings(p[2]);
           // The content is read only after RENTING and RATINGS are checked. No catalogue is
           // loaded, because the score is JSON, not text.
           const PracticeData data = s.content();
           return fromContent(s, "a checklist score", [&] {
             return dump(checklistScore(data, p[0], ratings, renting).toJson());
           });
         })};

const Registrar planDayCommand{make(
    "plan-day", "START TODAY PLANDAYS",
    "Day of a plan started on START, counted on TODAY (dates as YYYY-MM-DD), at most PLANDAYS.",
    "vaastu-cli plan-day 2025-03-01 2025-03-05 30", [](const Args& args) {
      Setup s = setup(args, 3, "START TODAY PLANDAYS");
      const auto& p = s.positional;
      // No content or catalogue is read; only the three arguments are used.
      return dump(Json(
          planDay(parseYmd("START", p[0]), parseYmd("TODAY", p[1]), parseInt("PLANDAYS", p[2]))));
    })};

const Registrar auditTextCommand{make(
    "audit-text", "AUDIT", "The audit summary text of an audit given as JSON.",
    R"(vaastu-cli audit-text '{"id":"1","client":"Mehta","findings":[{"zone":"NE","issue":"Toilet","impact":"high"}]}')",
    [](const Args& args) {
      Setup s = setup(args, 1, "AUDIT");
      // The AUDIT argument is checked before the content file is opened. The catalogue is loaded
      // last, just before the text is built.
      Audit audit = readRecord<Audit>("AUDIT", s.positional[0]);
      PracticeData data = s.content();
      s.language();
      return auditText(data, audit);
    })};

const Registrar planTextCommand{make(
    "plan-text", "KEY RUN TODAY",
    "The progress text of plan KEY (home or work) for the run RUN (JSON) on TODAY (YYYY-MM-DD).",
    R"(vaastu-cli plan-text home '{"start":"2025-03-01","done":["0.0"]}' 2025-03-05)",
    [](const Args& args) {
      Setup s = setup(args, 3, "KEY RUN TODAY");
      const auto& p = s.positional;
      PlanRun run = readRecord<PlanRun>("RUN", p[1]);
      auto today = parseYmd("TODAY", p[2]);
      PracticeData data = s.content();
      s.language();
      // The plan key is checked against the loaded content. An unknown key is reported here rather
      // than inside planText.
      if (!data.plan(p[0])) throw UsageError("the content has no plan \"" + p[0] + "\"");
      return planText(data, p[0], run, today);
    })};

const Registrar comparisonTextCommand{make(
    "comparison-text", "PROPERTIES", "The comparison text of a JSON array of properties.",
    R"(vaastu-cli comparison-text '[{"id":"1","name":"Lake View","kind":"flat","ratings":{"entrance":"good"}}]')",
    [](const Args& args) {
      Setup s = setup(args, 1, "PROPERTIES");
      Json json = parseArg("PROPERTIES", s.positional[0]);
      if (!json.is_array()) throw UsageError("PROPERTIES must be a JSON array of properties");
      std::vector<PropertyEval> properties;
      // Elements are parsed in order, and the first bad element stops the command. The message
      // does not say which index failed.
      for (const auto& element : json) {
        try {
          properties.push_back(PropertyEval::fromJson(element));
        } catch (const PracticeError& e) {
          throw UsageError(std::string("PROPERTIES: ") + e.what());
        }
      }
      PracticeData data = s.content();
      s.language();
      return fromContent(s, "a comparison", [&] { return comparisonText(data, properties); });
    })};

const Registrar auditPayloadCommand{make(
    "audit-payload", "AUDIT ANALYZER",
    "The audit PDF request body for an audit (JSON) and the Analyzer's placements (a JSON "
    "object of room to direction code); texts in the PDF's language.",
    R"(vaastu-cli audit-payload '{"id":"1","client":"Mehta","date":"2025-03-07"}' '{"Kitchen":"SE"}' --lang mr)",
    [](const Args& args) {
      Setup s = setup(args, 2, "AUDIT ANALYZER");
      const auto& p = s.positional;
      Audit audit = readRecord<Audit>("AUDIT", p[0]);
      // The ANALYZER object must hold only string values, in the form parsePlacements accepts,
      // before placementsFromJson sees it.
      Placements analyzer = placementsFromJson(parsePlacements("ANALYZER", p[1]));
      PracticeData data = s.content();
      s.language();
      return fromContent(s, "an audit", [&] { return dump(auditPayload(data, audit, analyzer)); });
    })};

const Registrar recordCommand{
    make("record", "KIND JSON",
         "A record read from JSON and written back (KIND audit, finding, property or plan).",
         R"(vaastu-cli record finding '{"id":"1","impact":"high"}')", [](const Args& args) {
           Setup s = setup(args, 2, "KIND JSON");
           const auto& p = s.positional;
           // Parses and re-serialises one record; neither the content nor the catalogue is read.
           // Each branch returns dump(...), so the lambda's return type stays std::string.
           if (p[0] == "audit") return dump(readRecord<Audit>("JSON", p[1]).toJson());
           if (p[0] == "finding") return dump(readRecord<Finding>("JSON", p[1]).toJson());
           if (p[0] == "property") return dump(readRecord<PropertyEval>("JSON", p[1]).toJson());
           if (p[0] == "plan") return dump(readRecord<PlanRun>("JSON", p[1]).toJson());
           // KIND is checked only after it fails to match all four names, so a bad KIND is
           // reported before JSON is parsed.
           throw UsageError("KIND must be audit, finding, property or plan, got \"" + p[0] + "\"");
         })};

}  // namespace
}  // namespace vaastu::cli
