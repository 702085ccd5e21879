// The self-update as the user meets it: the install left over from an earlier run, the silent
// check after start-up with its lasting message, and the suite page's download dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <random>

#include "engine/build_info.h"
#include "i18n/i18n.h"
#include "shell/home_shell.h"
#include "shell/tavo_apps_button.h"
#include "shell/tavo_update_flow.h"
#include "store/practice_store.h"
#include "store/pref_keys.h"
#include "store/vaastu_store.h"
#include "suite/tavo_link_text.h"
#include "support/param_name.h"
#include "support/update_env.h"
#include "theme/theme.h"
#include "theme/theme_mode.h"
#include "update/tavo_suite_updates.h"
#include "widgets/floating_message.h"

namespace vaastu {
namespace {

using testing::waitFor;
using testing::waitUntil;

// Fixture for the self-update flow: SetUp cuts the pending-install pause to 50 ms, clears the
// once-per-run check flag, installs the self-update, resets the update counter and shows an 800 by
// 600 window that hosts messages; TearDown undoes each of these and puts the pause back to 1500
// ms.
class SelfUpdateFlow : public testing::UpdateFixture {
 protected:
  void SetUp() override {
    UpdateFixture::SetUp();
    setTavoPendingDelayForTesting(50);
    resetTavoStartupCheckForTesting();
    installTavoSelfUpdate();
    // The counter starts at zero, so tests can wait for it to reach 1 once an update has been
    // found.
    tavoUpdateCount().setValue(0);
    _window = std::make_unique<QWidget>();
    _window->resize(800, 600);
    _window->show();
  }
  void TearDown() override {
    _window.reset();
    setTavoUpdateChecker({});
    setTavoStartupCheck({});
    resetTavoStartupCheckForTesting();
    setTavoPendingDelayForTesting(1500);
    tavoUpdateCount().setValue(0);
    UpdateFixture::TearDown();
  }

  // Serves `archive` as build 425131 in the registry, signed.
  TavoUpdate publish(const QString& archive) {
    // The registry file is written under the temporary root with a single Windows entry holding
    // the build, zip, size and signature of the update.
    const TavoUpdate u = updateFor(archive);
    const Json windows{{"build", u.build}, {"zip", u.zip}, {"size", u.size}, {"sig", u.sig}};
    EXPECT_TRUE(
        testing::writeAll(_tmp.filePath(QStringLiteral("root/tavo-apps.json")),
                          QByteArray::fromStdString(testing::registryWithWindows(windows).dump())));
    return u;
  }

  // Only a direct child of the window named "snackBar" counts as the message.
  QWidget* message() const {
    return _window->findChild<QWidget*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly);
  }
  // The message may be a plain label or a container with a "snackBar.text" label; when there is no
  // message the result is empty.
  QString messageText() const {
    QWidget* m = message();
    if (!m) return {};
    if (auto* label = qobject_cast<QLabel*>(m)) return label->text();
    auto* text = m->findChild<QLabel*>(QStringLiteral("snackBar.text"));
    return text ? text->text() : QString();
  }
  // The download dialog is a top-level window, so all top-level widgets are searched; a hidden one
  // is not counted, which lets tests wait for the dialog to close.
  QDialog* dialog() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("tavoUpdateDialog") && w->isVisible())
        return static_cast<QDialog*>(w);
    return nullptr;
  }

  std::unique_ptr<QWidget> _window;
};

// --- An update left from an earlier run ------------------------------------------------------

// How the note of a pending archive was left.
enum class Note { Signed, Unsigned, OtherArchiveSigned };

// One case of a pending install: the archive's build, whether the zip was written, the build
// already tried (0 for none), whether it should install, whether the ready entry should remain,
// and how the note was signed.
struct PendingCase {
  const char* name;
  long long build;
  bool fileThere;
  long long tried;
  bool installs;
  bool entryKept;
  Note note = Note::Signed;
};

class PendingInstall : public SelfUpdateFlow, public ::testing::WithParamInterface<PendingCase> {};

