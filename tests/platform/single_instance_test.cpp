// One running window per user: which start gets the link socket, and that messages reach the
// instance that holds it.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <thread>

#include "store/qt_test_support.h"

namespace vaastu {
namespace {

using platform::SingleInstance;
using testing::waitUntil;

// Sends from another thread (sending blocks until the answer) while this one runs the loop.
SingleInstance::Sent sendWhileServing(const QString& name, const QByteArray& message) {
  std::atomic<bool> done{false};
  SingleInstance::Sent sent = SingleInstance::Sent::NoInstance;
  std::thread sender([&] {
    sent = SingleInstance::send(name, message);
    done = true;
  });
  waitUntil([&] { return done.load(); }, 15000);
  sender.join();
  return sent;
}

// The socket file a killed instance leaves: bound once, nobody listening any more.
bool leaveDeadSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  std::strncpy(addr.sun_path, native.constData(), sizeof addr.sun_path - 1);
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok && QFile::exists(path);
}

TEST(SingleInstance, ALiveInstanceKeepsItsSocketAgainstALaterStart) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("link.sock"));
  SingleInstance first;
  ASSERT_TRUE(first.listen(name));
  QByteArray received;
  QObject::connect(&first, &SingleInstance::messageReceived,
                   [&](const QByteArray& message) { received = message; });

  SingleInstance second;
  EXPECT_FALSE(second.listen(name));
  EXPECT_FALSE(second.isListening());
  EXPECT_EQ(sendWhileServing(name, "davuzazizo://plot?l=60&b=40"), SingleInstance::Sent::Delivered);
  EXPECT_TRUE(waitUntil([&] { return !received.isEmpty(); }, 5000));
  EXPECT_EQ(received, QByteArray("davuzazizo://plot?l=60&b=40"));
}

TEST(SingleInstance, TheSocketOfAKilledInstanceIsTakenOver) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("link.sock"));
  ASSERT_TRUE(leaveDeadSocket(name));
  EXPECT_EQ(SingleInstance::send(name, "x"), SingleInstance::Sent::NoInstance);
  SingleInstance next;
  ASSERT_TRUE(next.listen(name));
  EXPECT_EQ(sendWhileServing(name, {}), SingleInstance::Sent::Delivered);
}

// A start killed while it claimed the socket leaves its lock file behind, possibly empty: the
// next start is not held up by it.
TEST(SingleInstance, AClaimLeftByAKilledStartDoesNotHoldUpTheNext) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("link.sock"));
  ASSERT_TRUE(testing::writeAll(name + QStringLiteral(".lock"), {}));
  QElapsedTimer timer;
  timer.start();
  SingleInstance next;
  EXPECT_TRUE(next.listen(name));
  EXPECT_LT(timer.elapsed(), 2000);
}

}  // namespace
}  // namespace vaastu
