// Qt-aware entry point: futures and network replies settle through the event loop, so every
// test runs inside a QCoreApplication.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("vaastu-tests"));
  QCoreApplication::setApplicationName(QStringLiteral("vaastu-platform-tests"));
  return RUN_ALL_TESTS();
}
