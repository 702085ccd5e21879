#include "i18n/i18n.h"

#include <QCoreApplication>
#include <QFile>
#include <QPromise>
#include <QResource>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <optional>
#include <utility>

#include "store/pref_keys.h"
#include "store/preferences.h"

namespace vaastu {
namespace {

QString langKey() {
  return prefkey::kAppLang.qkey();
}

// Shared so that the future's result can be copied; it is moved out exactly once.
using DecodedCatalogue = std::shared_ptr<CatalogueData>;

DecodedCatalogue readAndDecode() {
  // Tests and smoke runs may point at their own catalogue; the app reads the packaged one, in
  // place: it is compiled in uncompressed and lasts as long as the program.
  const QByteArray fromEnv = qgetenv("VAASTU_I18N_FILE");
  if (fromEnv.isEmpty()) {
    const QResource packaged(QStringLiteral(":/assets/i18n.json"));
    if (packaged.isValid() && packaged.compressionAlgorithm() == QResource::NoCompression) {
      const std::string_view text(reinterpret_cast<const char*>(packaged.data()),
                                  size_t(packaged.size()));
      // Built with it: where each language lies, so that only the languages in use are read.
      const QResource index(QStringLiteral(":/assets/i18n.index"));
      if (index.isValid() && index.compressionAlgorithm() == QResource::NoCompression) {
        CatalogueData indexed = parseIndexedCatalogue(
            text,
            std::string_view(reinterpret_cast<const char*>(index.data()), size_t(index.size())));
        if (indexed.ok()) return std::make_shared<CatalogueData>(std::move(indexed));
      }
      return std::make_shared<CatalogueData>(parseLastingCatalogue(text));
    }
  }
  // An unreadable catalogue loads as empty.
  QFile file(fromEnv.isEmpty() ? QStringLiteral(":/assets/i18n.json") : QFile::decodeName(fromEnv));
  const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  return std::make_shared<CatalogueData>(
      parseCatalogue(std::string_view(text.constData(), size_t(text.size()))));
}

std::optional<QFuture<DecodedCatalogue>>& prefetched() {
  static std::optional<QFuture<DecodedCatalogue>> f;
  return f;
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

void prefetchCatalogue() {
  if (!prefetched()) prefetched() = QtConcurrent::run(readAndDecode);
}

QFuture<void> initI18n() {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  QFuture<DecodedCatalogue> decoded =
      prefetched() ? *std::exchange(prefetched(), std::nullopt) : QtConcurrent::run(readAndDecode);
  // The preference file is read meanwhile, on the store's own thread.
  QFuture<Preferences*> prefs = Preferences::instance();
  QObject* app = QCoreApplication::instance();
  decoded.then(app, [promise, prefs, app](const DecodedCatalogue& data) {
    QFuture<Preferences*>(prefs).then(app, [promise, data, app](Preferences* store) {
      const auto saved = store->getString(langKey());
      const bool restore = saved && isLanguageCode(saved->toStdString());
      const std::string code = restore ? saved->toStdString() : std::string("en");
      // Only the language shown is decoded now, on a worker; the others when chosen.
      QtConcurrent::run([data, code] {
        data->decode(code);
      }).then(app, [promise, data, restore, saved] {
        // Put in place here, on the UI thread, because lookups read the catalogue unguarded.
        installCatalogue(std::move(*data));
        if (restore) appLang()->_set(*saved);
        promise->finish();
      });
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
