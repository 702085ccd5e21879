// Qt-aware entry point of the store tests: futures settle through the event loop, so every
// test runs inside a QCoreApplication.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vaastu-store-tests"));
  return RUN_ALL_TESTS();
}
