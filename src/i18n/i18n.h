#pragma once
// The Qt side of the language layer: loading the catalogue at start, the current language
// as an observable, and the conversion of engine texts to QString.
#include <QFuture>
#include <QObject>
#include <QString>
#include <string_view>

#include "engine/i18n.h"

namespace vaastu {

// The current language code ("en" at start). Changes only through initI18n and setLang.
class AppLang : public QObject {
  Q_OBJECT
 public:
  QString code() const { return _code; }

 signals:
  // Emitted only when the code actually changes.
  void changed(const QString& code);

 private:
  friend AppLang* appLang();
  friend QFuture<void> initI18n();
  friend QFuture<void> setLang(const QString& code);
  friend void resetI18nForTesting();
  AppLang() = default;
  void _set(const QString& code);
  QString _code = QStringLiteral("en");
};

AppLang* appLang();

// Loads the catalogue (":/assets/i18n.json", or $VAASTU_I18N_FILE when the resource is not
// compiled in), then restores the saved language. Never fails: a bad catalogue gives English.
// Reading, checking and decoding the saved language run on a worker thread (the other languages
// are decoded when first chosen); the catalogue is put in place on this thread, before the
// future finishes, so lookups never see it half-built.
QFuture<void> initI18n();
// Starts reading and decoding the catalogue on a worker thread at once; it needs no
// application object, so the program entry calls it first and the work overlaps the toolkit's
// start. The next initI18n takes the result instead of reading the file again.
void prefetchCatalogue();
// Makes `code` current at once (English for a code outside the language table) and saves it.
// Resolves after the save; a failed save keeps the choice for this run only.
QFuture<void> setLang(const QString& code);

// UTF-8 engine text → QString. The one conversion helper.
QString qs(std::string_view utf8);
// t(key) as a QString.
QString tq(std::string_view key);

// Back to English with an empty catalogue (tests only).
void resetI18nForTesting();

}  // namespace vaastu
