#pragma once
// What the suite page needs of the shared profile: reading the profile file, the details this
// application offers, and writing the profile for the other apps. The shared-profile code
// installs the real operations; until it does, the profile is empty and writing reaches no app.
#include <QFuture>
#include <QMap>
#include <QString>
#include <functional>

namespace vaastu {

using TavoProfile = QMap<QString, QString>;

struct TavoProfileAccess {
  std::function<QFuture<TavoProfile>()> load;             // the profile file's entries
  std::function<TavoProfile()> offered;                   // this application's own details
  std::function<QFuture<int>(const TavoProfile&)> share;  // other apps reached, 0 on failure
};

// Replaces the operations; an empty member keeps its default.
void setTavoProfileAccess(TavoProfileAccess access);
QFuture<TavoProfile> loadTavoProfileForPage();
TavoProfile tavoProfileOffered();
QFuture<int> shareTavoProfileFromPage(const TavoProfile& profile);

// The profile keys the suite shares, in order, with their labels (English, shown through rt).
struct TavoProfileField {
  const char* key;
  const char* label;
};
inline constexpr TavoProfileField kTavoProfileFields[] = {
    {"name", "Name"},
    {"dob", "Date of birth"},
    {"mobile", "Mobile"},
    {"business", "Business"},
    {"vehicle", "Vehicle no."},
    {"plot_l", "Plot length (ft)"},
    {"plot_b", "Plot breadth (ft)"},
    {"bearing", "Bearing (°)"},
    {"facing", "Facing"},
};

}  // namespace vaastu
