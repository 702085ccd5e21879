// The built application with links on its command line: a fresh start takes its link (and the
// shared profile) before `--smoke` reports success, and a second start hands its link to the
// running window and ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "engine/json.h"
#include "store/qt_test_support.h"
#include "support/test_paths.h"

namespace vaastu {
namespace {

using testing::readAll;
using testing::waitUntil;
using testing::writeAll;

const QString kApp = QString::fromStdString(test::binDir() + "/vaastu");

class AppLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(kApp)) << "build the vaastu target";
    ASSERT_TRUE(_dir.isValid());
    _env = QProcessEnvironment::systemEnvironment();
    _env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    _env.insert(QStringLiteral("VAASTU_PREFS_FILE"), prefsPath());
    _env.insert(QStringLiteral("APPDATA"), _dir.filePath(QStringLiteral("roaming")));
    _env.insert(QStringLiteral("XDG_DATA_HOME"), _dir.filePath(QStringLiteral("data")));
    _env.insert(QStringLiteral("VAASTU_INSTANCE_NAME"), _dir.filePath(QStringLiteral("link.sock")));
    _env.insert(QStringLiteral("TAVO_SERVER_URL"), QStringLiteral("http://127.0.0.1:1"));
  }
  void TearDown() override {
    for (auto& p : _running) {
      p->kill();
      p->waitForFinished(5000);
    }
  }

  QString prefsPath() const { return _dir.filePath(QStringLiteral("prefs.json")); }

  // Runs the application to its end; gives its exit code (-1 when it had to be killed).
  int run(const QStringList& args, int timeoutMs = 60000) {
    QProcess p;
    p.setProcessEnvironment(_env);
    p.start(kApp, args);
    if (!p.waitForFinished(timeoutMs)) {
      p.kill();
      p.waitForFinished();
      return -1;
    }
    _lastErrors = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  QProcess* startRunning(const QStringList& args = {}) {
    _running.push_back(std::make_unique<QProcess>());
    QProcess* p = _running.back().get();
    p->setProcessEnvironment(_env);
    p->start(kApp, args);
    return p;
  }

  // The saved Vaastu inputs (null when nothing is saved yet).
  Json savedState() const {
    const Json prefs = testing::readPrefsFile(prefsPath());
    if (!prefs.is_object() || !prefs.contains("vaastu_state_v1")) return nullptr;
    return Json::parse(prefs["vaastu_state_v1"].get<std::string>(), nullptr, false);
  }
  bool savedPlot(double l, double b, const std::string& cut, const std::string& ext) const {
    const Json s = savedState();
    return s.is_object() && s["aayadiLength"] == l && s["aayadiBreadth"] == b &&
           s["plotCut"] == cut && s["plotExt"] == ext;
  }

  QTemporaryDir _dir;
  QProcessEnvironment _env;
  QByteArray _lastErrors;
  std::vector<std::unique_ptr<QProcess>> _running;
};

TEST_F(AppLink, FreshStartTakesItsLinkBeforeSmokeSucceeds) {
  ASSERT_EQ(run({QStringLiteral("--smoke"),
                 QStringLiteral("davuzazizo://plot?l=60&b=40&ne=cut&sw=extended")}),
            0)
      << _lastErrors.toStdString();
  EXPECT_TRUE(savedPlot(60, 40, "NE", "SW")) << savedState().dump();
}

TEST_F(AppLink, FreshStartTakesTheSharedProfile) {
  ASSERT_TRUE(QDir().mkpath(_dir.filePath(QStringLiteral("roaming/TAVO"))));
  ASSERT_TRUE(writeAll(
      _dir.filePath(QStringLiteral("roaming/TAVO/profile.json")),
      R"({"plot_l":"50","plot_b":"35","facing":"nne","_at":"1700000000000","_by":"zarvel"})"));
  ASSERT_EQ(run({QStringLiteral("--smoke")}), 0) << _lastErrors.toStdString();
  const Json state = savedState();
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["aayadiLength"], 50);
  EXPECT_EQ(state["entranceFacing"], "NE");
  EXPECT_EQ(testing::readPrefsFile(prefsPath())["tavo.profile_seen.vaastu"], 1700000000000LL);
}

// "--smoke" succeeds only when what the start changed is saved.
TEST_F(AppLink, SmokeFailsWhenThePreferencesCannotBeWritten) {
  const QString blocker = _dir.filePath(QStringLiteral("blocker"));
  ASSERT_TRUE(writeAll(blocker, "a file where the folder should be"));
  _env.insert(QStringLiteral("VAASTU_PREFS_FILE"), blocker + QStringLiteral("/prefs.json"));
  EXPECT_EQ(run({QStringLiteral("--smoke"), QStringLiteral("davuzazizo://plot?l=61&b=41")}), 1);
  EXPECT_TRUE(_lastErrors.contains("could not be saved")) << _lastErrors.toStdString();
}

