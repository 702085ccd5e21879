// The self-update from end to end on Linux: a copy of the built application in a temporary
// installation folder finds a signed update on the stand-in suite server at start, downloads
// it, and the install script replaces the installation's files once the application has ended.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "engine/json.h"
#include "store/qt_test_support.h"
#include "support/suite_server.h"
#include "support/test_paths.h"
#include "support/update_support.h"

namespace vaastu {
namespace {

using testing::readAll;
using testing::waitUntil;
using testing::ZipEntry;

const QString kApp = QString::fromStdString(test::binDir() + "/vaastu");

class SelfUpdateEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(kApp)) << "build the vaastu target";
    ASSERT_TRUE(_dir.isValid());
    for (const char* sub : {"tmp", "root/updates"})
      ASSERT_TRUE(QDir().mkpath(_dir.filePath(QString::fromLatin1(sub))));
    // An apostrophe in the installation path, as in a user's folder name.
    ASSERT_TRUE(QDir().mkpath(install()));
    ASSERT_TRUE(QFile::copy(kApp, install() + QStringLiteral("/vaastu")));
    ASSERT_TRUE(testing::writeAll(install() + QStringLiteral("/old.txt"), "kept"));

    // The new build: a stand-in program that notes it was started, and a new data file.
    const QString archive = _dir.filePath(QStringLiteral("root/updates/vaastu-425131.zip"));
    ASSERT_TRUE(testing::writeZip(
        archive,
        {{"vaastu-425131/", "", ZipEntry::Kind::Dir},
         {"vaastu-425131/vaastu", "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n",
          ZipEntry::Kind::File, 0755},
         {"vaastu-425131/NEW.txt", "new build"}}));
    _server = std::make_unique<testing::SuiteServer>(QStringList{},
                                                     _dir.filePath(QStringLiteral("root")));
    ASSERT_TRUE(_server->isRunning()) << _server->errors().toStdString();
    const Json windows{
        {"build", 425131},
        {"zip",
         (_server->base() + QStringLiteral("/static/updates/vaastu-425131.zip")).toStdString()},
        {"size", QFileInfo(archive).size()},
        {"sig", testing::signArchive(archive, 425131, testing::testSecretKey())}};
    ASSERT_TRUE(
        testing::writeAll(_dir.filePath(QStringLiteral("root/tavo-apps.json")),
                          QByteArray::fromStdString(testing::registryWithWindows(windows).dump())));

    _env = QProcessEnvironment::systemEnvironment();
    _env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    _env.insert(QStringLiteral("VAASTU_PREFS_FILE"), prefsPath());
    _env.insert(QStringLiteral("APPDATA"), _dir.filePath(QStringLiteral("roaming")));
    _env.insert(QStringLiteral("XDG_DATA_HOME"), _dir.filePath(QStringLiteral("data")));
    _env.insert(QStringLiteral("VAASTU_INSTANCE_NAME"), _dir.filePath(QStringLiteral("link.sock")));
    _env.insert(QStringLiteral("TMPDIR"), _dir.filePath(QStringLiteral("tmp")));
    _env.insert(QStringLiteral("TAVO_SERVER_URL"), _server->base());
  }
  void TearDown() override {
    if (_app && _app->state() != QProcess::NotRunning) {
      _app->kill();
      _app->waitForFinished(5000);
    }
  }

  QString install() const { return _dir.filePath(QStringLiteral("Ravi's install")); }
  QString prefsPath() const { return _dir.filePath(QStringLiteral("prefs.json")); }
  QString updates() const { return _dir.filePath(QStringLiteral("tmp/tavo_updates")); }
  Json prefsJson() const { return testing::readPrefsFile(prefsPath()); }

  void start() {
    _app = std::make_unique<QProcess>();
    _app->setProcessEnvironment(_env);
    _app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _app->start(install() + QStringLiteral("/vaastu"), {});
    ASSERT_TRUE(_app->waitForStarted());
  }

  // The application downloaded the update and noted it.
  bool downloaded() {
    return waitUntil(
        [&] {
          const Json p = prefsJson();
          return p.is_object() && p.contains("tavo.update.ready");
        },
        60000);
  }

  bool installed() {
    return waitUntil(
        [&] {
          return QFile::exists(install() + QStringLiteral("/NEW.txt")) &&
                 !QFile::exists(updates() + QStringLiteral("/vaastu-425131.zip")) &&
                 !QFile::exists(updates() + QStringLiteral("/unpacked_vaastu"));
        },
        30000);
  }

  QTemporaryDir _dir;
  std::unique_ptr<testing::SuiteServer> _server;
  QProcessEnvironment _env;
  std::unique_ptr<QProcess> _app;
};

TEST_F(SelfUpdateEndToEnd, FoundAtStartInstalledWhenTheApplicationIsTerminated) {
  start();
  ASSERT_TRUE(downloaded());
  EXPECT_TRUE(QFile::exists(updates() + QStringLiteral("/vaastu-425131.zip")));
  EXPECT_TRUE(readAll(install() + QStringLiteral("/vaastu"))
                  .startsWith("\x7f"
                              "ELF"));

  _app->terminate();  // SIGTERM: closed as by its window's close button
  ASSERT_TRUE(_app->waitForFinished(30000));
  EXPECT_EQ(_app->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(_app->exitCode(), 0);

  ASSERT_TRUE(installed()) << "install script did not finish";
  EXPECT_TRUE(readAll(install() + QStringLiteral("/vaastu")).startsWith("#!/bin/sh"));
  EXPECT_EQ(readAll(install() + QStringLiteral("/NEW.txt")), "new build");
  EXPECT_EQ(readAll(install() + QStringLiteral("/old.txt")), "kept");
  EXPECT_FALSE(QFile::exists(install() + QStringLiteral("/started.txt")));  // no restart asked
  EXPECT_EQ(prefsJson().value("tavo.update.tried", 0), 425131);
}

TEST_F(SelfUpdateEndToEnd, AKilledApplicationInstallsAtTheNextStartWithARestart) {
  start();
  ASSERT_TRUE(downloaded());
  _app->kill();  // the exit hook never runs
  ASSERT_TRUE(_app->waitForFinished(10000));
  QThread::msleep(1500);
  EXPECT_FALSE(QFile::exists(install() + QStringLiteral("/NEW.txt")));

  start();  // installs what is pending and ends by itself
  ASSERT_TRUE(_app->waitForFinished(60000));
  EXPECT_EQ(_app->exitCode(), 0);
  ASSERT_TRUE(installed());
  // The new build was started by the script.
  EXPECT_TRUE(
      waitUntil([&] { return QFile::exists(install() + QStringLiteral("/started.txt")); }, 10000));
  EXPECT_EQ(prefsJson().value("tavo.update.tried", 0), 425131);
}

}  // namespace
}  // namespace vaastu
