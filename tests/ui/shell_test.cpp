// The home shell and the application root, driven through their real widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <functional>
#include <utility>

#include "engine/i18n.h"
#include "engine/json.h"
#include "engine/vaastu_site.h"
#include "i18n/i18n.h"
#include "screens/compare_sites_page.h"
#include "screens/screen_table.h"
#include "screens/site_report_pdf.h"
#include "screens/vaastu_tabs.h"
#include "shell/home_shell.h"
#include "shell/reset_undo.h"
#include "shell/shell_texts.h"
#include "shell/site_file_actions.h"
#include "shell/site_switcher.h"
#include "shell/vaastu_app.h"
#include "store/practice_store.h"
#include "store/preferences.h"
#include "store/site_store.h"
#include "store/vaastu_store.h"
#include "suite/tavo_jump.h"
#include "theme/theme.h"
#include "ui_test_support.h"
#include "widgets/hud_background.h"
#include "widgets/tab_body.h"

namespace vaastu {
namespace {

using uitest::settle;
using uitest::waitFor;
using uitest::waitUntil;

// A private preferences file per test, English, no pending jump request.
class ShellTest : public ::testing::Test {
 protected:
  // The environment variable is set before resetInstanceForTesting, so any preferences instance
  // made after the reset can pick up this test's own file instead of one shared with other tests.
  void SetUp() override {
    // Without a usable temporary directory the preferences path would point at nothing, so the
    // test stops here.
    ASSERT_TRUE(_dir.isValid());
    qputenv("VAASTU_PREFS_FILE", QFile::encodeName(_dir.filePath(QStringLiteral("prefs.json"))));
    Preferences::resetInstanceForTesting();
    // A request left by an earlier test would otherwise be honoured by the next shell, since tests
    // below show that a request published before a shell exists still moves it.
    tavoJump().clear();
    // The test waits until English is applied, so expected strings such as "Vaastu · Compass"
    // match.
    ASSERT_TRUE(waitFor(setLang(QStringLiteral("en"))));
  }
  // Undoes SetUp in the same spirit: no pending jump, English again, and settle lets queued work
  // from the language change run before the preferences instance is dropped.
  void TearDown() override {
    tavoJump().clear();
    setLang(QStringLiteral("en"));
    settle();
    Preferences::resetInstanceForTesting();
  }

  // A shell over a store that has finished loading, shown at `size`.
  std::unique_ptr<HomeShell> loadedShell(QSize size = QSize(1000, 700)) {
    // The store finishes loading before the shell is made, so the shell starts as a full shell.
    // Tests that need the progress page build HomeShell themselves before init. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(waitFor(store.init()));
    // The shell gets pointers to fixture members. The returned shell lives in the test body, so
    // those members outlive it.
    auto shell = std::make_unique<HomeShell>(&store, &practice, &mode);
    shell->resize(size);
    shell->show();
    // The window must be exposed before visibility and layout checks mean anything.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    settle();
    return shell;
  }

  // Finds a button by object name anywhere under the shell, clicks it, then settles so the tab
  // switch and any new widgets are in place. A failed ASSERT here only returns from the helper;
  // the calling test goes on.
  static void clickEntry(HomeShell& shell, const QString& name) {
    auto* entry = shell.findChild<QAbstractButton*>(name);
    ASSERT_NE(entry, nullptr) << name.toStdString();
    entry->click();
    settle();
  }