// A ready entry left from an earlier run installs only when its build is newer, not yet tried, and
// its archive matches the noted signature.
TEST_P(PendingInstall, InstallsOnceWhatIsStillNewer) {
  const PendingCase& c = GetParam();
  ASSERT_TRUE(QDir().mkpath(updateDir()));
  const QString archive =
      updateDir() + QStringLiteral("/vaastu-") + QString::number(c.build) + QStringLiteral(".zip");
  if (c.fileThere) {
    ASSERT_TRUE(testing::writeZip(archive, goodEntries()));
  }
  TavoUpdate noted;
  noted.app = tavoSelfApp();
  noted.build = c.build;
  // When there is no file, the note gets a size of 1 and a fixed signature string, because there
  // are no bytes to sign.
  noted.size = c.fileThere ? QFileInfo(archive).size() : 1;
  noted.sig = c.fileThere ? testing::signArchive(archive, c.build, testing::testSecretKey())
                          : std::string("c2lnbmF0dXJl");
  if (c.note == Note::Unsigned) noted.sig.clear();
  if (c.note == Note::OtherArchiveSigned) {
    // A signature for other bytes: the archive on disk was swapped after the download.
    const QString other = updateDir() + QStringLiteral("/other.zip");
    ASSERT_TRUE(testing::writeZip(other, {{"vaastu", "other"}}));
    noted.sig = testing::signArchive(other, c.build, testing::testSecretKey());
  }
  // This records the note and the archive path as the ready entry in the preferences, where
  // installPendingUpdate reads it.
  tavoupdate::writeReady(*prefs(), noted, archive);
  // The tried build is written only when the case gives one.
  if (c.tried) prefs()->setInt(prefkey::kTavoUpdateTried.qkey(), c.tried);

  QFuture<bool> started = installPendingUpdate(_window.get(), prefs());
  if (c.installs) {
    // The message appears first, and nothing has been started yet: the installer is launched only
    // after the 50 ms pause.
    ASSERT_TRUE(waitUntil([&] { return !messageText().isEmpty(); }));
    EXPECT_EQ(messageText(), rtq("Updating to the new version…"));
    EXPECT_TRUE(_started.isEmpty());  // not before the pause
  }
  ASSERT_TRUE(waitFor(started));
  if (!c.installs) {
    EXPECT_TRUE(messageText().isEmpty());
  }
  // When it installs, exactly one process is started and the app quits with code 0; otherwise
  // nothing is started and it does not quit.
  EXPECT_EQ(started.result(), c.installs);
  EXPECT_EQ(_started.size(), c.installs ? 1 : 0);
  EXPECT_EQ(_quits, c.installs ? std::vector<int>{0} : std::vector<int>{});
  if (c.installs) {
    // Recording the build as tried is what makes the "already tried" case refuse the same build on
    // the next run.
    EXPECT_EQ(prefs()->getInt(prefkey::kTavoUpdateTried.qkey()).value_or(0), c.build);
  }
  // The entry is kept after an install and after an already-tried refusal; it is removed for the
  // running build, an older build, a missing archive and a bad signature.
  EXPECT_EQ(prefs()->contains(prefkey::kTavoUpdateReady.qkey()), c.entryKept);
}

// Build 425130 is the case named the running build: an equal build does not install, nor does the
// older 425000.
INSTANTIATE_TEST_SUITE_P(
    Cases, PendingInstall,
    ::testing::Values(PendingCase{"newer build", 425131, true, 0, true, true},
                      PendingCase{"already tried", 425131, true, 425131, false, true},
                      PendingCase{"tried an older one", 425131, true, 425100, true, true},
                      PendingCase{"the running build", 425130, true, 0, false, false},
                      PendingCase{"older build", 425000, true, 0, false, false},
                      PendingCase{"archive gone", 425131, false, 0, false, false},
                      // A note is no way around the signature check of a download.
                      PendingCase{"unsigned note", 425131, true, 0, false, false, Note::Unsigned},
                      PendingCase{"archive swapped after the download", 425131, true, 0, false,
                                  false, Note::OtherArchiveSigned}),
    [](const auto& info) { return test::paramName(info.param.name); });

// An entry that cannot be parsed as JSON gives a false result and is removed from the preferences.
TEST_F(SelfUpdateFlow, AnUnreadableReadyEntryIsRemoved) {
  prefs()->setString(prefkey::kTavoUpdateReady.qkey(), QStringLiteral("{not json"));
  QFuture<bool> started = installPendingUpdate(_window.get(), prefs());
  ASSERT_TRUE(waitFor(started));
  EXPECT_FALSE(started.result());
  EXPECT_FALSE(prefs()->contains(prefkey::kTavoUpdateReady.qkey()));
}

// --- The start-up check ----------------------------------------------------------------------

