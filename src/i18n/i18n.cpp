#include "i18n/i18n.h"

#include <QCoreApplication>
#include <QFile>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include "store/pref_keys.h"
#include "store/preferences.h"

namespace vaastu {
namespace {

QString langKey() {
  return QString::fromLatin1(prefkey::kAppLang);
}

// The catalogue's text, or an empty array when it cannot be read (which loads as empty).
QByteArray readCatalogueText() {
  // Tests and smoke runs point at their own catalogue; the app reads the packaged one.
  const QByteArray fromEnv = qgetenv("VAASTU_I18N_FILE");
  QFile file(fromEnv.isEmpty() ? QStringLiteral(":/assets/i18n.json") : QFile::decodeName(fromEnv));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

void AppLang::_set(const QString& code) {
  if (code == _code) return;
  _code = code;
  // The lookup must see the new language before the listeners rebuild.
  setCurrentLanguage(code.toStdString());
  emit changed(_code);
}

AppLang* appLang() {
  static AppLang* instance = new AppLang;
  return instance;
}

QString qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString tq(std::string_view key) {
  return qs(t(key));
}

QFuture<void> initI18n() {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  QtConcurrent::run(readCatalogueText)
      .then(QCoreApplication::instance(), [promise](const QByteArray& text) {
        // Parsed here, on the UI thread, because lookups read the catalogue unguarded.
        loadCatalogue(std::string_view(text.constData(), size_t(text.size())));
        Preferences::instance().then([promise](Preferences* prefs) {
          const auto saved = prefs->getString(langKey());
          if (saved && isLanguageCode(saved->toStdString())) appLang()->_set(*saved);
          promise->finish();
        });
      });
  return done;
}

QFuture<void> setLang(const QString& code) {
  const QString chosen = isLanguageCode(code.toStdString()) ? code : QStringLiteral("en");
  appLang()->_set(chosen);
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  Preferences::instance().then([promise, chosen](Preferences* prefs) {
    prefs->setString(langKey(), chosen).then([promise](bool) { promise->finish(); });
  });
  return done;
}

void resetI18nForTesting() {
  clearCatalogue();
  appLang()->_code = QStringLiteral("en");
  setCurrentLanguage("en");
}

}  // namespace vaastu
