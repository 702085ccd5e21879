// The practice screens, the floor-plan panel and the reference guides update in place: a change
// of the store keeps the cards, rows and fields that still apply (the same objects, with new
// texts), adds or removes rows only when the set of records changes, keeps expanded cards
// expanded and leaves the focus where the user put it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <chrono>
#include <functional>

#include "engine/practice_audit.h"
#include "engine/practice_reports.h"
#include "practice_support.h"
#include "screens/audit_editor.h"
#include "screens/audit_screen.h"
#include "screens/buy_rent_screen.h"
#include "screens/floor_plan_page.h"
#include "screens/plan_screen.h"
#include "screens/practice_widgets.h"
#include "screens/property_editor.h"
#include "screens/remedies_screen.h"
#include "screens/rooms_screen.h"
#include "widgets/card_button.h"
#include "widgets/expandable_card.h"
#include "widgets/kv_row.h"
#include "widgets/score_ring.h"

namespace vaastu {
namespace {

using namespace screentest;
using namespace std::chrono;

// Each test below hosts a practice screen, keeps QPointers to its widgets, changes the store and
// then checks that the very same objects are still there, only with new texts or states.
class InPlaceTest : public PracticeScreenTest {
 protected:
  // The editors and other dialogs a test opens stay on screen as top-level widgets; rejecting
  // every visible QDialog closes them before the base teardown, which deletes only confirmation
  // dialogs.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    PracticeScreenTest::TearDown();
  }

  // A flat evaluation with the given id, name and ratings; a rating map such as {{"entrance",
  // "good"}} is all the ranking tests need to set a score.
  std::shared_ptr<PropertyEval> property(const std::string& id, const std::string& name,
                                         TextMap ratings = {}) {
    auto p = std::make_shared<PropertyEval>(id, "flat");
    p->name = name;
    p->ratings = std::move(ratings);
    return p;
  }