  // Members are destroyed in reverse order, so the temporary directory holding prefs.json goes
  // after the stores and the notifier.
  QTemporaryDir _dir;
  VaastuStore store;
  PracticeStore practice;
  ThemeModeNotifier mode;
};

// ---------------------------------------------------------------------------------------------

TEST_F(ShellTest, ProgressPageAloneUntilTheStoreHasLoaded) {
  // Built before store.init, so the shell must begin on its progress page.
  HomeShell shell(&store, &practice, &mode);
  // The spy exists before show, so an emission during the first paint would be counted.
  QSignalSpy fullFrames(&shell, &HomeShell::firstFullFrame);
  shell.resize(1000, 700);
  shell.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
  settle();
  // None of the full shell's parts exist yet: findChild returns null for the buttons, title bar
  // and rail, not just hidden widgets.
  EXPECT_FALSE(shell.isFullShell());
  EXPECT_EQ(shell.languageButton(), nullptr);
  EXPECT_EQ(shell.themeButton(), nullptr);
  EXPECT_EQ(shell.findChild<QWidget*>(QStringLiteral("titleBar")), nullptr);
  EXPECT_EQ(shell.findChild<QWidget*>(QStringLiteral("sideRailArea")), nullptr);
  auto* spinner = shell.findChild<QWidget*>(QStringLiteral("progressIndicator"));
  ASSERT_NE(spinner, nullptr);
  EXPECT_TRUE(spinner->isVisible());
  EXPECT_EQ(fullFrames.count(), 0);

  // The result of init is not awaited here. Polling isFullShell instead checks the shell's own
  // switch from progress page to full shell.
  store.init();
  ASSERT_TRUE(waitUntil([&] { return shell.isFullShell(); }));
  // firstFullFrame fires exactly once, on the switch, and never during loading.
  ASSERT_TRUE(waitUntil([&] { return fullFrames.count() == 1; }));
  settle();
  // The spinner is removed, not hidden, because findChild no longer finds it.
  EXPECT_EQ(shell.findChild<QWidget*>(QStringLiteral("progressIndicator")), nullptr);
  ASSERT_NE(shell.languageButton(), nullptr);
  EXPECT_TRUE(shell.languageButton()->isVisible());
  EXPECT_TRUE(shell.themeButton()->isVisible());
  EXPECT_EQ(shell.currentTab(), 0);
}

// 800 pixels counts as wide and 799 as narrow. The title does not depend on the layout.
TEST_F(ShellTest, WideFrom800PixelsNarrowBelow) {
  auto shell = loadedShell(QSize(800, 600));
  auto* rail = shell->findChild<QWidget*>(QStringLiteral("sideRailArea"));
  ASSERT_NE(rail, nullptr);
  EXPECT_TRUE(shell->isWideLayout());
  EXPECT_TRUE(rail->isVisible());
  EXPECT_FALSE(shell->drawerButton()->isVisible());
  EXPECT_EQ(shell->titleText(), QStringLiteral("Vaastu · Compass"));

  shell->resize(799, 600);
  settle();
  EXPECT_FALSE(shell->isWideLayout());
  EXPECT_FALSE(rail->isVisible());
  EXPECT_TRUE(shell->drawerButton()->isVisible());
  EXPECT_EQ(shell->titleText(), QStringLiteral("Vaastu · Compass"));

  // The drawer opens with the current tab, 0 (Compass), already checked.
  shell->drawerButton()->click();
  settle();
  ASSERT_TRUE(shell->isDrawerOpen());
  auto* selected = shell->findChild<QAbstractButton*>(QStringLiteral("drawer_compass"));
  ASSERT_NE(selected, nullptr);
  EXPECT_TRUE(selected->isChecked());
  // Choosing Plot in the drawer moves to tab 4 and closes the drawer.
  clickEntry(*shell, QStringLiteral("drawer_plot"));
  EXPECT_EQ(shell->currentTab(), 4);
  EXPECT_FALSE(shell->isDrawerOpen());

  // Back in the wide layout, the rail shows the choice made in the drawer.
  shell->resize(1200, 600);
  settle();
  EXPECT_EQ(shell->titleText(), QStringLiteral("Vaastu · Plot"));
  EXPECT_TRUE(shell->findChild<QAbstractButton*>(QStringLiteral("rail_plot"))->isChecked());
}

// Every entry of vaastuTabs must have a rail button named "rail_" plus its key and showing its
// label.
TEST_F(ShellTest, RailListsTwelveTabsAndSwitches) {
  auto shell = loadedShell();
  for (const VaastuTab& tab : vaastuTabs) {
    auto* entry = shell->findChild<QAbstractButton*>(QStringLiteral("rail_") + qs(tab.key));
    ASSERT_NE(entry, nullptr) << tab.key;
    EXPECT_EQ(entry->text(), qs(tab.label));
  }
  // Aayadi is tab 8, and the title follows the tab.
  clickEntry(*shell, QStringLiteral("rail_aayadi"));
  EXPECT_EQ(shell->currentTab(), 8);
  EXPECT_EQ(shell->titleText(), QStringLiteral("Vaastu · Aayadi"));
  // Choosing the selected entry again keeps it selected.
  clickEntry(*shell, QStringLiteral("rail_aayadi"));
  EXPECT_TRUE(shell->findChild<QAbstractButton*>(QStringLiteral("rail_aayadi"))->isChecked());
}

// Counts the screens alive and the factory's calls per tab.
class CountedScreen : public QWidget {
 public:
  // Counts each construction per tab index. The index goes into a std::array with an unchecked
  // operator[], so it must be below vaastuTabs.size(). StrongFocus lets the focus test give a
  // screen focus with setFocus.
  explicit CountedScreen(int tab) : tab(tab) {
    ++alive;
    ++built[static_cast<size_t>(tab)];
    setFocusPolicy(Qt::StrongFocus);
  }
  // alive therefore counts the screens the shell still owns.
  ~CountedScreen() override { --alive; }
  int tab;
  // Both counters are static and shared by every test. RegisteredScreens zeroes built but never
  // alive, so alive is right only if each earlier test destroyed all its screens.
  static inline int alive = 0;
  static inline std::array<int, vaastuTabs.size()> built{};
};

class RegisteredScreens {
 public:
  // Swaps in, for every tab, a factory that returns a CountedScreen for that tab's index. It keeps
  // each factory it replaces, in vaastuTabs order. The index is captured by value, so each lambda
  // keeps its own tab. The EXPECTs check that the shell passes both stores in the context.
  RegisteredScreens() {
    CountedScreen::built.fill(0);
    for (const VaastuTab& tab : vaastuTabs) {
      const int index = *tabIndexOfKey(tab.key);
      _saved.push_back(replaceScreenFactory(tab.key, [index](ScreenContext& ctx) -> QWidget* {
        EXPECT_NE(ctx.vaastu, nullptr);
        EXPECT_NE(ctx.practice, nullptr);
        return new CountedScreen(index);
      }));
    }
  }
  // Restores by position; _saved was filled in the same vaastuTabs order, so entry i belongs to
  // key i.
  ~RegisteredScreens() {
    for (size_t i = 0; i < vaastuTabs.size(); ++i)
      replaceScreenFactory(vaastuTabs[i].key, _saved[i]);
  }

