// The UI tests need a QApplication on the offscreen platform, a private preferences file and
// the packaged catalogue and icon font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>
#include <QTemporaryDir>

#include "engine/i18n.h"
#include "ui_test_support.h"
#include "widgets/icons.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir prefsDir;
  qputenv("VAASTU_PREFS_FILE", QFile::encodeName(prefsDir.filePath(QStringLiteral("preferences.json"))));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  vaastu::loadIconFont();
  vaastu::loadCatalogue(vaastu::uitest::packagedCatalogue());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