  // Gives an empty QString when the row is null or has no such label, so a missing row fails the
  // comparison instead of crashing.
  static QString labelText(const QWidget* row, const char* name) {
    const auto* l = row ? row->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return l ? l->text() : QString();
  }
};

// ---------------------------------------------------------------------------------------------
// Keyed lists: the Buy / Rent tiles and the audits of the Site audit tab.

struct ListCase {
  // The instance name, which PrintTo and the name generator of the suite both use.
  const char* name;
  // A new screen over the stores (not yet shown).
  std::function<QWidget*(ScreenContext&)> make;
  // Stores record `id` named `name` (a new one, or a changed copy of a stored one).
  std::function<void(PracticeStore&, const std::string& id, const std::string& name)> put;
  // Deletes record `id` from the store.
  std::function<void(PracticeStore&, const std::string& id)> remove;
  // The object name of a record's row, less the record's id, and of the label with its name.
  const char* rowPrefix;
  // Object name of the label inside a row that shows the record's name.
  const char* titleLabel;
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

// Parameterised over ListCase, so one test body checks both keyed lists.
class InPlaceListTest : public InPlaceTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  // Builds the object name from the case's prefix and the id, e.g. "buyrent.tile." + "a" gives
  // "buyrent.tile.a"; null when no such row exists.
  QWidget* rowOf(const char* id) const {
    return screen->findChild<QWidget*>(QString::fromLatin1(GetParam().rowPrefix) +
                                       QString::fromLatin1(id));
  }
  // Set by the test body once the screen is hosted, since rowOf searches under it.
  QWidget* screen = nullptr;
};

TEST_P(InPlaceListTest, RowsAreKeptByRecordAndOnlyAChangedSetAddsOrRemovesRows) {
  const ListCase& c = GetParam();
  c.put(*practice, "a", "Alpha");
  c.put(*practice, "b", "Beta");
  ScreenContext context;
  context.vaastu = store.get();
  context.practice = practice.get();
  // The two records are stored before the screen is made, so its first build already holds rows
  // "a" and "b".
  screen = host(c.make(context));
  // QPointer turns null when its widget is deleted, so the later checks tell a kept row from one
  // that was destroyed and rebuilt.
  QPointer<QWidget> a = rowOf("a");
  QPointer<QWidget> b = rowOf("b");
  ASSERT_TRUE(a && b);
  QPointer<QLabel> aTitle = a->findChild<QLabel*>(QString::fromLatin1(c.titleLabel));
  ASSERT_TRUE(aTitle);

  // A changed record: the same row and label, with the new name.
  c.put(*practice, "a", "Alpha Prime");
  // Lets queued change notifications reach the screen before anything is checked.
  settle();
  // All three pointers still alive means neither row nor label was rebuilt for a mere rename.
  ASSERT_TRUE(a && b && aTitle);
  EXPECT_EQ(rowOf("a"), a.data());
  EXPECT_EQ(aTitle->text(), QStringLiteral("Alpha Prime"));

  // A new record: one row more, the others untouched.
  c.put(*practice, "c", "Gamma");
  settle();
  ASSERT_TRUE(a && b);
  QPointer<QWidget> added = rowOf("c");
  ASSERT_TRUE(added);
  EXPECT_EQ(labelText(added, c.titleLabel), QStringLiteral("Gamma"));
  // The added row must be shown, not merely created as a hidden child.
  EXPECT_TRUE(added->isVisible());

  // A removed record: its row goes, the others stay.
  c.remove(*practice, "b");
  settle();
  // A null pointer proves the row object was deleted, not just hidden.
  EXPECT_FALSE(b);
  EXPECT_EQ(rowOf("b"), nullptr);
  EXPECT_TRUE(a && added);
  // After removing "b" only "a" and "c" are left, so exactly two CardButtons carry the row prefix.
  EXPECT_EQ(namedChildren<CardButton>(screen, QString::fromLatin1(c.rowPrefix)).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, InPlaceListTest,
    ::testing::Values(
        ListCase{
            "BuyRent",
            [](ScreenContext& context) -> QWidget* { return new BuyRentScreen(context.practice); },
            [](PracticeStore& store, const std::string& id, const std::string& name) {
              // Each call builds a fresh object with the same id, which the store is expected to
              // treat as a change of the stored record.
              auto p = std::make_shared<PropertyEval>(id, "flat");
              p->name = name;
              EXPECT_TRUE(uitest::waitFor(store.upsertProperty(p)));
            },
            [](PracticeStore& store, const std::string& id) {
              EXPECT_TRUE(uitest::waitFor(store.removeProperty(id)));
            },
            "buyrent.tile.", "tileTitle"},
        ListCase{"Audits",
                 [](ScreenContext& context) -> QWidget* { return new AuditScreen(context); },
                 [](PracticeStore& store, const std::string& id, const std::string& name) {
                   // The client name plays the part of the record's name: the label the case names
                   // must show it.
                   auto a = std::make_shared<Audit>(id, "2025-03-07", "", "");
                   a->client = name;
                   EXPECT_TRUE(uitest::waitFor(store.upsertAudit(a)));
                 },
                 [](PracticeStore& store, const std::string& id) {
                   EXPECT_TRUE(uitest::waitFor(store.removeAudit(id)));
                 },
                 "audit.row.", "auditTitle"}),
    [](const auto& info) { return std::string(info.param.name); });

// A re-rated property moves up the list as the same tile, with its new score in the same ring.
TEST_F(InPlaceTest, BuyRentTileFollowsItsScoreAndRank) {
  // Entrance "fair" against "poor" ranks Alpha first, so Beta starts as the second tile.
  ASSERT_TRUE(waitFor(practice->upsertProperty(property("a", "Alpha", {{"entrance", "fair"}}))));
  ASSERT_TRUE(waitFor(practice->upsertProperty(property("b", "Beta", {{"entrance", "poor"}}))));
  auto* s = host(new BuyRentScreen(practice.get()));
  ASSERT_EQ(s->tiles().size(), 2);
  QPointer<PropertyTile> beta = s->tiles()[1];
  ASSERT_EQ(beta->title(), QStringLiteral("Beta"));
  // The ring inside Beta's tile; after the re-rating it must be the same ring object with a new
  // score.
  QPointer<ScoreRing> ring = beta->findChild<ScoreRing*>();
  ASSERT_TRUE(ring);
  const int before = ring->score();

  // With entrance "good" Beta's score becomes 100, which is above Alpha's, so the list reorders.
  ASSERT_TRUE(waitFor(practice->upsertProperty(property("b", "Beta", {{"entrance", "good"}}))));
  settle();
  ASSERT_TRUE(beta && ring);
  EXPECT_EQ(s->tiles()[0], beta.data());  // now ranked first
  EXPECT_EQ(beta->findChild<ScoreRing*>(), ring.data());
  EXPECT_EQ(ring->score(), 100);
  EXPECT_NE(ring->score(), before);
  EXPECT_EQ(beta->shownScore(), 100);
  // The new rank shows on screen as well: Beta's tile now lies above the other tile.
  EXPECT_LT(beta->mapTo(s, QPoint()).y(), s->tiles()[1]->mapTo(s, QPoint()).y());
}

// The editor's score card and call-outs are set, not rebuilt, and typing stays where it was.
TEST_F(InPlaceTest, PropertyEditorUpdatesItsScoreCardAndKeepsTheFocusInTheName) {
  auto p = property("p", "Home", {{"entrance", "good"}});
  ASSERT_TRUE(waitFor(practice->upsertProperty(p)));
  auto* s = host(new BuyRentScreen(practice.get()));
  // The editor opens over the existing property, whose single "good" rating gives no hard-limits
  // call-out yet.
  PropertyEditor* e = s->openProperty(p);
  ASSERT_NE(e, nullptr);
  settle();
  QPointer<ScoreRing> ring = e->scoreRing();
  QPointer<QLineEdit> name = e->nameField();
  ASSERT_TRUE(ring && name);
  // The name field gets the focus first; QAbstractButton::click() does not move the focus, so a
  // change of focus during the loop could only come from the editor rebuilding itself.
  name->setFocus(Qt::OtherFocusReason);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), name.data());
  EXPECT_EQ(e->hardLimitsCallout(), nullptr);