 private:
  std::vector<ScreenFactory> _saved;
};

// The screens of the shell that are on screen.
int visibleScreens(HomeShell& shell) {
  // Counts the CountedScreens among all descendants that are visible. isVisible is false when the
  // screen or any of its ancestors is hidden, so screens kept for tabs not shown do not count.
  int n = 0;
  for (QWidget* w : shell.findChildren<QWidget*>()) {
    auto* screen = dynamic_cast<CountedScreen*>(w);  // no meta-object of its own
    n += screen && screen->isVisible() ? 1 : 0;
  }
  return n;
}

// The shell builds only the first tab's screen at start, so one is alive. Traced: rooms makes 2,
// plot 3; rooms, compass (built at start) and plot again stay at 3; remedies makes 4. Revisits
// reuse the kept screen.
TEST_F(ShellTest, EachTabIsBuiltOnceAndKeptUntilARebuild) {
  RegisteredScreens screens;
  auto shell = loadedShell();
  EXPECT_EQ(CountedScreen::alive, 1);
  const std::array<int, vaastuTabs.size()> none{};
  struct Step {
    const char* entry;
    int alive;  // screens built so far
  };
  for (const Step& step :
       {Step{"rail_rooms", 2}, Step{"rail_plot", 3}, Step{"rail_rooms", 3}, Step{"rail_compass", 3},
        Step{"rail_plot", 3}, Step{"rail_remedies", 4}}) {
    clickEntry(*shell, QLatin1String(step.entry));
    EXPECT_EQ(CountedScreen::alive, step.alive) << step.entry;
    EXPECT_EQ(visibleScreens(*shell), 1) << step.entry;
    auto* screen = dynamic_cast<CountedScreen*>(shell->currentScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tab, shell->currentTab());
    EXPECT_TRUE(screen->isVisible());
    // Every screen hangs under the widget named hudBackground.
    EXPECT_EQ(screen->parentWidget()->objectName(), QStringLiteral("hudBackground"));
  }
  // Each of the four visited tabs was built exactly once despite the revisits.
  for (const char* key : {"compass", "rooms", "plot", "remedies"})
    EXPECT_EQ(CountedScreen::built[static_cast<size_t>(*tabIndexOfKey(key))], 1) << key;

  // A change of language builds the current tab again and the others when next shown.
  CountedScreen::built = none;
  ASSERT_TRUE(waitFor(setLang(QStringLiteral("hi"))));
  shell->rebuild();
  settle();
  // The rebuild drops the kept screens and builds only the current tab, Remedies (index 11),
  // again.
  EXPECT_EQ(CountedScreen::alive, 1);
  EXPECT_EQ(CountedScreen::built[11], 1);
  clickEntry(*shell, QStringLiteral("rail_rooms"));
  clickEntry(*shell, QStringLiteral("rail_remedies"));
  // Rooms (index 2) is built when next shown. Going back to Remedies does not build it a second
  // time, because the rebuild already did.
  EXPECT_EQ(CountedScreen::built[2], 1);
  EXPECT_EQ(CountedScreen::built[11], 1);
  EXPECT_EQ(visibleScreens(*shell), 1);

  // Destroying the shell destroys every screen, which also leaves the shared alive counter at zero
  // for later tests.
  shell.reset();
  settle();
  EXPECT_EQ(CountedScreen::alive, 0);
}

TEST_F(ShellTest, FocusInsideTheScreenLeftMovesOutOfIt) {
  RegisteredScreens screens;
  auto shell = loadedShell();
  // The window must be active, or QApplication::focusWidget would not report focus inside it.
  shell->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
  // Plot built and left, so that its hidden screen sits in the focus chain.
  clickEntry(*shell, QStringLiteral("rail_plot"));
  clickEntry(*shell, QStringLiteral("rail_compass"));
  // Two rounds show that the behaviour still holds after a full trip between the same two kept
  // screens.
  for (int round = 0; round < 2; ++round) {
    QWidget* before = shell->currentScreen();
    before->setFocus();
    ASSERT_TRUE(before->hasFocus());
    // Tab 4 is Plot, whose screen was built earlier and is reused here.
    shell->setCurrentTab(4);
    settle();
    // Wherever focus goes, it must be a visible widget outside the screen that was just hidden.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->isVisible()) << focus->objectName().toStdString();
    EXPECT_FALSE(before->isAncestorOf(focus) || focus == before);
    EXPECT_FALSE(shell->currentScreen()->hasFocus());  // the new screen does not take it
    shell->setCurrentTab(0);
    settle();
  }
}

// A tab comes back as a new screen would, at the top; a rebuild (a change of language or
// theme) keeps the current tab where it was.
TEST_F(ShellTest, ATabComesBackAtTheTopButARebuildKeepsThePosition) {
  // At 500 pixels high the screens are taller than the view, so their scroll bars have a range;
  // the ASSERT_GT in scrollTo checks this.
  auto shell = loadedShell(QSize(1000, 500));
  // The current screen must itself be a scroll area; if it is not, a failure is recorded and the
  // lambda returns null.
  const auto bar = [&] {
    auto* area = qobject_cast<QAbstractScrollArea*>(shell->currentScreen());
    EXPECT_NE(area, nullptr);
    return area ? area->verticalScrollBar() : nullptr;
  };
  // An ASSERT in this lambda only leaves the lambda, not the test.
  const auto scrollTo = [&](int tab, int value) {
    shell->setCurrentTab(tab);
    settle();
    ASSERT_GT(bar()->maximum(), value) << tab;
    bar()->setValue(value);
  };
  scrollTo(11, 300);  // Remedies
  scrollTo(2, 120);   // Rooms
  // Remedies had been scrolled to 300, yet it comes back at 0.
  shell->setCurrentTab(11);
  settle();
  EXPECT_EQ(bar()->value(), 0);
  scrollTo(2, 120);
  // A rebuild keeps the current tab's 120.
  shell->rebuild();
  settle();
  EXPECT_EQ(bar()->value(), 120);
}

TEST_F(ShellTest, TabWithoutAScreenShowsAnEmptyTabBody) {
  // An empty factory for "elements". The shell then shows a plain TabBody named screen_elements,
  // still under hudBackground. The saved factory goes back at the end.
  const ScreenFactory saved = replaceScreenFactory("elements", {});
  auto shell = loadedShell();
  clickEntry(*shell, QStringLiteral("rail_elements"));
  ASSERT_NE(shell->currentScreen(), nullptr);
  EXPECT_EQ(shell->currentScreen()->objectName(), QStringLiteral("screen_elements"));
  EXPECT_STREQ(shell->currentScreen()->metaObject()->className(), "vaastu::TabBody");
  EXPECT_EQ(shell->currentScreen()->parentWidget()->objectName(), QStringLiteral("hudBackground"));
  replaceScreenFactory("elements", saved);
}

// ---------------------------------------------------------------------------------------------

TEST_F(ShellTest, JumpDuringStartUpIsShownWithTheFullShell) {
  // The shell is still on its progress page when the jump comes.
  HomeShell shell(&store, &practice, &mode);
  shell.resize(1000, 700);
  shell.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
  settle();
  jumpTo(QStringLiteral("audit"));
  settle();
  // The request does not bring up the full shell early; it waits for the load.
  EXPECT_FALSE(shell.isFullShell());
  store.init();
  ASSERT_TRUE(waitUntil([&] { return shell.isFullShell(); }));
  settle();
  // After the load the shell opens on Site audit, tab 7, instead of tab 0.
  EXPECT_EQ(shell.currentTab(), 7);
  EXPECT_EQ(shell.titleText(), QStringLiteral("Vaastu · Site audit"));
  EXPECT_TRUE(shell.findChild<QAbstractButton*>(QStringLiteral("rail_audit"))->isChecked());
}

TEST_F(ShellTest, RequestMadeBeforeTheShellExistsIsHonouredAfterTheFirstFrame) {
  // Published before any shell exists. The request is still there when the shell is made and is
  // applied after its first frame; Entrance is tab 3.
  jumpTo(QStringLiteral("entrance"));
  auto shell = loadedShell();
  ASSERT_TRUE(waitUntil([&] { return shell->currentTab() == 3; }, 3000));
}

TEST_F(ShellTest, HomeEmptyAndUnknownKeysLeaveTheTabAlone) {
  auto shell = loadedShell();
  clickEntry(*shell, QStringLiteral("rail_rooms"));
  ASSERT_EQ(shell->currentTab(), 2);
  // The request state is kept to show that the two jumpTo calls below publish nothing.
  const auto before = tavoJump().value();
  jumpTo(QStringLiteral("home"));
  jumpTo(QString());
  // jumpTo drops both: nothing was published.
  EXPECT_EQ(tavoJump().value().has_value(), before.has_value());
  // An unknown key, a key in the wrong case, and a raw "home" published past jumpTo all leave tab
  // 2 in place.
  jumpTo(QStringLiteral("kitchen"));
  jumpTo(QStringLiteral("Plot"));              // keys are case-sensitive
  tavoJump().publish(QStringLiteral("home"));  // even if it got through, "home" is no tab
  settle();
  EXPECT_EQ(shell->currentTab(), 2);
}

TEST_F(ShellTest, RepeatedRequestForTheSameTabSwitchesBack) {
  auto shell = loadedShell();
  // The spy starts after the shell is loaded, so it counts only the two requests below.
  QSignalSpy notified(&tavoJump(), &TavoJumpNotifier::changed);
  jumpTo(QStringLiteral("plot"));
  settle();
  EXPECT_EQ(shell->currentTab(), 4);
  // Each request carries a serial. A second request for "plot" gets a new one, so the notifier
  // fires again and the shell switches back, even though the key is the same as before.
  const quint64 first = tavoJump().value()->serial;
  clickEntry(*shell, QStringLiteral("rail_rooms"));
  EXPECT_EQ(shell->currentTab(), 2);
  jumpTo(QStringLiteral("plot"));
  settle();
  EXPECT_EQ(shell->currentTab(), 4);
  EXPECT_EQ(notified.count(), 2);
  EXPECT_NE(tavoJump().value()->serial, first);
}

TEST_F(ShellTest, JumpClosesTheDrawer) {
  // 600 pixels is below the wide threshold, so the shell has a drawer.
  auto shell = loadedShell(QSize(600, 800));
  shell->openDrawer();
  ASSERT_TRUE(shell->isDrawerOpen());
  jumpTo(QStringLiteral("remedies"));
  settle();
  EXPECT_EQ(shell->currentTab(), 11);
  EXPECT_FALSE(shell->isDrawerOpen());
}

TEST_F(ShellTest, JumpParametersTravelWithTheRequest) {
  // Parameters travel as a key-to-value map alongside the tab key.
  jumpTo(QStringLiteral("plot"), {{QStringLiteral("ne"), QStringLiteral("cut")}});
  ASSERT_TRUE(tavoJump().value().has_value());
  EXPECT_EQ(tavoJump().value()->tab, QStringLiteral("plot"));
  EXPECT_EQ(tavoJump().value()->params.value(QStringLiteral("ne")), QStringLiteral("cut"));
}

// ---------------------------------------------------------------------------------------------

TEST_F(ShellTest, ResetRestoresTheInputsAndKeepsTheTab) {
  auto shell = loadedShell();
  // Sets inputs away from their defaults, which after a reset are empty strings and an aayadi of
  // 40 by 30.
  store.setPlot(PlotUpdate{std::string("rectangle"), std::string("NE"), {}, {}, std::string("N")});
  store.setEntrance("E");
  store.setAayadi(52, 41);
  clickEntry(*shell, QStringLiteral("rail_plot"));
  // The spy starts after setup, so any change to the practice store during the reset would show.
  QSignalSpy practiceChanges(&practice, &PracticeStore::changed);

  QAction* reset = shell->overflowMenu()->findChild<QAction*>(QStringLiteral("resetAction"));
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->text(), QStringLiteral("Reset"));
  reset->trigger();
  // Disabled at once, so a second trigger cannot start another reset while the first is saving.
  EXPECT_FALSE(reset->isEnabled());  // one reset at a time
  // The reset has ended only when the inputs are cleared and the action is enabled again.
  ASSERT_TRUE(waitUntil([&] { return store.plotShape().empty() && reset->isEnabled(); }));
  settle();
  EXPECT_EQ(store.plotCut(), "");
  EXPECT_EQ(store.plotSlope(), "");
  EXPECT_EQ(store.entranceFacing(), "");
  EXPECT_EQ(store.aayadiLength(), 40);
  EXPECT_EQ(store.aayadiBreadth(), 30);
  // The store stays loaded, so the shell does not go back to its progress page.
  EXPECT_TRUE(store.loaded());
  EXPECT_EQ(shell->currentTab(), 4);
  EXPECT_EQ(practiceChanges.count(), 0);
}

// The reset's continuation outlives its receiver: the shell may be closed or destroyed while
// the store is still saving the defaults.
TEST_F(ShellTest, ShellDestroyedWhileAResetRunsLeavesTheStoreReset) {
  auto shell = loadedShell();
  store.setPlot(PlotUpdate{std::string("square"), {}, {}, {}, {}});
  // The plot is set before the reset, so the reset has something to clear.
  ASSERT_TRUE(waitUntil([&] { return !store.plotShape().empty(); }));
  // Counting starts now, so only the reset's own change ends the wait below.
  QSignalSpy changes(&store, &VaastuStore::changed);
  QAction* reset = shell->overflowMenu()->findChild<QAction*>(QStringLiteral("resetAction"));
  ASSERT_NE(reset, nullptr);
  reset->trigger();
  ASSERT_FALSE(reset->isEnabled());  // the save of the defaults has not ended yet
  // The shell goes away while the store is still saving. The store must finish the reset on its
  // own.
  shell.reset();
  ASSERT_TRUE(waitUntil([&] { return changes.count() > 0; }));
  settle();
  EXPECT_EQ(store.plotShape(), "");
  EXPECT_TRUE(store.loaded());
  // A new shell over the same store resets again.
  HomeShell again(&store, &practice, &mode);
  again.resize(1000, 700);
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  // The new shell is not waited on for a full frame; the store is already loaded.
  store.setEntrance("N");
  QAction* resetAgain = again.overflowMenu()->findChild<QAction*>(QStringLiteral("resetAction"));
  ASSERT_NE(resetAgain, nullptr);
  resetAgain->trigger();
  EXPECT_TRUE(waitUntil([&] { return store.entranceFacing().empty() && resetAgain->isEnabled(); }));
}

TEST_F(ShellTest, ShellClosedWhileAResetRunsFinishesItQuietly) {
  auto shell = loadedShell();
  clickEntry(*shell, QStringLiteral("rail_plot"));
  store.setPlot(PlotUpdate{std::string("square"), {}, {}, {}, {}});
  QAction* reset = shell->overflowMenu()->findChild<QAction*>(QStringLiteral("resetAction"));
  ASSERT_NE(reset, nullptr);
  reset->trigger();
  ASSERT_FALSE(reset->isEnabled());
  // Closed, not destroyed. The reset still ends, re-enables the action, keeps tab 4 and does not
  // show the window again.
  shell->close();
  ASSERT_TRUE(waitUntil([&] { return reset->isEnabled(); }));
  settle();
  EXPECT_FALSE(shell->isVisible());
  EXPECT_EQ(store.plotShape(), "");
  EXPECT_EQ(shell->currentTab(), 4);
  // Shown again, it works as before.
  shell->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
  reset->trigger();
  EXPECT_TRUE(waitUntil([&] { return reset->isEnabled(); }));
}

// Reports the first widget of a name that is shown. The about box runs its own event loop, so
// the test's code can reach it only from inside that loop: through an event it receives.
class ShowWatcher : public QObject {
 public:
  // The filter is installed on the whole application for this object's lifetime and removed in its
  // destructor.
  explicit ShowWatcher(QString name) : _name(std::move(name)) { qApp->installEventFilter(this); }
  ~ShowWatcher() override { qApp->removeEventFilter(this); }
  std::function<void(QWidget*)> onShown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a Show event of a widget with the watched name counts, and only while a callback is
    // waiting.
    if (event->type() == QEvent::Show && watched->objectName() == _name && onShown) {
      // std::exchange clears onShown before calling it, so the callback runs at most once, even if
      // the box is shown again. Returning false lets every event go on as usual.
      if (auto* w = qobject_cast<QWidget*>(watched)) std::exchange(onShown, nullptr)(w);
    }
    return false;
  }