// The apps button starts the check once, a moment after its first frame rather than with it,
// so the first frames don't wait for the network stack.
TEST_F(SelfUpdateFlow, TheAppsButtonStartsTheCheckOnceAMomentAfterItsFirstFrame) {
  // This hook replaces the real check and only counts how many times it is started.
  int started = 0;
  setTavoStartupCheck([&](QWidget*) { ++started; });
  auto* button = new TavoAppsButton(_window.get());
  button->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
  QElapsedTimer shown;
  shown.start();
  button->repaint();
  testing::settle();
  // Expecting no start is only checked if the repaint took less than the delay minus 200 ms, so a
  // slow machine does not make the test fail.
  if (shown.elapsed() < TavoAppsButton::startupCheckDelayMs - 200) {
    EXPECT_EQ(started, 0);
  }
  ASSERT_TRUE(waitUntil([&] { return started > 0; }, TavoAppsButton::startupCheckDelayMs + 3000));
  // A later repaint, followed by waiting past the delay again, must not start a second check.
  button->repaint();
  QTest::qWait(TavoAppsButton::startupCheckDelayMs + 200);
  EXPECT_EQ(started, 1);
}

// The start-up check downloads the update quietly, arms the exit hook and shows a lasting message
// offering Restart now.
TEST_F(SelfUpdateFlow, DownloadsSilentlyArmsTheExitHookAndOffersRestartNow) {
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer();
  publish(archive);
  startTavoStartupCheck(_window.get());
  startTavoStartupCheck(_window.get());  // once per run
  ASSERT_TRUE(waitUntil([&] { return message() != nullptr; }, 20000));
  // The counter reaches 1 once the update is found, and the archive is fetched exactly once.
  EXPECT_EQ(tavoUpdateCount().value(), 1);
  EXPECT_EQ(messageText(), rtq("Update downloaded — it installs when you close the app."));
  EXPECT_TRUE(tavoupdate::exitHookArmed());
  const tavoupdate::Ready ready = tavoupdate::readReady(*prefs());
  EXPECT_EQ(ready.build, 425131);
  EXPECT_EQ(ready.path, updateDir() + QStringLiteral("/vaastu-425131.zip"));
  EXPECT_EQ(gets(QStringLiteral("/static/updates/vaastu-425131.zip")), 1);

  // It stays until used or dismissed, and can be dismissed by keyboard.
  QWidget* shown = message();
  auto* restart = shown->findChild<QPushButton*>(QStringLiteral("snackBar.action"));
  auto* close = shown->findChild<QToolButton*>(QStringLiteral("snackBar.close"));
  ASSERT_TRUE(restart && close);
  EXPECT_EQ(restart->text(), rtq("Restart now"));
  EXPECT_FALSE(restart->accessibleName().isEmpty());
  EXPECT_FALSE(close->accessibleName().isEmpty());
  // After 300 ms the same message is still showing and nothing has been started.
  QTest::qWait(300);
  ASSERT_EQ(message(), shown);
  EXPECT_TRUE(_started.isEmpty());

  // Restart now starts the install script with /bin/sh, quits with code 0 and disarms the exit
  // hook.
  restart->click();
  ASSERT_EQ(_started.size(), 1);
  EXPECT_EQ(_started[0].first(), QStringLiteral("/bin/sh"));
  EXPECT_EQ(_quits, std::vector<int>{0});
  EXPECT_FALSE(tavoupdate::exitHookArmed());  // closing now installs nothing twice
  testing::settle();
  EXPECT_EQ(message(), nullptr);
}

// If the install script cannot be started, the app does not quit and the exit hook stays armed, so
// the update still installs when the app closes.
TEST_F(SelfUpdateFlow, ARestartNowThatCannotStartStillInstallsAtTheClose) {
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer();
  publish(archive);
  startTavoStartupCheck(_window.get());
  ASSERT_TRUE(waitUntil([&] { return message() != nullptr; }, 20000));
  auto* restart = message()->findChild<QPushButton*>(QStringLiteral("snackBar.action"));
  ASSERT_NE(restart, nullptr);

  // The install script cannot be started.
  tavoupdate::Environment refusing;
  // This environment's start always fails, and its quit only records the exit code.
  refusing.exe = installDir() + QStringLiteral("/vaastu");
  refusing.pid = 999999;
  refusing.publicKey = QString::fromStdString(testing::testPublicKey());
  refusing.start = [](const QString&, const QStringList&) { return false; };
  refusing.quit = [this](int code) { _quits.push_back(code); };
  tavoupdate::setEnvironmentForTesting(refusing);
  restart->click();
  testing::settle();
  EXPECT_TRUE(_quits.empty());
  // As the message said: it installs when the window closes.
  EXPECT_TRUE(tavoupdate::exitHookArmed());
  // setEnvironment brings back the fixture's recording environment; running the exit hook then
  // starts the installer once without quitting.
  setEnvironment();
  tavoupdate::runExitHook();
  ASSERT_EQ(_started.size(), 1);
  EXPECT_TRUE(_quits.empty());
}