  // One rating click, and whether the hard-limits call-out must be visible after it.
  struct Step {
    const char* item;
    const char* rating;
    bool hardLimits;
  };
  QPointer<Callout> limits;
  // Entrance poor brings the call-out; kitchen good leaves it, as entrance is still poor; entrance
  // good clears it, which ends with both ratings good and a score of 100.
  for (const Step& step : {Step{"entrance", "poor", true}, Step{"kitchen", "good", true},
                           Step{"entrance", "good", false}}) {
    SCOPED_TRACE(std::string(step.item) + "=" + step.rating);
    QPushButton* b = e->ratingButton(step.item, step.rating);
    ASSERT_NE(b, nullptr);
    b->click();
    settle();
    ASSERT_TRUE(ring && name);
    EXPECT_EQ(e->scoreRing(), ring.data());
    EXPECT_EQ(QApplication::focusWidget(), name.data());
    EXPECT_EQ(e->hardLimitsCallout() != nullptr, step.hardLimits);
    if (step.hardLimits) {
      // The first call-out seen is remembered, and every later step where it shows must present
      // that same object.
      if (!limits) limits = e->hardLimitsCallout();
      EXPECT_EQ(e->hardLimitsCallout(), limits.data());  // the same call-out, kept
    }
  }
  EXPECT_TRUE(limits);  // hidden, not deleted
  EXPECT_EQ(ring->score(), 100);
}

// ---------------------------------------------------------------------------------------------
// The 30-day plan.

class InPlacePlanTest : public InPlaceTest {
 protected:
  static constexpr year_month_day kToday{year(2026), month(3), day(20)};

  // Starts the "home" plan so that the pinned today is plan day `dayNumber`, then opens the plan
  // screen on it.
  PlanScreen* openOnDay(int dayNumber) {
    // Day 1 is the start, so the start lies dayNumber - 1 days back: for day 10 that is nine days
    // before today.
    const year_month_day start{sys_days(kToday) - days(dayNumber - 1)};
    EXPECT_TRUE(waitFor(practice->startPlan("home", ymd(start))));
    run = practice->plan("home");
    // Sleep on day 1 (3) and on the current day (4) make up the one comparison row, shown as "3.0
    // → 4.0  ▲".
    run->diary[1]["sleep"] = 3;
    run->diary[dayNumber]["sleep"] = 4;
    // The diary is edited directly on the stored run, so notifyChanged is what tells the screens
    // about it.
    EXPECT_TRUE(waitFor(practice->notifyChanged()));
    // The clock lambda pins today, so the plan's current day never depends on the real date.
    auto* s = host(new PlanScreen(practice.get(), [] { return kToday; }));
    EXPECT_TRUE(s->isRunning());
    return s;
  }

  std::shared_ptr<PlanRun> run;
};