 private:
  QString _name;
};

TEST_F(ShellTest, AboutShowsTheNameAndTheParagraph) {
  auto shell = loadedShell();
  QString shown;
  bool closed = false;
  ShowWatcher watcher(QStringLiteral("aboutBox"));
  // This runs while the Show event is handled, before the box's own loop spins. That is why the
  // checks and the click are queued to run inside that loop.
  watcher.onShown = [&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    // finished sets the flag that ends the wait below.
    QObject::connect(box, &QDialog::finished, [&] { closed = true; });
    // Closed from the box's own loop once the show has been handled, as a user would.
    QMetaObject::invokeMethod(
        box,
        [box, &shown] {
          shown = box->text();
          EXPECT_TRUE(box->isVisible());
          EXPECT_EQ(QApplication::activeModalWidget(), box);
          box->button(QMessageBox::Close)->click();
        },
        Qt::QueuedConnection);
  };
  QAction* about = shell->overflowMenu()->findChild<QAction*>(QStringLiteral("aboutAction"));
  ASSERT_NE(about, nullptr);
  about->trigger();
  ASSERT_TRUE(waitUntil([&] { return closed; }));
  settle();
  // Once the box is closed, no modal widget is left.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(shown.contains(QStringLiteral("Vaastu")));
  // Only the first 40 characters of the about text are compared, as a prefix of the paragraph.
  EXPECT_TRUE(shown.contains(qs(aboutText).left(40)));
}

