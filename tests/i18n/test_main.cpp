// Qt-aware entry point of the language tests: initI18n and setLang settle through the
// event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vaastu-i18n-tests"));
  return RUN_ALL_TESTS();
}
