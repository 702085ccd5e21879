// Entry point of the suite link tests: futures settle through the event loop, so every test
// runs inside an application object.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vaastu-link-tests"));
  return RUN_ALL_TESTS();
}