// The server answers 500 on every path under /static/updates/, so the update is found but its
// download fails.
TEST_F(SelfUpdateFlow, NoUpdateNoMessageAndAFailedDownloadStaysQuiet) {
  startServer({QStringLiteral("--status"), QStringLiteral("500"), QStringLiteral("--fault-prefix"),
               QStringLiteral("/static/updates/")});
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  publish(archive);
  tavoCheckForUpdates(_window.get());
  ASSERT_TRUE(waitUntil([&] { return tavoUpdateCount().value() == 1; }, 20000));
  ASSERT_TRUE(waitUntil([&] { return gets(QStringLiteral("/static/updates/")) == 1; }, 10000));
  // Extra settling gives a late message time to appear before checking that none did.
  testing::settle(20);
  EXPECT_EQ(message(), nullptr);
  EXPECT_FALSE(tavoupdate::exitHookArmed());
  EXPECT_FALSE(prefs()->contains(prefkey::kTavoUpdateReady.qkey()));
}

// The check starts from a child view that is destroyed while the delayed download is still
// running.
TEST_F(SelfUpdateFlow, AViewGoneBeforeTheDownloadEndsGetsNoMessage) {
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer({QStringLiteral("--delay-ms"), QStringLiteral("300"),
               QStringLiteral("--fault-prefix"), QStringLiteral("/static/updates/")});
  publish(archive);
  auto view = std::make_unique<QWidget>(_window.get());
  tavoCheckForUpdates(view.get());
  ASSERT_TRUE(waitUntil([&] { return tavoUpdateCount().value() == 1; }, 20000));
  view.reset();
  // The download still completes and is installed at exit, without a message.
  ASSERT_TRUE(waitUntil([] { return tavoupdate::exitHookArmed(); }, 20000));
  testing::settle();
  EXPECT_EQ(message(), nullptr);
}

// --- The suite page's "Update" ---------------------------------------------------------------

TEST_F(SelfUpdateFlow, TheDownloadDialogShowsProgressAndCannotBeDismissed) {
  // Incompressible and large enough to arrive in several parts.
  std::mt19937 random(7);
  // Three MiB of bytes from a generator seeded with 7, the same on every run, which compression
  // cannot shrink.
  std::string noise(3 * 1024 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  auto entries = goodEntries();
  entries.push_back({"vaastu-425131/noise.bin", noise});
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), entries);
  startServer({QStringLiteral("--delay-ms"), QStringLiteral("300"),
               QStringLiteral("--fault-prefix"), QStringLiteral("/static/updates/")});
  const TavoUpdate update = publish(archive);

  // runTavoUpdate opens the dialog and returns a future that holds whether the update was started.
  QFuture<bool> done = runTavoUpdate(_window.get(), update);
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }, 2000));
  QDialog* d = dialog();
  auto* text = d->findChild<QLabel*>(QStringLiteral("tavoUpdateDialog.text"));
  auto* bar = d->findChild<QProgressBar*>(QStringLiteral("tavoUpdateDialog.progress"));
  ASSERT_TRUE(text && bar);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("🧭 Vaastu"));
  EXPECT_EQ(text->text(), rtq("Downloading…"));
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 0);  // indeterminate
  // Neither Escape nor a close request ends it.
  QTest::keyClick(d, Qt::Key_Escape);
  d->close();
  d->reject();
  testing::settle();
  // The same dialog is still visible after Escape, close() and reject().
  ASSERT_EQ(dialog(), d);

  // Each distinct text of the label is recorded while the dialog lives; the QPointer stops the
  // label being read once the dialog is gone.
  QStringList seen;
  QPointer<QDialog> watched(d);
  ASSERT_TRUE(waitUntil(
      [&] {
        if (watched && !seen.contains(text->text())) seen << text->text();
        return done.isFinished();
      },
      30000));
  EXPECT_TRUE(done.result());
  // Matches the translated "Downloading…" followed by two spaces and a percentage, such as
  // "Downloading…  42%".
  const QRegularExpression percent(QStringLiteral("^") +
                                   QRegularExpression::escape(rtq("Downloading…")) +
                                   QStringLiteral("  \\d{1,3}%$"));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const QString& s) {
    return percent.match(s).hasMatch();
  })) << seen.join(u'|').toStdString();
  testing::settle();
  // Once done, the dialog has closed, the installer has started once and the app has quit with
  // code 0.
  EXPECT_EQ(dialog(), nullptr);
  ASSERT_EQ(_started.size(), 1);
  EXPECT_EQ(_quits, std::vector<int>{0});
}

