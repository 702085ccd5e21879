// Entry point of the suite link tests: profile reads, preference writes and network replies
// settle through the event loop, so every test runs inside an application object.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("vaastu-tests"));
  QCoreApplication::setApplicationName(QStringLiteral("vaastu-suite-tests"));
  return RUN_ALL_TESTS();
}
