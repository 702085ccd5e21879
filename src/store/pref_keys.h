#pragma once
// Every key the program keeps in the preference store, named once, next to what it holds and
// the value it reads as when nothing is stored.
#include <QString>
#include <cstdint>
#include <string_view>

namespace vaastu {

// One preference: its key and the value it reads as when absent. Texts are
// PrefEntry<std::string_view>, integers PrefEntry<std::int64_t>.
template <typename T>
struct PrefEntry {
  std::string_view key;
  T fallback;

  constexpr operator std::string_view() const { return key; }
  QString qkey() const { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }
};

using TextPref = PrefEntry<std::string_view>;
using IntPref = PrefEntry<std::int64_t>;

}  // namespace vaastu

namespace vaastu::prefkey {

// Text: the JSON form of every input of the Vaastu tools (VaastuStore).
inline constexpr TextPref kVaastuState{"vaastu_state_v1", ""};
// Text: the floor-plan page's image, bearing, outline, room markers and overlays (JSON).
inline constexpr TextPref kFloorPlan{"vaastu_plan_v1", ""};
// Text: the sites other than the one in use, and which is in use (SiteStore, JSON). The site in
// use keeps its inputs under the two keys above.
inline constexpr TextPref kSites{"vaastu_sites_v1", ""};
// Text: the code of the language the user chose last.
inline constexpr TextPref kAppLang{"app_lang", "en"};

// Text: JSON array of the evaluated properties, in creation order.
inline constexpr TextPref kPracticeProperties{"vp.properties", "[]"};
// Text: JSON object from plan key ("home", "work") to its plan run.
inline constexpr TextPref kPracticePlans{"vp.plans", "{}"};
// Text: JSON array of the site audits, newest first.
inline constexpr TextPref kPracticeAudits{"vp.audits", "[]"};
// Text: the consultant's name, plain text (not JSON).
inline constexpr TextPref kPracticeConsultant{"vp.consultant", ""};

// Integer: the shared suite profile's modification stamp this app has already taken in.
inline constexpr IntPref kTavoProfileSeen{"tavo.profile_seen.vaastu", 0};
// Text: JSON object from content file name to the version downloaded.
inline constexpr TextPref kTavoContentVersions{"tavo.content.versions", "{}"};
// Text: the last suite registry received from the server (JSON).
inline constexpr TextPref kTavoRegistry{"tavo.registry", ""};
// Text: an update that has been downloaded and is ready to install (JSON).
inline constexpr TextPref kTavoUpdateReady{"tavo.update.ready", ""};
// Integer: the update build whose installation was last attempted.
inline constexpr IntPref kTavoUpdateTried{"tavo.update.tried", 0};

// Appended to a key to keep a value that its owner could not read, so that the next save
// does not destroy what the user entered ("vaastu_state_v1.unreadable", "vp.audits.unreadable").
inline constexpr std::string_view kUnreadableSuffix = ".unreadable";

// The key under which an unreadable value of `entry` is kept.
template <typename T>
QString unreadableKey(const PrefEntry<T>& entry) {
  return entry.qkey() + QString::fromLatin1(kUnreadableSuffix.data(),
                                            static_cast<qsizetype>(kUnreadableSuffix.size()));
}

}  // namespace vaastu::prefkey
