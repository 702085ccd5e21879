// Entry point of the self-update tests: downloads, preference writes and the install script
// settle through the event loop, so every test runs inside an application object.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("vaastu-tests"));
  QCoreApplication::setApplicationName(QStringLiteral("vaastu-update-tests"));
  return RUN_ALL_TESTS();
}