TEST_F(AppLink, MalformedLinksChangeNothing) {
  for (const QString& bad :
       {QStringLiteral("https://plot?l=60&b=40&ne=cut"), QStringLiteral("davuzazizo://?l=60&b=40"),
        QStringLiteral("davuzazizo://plot?l=6%G0&b=40&ne=cut"),
        QStringLiteral("davuzazizo://plot?l=60&b=40&ne=cut&pad=") +
            QString(100 * 1024, QLatin1Char('x'))}) {
    ASSERT_EQ(run({QStringLiteral("--smoke"), bad}), 0) << _lastErrors.toStdString();
    const Json state = savedState();
    if (!state.is_null()) {
      EXPECT_EQ(state["plotCut"], "") << bad.left(60).toStdString();
    }
  }
}

TEST_F(AppLink, SecondStartHandsItsLinkToTheRunningWindow) {
  QProcess* first = startRunning({QStringLiteral("davuzazizo://plot?l=61&b=41")});
  ASSERT_TRUE(first->waitForStarted());
  // The first start's own link is taken and saved; it listens by then.
  ASSERT_TRUE(waitUntil([&] { return savedPlot(61, 41, "", ""); }, 60000)) << savedState().dump();
  ASSERT_TRUE(waitUntil(
      [&] { return QFileInfo::exists(_dir.filePath(QStringLiteral("link.sock"))); }, 10000));

  ASSERT_EQ(run({QStringLiteral("davuzazizo://plot?l=70&b=50&se=cut")}, 20000), 0)
      << _lastErrors.toStdString();
  EXPECT_TRUE(waitUntil([&] { return savedPlot(70, 50, "SE", ""); }, 20000)) << savedState().dump();

  // Malformed links and a start without a link end at once and change nothing.
  EXPECT_EQ(run({QStringLiteral("davuzazizo://plot?l=9%ZZ&b=9&nw=cut")}, 20000), 0);
  EXPECT_EQ(
      run({QStringLiteral("davuzazizo://plot?l=9&nw=cut") + QString(100 * 1024, QLatin1Char('9'))},
          20000),
      0);
  EXPECT_EQ(run({}, 20000), 0);
  QTest::qWait(500);
  EXPECT_TRUE(savedPlot(70, 50, "SE", "")) << savedState().dump();
  EXPECT_EQ(first->state(), QProcess::Running);

  // Links the running window could not take are refused by the second start itself (exit 2,
  // one line on stderr) instead of it becoming a second window.
  const QString lineBreak = QStringLiteral("davuzazizo://plot?l=80&b=60\n");
  const QString wideLink =  // under 4,096 characters, over 8,192 bytes of UTF-8
      QStringLiteral("davuzazizo://plot?l=80&b=60&note=") + QString(3000, QChar(0x0939));
  for (const QString& refused : {lineBreak, wideLink}) {
    EXPECT_EQ(run({refused}, 20000), 2) << refused.left(40).toStdString();
    EXPECT_EQ(_lastErrors.count("vaastu: "), 1) << _lastErrors.toStdString();
  }
  // The running window still owns the socket: the next link reaches it.
  ASSERT_EQ(run({QStringLiteral("davuzazizo://plot?l=72&b=52")}, 20000), 0)
      << _lastErrors.toStdString();
  EXPECT_TRUE(waitUntil([&] { return savedPlot(72, 52, "SE", ""); }, 20000)) << savedState().dump();

  // Two second starts at once: both hand over their link, neither stays.
  QProcess* a = startRunning({QStringLiteral("davuzazizo://plot?l=73&b=53")});
  QProcess* b = startRunning({QStringLiteral("davuzazizo://plot?l=73&b=53")});
  for (QProcess* p : {a, b}) {
    ASSERT_TRUE(p->waitForFinished(20000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
  }
  EXPECT_TRUE(savedPlot(73, 53, "SE", "")) << savedState().dump();
  EXPECT_EQ(first->state(), QProcess::Running);
}

// A link is confirmed only once it is saved, so the sender's success means the change is on
// disk by the time the second start ends.
TEST_F(AppLink, ASecondStartEndsOnlyAfterItsLinkIsSaved) {
  QProcess* first = startRunning();
  ASSERT_TRUE(first->waitForStarted());
  ASSERT_TRUE(waitUntil(
      [&] { return QFileInfo::exists(_dir.filePath(QStringLiteral("link.sock"))); }, 60000));
  for (int i = 1; i <= 3; ++i) {
    const QString link = QStringLiteral("davuzazizo://plot?l=%1&b=%2").arg(60 + i).arg(40 + i);
    ASSERT_EQ(run({link}, 20000), 0) << _lastErrors.toStdString();
    EXPECT_TRUE(savedPlot(60 + i, 40 + i, "", "")) << savedState().dump();
  }
}

}  // namespace
}  // namespace vaastu
