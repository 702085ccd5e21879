// The UI tests need a QApplication on the offscreen platform, a private preferences file and
// the packaged catalogue and icon font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "engine/i18n.h"
#include "theme/hud_style.h"
#include "ui_test_support.h"
#include "widgets/icons.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The shell's suite apps button loads the suite registry after the first frame: keep every
  // request on loopback (nothing listens on port 1) unless a test serves one itself.
  if (qEnvironmentVariableIsEmpty("TAVO_SERVER_URL"))
    qputenv("TAVO_SERVER_URL", "http://127.0.0.1:1");
  QTemporaryDir prefsDir;
  qputenv("VAASTU_PREFS_FILE",
          QFile::encodeName(prefsDir.filePath(QStringLiteral("preferences.json"))));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  vaastu::installHudStyle();
  vaastu::loadIconFont();
  vaastu::loadCatalogue(vaastu::uitest::packagedCatalogue());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