TEST_F(SelfUpdateFlow, AFailedDownloadSaysSoAndInstallsNothing) {
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer({QStringLiteral("--status"), QStringLiteral("404"), QStringLiteral("--fault-prefix"),
               QStringLiteral("/static/updates/")});
  QFuture<bool> done = runTavoUpdate(_window.get(), publish(archive));
  ASSERT_TRUE(waitFor(done, 20000));
  EXPECT_FALSE(done.result());
  // A 404 on the archive makes the future false, shows the connection message and starts nothing.
  EXPECT_EQ(messageText(), rtq("Could not download — check your internet connection."));
  EXPECT_TRUE(_started.isEmpty());
  testing::settle();
  EXPECT_EQ(dialog(), nullptr);

  // Another app's update is not installed from here.
  TavoUpdate other;
  // An update for "anka" is refused at once: the future is already finished and its result is
  // false.
  other.app = *tavoAppById("anka");
  QFuture<bool> refused = runTavoUpdate(_window.get(), other);
  ASSERT_TRUE(refused.isFinished());
  EXPECT_FALSE(refused.result());
}

// The suite check reports this app's update with the date of build 425131 and no updates for other
// apps.
TEST_F(SelfUpdateFlow, TheSuitePageListsThisAppsUpdateWithItsDate) {
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  startServer();
  publish(archive);
  QFuture<TavoUpdatesFound> found = checkTavoUpdates();
  ASSERT_TRUE(waitFor(found, 20000));
  ASSERT_TRUE(found.result().self.has_value());
  EXPECT_EQ(found.result().self->buildDate, QString::fromStdString(tavoBuildDate(425131)));
  EXPECT_TRUE(found.result().others.isEmpty());
  // "Update" runs the download with its dialog.
  found.result().self->run(_window.get());
  EXPECT_TRUE(waitUntil([&] { return !_started.isEmpty(); }, 20000));
}

// Pictures of the message and the dialog in the real window, in both themes, wide and narrow,
// English and Hindi. Only runs when VAASTU_SHOTS_DIR names a folder.
TEST_F(SelfUpdateFlow, Screenshots) {
  // Screenshots are taken only when VAASTU_SHOTS_DIR is set.
  const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "VAASTU_SHOTS_DIR not set";
  const QString archive = serveArchive(QStringLiteral("vaastu-425131.zip"), goodEntries());
  for (const char* lang : {"en", "hi"}) {
    ASSERT_TRUE(waitFor(setLang(QString::fromLatin1(lang))));
    for (Brightness b : {Brightness::Dark, Brightness::Light}) {
      applyHudTheme(b);
      for (QSize size : {QSize(1280, 800), QSize(600, 900)}) {
        // Each variant gets its own stores and shell, so every picture starts from a fresh window.
        VaastuStore store;
        PracticeStore practice;
        ThemeModeNotifier mode;
        ASSERT_TRUE(waitFor(store.init()));
        HomeShell shell(&store, &practice, &mode);
        shell.resize(size);
        shell.show();
        testing::settle(20);
        // The file names combine language, theme and width, for example update_en_dark_1280.
        const QString name =
            dir + QStringLiteral("/update_") + QString::fromLatin1(lang) +
            (b == Brightness::Dark ? QStringLiteral("_dark_") : QStringLiteral("_light_")) +
            QString::number(size.width());
        showActionMessage(&shell, rtq("Update downloaded — it installs when you close the app."),
                          rtq("Restart now"), {}, 12000, true);
        testing::settle(20);
        ASSERT_TRUE(shell.grab().save(name + QStringLiteral("_message.png")));
        // A 60 second delay keeps the download, and so the dialog, open while the picture is
        // taken.
        startServer({QStringLiteral("--delay-ms"), QStringLiteral("60000"),
                     QStringLiteral("--fault-prefix"), QStringLiteral("/static/updates/")});
        QFuture<bool> done = runTavoUpdate(&shell, publish(archive));
        ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }, 2000));
        testing::settle(20);
        QPixmap picture = shell.grab();
        {
          QPainter p(&picture);
          QDialog* d = dialog();
          // The dialog is a window of its own: drawn where it opens, over the window's centre.
          p.drawPixmap((size.width() - d->width()) / 2, (size.height() - d->height()) / 2,
                       d->grab());
        }
        ASSERT_TRUE(picture.save(name + QStringLiteral("_dialog.png")));
        _server.reset();  // the download fails, the dialog closes
        ASSERT_TRUE(waitFor(done, 20000));
      }
    }
  }
  // The dark theme and English are put back for the tests that run after this one.
  applyHudTheme(Brightness::Dark);
  ASSERT_TRUE(waitFor(setLang(QStringLiteral("en"))));
}

}  // namespace
}  // namespace vaastu