TEST_F(ShellTest, InteractiveWidgetsAreNamedAndIconButtonsDescribed) {
  // At 700 pixels the layout is narrow. Opening the drawer makes its buttons exist alongside the
  // rest, which gives at least 28 buttons in all.
  auto shell = loadedShell(QSize(700, 700));
  shell->openDrawer();
  settle();
  const auto buttons = shell->findChildren<QAbstractButton*>();
  ASSERT_GE(buttons.size(), 24 + 4);
  for (QAbstractButton* b : buttons) {
    EXPECT_FALSE(b->objectName().isEmpty()) << b->metaObject()->className();
    // A button with no text must have both a tool tip and an accessible name.
    if (b->text().isEmpty()) {
      EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
      EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
    }
  }
  // Every action of both menus must have an object name too.
  for (QMenu* m : {shell->languageMenu(), shell->overflowMenu()})
    for (QAction* a : m->actions()) EXPECT_FALSE(a->objectName().isEmpty());
}

TEST_F(ShellTest, LanguageMenuListsSeventeenNativeNamesInTableOrder) {
  auto shell = loadedShell();
  const QList<QAction*> actions = shell->languageMenu()->actions();
  // Action i shows the native name of language i and carries its code as data.
  ASSERT_EQ(actions.size(), 17);
  for (size_t i = 0; i < languages().size(); ++i) {
    EXPECT_EQ(actions[static_cast<int>(i)]->text(), qs(languages()[i].native));
    EXPECT_EQ(actions[static_cast<int>(i)]->data().toString(), qs(languages()[i].code));
  }
  // In English the language button shows "EN".
  EXPECT_EQ(shell->languageButton()->text(), QStringLiteral("EN"));
  EXPECT_EQ(shell->languageButton()->toolTip(), QStringLiteral("Language"));
  EXPECT_EQ(shell->themeButton()->toolTip(), QStringLiteral("Toggle theme"));
}

