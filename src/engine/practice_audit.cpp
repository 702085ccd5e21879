/*
 * Turns the Analyzer's room placements into audit content and builds the request for the audit
 * PDF. suggestFindings runs analyze on the placements and appends misplaced rooms as findings and
 * ideally placed rooms as strengths, skipping texts the audit already holds. fillZones merges room
 * names into each zone's comma-separated "there" text. auditPayload reads the audit back: engine
 * texts go through pt, while text the consultant typed is copied as stored. pdfLang is read again
 * on each call, so translation follows the current language. auditPdfFileName reduces the stored
 * client and date text to letters, digits and dashes before it builds the name.
 */
#include "engine/practice_audit.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/i18n.h"
#include "engine/practice_reports.h"
#include "engine/practice_scoring.h"

namespace vaastu {

namespace {

// Compared by exact code; any other current language makes pdfLang fall back to "en".
constexpr std::array<std::string_view, 7> kPdfLanguages = {"hi",  "mr",  "ne", "sa",
                                                           "mai", "kok", "doi"};
// Matched against the untranslated room names the Analyzer reports, so suggestFindings tests
// membership before it translates anything.
constexpr std::array<std::string_view, 5> kKeyRooms = {"Main Entrance / Door", "Kitchen",
                                                       "Master Bedroom", "Pooja / Prayer Room",
                                                       "Bathroom / Toilet"};
// Catalogue keys indexed from 0, so callers subtract one from the month number, which runs from 1
// to 12.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// ASCII-only: bytes outside a–z, including every byte of a multi-byte character, are copied
// unchanged; "nne" gives "NNE".
std::string upper(std::string_view code) {
  std::string out(code);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Linear scan that returns the value of the first matching key, or an empty string when no key
// matches.
std::string lookup(const Placements& map, std::string_view key) {
  for (const auto& [k, v] : map)
    if (k == key) return v;
  return {};
}

// Falls back to the code itself when data has no name for it, so an unknown code still prints.
std::string zoneLabel(const PracticeData& data, std::string_view code) {
  return data.zoneName(code).value_or(std::string(code));
}

// In the PDF's language: the engine's own texts (room names, remedies) are catalogue keys.
std::string inPdfLanguage(std::string_view text, bool english) {
  return english ? std::string(text) : std::string(t(text));
}

bool isBlank(std::string_view text) {
  return trimmed(text).empty();
}

bool isAlnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Keeps ASCII letters and digits and turns each run of anything else into one '-', leading and
// trailing runs included. Every byte of a multi-byte character counts as part of such a run. For
// example "Mr. A  Rao" gives "Mr-A-Rao" and "../x" gives "-x", so no dot or slash survives.
std::string reduceForFileName(std::string_view text) {
  std::string out;
  bool inRun = false;
  for (char c : text) {
    if (isAlnum(c)) {
      out += c;
      inRun = false;
    } else if (!inRun) {
      out += '-';
      inRun = true;
    }
  }
  return out;
}

}  // namespace

bool isPdfLanguage(std::string_view code) {
  return std::find(kPdfLanguages.begin(), kPdfLanguages.end(), code) != kPdfLanguages.end();
}

std::string pdfLang() {
  std::string_view code = currentLanguage();
  return isPdfLanguage(code) ? std::string(code) : std::string("en");
}

std::string pt(std::string_view text) {
  return pdfLang() == "en" ? std::string(text) : std::string(t(text));
}

// Text that parseDate rejects, the empty string included, comes back unchanged. A parsed date has
// passed ok(), so the month index is 0 to 11.
std::string niceDateInPdfLang(std::string_view text) {
  auto date = parseDate(text);
  if (!date) return std::string(text);
  return std::to_string(static_cast<unsigned>(date->day())) + " " +
         pt(kMonths[static_cast<unsigned>(date->month()) - 1]) + " " +
         std::to_string(static_cast<int>(date->year()));
}

bool isKeyRoom(std::string_view room) {
  return std::find(kKeyRooms.begin(), kKeyRooms.end(), room) != kKeyRooms.end();
}

// "nne" becomes "NNE", then the parent of that zone if findZone knows it; an unknown code such as
// "xy" comes back as "XY".
std::string placementZone(std::string_view code) {
  std::string caps = upper(code);
  if (const ZoneInfo* zone = findZone(caps)) return std::string(zone->parent);
  return caps;
}

SuggestOutcome suggestFindings(const PracticeData& data, Audit& audit, const Placements& analyzer) {
  SuggestOutcome out;
  if (analyzer.empty()) return out;
  // Decided once, so every text added in this call is in the same language.
  const bool english = pdfLang() == "en";
  const HomeResult result = analyze(analyzer);

  for (const RoomDosha& dosha : result.doshas) {
    const std::string& room = dosha.room;
    std::string code = lookup(analyzer, room);
    // A room with no code in the placements is filed under "C".
    const std::string zone = placementZone(code.empty() ? std::string("C") : code);
    // The finished text is also the duplicate key, so the same room and zone written in another
    // PDF language counts as a different finding.
    const std::string issue =
        inPdfLanguage(room, english) + " — " + inPdfLanguage(zoneLabel(data, zone), english);
    // Findings appended earlier in this loop are searched too, so two doshas that give the same
    // text add one finding.
    const bool known = std::any_of(audit.findings.begin(), audit.findings.end(),
                                   [&](const Finding& f) { return f.issue == issue; });
    if (known) continue;
    // Reason is empty, key rooms get "high" impact and all others "medium", and reversible and
    // relevant are both false.
    audit.findings.emplace_back(newId(), zone, issue, "", isKeyRoom(room) ? "high" : "medium",
                                inPdfLanguage(dosha.remedy, english), false, false);
    ++out.added;
  }

  for (const RoomRow& row : result.rows) {
    // Only rows with the ideal verdict become strengths; other rows are ignored here.
    if (row.verdict != kVerdictIdeal) continue;
    const std::string zone = placementZone(row.dir);
    const std::string strength =
        inPdfLanguage(row.room, english) + " — " + inPdfLanguage(zoneLabel(data, zone), english);
    if (std::find(audit.strengths.begin(), audit.strengths.end(), strength) !=
        audit.strengths.end())
      continue;
    audit.strengths.push_back(strength);
    ++out.strengthsAdded;
  }
  return out;
}

bool fillZones(Audit& audit, const Placements& analyzer) {
  // Returning here leaves audit.zones unchanged, including no new empty entries.
  if (analyzer.empty()) return false;
  // Zone -> room names, zones in order of first appearance.
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  // Groups keep the order of first appearance, so zones are filled in placement order.
  for (const auto& [room, code] : analyzer) {
    const std::string zone = to8(code);
    auto it =
        std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == zone; });
    if (it == groups.end()) {
      groups.push_back({zone, {}});
      it = std::prev(groups.end());
    }
    // Names are translated before the duplicate check below, so they are compared with names
    // already written in the same language.
    it->second.push_back(pt(room));
  }