TEST_F(InPlacePlanTest, TickingAndTheDiaryKeepCardsRowsFieldsAndExpansion) {
  PlanScreen* s = openOnDay(10);
  QPointer<ScoreRing> ring = s->progressRing();
  QPointer<ExpandableCard> week1 = s->weekCard(0);
  QPointer<ExpandableCard> week2 = s->weekCard(1);
  QPointer<QCheckBox> box = s->taskBox(0, 1);
  QPointer<NumberEntry> hours = s->numberEntry("hours_slept");
  ASSERT_TRUE(ring && week1 && week2 && box && hours);
  ASSERT_EQ(s->comparisonRows().size(), 1);
  QPointer<KV> sleep = s->comparisonRows()[0];
  EXPECT_EQ(sleep->valueLabel()->text(), QStringLiteral("3.0 → 4.0  ▲"));
  // Week 1 is opened by hand here, while week 2 is already expanded without any action, as the
  // next check requires.
  week1->setExpanded(true);  // the user opens a past week
  EXPECT_TRUE(week2->isExpanded());
  hours->setFocus(Qt::OtherFocusReason);
  // "7" is typed but not committed, so the store never receives it; the refresh must not overwrite
  // the field.
  QTest::keyClicks(hours, QStringLiteral("7"));
  settle();
  ASSERT_EQ(QApplication::focusWidget(), hours.data());

  // A change made elsewhere: a task ticked and the diary edited in the store.
  run->done.insert("0.1");
  // Lowering the current day's sleep from 4 to 2 flips the arrow of the comparison row.
  run->diary[10]["sleep"] = 2;
  ASSERT_TRUE(waitFor(practice->notifyChanged()));
  settle();

  ASSERT_TRUE(ring && week1 && week2 && box && hours && sleep);
  EXPECT_EQ(s->progressRing(), ring.data());
  EXPECT_GT(ring->score(), 0);
  EXPECT_EQ(s->taskBox(0, 1), box.data());
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(week1->isExpanded());
  EXPECT_TRUE(week2->isExpanded());
  EXPECT_TRUE(week1->header()->subtitle().startsWith(QStringLiteral("1 / ")));
  EXPECT_EQ(s->numberEntry("hours_slept"), hours.data());
  EXPECT_EQ(hours->text(), QStringLiteral("7"));
  EXPECT_EQ(QApplication::focusWidget(), hours.data());
  // Hours slept has no week-1 entry, so the comparison keeps its one row, with the new value.
  ASSERT_EQ(s->comparisonRows().size(), 1);
  EXPECT_EQ(s->comparisonRows()[0], sleep.data());
  EXPECT_EQ(sleep->valueLabel()->text(), QStringLiteral("3.0 → 2.0  ▼"));
  // After the change the value label is drawn below bold weight.
  EXPECT_LT(sleep->valueLabel()->font().weight(), QFont::Bold);
}

// ---------------------------------------------------------------------------------------------
// The audit editor.

TEST_F(InPlaceTest, AuditEditorKeepsFindingRowsAndTheFocusedFieldWhenFindingsAreAdded) {
  ScreenContext context;
  context.vaastu = store.get();
  context.practice = practice.get();
  auto* s = host(new AuditScreen(context));
  ASSERT_TRUE(waitUntil([s] { return s->isLoaded(); }));
  // The audit starts with a single finding "f1"; its card must survive when suggestions add
  // further findings.
  Audit a("a1", "2025-03-07", "", "");
  a.client = "Mehta";
  a.findings = {Finding("f1", "N", "Clutter", "", "low", "", true, false)};
  ASSERT_TRUE(waitFor(practice->upsertAudit(std::make_shared<Audit>(a))));
  settle();
  AuditEditor* e = s->open(*practice->audits().front());
  ASSERT_NE(e, nullptr);
  settle();
  QPointer<CardButton> f1 = e->findChild<CardButton*>(QStringLiteral("audit.finding.f1"));
  QPointer<QLineEdit> client = e->findChild<QLineEdit*>(QStringLiteral("audit.client"));
  ASSERT_TRUE(f1 && client);
  // The focus is put into the client field, which must still hold it, with its text unchanged,
  // after the finding list grows.
  client->setFocus(Qt::OtherFocusReason);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), client.data());
  const int before = namedChildren<CardButton>(e, QStringLiteral("audit.finding.")).size();

  // Placing Kitchen and Bathroom / Toilet in NE gives _suggestFindings something to add; the test
  // checks only that the count rises.
  store->setAnalyzer("Kitchen", "NE");
  store->setAnalyzer("Bathroom / Toilet", "NE");
  e->_suggestFindings();
  settle();

  ASSERT_TRUE(f1 && client);
  EXPECT_EQ(e->findChild<CardButton*>(QStringLiteral("audit.finding.f1")), f1.data());
  EXPECT_GT(namedChildren<CardButton>(e, QStringLiteral("audit.finding.")).size(), before);
  EXPECT_EQ(QApplication::focusWidget(), client.data());
  EXPECT_EQ(client->text(), QStringLiteral("Mehta"));
}