// ---------------------------------------------------------------------------------------------

class AppTest : public ShellTest {
 protected:
  // Starts the whole application with start(false), then shows its shell at the given size and
  // waits for the full shell.
  std::unique_ptr<VaastuApp> startApp(QSize size = QSize(1000, 700)) {
    auto app = std::make_unique<VaastuApp>();
    app->start(false);
    app->shell()->resize(size);
    app->shell()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(app->shell()));
    EXPECT_TRUE(waitUntil([&] { return app->shell()->isFullShell(); }));
    settle();
    return app;
  }
};

TEST_F(AppTest, ChoosingALanguageRewritesTitleTabsAndButton) {
  auto app = startApp();
  HomeShell* shell = app->shell();
  clickEntry(*shell, QStringLiteral("rail_plot"));
  // Hindi is chosen through its menu action, named "lang_" plus the language code.
  QAction* hindi = shell->languageMenu()->findChild<QAction*>(QStringLiteral("lang_hi"));
  ASSERT_NE(hindi, nullptr);
  hindi->trigger();
  // languageButton is checked for null inside the wait because the rebuild replaces the widgets.
  ASSERT_TRUE(waitUntil([&] {
    return shell->languageButton() && shell->languageButton()->text() == QStringLiteral("हिं");
  }));
  settle();  // the replaced widgets go away
  EXPECT_EQ(shell->titleText(), tq("Vaastu") + QStringLiteral(" · ") + tq("Plot"));
  // The translation must differ from the English text, so the checks above cannot pass while the
  // text is still English.
  EXPECT_NE(tq("Plot"), QStringLiteral("Plot"));
  EXPECT_EQ(shell->findChild<QAbstractButton*>(QStringLiteral("rail_compass"))->text(),
            tq("Compass"));
  EXPECT_EQ(shell->languageButton()->toolTip(), tq("Language"));
  EXPECT_EQ(shell->windowTitle(), tq("Vaastu"));
  EXPECT_EQ(shell->currentTab(), 4);  // the tab survives the rebuild

  // Switching back through setLang alone also rewrites the title.
  setLang(QStringLiteral("en"));
  ASSERT_TRUE(waitUntil([&] {
    return shell->languageButton() && shell->languageButton()->text() == QStringLiteral("EN");
  }));
  EXPECT_EQ(shell->titleText(), QStringLiteral("Vaastu · Plot"));
}

