// Qt-aware entry point of the suite-link tests: profile reads, preference writes and network
// replies settle through the event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("vaastu-tests"));
  QCoreApplication::setApplicationName(QStringLiteral("vaastu-link-tests"));
  return RUN_ALL_TESTS();
}
