#pragma once
// Newer practice content from the suite server: the manifest is fetched once per run, every
// file newer than the machine's copy (and usable by this build) is downloaded into the
// content folder, and the practice engine reads the newest usable document.
#include <QFuture>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

#include "engine/build_info.h"
#include "engine/json.h"

namespace vaastu {

// File name -> version of the copy in the content folder ("tavo.content.versions").
using TavoContentVersions = QMap<QString, qint64>;

// The manifest: the headers, each chunk and the whole request within 20 s.
inline constexpr int kTavoManifestTimeoutMs = 20000;
// One content file: 90 s for the whole file; the headers and each chunk within 30 s, so a
// server that stops answering is given up on long before the whole time has passed.
inline constexpr int kTavoContentFileTimeoutMs = 90000;
inline constexpr int kTavoContentStallMs = 30000;

// Raised by one after each refresh that stored at least one file.
class TavoContentVersionNotifier : public QObject {
  Q_OBJECT
 public:
  int value() const { return _value; }
  void bump() {
    ++_value;
    emit changed();
  }

 signals:
  void changed();

 private:
  int _value = 0;
};
TavoContentVersionNotifier& tavoContentVersion();

// Whether a manifest's file name may name a file in the content folder: a plain file name,
// without a separator ("/" or a backslash), a drive ("C:") or anything else with a colon, not "."
// or
// "..", no control character, and no trailing dot or blank (Windows drops those, so
// "practice.json." would reach "practice.json").
bool plainContentFileName(const QString& name);

// The manifest's files this build should download, in the manifest's order: a plain file name,
// version above the build and above the stored copy's, and a "min_build" this build reaches.
QStringList tavoContentToFetch(const Json& manifest, const TavoContentVersions& versions);

// The number of files stored by this run's refresh. The first call starts it; every later
// call shares the same result, so the manifest is fetched at most once per run.
QFuture<int> refreshTavoContent();
// One refresh against the server at `base` (no trailing slash).
QFuture<int> refreshContentFrom(const QString& base);

// The stored versions map (empty when missing or damaged). Needs the loaded preferences.
TavoContentVersions storedContentVersions();
void saveContentVersions(const TavoContentVersions& versions);
// The content folder.
QString contentFolder();

// Whether a downloaded document is one the practice engine can work with.
bool usablePracticeContent(const std::string& text);

// The current practice document: the downloaded "practice.json" when its stored version is
// above the build and the file is there and usable, else the shipped asset.
QFuture<QString> tavoContent();
// The same, at once, for readers that cannot wait (the practice engine's loader); before the
// preferences have loaded it gives the shipped asset.
std::string tavoContentText();
// The shipped document (":/assets/data/practice.json").
std::string shippedPracticeContent();

// Forgets this run's refresh (tests).
void resetTavoContentForTesting();

}  // namespace vaastu