TEST_F(AppTest, EveryStartIsDarkAndTheToggleFlipsTheTheme) {
  {
    auto app = startApp();
    EXPECT_EQ(app->themeMode()->value(), Brightness::Dark);
    EXPECT_TRUE(currentHudTheme().isDark());
    clickEntry(*app->shell(), QStringLiteral("rail_rooms"));
    app->shell()->themeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !currentHudTheme().isDark(); }));
    settle();
    EXPECT_EQ(app->themeMode()->value(), Brightness::Light);
    EXPECT_EQ(app->shell()->currentTab(), 2);
    // The background's painter follows the new theme.
    auto* hud = app->shell()->findChild<HudBackground*>();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->painter().dark());
    // The old picture fades out over the new window, then goes away.
    EXPECT_NE(app->shell()->findChild<QWidget*>(QStringLiteral("themeFade")), nullptr);
    EXPECT_TRUE(waitUntil(
        [&] { return app->shell()->findChild<QWidget*>(QStringLiteral("themeFade")) == nullptr; }));
    // Two more toggles show that the theme keeps flipping both ways.
    app->shell()->themeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return currentHudTheme().isDark(); }));
    app->shell()->themeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !currentHudTheme().isDark(); }));
  }
  auto again = startApp();
  EXPECT_EQ(again->themeMode()->value(), Brightness::Dark);
  EXPECT_TRUE(currentHudTheme().isDark());
}

TEST_F(AppTest, AnotherSiteInUseIsShownOnTheSameTabAndEndsTheResetsWayBack) {
  auto app = startApp();
  HomeShell* shell = app->shell();
  SiteStore* sites = app->siteStore();
  ASSERT_TRUE(waitUntil([&] { return sites->loaded(); }));
  app->vaastuStore()->setEntrance("E");
  clickEntry(*shell, QStringLiteral("rail_entrance"));
  // QPointer reads null if the old screen is destroyed, instead of dangling.
  const QPointer<QWidget> before = shell->currentScreen();

  // A reset can be taken back until another site is put in use.
  app->vaastuStore()->setAayadi(52, 41);
  // A reset of the first site that can be taken back. Entrance "E" is then set again, so the first
  // site holds it when it is left.
  shell->resetInputs();
  ASSERT_TRUE(waitUntil([&] { return shell->lastReset()->canUndo(); }));
  app->vaastuStore()->setEntrance("E");

  std::string shop;
  // Creating a site puts it in use. Its empty inputs replace the first site's, the undo goes away,
  // and the Entrance tab stays current with a screen built again.
  ASSERT_TRUE(waitFor(sites->create("Shop", "commercial", &shop)));
  settle();
  EXPECT_FALSE(shell->lastReset()->canUndo());
  EXPECT_EQ(app->vaastuStore()->entranceFacing(), "");
  EXPECT_EQ(shell->currentTab(), tabIndexOfKey("entrance").value_or(-1));
  EXPECT_TRUE(before.isNull() || !before->isVisible());  // built again from the new inputs
  ASSERT_NE(shell->currentScreen(), nullptr);
  EXPECT_TRUE(shell->currentScreen()->isVisible());

  // The first site in the list is the one used before, and its "E" comes back.
  ASSERT_TRUE(waitFor(sites->switchTo(sites->sites().front().id)));
  settle();
  EXPECT_EQ(app->vaastuStore()->entranceFacing(), "E");
}

