// "Reset" clears every Vaastu input and the floor plan at once; the message it shows offers
// "Undo", which gives everything back as it was, in one save.
#include "shell/reset_undo.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "i18n/i18n.h"
#include "shell/home_shell.h"
#include "store/floor_plan_store.h"
#include "store/practice_store.h"
#include "store/pref_keys.h"
#include "store/preferences.h"
#include "store/vaastu_store.h"
#include "support/env_guard.h"
#include "ui_test_support.h"

namespace vaastu {
namespace {

using namespace uitest;

class ResetUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    // The plan images go to the application's data folder: a private one per test, as tests
    // run side by side.
    _env.setDataHome(_dir.path());
    qputenv("VAASTU_PREFS_FILE", QFile::encodeName(_dir.filePath(QStringLiteral("prefs.json"))));
    Preferences::resetInstanceForTesting();
    ASSERT_TRUE(waitFor(setLang(QStringLiteral("en"))));
    QDir(FloorPlanStore::imageDir()).removeRecursively();
  }
  void TearDown() override {
    shell.reset();
    settle();
    QDir(FloorPlanStore::imageDir()).removeRecursively();
    Preferences::resetInstanceForTesting();
    _env.restore();
  }

  Preferences* prefs() {
    auto future = Preferences::instance();
    EXPECT_TRUE(waitFor(future));
    return future.result();
  }

  // A shell over a store holding inputs in every part, and a laid-out plan with its image.
  void startWithInputs() {
    ASSERT_TRUE(waitFor(store.init()));
    store.setCompassZones(16);
    store.setAnalyzer("Staircase", "SW");
    store.setAnalyzer("Kitchen", "SE");  // placed second: the order must come back too
    store.setBiz("office");
    store.setCommercial("Owner / MD cabin", "SW");
    store.setPlot(PlotUpdate{std::string("lshape"), std::string("NE"), {}, std::string("E"), {}});
    store.setEntrance("NE");
    store.setAayadi(42.5, 31);
    prefs()->setString(prefkey::kFloorPlan.qkey(), QStringLiteral(R"({"image":"plan.png"})"));
    QDir().mkpath(FloorPlanStore::imageDir());
    QFile image(QDir(FloorPlanStore::imageDir()).filePath(QStringLiteral("plan.png")));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write("not really a picture");
    image.close();
    shell = std::make_unique<HomeShell>(&store, &practice, &mode);
    shell->resize(1000, 700);
    shell->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    settle();
  }

  QWidget* message() { return shell->findChild<QWidget*>(QStringLiteral("snackBar")); }

  QTemporaryDir _dir;
  testing::EnvGuard _env;
  VaastuStore store;
  PracticeStore practice;
  ThemeModeNotifier mode;
  std::unique_ptr<HomeShell> shell;
};

TEST_F(ResetUndoTest, UndoGivesEveryInputAndThePlanBackInOneSave) {
  startWithInputs();
  const std::string before = store.toStoredText();
  QAction* reset = shell->overflowMenu()->findChild<QAction*>(QStringLiteral("resetAction"));
  ASSERT_NE(reset, nullptr);
  reset->trigger();
  ASSERT_TRUE(waitUntil([&] { return reset->isEnabled() && message(); }));
  settle();

  // Reset is immediate and whole.
  EXPECT_EQ(store.analyzer().size(), 0u);
  EXPECT_EQ(store.plotShape(), "");
  EXPECT_EQ(store.aayadiLength(), 40);
  EXPECT_FALSE(prefs()->contains(prefkey::kFloorPlan.qkey()));
  EXPECT_FALSE(
      QFile::exists(QDir(FloorPlanStore::imageDir()).filePath(QStringLiteral("plan.png"))));
  // The message says what went, and offers the way back.
  auto* text = message()->findChild<QLabel*>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->text().contains(QStringLiteral("floor plan"))) << text->text().toStdString();
  auto* undo = message()->findChild<QPushButton*>(QStringLiteral("snackBar.action"));
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
  ASSERT_TRUE(shell->lastReset()->canUndo());
  if (const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR"); !dir.isEmpty()) {
    QDir().mkpath(dir);
    shell->grab().save(QDir(dir).filePath(QStringLiteral("reset-undo-message.png")));
  }

  QSignalSpy changes(&store, &VaastuStore::changed);
  const int writes = prefs()->writeCount();
  undo->click();
  ASSERT_TRUE(waitUntil([&] { return changes.count() > 0 && reset->isEnabled(); }));
  settle();
  EXPECT_EQ(changes.count(), 1);  // one change, not one per field
  EXPECT_EQ(store.toStoredText(), before);
  ASSERT_EQ(store.analyzer().size(), 2u);
  EXPECT_EQ(store.analyzer()[0].first, "Staircase");
  EXPECT_EQ(prefs()->getString(prefkey::kFloorPlan.qkey()).value_or(QString()),
            QStringLiteral(R"({"image":"plan.png"})"));
  EXPECT_TRUE(QFile::exists(QDir(FloorPlanStore::imageDir()).filePath(QStringLiteral("plan.png"))));
  EXPECT_FALSE(shell->lastReset()->canUndo());

  // On disk as well, written together.
  ASSERT_TRUE(prefs()->waitForWrites());
  EXPECT_LE(prefs()->writeCount() - writes, 2);
  Preferences::resetInstanceForTesting();
  VaastuStore reread;
  ASSERT_TRUE(waitFor(reread.init()));
  EXPECT_EQ(reread.toStoredText(), before);
}

TEST_F(ResetUndoTest, ASecondResetReplacesTheFirstsWayBack) {
  startWithInputs();
  QAction* reset = shell->overflowMenu()->findChild<QAction*>(QStringLiteral("resetAction"));
  reset->trigger();
  ASSERT_TRUE(waitUntil([&] { return reset->isEnabled() && shell->lastReset()->canUndo(); }));
  store.setEntrance("S");
  reset->trigger();
  ASSERT_TRUE(waitUntil([&] { return reset->isEnabled() && shell->lastReset()->canUndo(); }));
  shell->lastReset()->undo();
  ASSERT_TRUE(waitUntil([&] { return reset->isEnabled() && !shell->lastReset()->canUndo(); }));
  settle();
  // Back to what the second reset cleared; the first one's plan is gone for good.
  EXPECT_EQ(store.entranceFacing(), "S");
  EXPECT_EQ(store.analyzer().size(), 0u);
  EXPECT_FALSE(prefs()->contains(prefkey::kFloorPlan.qkey()));
  EXPECT_FALSE(QDir(FloorPlanStore::imageDir() + QStringLiteral(".reset")).exists());
  // Undo twice does nothing more.
  shell->lastReset()->undo();
  settle();
  EXPECT_EQ(store.entranceFacing(), "S");
}

}  // namespace
}  // namespace vaastu
