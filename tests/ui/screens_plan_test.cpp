// The 30-day plan tab with an injected date: starting, ticking, the diary and the week-1
// comparison, starting again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <chrono>

#include "engine/practice_reports.h"
#include "practice_support.h"
#include "screens/plan_screen.h"
#include "screens/practice_widgets.h"
#include "widgets/expandable_card.h"
#include "widgets/kv_row.h"

namespace vaastu {
namespace {

using namespace screentest;
using namespace std::chrono;

// A fixed date, so day and week numbers do not depend on when the tests run.
constexpr year_month_day kToday{year(2026), month(3), day(20)};

class PlanTest : public PracticeScreenTest {
 protected:
  PlanScreen* open() {
    // The clock lambda reads the fixture's `today` each time, so moving `today` moves the screen's
    // date without rebuilding it.
    auto* s = host(new PlanScreen(practice.get(), [this] { return today; }));
    EXPECT_TRUE(s->isReady());
    return s;
  }

  // A run of `key` that is on plan day `day` today.
  std::shared_ptr<PlanRun> runOnDay(const std::string& key, int dayNumber) {
    // The start date is today minus (dayNumber − 1) days. For example, day 9 starts 8 days
    // earlier, and day 1 starts today.
    const year_month_day start{sys_days(today) - days(dayNumber - 1)};
    // Starting a plan returns something to wait on; the run is looked up only after it finishes.
    EXPECT_TRUE(waitFor(practice->startPlan(key, ymd(start))));
    return practice->plan(key);
  }

  static QString value(const KV* kv) { return kv->valueLabel()->text(); }
  // Bold means a weight of QFont::Bold or heavier.
  static bool bold(const KV* kv) { return kv->valueLabel()->font().weight() >= QFont::Bold; }

  int totalTasks(const std::string& key) {
    const Plan* plan = data->plan(key);
    // Zero when the data has no plan under this key.
    return plan ? static_cast<int>(plan->taskCount()) : 0;
  }

