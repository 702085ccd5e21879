/*
 * Makes the toolkit's own dialog and widget texts follow the application's language through two
 * translators. CatalogueTranslator answers a fixed list of Qt contexts from the catalogue in
 * whatever language is current. loadQtOwn installs Qt's qtbase file for that language.
 * installQtTranslations sets both up and reloads the qtbase file whenever AppLang::changed fires.
 */
#include "i18n/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "engine/i18n.h"
#include "i18n/i18n.h"

namespace vaastu {

namespace {

// The toolkit's contexts whose texts the user meets in this application.
constexpr std::array<std::string_view, 7> kContexts = {
    "QFileDialog", "QFileSystemModel", "QPlatformTheme", "QDialogButtonBox",
    "QMessageBox", "QLineEdit",        "QGnomeTheme"};

void loadQtOwn(QCoreApplication* app, const QString& code) {
  // Holds the previous qtbase translator so that a language change removes and deletes it first;
  // "en" then installs none.
  static QPointer<QTranslator> current;
  if (current) {
    app->removeTranslator(current);
    delete current;
  }
  if (code == QLatin1String("en")) return;
  auto* qt = new QTranslator(app);
  if (qt->load(QStringLiteral("qtbase_") + code,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app->installTranslator(qt);
    current = qt;
  } else {
    delete qt;
  }
}

}  // namespace

QString CatalogueTranslator::translate(const char* context, const char* sourceText, const char*,
                                       int) const {
  if (!context || !sourceText) return {};
  const std::string_view ctx(context);
  if (std::find(kContexts.begin(), kContexts.end(), ctx) == kContexts.end()) return {};
  const std::string_view key(sourceText, std::strlen(sourceText));
  // Returning an empty string leaves the text to the other translators or the source text, instead
  // of the catalogue's fallback.
  if (!hasTranslation(currentLanguage(), key)) return {};
  return qs(t(key));
}

void installQtTranslations(QCoreApplication* app) {
  app->installTranslator(new CatalogueTranslator(app));
  loadQtOwn(app, appLang()->code());
  QObject::connect(appLang(), &AppLang::changed, app,
                   [app](const QString& code) { loadQtOwn(app, code); });
}

}  // namespace vaastu
