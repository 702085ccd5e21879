#pragma once
// The site audit's work on the Analyzer's placements (finding suggestions, zone filling) and
// the audit PDF request: its language, its payload and the name of the saved file.
//
// The PDF is written in English unless the current language is written in Devanagari, which
// the server's fonts also cover. The same choice decides in which language the audit editor
// writes texts it takes from the Analyzer and the remedy list into the record, so that the
// record reads the same as the PDF made from it.
#include <chrono>
#include <string>
#include <string_view>

#include "engine/json.h"
#include "engine/practice.h"
#include "engine/practice_records.h"
#include "engine/vaastu.h"

namespace vaastu {

// The languages the PDF can be written in: "hi", "mr", "ne", "sa", "mai", "kok", "doi".
bool isPdfLanguage(std::string_view code);
// The current language when it is a PDF language, else "en".
std::string pdfLang();
// The text in the PDF's language: unchanged for English, else through `t`.
std::string pt(std::string_view text);
// As niceDate, with the month abbreviation in the PDF's language.
std::string niceDateInPdfLang(std::string_view text);

// The rooms whose misplacement is a high-impact finding.
bool isKeyRoom(std::string_view room);

// The zone a placement counts in: the code in capitals, then its main direction when it is
// one of the sixteen zones; any other code stays as it is (capitalised).
std::string placementZone(std::string_view code);

struct SuggestOutcome {
  int added = 0;           // findings appended
  int strengthsAdded = 0;  // strengths appended
};

// Turns the Analyzer's wrongly placed rooms into findings and its ideally placed rooms into
// strengths of `audit`, in the PDF's language. A finding whose issue the audit already has,
// and a strength it already lists, are not added again. Does nothing for empty placements.
SuggestOutcome suggestFindings(const PracticeData& data, Audit& audit, const Placements& analyzer);

// Adds the Analyzer's room names (in the PDF's language) to the "there" text of the zone of
// each placement, after what is there and without repeating a name. False, and the audit
// untouched, when nothing is placed.
bool fillZones(Audit& audit, const Placements& analyzer);

// The request body of the audit PDF: {"lang", "audit": {...}}.
Json auditPayload(const PracticeData& data, const Audit& audit, const Placements& analyzer);

// The client's name for a file name: each run of characters other than A-Z, a-z and 0-9
// becomes one "-"; an empty name gives "client".
std::string pdfClientPart(std::string_view client);
// "vaastu-audit-<client part>-<date part>.pdf"; the date part is the visit date (or `today`
// when it is empty), reduced like the client part so that no stored text can step out of the
// folder or name another one.
std::string auditPdfFileName(const Audit& audit, std::chrono::year_month_day today);

// The folder under Downloads (or documents) that audit PDFs are saved in.
inline constexpr std::string_view kAuditPdfFolder = "TAVO Vaastu";
// The server path the payload is posted to, after the base address.
inline constexpr std::string_view kAuditPdfPath = "/vaastu/audit/pdf";

}  // namespace vaastu