  year_month_day today = kToday;
};

TEST_F(PlanTest, FreshInstallShowsHomeNotStartedThenStartTodayRunsDayOne) {
  PlanScreen* s = open();
  EXPECT_EQ(s->planKey(), QStringLiteral("home"));
  EXPECT_TRUE(s->segment(QStringLiteral("home"))->isChecked());
  EXPECT_FALSE(s->segment(QStringLiteral("work"))->isChecked());
  EXPECT_FALSE(s->isRunning());
  ASSERT_NE(s->startButton(), nullptr);
  // Before a plan starts, four week preview frames are shown.
  EXPECT_EQ(namedChildren<QFrame>(s, QStringLiteral("plan.weekPreview.")).size(), 4);

  s->startButton()->click();
  settle();
  ASSERT_TRUE(s->isRunning());
  ASSERT_NE(practice->plan("home"), nullptr);
  // The plan starts on the injected date, not on the system date.
  EXPECT_EQ(practice->plan("home")->start, "2026-03-20");
  EXPECT_EQ(s->dayLine()->text(), QStringLiteral("Day 1 / 30 · Week 1"));
  EXPECT_EQ(s->tasksLine()->text(), QStringLiteral("0 / %1 tasks done").arg(totalTasks("home")));
  EXPECT_EQ(s->progressRing()->score(), 0);
  EXPECT_TRUE(s->weekCard(0)->isExpanded());
  EXPECT_FALSE(s->weekCard(1)->isExpanded());
  // On day 1 there is no earlier week to compare with.
  EXPECT_EQ(s->comparisonCard(), nullptr);
}

class PlanIndependenceTest : public PlanTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlanIndependenceTest, StartingOnePlanLeavesTheOtherNotStarted) {
  const QString started = QString::fromLatin1(GetParam());
  const QString other =
      started == QLatin1String("home") ? QStringLiteral("work") : QStringLiteral("home");
  PlanScreen* s = open();
  QTest::mouseClick(s->segment(started), Qt::LeftButton);
  s->startButton()->click();
  settle();
  EXPECT_TRUE(s->isRunning());
  QTest::mouseClick(s->segment(other), Qt::LeftButton);
  EXPECT_EQ(s->planKey(), other);
  EXPECT_TRUE(s->segment(other)->isChecked());
  EXPECT_FALSE(s->segment(started)->isChecked());
  // Each segment has its own run; switching to the other one shows it as not started.
  EXPECT_FALSE(s->isRunning());
  EXPECT_NE(s->startButton(), nullptr);
  // Only the plan that was started was stored.
  EXPECT_EQ(practice->plans().size(), 1u);
  EXPECT_EQ(practice->plan(other.toStdString()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Plans, PlanIndependenceTest, ::testing::Values("home", "work"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(PlanTest, WeeksShowTheirStateAndTickingCountsTasks) {
  runOnDay("home", 9);
  PlanScreen* s = open();
  // Day 9 falls in week 2, which holds days 8 to 14.
  EXPECT_EQ(s->dayLine()->text(), QStringLiteral("Day 9 / 30 · Week 2"));
  EXPECT_EQ(s->weekCard(0)->header()->leadingIcon(), QStringLiteral("check_circle"));
  EXPECT_EQ(s->weekCard(1)->header()->leadingIcon(), QStringLiteral("play_circle"));
  // Week 1 is done, week 2 is current, and week 3 is still ahead.
  EXPECT_EQ(s->weekCard(2)->header()->leadingIcon(), QStringLiteral("radio_button_unchecked"));
  EXPECT_FALSE(s->weekCard(0)->isExpanded());
  EXPECT_TRUE(s->weekCard(1)->isExpanded());

  // Expanding by keyboard, then ticking: the card stays open while the counts follow.
  s->weekCard(0)->header()->setFocus();
  // Space on the focused header expands the card.
  QTest::keyClick(s->weekCard(0)->header(), Qt::Key_Space);
  EXPECT_TRUE(s->weekCard(0)->isExpanded());
  QTest::mouseClick(s->taskBox(0, 2), Qt::LeftButton);
  QTest::mouseClick(s->taskBox(1, 0), Qt::LeftButton);
  // The ticks are stored as strings pairing a week index with a task index.
  EXPECT_EQ(practice->plan("home")->done.values(), (std::vector<std::string>{"0.2", "1.0"}));
  EXPECT_TRUE(s->weekCard(0)->isExpanded());
  EXPECT_TRUE(s->taskBox(0, 2)->isChecked());
  const int total = totalTasks("home");
  EXPECT_EQ(s->tasksLine()->text(), QStringLiteral("2 / %1 tasks done").arg(total));
  EXPECT_EQ(s->weekCard(0)->header()->subtitle(), QStringLiteral("1 / 6"));
  // The ring shows round(100 × done / total). For example, with 48 tasks, 2 done gives 200 / 48 ≈
  // 4.17, shown as 4.
  EXPECT_EQ(s->progressRing()->score(), static_cast<int>(std::lround(200.0 / total)));
  QTest::mouseClick(s->taskBox(0, 2), Qt::LeftButton);
  EXPECT_EQ(practice->plan("home")->done.values(), std::vector<std::string>{"1.0"});
  // A practice reloaded from storage sees the same ticks, so every click is saved.
  EXPECT_EQ(restartedPractice()->plan("home")->done.values(), std::vector<std::string>{"1.0"});
}

TEST_F(PlanTest, ScaleChipsStoreTodaysMarkAndCannotBeCleared) {
  runOnDay("home", 3);
  PlanScreen* s = open();
  QPushButton* three = s->scaleChip("sleep", 3);
  ASSERT_NE(three, nullptr);
  QTest::mouseClick(three, Qt::LeftButton);
  // The mark is stored under plan day 3, today's day.
  EXPECT_EQ(practice->plan("home")->diary.at(3).at("sleep"), 3);
  // Clicking the checked chip again keeps it, so a mark can be changed but not cleared.
  QTest::mouseClick(three, Qt::LeftButton);
  EXPECT_TRUE(s->scaleChip("sleep", 3)->isChecked());
  EXPECT_EQ(practice->plan("home")->diary.at(3).at("sleep"), 3);
  QTest::mouseClick(s->scaleChip("sleep", 5), Qt::LeftButton);
  EXPECT_FALSE(s->scaleChip("sleep", 3)->isChecked());
  EXPECT_TRUE(s->scaleChip("sleep", 5)->isChecked());
  EXPECT_EQ(practice->plan("home")->diary.at(3).at("sleep"), 5);
}

TEST_F(PlanTest, NumberFieldKeepsItsTextAndFocusWhileEachKeystrokeSaves) {
  runOnDay("home", 2);
  PlanScreen* s = open();
  NumberEntry* hours = s->numberEntry("hours_slept");
  ASSERT_NE(hours, nullptr);
  hours->setFocus();
  // Leading space and a trailing dot still parse as 7.
  QTest::keyClicks(hours, QStringLiteral(" 7."));
  // The field is not rebuilt after each saved keystroke, which is how it keeps its text and focus.
  EXPECT_EQ(s->numberEntry("hours_slept"), hours);  // the same field
  EXPECT_TRUE(hours->hasFocus());
  EXPECT_EQ(hours->text(), QStringLiteral(" 7."));
  EXPECT_EQ(practice->plan("home")->diary.at(2).at("hours_slept"), 7);
  QTest::keyClicks(hours, QStringLiteral("5"));
  EXPECT_EQ(practice->plan("home")->diary.at(2).at("hours_slept"), 7.5);
  // Text that does not parse removes today's value but stays in the field as typed.
  QTest::keyClicks(hours, QStringLiteral("x"));  // not a number: today's value goes
  EXPECT_EQ(hours->text(), QStringLiteral(" 7.5x"));
  EXPECT_EQ(practice->plan("home")->diary.at(2).count("hours_slept"), 0u);
}

TEST_F(PlanTest, NumberFieldsBelongToTheirPlanDayAndEntry) {
  auto home = runOnDay("home", 4);
  // The runs are edited directly, before the screen opens and reads them.
  home->diary[4]["hours_slept"] = 6.5;
  auto work = runOnDay("work", 4);
  work->diary[4]["enquiries"] = 12;
  PlanScreen* s = open();
  EXPECT_EQ(s->numberEntry("hours_slept")->text(), QStringLiteral("6.5"));
  EXPECT_EQ(s->numberEntry("hours_slept")->objectName(),
            QStringLiteral("plan.number.home.4.hours_slept"));
  QTest::mouseClick(s->segment(QStringLiteral("work")), Qt::LeftButton);
  ASSERT_NE(s->numberEntry("enquiries"), nullptr);
  EXPECT_EQ(s->numberEntry("enquiries")->text(), QStringLiteral("12"));
  EXPECT_EQ(s->numberEntry("sales")->text(), QString());
  // The work plan has no such entry.
  EXPECT_EQ(s->numberEntry("hours_slept"), nullptr);

  // The next day is a fresh, empty field.
  today = year_month_day{sys_days(kToday) + days(1)};
  QTest::mouseClick(s->segment(QStringLiteral("home")), Qt::LeftButton);
  EXPECT_EQ(s->numberEntry("hours_slept")->objectName(),
            QStringLiteral("plan.number.home.5.hours_slept"));
  EXPECT_EQ(s->numberEntry("hours_slept")->text(), QString());
}

TEST_F(PlanTest, ComparisonStartsOnDayEightWithTheCurrentWeekOnly) {
  auto run = runOnDay("home", 7);
  for (int d = 1; d <= 7; ++d) run->diary[d]["sleep"] = 2;
  run->diary[3]["calm"] = 4;  // no value in the current week: left out
  PlanScreen* s = open();
  // On day 7 the first week is not over, so there is no comparison yet.
  EXPECT_EQ(s->shownDay(), 7);
  EXPECT_EQ(s->comparisonCard(), nullptr);

  today = year_month_day{sys_days(kToday) + days(1)};
  run->diary[8]["sleep"] = 4;
  // The screen is told the data changed; it rereads the date and diary.
  practice->notifyChanged();
  settle();
  EXPECT_EQ(s->shownDay(), 8);
  const QList<KV*> rows = s->comparisonRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]->labelLabel()->text(), QStringLiteral("Sleep quality"));
  // The week-1 average is 2.0. The current week has only day 8, at 4.0: a rise, marked and shown
  // in bold.
  EXPECT_EQ(value(rows[0]), QStringLiteral("2.0 → 4.0  ▲"));
  EXPECT_TRUE(bold(rows[0]));
}

struct MarkCase {
  const char* name;
  const char* typed;
  const char* value;
  bool bold;
};

class PlanMarkTest : public PlanTest, public ::testing::WithParamInterface<MarkCase> {};

// The week-1 average is 3.0 and today is day 8, so the typed value is the whole current week. A
// change of 0.04 still counts as equal; rises are bold and falls are not.
TEST_P(PlanMarkTest, MarkFollowsTheDocumentedMargin) {
  auto run = runOnDay("home", 8);
  for (int d = 1; d <= 7; ++d) run->diary[d]["hours_slept"] = 3.0;
  PlanScreen* s = open();
  QTest::keyClicks(s->numberEntry("hours_slept"), QString::fromLatin1(GetParam().typed));
  const QList<KV*> rows = s->comparisonRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(value(rows[0]), QString::fromUtf8(GetParam().value));
  EXPECT_EQ(bold(rows[0]), GetParam().bold);
}

INSTANTIATE_TEST_SUITE_P(Marks, PlanMarkTest,
                         ::testing::Values(MarkCase{"Same", "3.0", "3.0 → 3.0  =", false},
                                           MarkCase{"WithinMargin", "3.04", "3.0 → 3.0  =", false},
                                           MarkCase{"Up", "3.1", "3.0 → 3.1  ▲", true},
                                           MarkCase{"Down", "2.9", "3.0 → 2.9  ▼", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanTest, ClearingANumberFieldLeavesTodayOutOfTheComparison) {
  auto run = runOnDay("home", 9);
  for (int d = 1; d <= 7; ++d) run->diary[d]["hours_slept"] = 7;
  run->diary[8]["hours_slept"] = 6;
  // The week-1 average is 7. The current week has days 8 and 9, averaging (6 + 8) / 2 = 7, so the
  // mark is "=".
  run->diary[9]["hours_slept"] = 8;
  PlanScreen* s = open();
  ASSERT_EQ(s->comparisonRows().size(), 1);
  EXPECT_EQ(value(s->comparisonRows()[0]), QStringLiteral("7.0 → 7.0  ="));
  NumberEntry* field = s->numberEntry("hours_slept");
  EXPECT_EQ(field->text(), QStringLiteral("8"));
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(practice->plan("home")->diary.at(9).count("hours_slept"), 0u);
  ASSERT_EQ(s->comparisonRows().size(), 1);
  // With day 9 cleared, only day 8's 6 remains, which is a fall.
  EXPECT_EQ(value(s->comparisonRows()[0]), QStringLiteral("7.0 → 6.0  ▼"));
}

TEST_F(PlanTest, StartAgainAsksBackKeepsEverythingAndStartAgainClears) {
  auto run = runOnDay("home", 12);
  run->done.insert("0.1");
  run->diary[12]["sleep"] = 4;
  runOnDay("work", 5)->done.insert("1.1");
  PlanScreen* s = open();
  s->restartButton()->click();
  ConfirmDialog* ask = openConfirm();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->windowTitle(), QStringLiteral("Start the plan again?"));
  ask->backButton()->click();
  settle();
  // Choosing back keeps the very same run object, with its ticks and diary.
  EXPECT_EQ(practice->plan("home"), run);
  EXPECT_EQ(run->done.values(), std::vector<std::string>{"0.1"});
  EXPECT_EQ(run->diary.at(12).at("sleep"), 4);

  s->restartButton()->click();
  ask = openConfirm();
  ASSERT_NE(ask, nullptr);
  ask->confirmButton()->click();
  settle();
  auto fresh = practice->plan("home");
  ASSERT_NE(fresh, nullptr);
  // The new run starts today, with no ticks and no diary.
  EXPECT_EQ(fresh->start, "2026-03-20");
  EXPECT_TRUE(fresh->done.empty());
  EXPECT_TRUE(fresh->diary.empty());
  EXPECT_EQ(s->dayLine()->text(), QStringLiteral("Day 1 / 30 · Week 1"));
  EXPECT_FALSE(s->taskBox(0, 1)->isChecked());
  // The work plan is untouched.
  EXPECT_EQ(practice->plan("work")->done.values(), std::vector<std::string>{"1.1"});
}

TEST_F(PlanTest, ShareProgressHandsThePlanTextWithTheTitleAsSubject) {
  auto run = runOnDay("work", 10);
  run->done.insert("0.0");
  PlanScreen* s = open();
  QTest::mouseClick(s->segment(QStringLiteral("work")), Qt::LeftButton);
  s->shareButton()->click();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].subject, QStringLiteral("30-day workplace Vaastu plan"));
  // The shared text is what planText builds for the work run on the fixed date.
  EXPECT_EQ(shared[0].text, str(planText(*data, "work", *run, kToday)));
  EXPECT_TRUE(shared[0].text.contains(QStringLiteral("Day 10 / 30 · 1 / ")));
}

TEST(NumberEntryParse, ReadsIntegersAndDecimalsOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // A decimal comma, words, "inf" and "nan" are all refused. Surrounding spaces and a missing
  // leading zero are accepted.
  const Case cases[] = {{"7", 7},
                        {" 7.5 ", 7.5},
                        {".5", 0.5},
                        {"", std::nullopt},
                        {"   ", std::nullopt},
                        {"7,5", std::nullopt},
                        {"abc", std::nullopt},
                        {"inf", std::nullopt},
                        {"nan", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(NumberEntry::parse(QString::fromLatin1(c.text)), c.value) << c.text;
  EXPECT_EQ(NumberEntry::format(7), QStringLiteral("7"));
  // Whole numbers are written without a decimal part, and other numbers keep their digits.
  EXPECT_EQ(NumberEntry::format(7.25), QStringLiteral("7.25"));
}

}  // namespace
}  // namespace vaastu
