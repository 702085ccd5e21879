// Pictures of the practice tabs as a user sees them in the window: both tabs, the property
// editor with ratings and call-outs, a running plan past its first week with diary values,
// and the share dialog, in both themes, wide and narrow, English and Hindi. Only runs when
// VAASTU_SHOTS_DIR names a folder (run it under a virtual display to get real fonts).
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <chrono>

#include "engine/practice_reports.h"
#include "practice_support.h"
#include "screens/buy_rent_screen.h"
#include "screens/plan_screen.h"
#include "screens/practice_widgets.h"
#include "screens/property_editor.h"
#include "shell/home_shell.h"
#include "widgets/share_dialog.h"
#include "widgets/tab_body.h"

namespace vaastu {
namespace {

using namespace screentest;
using namespace std::chrono;

// Builds the sample data once per test and then photographs the practice tabs inside a full
// HomeShell.
class PracticeScreenshots : public PracticeScreenTest {
 protected:
  void SetUp() override {
    dir = qEnvironmentVariable("VAASTU_SHOTS_DIR");
    // A skip in SetUp still runs TearDown, which is why TearDown tests `dir` before touching the
    // base class.
    if (dir.isEmpty()) GTEST_SKIP() << "VAASTU_SHOTS_DIR not set";
    PracticeScreenTest::SetUp();
    fill();
  }
  void TearDown() override {
    // With no folder the base SetUp never ran, so the base TearDown must not run either.
    if (dir.isEmpty()) return;
    shell.reset();
    // The loop ends on the light theme, so the theme is set back to dark for the tests that
    // follow.
    applyHudTheme(Brightness::Dark);
    PracticeScreenTest::TearDown();
  }

  void fill() {
    auto add = [&](const char* name, const char* kind, TextMap ratings, bool rental) {
      auto p = std::make_shared<PropertyEval>(newId(), kind);
      p->name = name;
      p->ratings = std::move(ratings);
      p->rental = rental;
      // Essentials 0 and 2 of the loaded content are ticked, which requires the content to list at
      // least three.
      p->essentials.insert(data->essentials()[0]);
      p->essentials.insert(data->essentials()[2]);
      waitFor(practice->upsertProperty(p));
      return p;
    };
    // A mix of poor, fair and good ratings, so the editor shots show a middling score and the
    // call-outs a poor entrance brings.
    editorProperty = add("Sunrise Apartments, 4B", "flat",
                         {{"entrance", "poor"},
                          {"kitchen", "good"},
                          {"master_bedroom", "poor"},
                          {"northeast_open", "fair"},
                          {"daylight", "good"}},
                         false);
    add("Lake Road corner plot", "plot", {{"shape", "good"}, {"northeast_corner", "good"}}, false);
    // A rental flat with no name and no ratings, so the pictures include an empty tile.
    add("", "flat", {}, true);
    // Starting ten days before today makes today plan day 11, matching the eleven diary days
    // filled below.
    const year_month_day start{sys_days(istToday()) - days(10)};
    waitFor(practice->startPlan("home", ymd(start)));
    auto run = practice->plan("home");
    for (const char* id : {"0.0", "0.1", "0.2", "0.4", "1.0", "1.2"}) run->done.insert(id);
    // One sleep value per diary day, read as sleep[d - 1] for d from 1 to 11.
    const double sleep[] = {2, 3, 2, 3, 3, 2, 3, 4, 4, 3, 4};
    for (int d = 1; d <= 11; ++d) {
      run->diary[d]["sleep"] = sleep[d - 1];
      run->diary[d]["calm"] = d < 8 ? 3 : 3;
      // From day 8 on, energy alternates 3.5 on odd days and 2.5 on even days.
      run->diary[d]["energy"] = d < 8 ? 3 : 2.5 + (d % 2);
      run->diary[d]["hours_slept"] = d < 8 ? 6 : 7.5;
    }
    practice->notifyChanged();
    settle();
  }

  HomeShell* openShell(QSize size) {
    shell = std::make_unique<HomeShell>(store.get(), practice.get(), &mode);
    shell->resize(size);
    shell->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    settle();
    return shell.get();
  }

  void save(QWidget* w, const QString& name) {
    settle(10);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
  }

  QString dir;
  ThemeModeNotifier mode;
  std::unique_ptr<HomeShell> shell;
  std::shared_ptr<PropertyEval> editorProperty;
};

TEST_F(PracticeScreenshots, AllViews) {
  for (const char* lang : {"en", "hi"}) {
    LanguageScope scope(lang);
    for (Brightness b : {Brightness::Dark, Brightness::Light}) {
      applyHudTheme(b);
      for (QSize size : {QSize(1280, 800), QSize(600, 900)}) {
        // Gives names such as "en_dark_wide"; the 600-wide size is the narrow one.
        const QString tag =
            QStringLiteral("%1_%2_%3")
                .arg(QString::fromLatin1(lang),
                     b == Brightness::Dark ? QStringLiteral("dark") : QStringLiteral("light"),
                     size.width() > 800 ? QStringLiteral("wide") : QStringLiteral("narrow"));
        HomeShell* s = openShell(size);
        // Tab 5 must hold the Buy / Rent screen, as the cast below asserts.
        s->setCurrentTab(5);
        settle();
        save(s, QStringLiteral("buyrent_") + tag);

        auto* buyRent = qobject_cast<BuyRentScreen*>(s->currentScreen());
        ASSERT_NE(buyRent, nullptr);
        PropertyEditor* editor = buyRent->openProperty(editorProperty);
        ASSERT_NE(editor, nullptr);
        save(s, QStringLiteral("editor_") + tag);
        auto* body = editor->findChild<TabBody*>();
        // Half the scroll range, to show the middle of the editor.
        body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum() / 2);
        save(s, QStringLiteral("editor_mid_") + tag);
        editor->dismiss();
        settle();

        s->setCurrentTab(6);
        settle();
        save(s, QStringLiteral("plan_") + tag);
        auto* plan = qobject_cast<PlanScreen*>(s->currentScreen());
        ASSERT_NE(plan, nullptr);
        plan->verticalScrollBar()->setValue(plan->verticalScrollBar()->maximum());
        save(s, QStringLiteral("plan_end_") + tag);
        plan->segment(QStringLiteral("work"))->click();
        settle();
        save(s, QStringLiteral("plan_work_") + tag);

        // The share dialog is photographed only in the wide window.
        if (size.width() > 800) {
          ShareDialog share(
              str(comparisonText(*data, rankedProperties(*data, practice->properties()))),
              tq("Vaastu property comparison"), s);
          share.show();
          settle();
          share.copy();
          save(&share, QStringLiteral("share_") + tag);
        }
        // Each pass builds a new shell, so the next size, theme and language start from a fresh
        // window.
        shell.reset();
        settle();
      }
    }
  }
}

}  // namespace
}  // namespace vaastu
