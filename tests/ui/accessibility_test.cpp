// Assistive technology and the mouse wheel, driven through Qt's accessibility interfaces and
// real wheel events rather than clicks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "screens/analyzer_screen.h"
#include "screens/compass_screen.h"
#include "screens/plot_screen.h"
#include "screens/vaastu_tabs.h"
#include "screens_support.h"
#include "shell/home_shell.h"
#include "store/practice_store.h"

namespace vaastu {
namespace {

using namespace screentest;

// Returns null both when the widget has no accessible interface and when that interface offers no
// actions, so callers must check before use.
QAccessibleActionInterface* actionsOf(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  return iface ? iface->actionInterface() : nullptr;
}

// Runs the default action (the first one offered), as a screen reader's "activate" does.
void activate(QWidget* widget) {
  QAccessibleActionInterface* actions = actionsOf(widget);
  // These ASSERTs return only from this helper, not from the calling test, so the test records the
  // failure and continues; the object name identifies the offending widget.
  ASSERT_NE(actions, nullptr) << widget->objectName().toStdString();
  ASSERT_FALSE(actions->actionNames().isEmpty()) << widget->objectName().toStdString();
  actions->doAction(actions->actionNames().first());
  // Lets queued events run so that the tab or zone change is visible to the checks that follow.
  settle();
}

class AccessibilityTest : public ScreenTest {
 protected:
  // Builds the shell over the fixture's store, practice store and theme notifier, then waits until
  // the window is exposed and settled, so that size-dependent layout exists before children are
  // looked up; the default is 1000×700.
  std::unique_ptr<HomeShell> shell(QSize size = QSize(1000, 700)) {
    auto s = std::make_unique<HomeShell>(store.get(), &practice, &mode);
    s->resize(size);
    s->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
    settle();
    return s;
  }
  // Handed to each shell by raw pointer; shells are locals in the test bodies and are destroyed
  // before the fixture.
  PracticeStore practice;
  ThemeModeNotifier mode;
};

TEST_F(AccessibilityTest, RailEntriesArePageTabsWhoseDefaultActionShowsTheTab) {
  auto s = shell();
  // The rail entry for tab i is named "rail_" plus its key, and activating it must make i current,
  // so a tab's position in vaastuTabs is its index in the shell.
  for (size_t i = 0; i < vaastuTabs.size(); ++i) {
    auto* entry = s->findChild<QAbstractButton*>(QStringLiteral("rail_") + qs(vaastuTabs[i].key));
    ASSERT_NE(entry, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(entry);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::PageTab);
    EXPECT_EQ(iface->text(QAccessible::Name), qs(vaastuTabs[i].label));
    activate(entry);
    EXPECT_EQ(s->currentTab(), static_cast<int>(i)) << vaastuTabs[i].key;
    // The interface is queried again after activation so that the selected state reflects the
    // change just made.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(entry)->state().selected);
  }
}

TEST_F(AccessibilityTest, EveryActionOfARailEntryShowsItsTab) {
  auto s = shell();
  auto* entry = s->findChild<QAbstractButton*>(QStringLiteral("rail_plot"));
  ASSERT_NE(entry, nullptr);
  QAccessibleActionInterface* actions = actionsOf(entry);
  ASSERT_NE(actions, nullptr);
  for (const QString& name : actions->actionNames()) {
    // Going back to tab 0 before each action makes every action prove on its own that it reaches
    // the plot tab, index 4, rather than passing because an earlier action already did.
    s->setCurrentTab(0);
    settle();
    actions->doAction(name);
    settle();
    EXPECT_EQ(s->currentTab(), 4) << name.toStdString();
    EXPECT_TRUE(entry->isChecked()) << name.toStdString();
  }
}

TEST_F(AccessibilityTest, DrawerEntriesShowTheTabToo) {
  // The narrow window is used together with openDrawer, whose entries are named "drawer_" plus a
  // key.
  auto s = shell(QSize(600, 800));
  s->openDrawer();
  settle();
  auto* entry = s->findChild<QAbstractButton*>(QStringLiteral("drawer_remedies"));
  ASSERT_NE(entry, nullptr);
  activate(entry);
  EXPECT_EQ(s->currentTab(), 11);
}

TEST_F(AccessibilityTest, CompassSegmentsSwitchTheViewByTheirDefaultAction) {
  auto* screen = host(new CompassScreen(store.get()));
  QPushButton* sixteen = screen->segment(16);
  ASSERT_NE(sixteen, nullptr);
  // A segment with an empty name would be announced by a screen reader as an unlabelled button.
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(sixteen)->text(QAccessible::Name).isEmpty());
  activate(sixteen);
  // Activation must reach the store, not just toggle the button; switching back to 8 shows that
  // the segments do not only ever set 16.
  EXPECT_EQ(store->compassZones(), 16);
  activate(screen->segment(8));
  EXPECT_EQ(store->compassZones(), 8);
}

// Every interactive control on the analysis screens can be found by name and operated.
TEST_F(AccessibilityTest, ScreenControlsHaveNamesAndActions) {
  for (QWidget* screen : {static_cast<QWidget*>(new CompassScreen(store.get())),
                          static_cast<QWidget*>(new AnalyzerScreen(store.get())),
                          static_cast<QWidget*>(new PlotScreen(store.get()))}) {
    host(screen);
    for (QWidget* w : screen->findChildren<QWidget*>()) {
      // Hidden and unfocusable widgets are skipped, so only controls a keyboard or screen-reader
      // user can reach are checked, and of those only buttons and combo boxes.
      if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus) continue;
      if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w)) continue;
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
      ASSERT_NE(iface, nullptr);
      // Trimming makes a whitespace-only name count as missing.
      EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
          << screen->metaObject()->className() << " " << w->objectName().toStdString();
      // ASSERT rather than EXPECT, because the next check dereferences this interface.
      ASSERT_NE(iface->actionInterface(), nullptr) << w->objectName().toStdString();
      EXPECT_FALSE(iface->actionInterface()->actionNames().isEmpty())
          << w->objectName().toStdString();
    }
  }
}

// A user scrolling a screen over a closed drop-down moves the page, never the value.
TEST_F(AccessibilityTest, WheelOverAClosedDropDownScrollsThePage) {
  store->setAnalyzer("Kitchen", "SE");
  auto* screen = host(new AnalyzerScreen(store.get()), QSize(700, 400));
  auto* combo = screen->findChild<QComboBox*>(QStringLiteral("analyzer.room.Kitchen"));
  ASSERT_NE(combo, nullptr);
  QScrollBar* bar = screen->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const int before = bar->value();
  const QPoint at = combo->rect().center();
  for (int i = 0; i < 3; ++i) {
    // An angle delta of -120 is one standard notch of wheel travel downward; three notches are
    // sent straight to the combo box.
    QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    settle();
  }
  // Both the widget and the store must still hold the original value while the page has moved.
  EXPECT_EQ(combo->currentData().toString(), QStringLiteral("SE"));
  EXPECT_EQ(qs(VaastuStore::lookup(store->analyzer(), "Kitchen")), QStringLiteral("SE"));
  EXPECT_GT(bar->value(), before);
}

}  // namespace
}  // namespace vaastu