// ---------------------------------------------------------------------------------------------
// The floor plan's score panel.

TEST_F(InPlaceTest, FloorPlanScorePanelSetsItsRingAndChip) {
  // A first room placement, so the panel shows a ring with a score from the start.
  store->setAnalyzer("Kitchen", "SE");
  // The panel lives in a 1280 by 800 window; the page is parented to that window, not to the
  // holder.
  auto* holder = host(new QWidget, QSize(1280, 800));
  auto* page = new FloorPlanPage(store.get(), holder->window());
  page->open();
  settle();
  QPointer<ScoreRing> ring = page->scoreArea()->findChild<ScoreRing*>();
  ASSERT_TRUE(ring);
  const int before = ring->score();
  // Moving the kitchen from SE to NE must change the score of the same ring.
  store->setAnalyzer("Kitchen", "NE");
  settle();
  ASSERT_TRUE(ring);
  EXPECT_EQ(page->scoreArea()->findChild<ScoreRing*>(), ring.data());
  EXPECT_NE(ring->score(), before);
  // With no placements the panel shows a hint; the ring must survive, only hidden.
  store->clearAnalyzer();
  settle();
  EXPECT_TRUE(ring);
  EXPECT_FALSE(ring->isVisible());  // the hint instead, the ring kept for the next room
  // Dismissing the page before teardown leaves no open page behind for the next test.
  page->dismiss();
  settle();
}

// ---------------------------------------------------------------------------------------------
// The reference guides: a card's details are made when first opened and then kept.

struct GuideCase {
  // Instance name used for printing and for the test's name.
  const char* name;
  std::function<QWidget*()> make;
  // Picks one card from the made screen; `detail` is the object name of the label inside it.
  std::function<ExpandableCard*(QWidget*)> card;
  const char* detail;
  friend void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }
};

class InPlaceGuideTest : public InPlaceTest, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(InPlaceGuideTest, DetailsAreMadeOnFirstOpeningAndKept) {
  const GuideCase& c = GetParam();
  QWidget* screen = host(c.make());
  ExpandableCard* card = c.card(screen);
  ASSERT_NE(card, nullptr);
  // Before the first opening the detail label must not exist at all, not merely be hidden.
  EXPECT_EQ(card->findChild<QLabel*>(QString::fromLatin1(c.detail)), nullptr);
  QTest::mouseClick(card->header(), Qt::LeftButton);
  settle();
  QPointer<QLabel> detail = card->findChild<QLabel*>(QString::fromLatin1(c.detail));
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->isVisible());
  // The second click collapses the card and the third opens it again; the label from the first
  // opening must come back rather than a new one.
  QTest::mouseClick(card->header(), Qt::LeftButton);
  settle();
  EXPECT_FALSE(card->isExpanded());
  QTest::mouseClick(card->header(), Qt::LeftButton);
  settle();
  ASSERT_TRUE(detail);
  EXPECT_EQ(card->findChild<QLabel*>(QString::fromLatin1(c.detail)), detail.data());
  // Exactly one label by that name, so reopening added no duplicate beside the kept one.
  EXPECT_EQ(card->findChildren<QLabel*>(QString::fromLatin1(c.detail)).size(), 1);
  EXPECT_TRUE(detail->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Guides, InPlaceGuideTest,
    ::testing::Values(GuideCase{"Rooms", [] { return static_cast<QWidget*>(new RoomsScreen); },
                                [](QWidget* s) -> ExpandableCard* {
                                  // The cast holds because `make` of this case builds a
                                  // RoomsScreen.
                                  return static_cast<RoomsScreen*>(s)->card(2);
                                },
                                "roomNote"},
                      GuideCase{"Remedies",
                                [] { return static_cast<QWidget*>(new RemediesScreen); },
                                [](QWidget* s) -> ExpandableCard* {
                                  return static_cast<RemediesScreen*>(s)->card(3);
                                },
                                "remedyText"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vaastu
