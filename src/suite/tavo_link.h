#pragma once
// The suite's shared profile file and the links that start or reach this application.
//
// The profile is one JSON object of texts in the suite folder ("profile.json"), written by
// whichever suite app saved details last. This application takes in a profile written by
// another app once per writing ("_at"), and writes its own details for the others.
#include <QByteArray>
#include <QFuture>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace vaastu {

using TavoProfile = QMap<QString, QString>;

// A link that names a tab to show and its parameters ("davuzazizo://plot?l=60&b=40").
struct TavoLinkIn {
  QString tab;  // empty for none
  QMap<QString, QString> params;
  bool operator==(const TavoLinkIn&) const = default;
};

// This application's link scheme.
inline constexpr char kTavoLinkScheme[] = "davuzazizo";
// Longest link text taken; longer texts are not links.
inline constexpr int kTavoLinkMaxChars = 4096;
// Largest profile file read; a larger one reads as empty.
inline constexpr qint64 kTavoProfileMaxBytes = 1024 * 1024;
// The profile keys this application writes, in this order.
inline constexpr const char* kTavoProfileKeys[] = {
    "name", "dob", "mobile", "business", "vehicle", "plot_l", "plot_b", "bearing", "facing"};

// --- The profile -----------------------------------------------------------------------

// The profile file: the suite folder followed by "profile.json" (empty when there is none).
QString tavoProfilePath();

// The entries of a profile text: every member of a JSON object, values that are not texts in
// their JSON text form. Anything else (a list, broken JSON) gives an empty profile.
TavoProfile parseTavoProfile(const QByteArray& text);
// Reads the profile file (at most kTavoProfileMaxBytes) off the UI thread. Never fails.
QFuture<TavoProfile> loadTavoProfile();

// The profile's "_at" as an integer, 0 when missing or not an integer.
qint64 tavoProfileStamp(const TavoProfile& profile);

using TavoProfileApply = std::function<void(const TavoProfile&)>;
// Applies the profile file once when another app wrote it later than the last one applied
// (the "tavo.profile_seen.vaastu" mark), then raises the mark. The future finishes after
// apply() has run and the mark is saved (or when there was nothing to apply).
QFuture<void> syncTavoProfile(TavoProfileApply apply);

// Follows the application's lifecycle: syncs the profile each time the application becomes
// active again. Lives as long as the application.
class ProfileWatch : public QObject {
  Q_OBJECT
 public:
  explicit ProfileWatch(TavoProfileApply apply, QObject* parent = nullptr);
  void onStateChanged(Qt::ApplicationState state);
  // The sync started last (the first one runs at construction).
  QFuture<void> lastSync() const { return _last; }

 private:
  TavoProfileApply _apply;
  QFuture<void> _last;
  Qt::ApplicationState _state = Qt::ApplicationActive;
};

// Syncs at once and again at each return to the foreground. The watcher lives as long as
// `owner` (the application when none is given).
ProfileWatch* watchTavoProfile(TavoProfileApply apply, QObject* owner = nullptr);

// The compact JSON text written for `profile`: the fixed keys in order, trimmed, blanks left
// out, other keys dropped, then "_at" (`nowMs`) and "_by" ("vaastu").
QByteArray tavoProfileText(const TavoProfile& profile, qint64 nowMs);
// Writes the profile file (atomically) and gives the number of other suite apps, 0 when the
// file could not be written.
QFuture<int> shareTavoProfile(const TavoProfile& profile);
// The number of apps in the suite's current app list (this one included); 0 until set.
void setTavoAppCount(std::function<int()> count);

// What this application offers to the profile; empty until hookUpTavo() sets it.
TavoProfile tavoProfileOf();
void setTavoProfileOf(std::function<TavoProfile()> offer);

// A number as the profile writes it: "40" for 40.0, else the shortest text that reads back
// as the same number ("40.5").
QString profileNumber(double x);

// --- Links -----------------------------------------------------------------------------

// The link in `text` ("davuzazizo://TAB?key=value&..."): the scheme of this application, a
// tab key, parameters percent-decoded as UTF-8. Anything else is not a link.
std::optional<TavoLinkIn> parseTavoLink(const QString& text);
// The first command-line argument that is a link of this application.
std::optional<TavoLinkIn> tavoLinkFromArguments(const QStringList& args);
// The link that started the application (empty tab and parameters when none).
QFuture<TavoLinkIn> initialTavoLink();

// Links that arrive while the application runs go to the handler; those that arrive before
// one is set are kept (the latest) and handed over when it is.
void setTavoLinkHandler(std::function<void(const TavoLinkIn&)> handler);
// Settles once the link was handed to the handler.
QFuture<void> deliverTavoLink(const TavoLinkIn& link);

}  // namespace vaastu
