#pragma once
// Every key the program keeps in the preference store, named once, next to what it holds.
#include <string_view>

namespace vaastu::prefkey {

// Text: the JSON form of every input of the Vaastu tools (VaastuStore).
inline constexpr std::string_view kVaastuState = "vaastu_state_v1";
// Text: the code of the language the user chose last.
inline constexpr std::string_view kAppLang = "app_lang";

// Text: JSON array of the evaluated properties, in creation order.
inline constexpr std::string_view kPracticeProperties = "vp.properties";
// Text: JSON object from plan key ("home", "work") to its plan run.
inline constexpr std::string_view kPracticePlans = "vp.plans";
// Text: JSON array of the site audits, newest first.
inline constexpr std::string_view kPracticeAudits = "vp.audits";
// Text: the consultant's name, plain text (not JSON).
inline constexpr std::string_view kPracticeConsultant = "vp.consultant";

// The shared suite profile's modification stamp this app has already taken in.
inline constexpr std::string_view kTavoProfileSeen = "tavo.profile_seen.vaastu";
// Versions of the downloaded practice content files.
inline constexpr std::string_view kTavoContentVersions = "tavo.content.versions";
// The last suite registry received from the server.
inline constexpr std::string_view kTavoRegistry = "tavo.registry";
// An update that has been downloaded and is ready to install.
inline constexpr std::string_view kTavoUpdateReady = "tavo.update.ready";
// The update build whose installation was last attempted.
inline constexpr std::string_view kTavoUpdateTried = "tavo.update.tried";

// Appended to a key to keep a value that its owner could not read, so that the next save
// does not destroy what the user entered ("vaastu_state_v1.unreadable", "vp.audits.unreadable").
inline constexpr std::string_view kUnreadableSuffix = ".unreadable";

}  // namespace vaastu::prefkey