  for (const auto& [zone, rooms] : groups) {
    // operator[] creates both the zone entry and its "there" text when they are missing.
    TextMap& entry = audit.zones[zone];
    std::vector<std::string> names;
    const std::string& there = entry["there"];
    std::size_t from = 0;
    // The `<=` bound also reads the text after the last comma. Blank parts are dropped, so
    // "Kitchen, , Store" gives Kitchen and Store.
    while (from <= there.size()) {
      std::size_t comma = there.find(',', from);
      if (comma == std::string::npos) comma = there.size();
      std::string part = trimmed(std::string_view(there).substr(from, comma - from));
      if (!part.empty()) names.push_back(std::move(part));
      from = comma + 1;
    }
    // Existing names keep their order and new ones follow. With "Kitchen, Store" there and rooms
    // Kitchen and Pooja, the result is "Kitchen, Store, Pooja".
    for (const std::string& room : rooms)
      if (std::find(names.begin(), names.end(), room) == names.end()) names.push_back(room);
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i) joined += ", ";
      joined += names[i];
    }
    // Written back even when no room was new, which rewrites the separators as ", ".
    entry["there"] = joined;
  }
  return true;
}

Json auditPayload(const PracticeData& data, const Audit& audit, const Placements& analyzer) {
  Json concerns = Json::array();
  for (const std::string& c : audit.concerns) concerns.push_back(pt(c));

  // Stays JSON null unless there are placements and the result counts at least one room.
  Json score = nullptr;
  if (!analyzer.empty()) {
    const HomeResult result = analyze(analyzer);
    if (result.n >= 1) score = result.score;
  }

  Json intake = Json::array();
  // Follows the order of data.intake(); missing or blank answers are skipped, and only the
  // question is translated.
  for (const IntakeQuestion& question : data.intake()) {
    const std::string& key = question.key;
    auto it = audit.intake.find(key);
    if (it == audit.intake.end() || isBlank(it->second)) continue;
    const std::string& q = question.question;
    intake.push_back(Json{{"q", pt(q)}, {"a", it->second}});
  }

  Json zones = Json::array();
  // Only zones that data lists are sent, in its order; entries in audit.zones under other codes
  // are left out.
  for (const std::string& code : data.zones()) {
    auto it = audit.zones.find(code);
    if (it == audit.zones.end()) continue;
    const TextMap& entry = it->second;
    auto text = [&](const char* key) {
      auto found = entry.find(key);
      return found == entry.end() ? std::string() : found->second;
    };
    const std::string there = text("there");
    const std::string notes = text("notes");
    if (isBlank(there) && isBlank(notes)) continue;
    zones.push_back(Json{{"name", pt(zoneLabel(data, code))}, {"there", there}, {"notes", notes}});
  }

  Json findings = Json::array();
  // rankedFindings drops findings with a blank issue and orders the rest by severity.
  for (const Finding& f : rankedFindings(audit)) {
    findings.push_back(Json{{"severity", severity(f.impact, f.reversible, f.relevant)},
                            {"zone", pt(zoneLabel(data, f.zone))},
                            {"issue", f.issue},
                            {"reason", f.reason},
                            {"remedy", f.remedy}});
  }

  Json strengths = Json::array();
  for (const std::string& s : audit.strengths) strengths.push_back(s);

  Json body;
  body["client"] = Json{{"name", audit.client}, {"concerns", std::move(concerns)}};
  body["property"] = Json{{"type", pt(audit.type)}, {"address", audit.address}};
  // An empty or unparsable date is passed through as it is.
  body["date"] = niceDateInPdfLang(audit.date);
  body["consultant"] = audit.consultant;
  body["score"] = std::move(score);
  body["summary"] = audit.summary;
  body["strengths"] = std::move(strengths);
  body["intake"] = std::move(intake);
  body["zones"] = std::move(zones);
  body["findings"] = std::move(findings);
  body["followup"] = audit.followup.empty() ? std::string() : niceDateInPdfLang(audit.followup);
  body["notes"] = audit.notes;

  Json payload;
  // Sent with the payload so the server knows the language that pt used.
  payload["lang"] = pdfLang();
  payload["audit"] = std::move(body);
  return payload;
}

std::string pdfClientPart(std::string_view client) {
  // A non-empty name of only symbols reduces to "-" rather than to "client".
  if (client.empty()) return "client";
  // A very long name would make a file name the file system refuses.
  std::string part = reduceForFileName(client);
  // The cut counts bytes, so 80 is the byte length of the part.
  if (part.size() > 80) part.resize(80);
  return part;
}

std::string auditPdfFileName(const Audit& audit, std::chrono::year_month_day today) {
  // Only a stored date is reduced; the ymd form of `today` contains only digits and dashes
  // already.
  std::string date = audit.date.empty() ? ymd(today) : reduceForFileName(audit.date);
  if (date.size() > 40) date.resize(40);
  // A client "A. Rao" with no stored date gives "vaastu-audit-A-Rao-" followed by today's date in
  // ymd form and ".pdf".
  return "vaastu-audit-" + pdfClientPart(audit.client) + "-" + date + ".pdf";
}

}  // namespace vaastu