TEST_F(AppTest, TheTitleBarsSiteSwitcherLeadsToTheComparisonAndToSiteFiles) {
  auto app = startApp(QSize(1100, 760));
  HomeShell* shell = app->shell();
  SiteStore* sites = app->siteStore();
  ASSERT_TRUE(waitUntil([&] { return sites->loaded(); }));
  // A second site, now in use. The import below makes three.
  ASSERT_TRUE(waitFor(sites->create("Shop 3", "commercial")));
  settle();
  SiteSwitcher* switcher = shell->siteSwitcher();
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(switcher->accessibleName(), QStringLiteral("Site"));
  EXPECT_EQ(switcher->accessibleDescription(), QStringLiteral("Shop 3"));

  // From the keyboard: the menu, then "Compare sites" opens the page over the window.
  switcher->setFocus();
  // Space opens the site menu from the keyboard.
  QTest::keyClick(switcher, Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return switcher->siteMenu() && switcher->siteMenu()->isVisible(); }));
  // A screenshot of the open menu is saved only when VAASTU_SHOTS_DIR is set.
  if (const QString dir = qEnvironmentVariable("VAASTU_SHOTS_DIR"); !dir.isEmpty()) {
    QDir().mkpath(dir);
    shell->screen()->grabWindow(0).save(QDir(dir).filePath(QStringLiteral("shell-site-menu.png")));
  }
  auto* compare = switcher->siteMenu()->findChild<QAction*>(QStringLiteral("compareSitesAction"));
  ASSERT_NE(compare, nullptr);
  ASSERT_TRUE(compare->isEnabled());
  // The menu is hidden before the action is triggered directly, as a choice from it would leave it
  // closed.
  switcher->siteMenu()->hide();
  compare->trigger();
  ASSERT_TRUE(waitUntil([&] {
    auto* page = shell->findChild<CompareSitesPage*>();
    return page && page->isVisible();
  }));
  shell->findChild<CompareSitesPage*>()->dismiss();
  settle();

  // "Import site…" asks for a file and adds the site it holds.
  QTemporaryDir files;
  const QString path = files.filePath(QStringLiteral("shop.vaastu"));
  {
    SiteFile file;
    file.site.name = "Client shop";
    file.site.kind = "commercial";
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(writeSiteFile(file)));
  }
  // The chooser returns the file only when opening and nothing when saving, so only the import
  // gets a path. It is cleared again after use.
  setSiteFileChooser(
      [path](QWidget*, bool saving, const QString&) { return saving ? QString() : path; });
  QTest::keyClick(switcher, Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return switcher->siteMenu()->isVisible(); }));
  auto* import = switcher->siteMenu()->findChild<QAction*>(QStringLiteral("importSiteAction"));
  ASSERT_NE(import, nullptr);
  switcher->siteMenu()->hide();
  import->trigger();
  ASSERT_TRUE(waitUntil([&] { return sites->count() == 3; }));
  setSiteFileChooser({});
  // The imported site is appended last.
  EXPECT_EQ(sites->sites().back().site.name, "Client shop");

  // "Export report…" in the window's menu writes the site in use as a PDF.
  const QString pdf = files.filePath(QStringLiteral("report.pdf"));
  QString suggested;
  // Keeps the name the shell suggests. It contains "Shop 3", the site in use, which the import did
  // not change.
  setReportFileChooser([&](QWidget*, const QString& s) {
    suggested = s;
    return pdf;
  });
  auto* report = shell->overflowMenu()->findChild<QAction*>(QStringLiteral("exportReportAction"));
  ASSERT_NE(report, nullptr);
  report->trigger();
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(pdf); }));
  setReportFileChooser({});
  EXPECT_TRUE(suggested.contains(QStringLiteral("Shop 3"))) << suggested.toStdString();
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // A PDF begins with the five bytes "%PDF-".
  EXPECT_TRUE(written.read(5) == "%PDF-");
  EXPECT_NE(shell->overflowMenu()->findChild<QAction*>(QStringLiteral("printReportAction")),
            nullptr);
}

TEST_F(AppTest, RootOffersBothStoresAndSignalsTheFirstFullFrame) {
  auto app = std::make_unique<VaastuApp>();
  // The spy exists before start, so an early emission of firstFullFrame would be counted.
  QSignalSpy frames(app.get(), &VaastuApp::firstFullFrame);
  // Here start(true) is called and the test shows nothing itself; the one firstFullFrame still
  // arrives with a loaded store and a full shell.
  app->start(true);
  ASSERT_TRUE(waitUntil([&] { return frames.count() == 1; }));
  EXPECT_TRUE(app->vaastuStore()->loaded());
  EXPECT_TRUE(app->shell()->isFullShell());
  EXPECT_NE(app->practiceStore(), nullptr);
}

}  // namespace
}  // namespace vaastu

namespace vaastu {
namespace {

TEST_F(ShellTest, CtrlQClosesTheWindowLikeItsCloseButton) {
  auto shell = loadedShell();
  // Ctrl+Q on the window hides it, as its close button would.
  QTest::keyClick(shell.get(), Qt::Key_Q, Qt::ControlModifier);
  settle();
  EXPECT_FALSE(shell->isVisible());
}

}  // namespace
}  // namespace vaastu
