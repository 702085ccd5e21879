#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vaastu::suite {

// The audit as the application sends it for its client report, already in the report's language.
struct AuditReport {
  struct Intake {
    std::string q;
    std::string a;
  };
  struct Zone {
    std::string name;
    std::string there;
    std::string notes;
  };
  struct Finding {
    std::string severity;  // "High", "Medium", "Low" (English), or whatever the sender wrote
    std::string zone;
    std::string issue;
    std::string reason;
    std::string remedy;
  };

  std::string lang = "en";  // "en" or one of the Devanagari report languages
  std::string clientName;
  std::vector<std::string> concerns;
  std::string propertyType;
  std::string address;
  std::string date;
  std::string consultant;
  std::optional<int> score;  // 0 to 100, nothing when the home was not analysed
  std::string summary;
  std::vector<std::string> strengths;
  std::vector<Intake> intake;
  std::vector<Zone> zones;
  std::vector<Finding> findings;
  std::string followup;
  std::string notes;
};

// A request body that is not an audit payload; what() is safe to send back to the caller.
class PayloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True for the languages whose reports are written in Devanagari ("hi", "mr", "ne", "sa",
// "mai", "kok", "doi").
bool isDevanagariLang(std::string_view lang);

// Reads a payload {"lang", "audit": {...}}. Lenient about members that are missing or null and
// about scalars where a text is expected; strict about shape (an object where a list belongs,
// a list element of the wrong kind), which throws PayloadError.
AuditReport parseAuditPayload(std::string_view body);

// Lays the report out on A4 pages and gives the PDF bytes. Safe to call from several threads
// (rendering is serialised). Throws std::runtime_error when the PDF cannot be produced.
std::string renderAuditPdf(const AuditReport& report);

}  // namespace vaastu::suite
