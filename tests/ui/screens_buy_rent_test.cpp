// The Buy / Rent tab and the property editor: ranking, the list and its share button, and an
// editor that stores every change at once, a new property only from its first change.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "engine/practice_reports.h"
#include "practice_support.h"
#include "screens/buy_rent_screen.h"
#include "screens/practice_widgets.h"
#include "screens/property_editor.h"
#include "widgets/hud_switch.h"
#include "widgets/plain_card.h"
#include "widgets/score_ring.h"

namespace vaastu {
namespace {

using namespace screentest;

// The practice, data, window, shared and restartedPractice used below come from
// PracticeScreenTest.
class BuyRentTest : public PracticeScreenTest {
 protected:
  // Readiness is checked at once, with no wait.
  BuyRentScreen* open() {
    auto* s = host(new BuyRentScreen(practice.get()));
    EXPECT_TRUE(s->isReady());
    return s;
  }

  // Stores a property under a new id and returns that same pointer. Later tests compare the
  // editor's object and the store's object against it.
  std::shared_ptr<PropertyEval> add(const std::string& name, const std::string& kind,
                                    TextMap ratings = {}, bool rental = false) {
    auto p = std::make_shared<PropertyEval>(newId(), kind);
    p->name = name;
    p->ratings = std::move(ratings);
    p->rental = rental;
    EXPECT_TRUE(waitFor(practice->upsertProperty(p)));
    return p;
  }

  static QStringList titles(const BuyRentScreen* s) {
    QStringList out;
    for (PropertyTile* t : s->tiles()) out << t->title();
    return out;
  }

  // Opens a new checklist of `kind` with the real button and gives its editor.
  PropertyEditor* startChecklist(BuyRentScreen* s, const char* kind) {
    (std::string(kind) == "plot" ? s->checkPlotButton() : s->checkFlatButton())->click();
    // Lets the click's effects run before the editor is read.
    settle();
    PropertyEditor* e = s->editor();
    EXPECT_NE(e, nullptr);
    return e;
  }

  // Formats a checklist item the way the callouts list it, as "• " followed by the item's text.
  static QString itemText(const PracticeData& d, const char* kind, const char* key) {
    return QStringLiteral("• ") + str(vaastu::itemText(d, kind, key));
  }
};

// With no properties stored, the screen shows the numbered due-diligence steps and both check
// buttons. There is no share button, list title or tiles.
TEST_F(BuyRentTest, EmptyStoreShowsGuideBothChecksAndTheInvitation) {
  BuyRentScreen* s = open();
  const QList<QLabel*> steps = namedChildren<QLabel>(s, QStringLiteral("buyrent.step"));
  // One label per due-diligence step, numbered from 1.
  ASSERT_EQ(steps.size(), static_cast<int>(data->dueDiligence().size()));
  EXPECT_EQ(steps.first()->text(), QStringLiteral("1. ") + str(data->dueDiligence().front()));
  EXPECT_TRUE(
      steps.last()->text().startsWith(QString::number(steps.size()) + QStringLiteral(". ")));
  EXPECT_TRUE(s->checkFlatButton()->isVisible());
  EXPECT_TRUE(s->checkPlotButton()->isVisible());
  EXPECT_FALSE(s->shareButton()->isVisible());
  auto* empty = s->findChild<PlainCard*>(QStringLiteral("buyrent.empty"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->label()->text(),
            QStringLiteral("Add each property you are considering, rate it, and the best options "
                           "rise to the top."));
  EXPECT_EQ(s->listTitle(), nullptr);
  EXPECT_TRUE(s->tiles().isEmpty());
}

struct ListCase {
  const char* name;
  int properties;
  const char* title;
  bool shareShown;
};

class BuyRentListTest : public BuyRentTest, public ::testing::WithParamInterface<ListCase> {};

// From two properties on, the title adds "best first" and the share button appears. One property
// has nothing to compare with.
TEST_P(BuyRentListTest, TitleAndShareButtonFollowTheNumberOfProperties) {
  for (int i = 0; i < GetParam().properties; ++i) add("House " + std::to_string(i), "flat");
  BuyRentScreen* s = open();
  ASSERT_NE(s->listTitle(), nullptr);
  EXPECT_EQ(s->listTitle()->text(), QString::fromUtf8(GetParam().title));
  EXPECT_EQ(s->shareButton()->isVisible(), GetParam().shareShown);
  EXPECT_EQ(s->tiles().size(), GetParam().properties);
}

INSTANTIATE_TEST_SUITE_P(Counts, BuyRentListTest,
                         ::testing::Values(ListCase{"One", 1, "Your options", false},
                                           ListCase{"Two", 2, "Your options, best first", true},
                                           ListCase{"Three", 3, "Your options, best first", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scores are averaged over known ratings. "good" alone gives 100, and "fair" alone gives 50.
// "good" with "poor" also gives 50, and equal scores keep their store order. "Unknown keys" has
// ratings that match no checklist entry, so it has no score and sorts after every scored tile,
// ahead of "Unrated plot" by store order.
TEST_F(BuyRentTest, TilesAreRankedAndUnknownRatingKeysSortLast) {
  add("Unknown keys", "flat", {{"entrance", "splendid"}, {"kitchen", "meh"}});
  add("Fair flat", "flat", {{"entrance", "fair"}});
  add("Unrated plot", "plot");
  add("Good flat", "flat", {{"entrance", "good"}, {"kitchen", "poor"}});
  add("Best plot", "plot", {{"shape", "good"}}, true);
  BuyRentScreen* s = open();
  EXPECT_EQ(titles(s),
            qsl({"Best plot", "Fair flat", "Good flat", "Unknown keys", "Unrated plot"}));

  const QList<PropertyTile*> tiles = s->tiles();
  EXPECT_EQ(tiles[0]->shownScore(), 100);
  EXPECT_EQ(tiles[1]->shownScore(), 50);
  EXPECT_EQ(tiles[2]->shownScore(), 50);  // equal scores keep their order in the store
  // Without a known rating there is no score: the kind's icon instead of a ring.
  EXPECT_EQ(tiles[3]->shownScore(), -1);
  EXPECT_EQ(tiles[3]->findChild<ScoreRing*>(), nullptr);
  EXPECT_NE(tiles[3]->findChild<QLabel*>(QStringLiteral("tileKindIcon")), nullptr);

  const int flats = static_cast<int>(data->checklist("flat").size());
  const int plots = static_cast<int>(data->checklist("plot").size());
  // The subtitle is the kind, then "renting" if rented, then the rated count over the checklist
  // size, then the verdict and any hard limits. A tile without a score shows no verdict, though
  // its unknown keys still count as rated.
  EXPECT_EQ(tiles[0]->subtitle(),
            QStringLiteral("Plot · renting · 1 / %1 rated · Strong Vaastu").arg(plots));
  EXPECT_EQ(tiles[2]->subtitle(),
            QStringLiteral("Flat · 2 / %1 rated · Needs remedies · ⚠ 1 hard limit").arg(flats));
  EXPECT_EQ(tiles[3]->subtitle(), QStringLiteral("Flat · 2 / %1 rated").arg(flats));
}

// The comparison is handed over in ranked order, the rated flat before the plot. A blank name
// appears as "Unnamed property".
TEST_F(BuyRentTest, ShareComparisonHandsTheRankedComparisonToShareText) {
  auto plot = add("", "plot");
  auto flat = add("Sunrise Apartments 4B", "flat", {{"entrance", "good"}});
  BuyRentScreen* s = open();
  s->shareButton()->click();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].subject, QStringLiteral("Vaastu property comparison"));
  EXPECT_EQ(shared[0].text, str(comparisonText(*data, std::vector<PropertyEval>{*flat, *plot})));
  EXPECT_TRUE(shared[0].text.contains(QStringLiteral("• Unnamed property (Plot): not rated yet")));
}

// A key of 0 means the Back button is clicked instead of a key being pressed.
struct BackCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
};

class EditorBackTest : public BuyRentTest, public ::testing::WithParamInterface<BackCase> {};

// However the editor is left, it is destroyed and nothing is stored. The store stays empty even
// after a restart.
TEST_P(EditorBackTest, LeavingAnUntouchedChecklistStoresNothing) {
  BuyRentScreen* s = open();
  PropertyEditor* e = startChecklist(s, "plot");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isVisible());
  // The editor covers the whole window.
  EXPECT_EQ(e->geometry(), window->rect());  // over the whole window
  EXPECT_EQ(e->title(), QStringLiteral("Plot checklist"));
  EXPECT_FALSE(e->deleteButton()->isVisible());
  QPointer<PropertyEditor> editor(e);
  if (GetParam().key == 0) {
    e->backButton()->click();
  } else {
    QTest::keyClick(e->nameField(), static_cast<Qt::Key>(GetParam().key), GetParam().modifiers);
  }
  settle();
  EXPECT_TRUE(editor.isNull());
  EXPECT_TRUE(practice->properties().empty());
  EXPECT_NE(s->findChild<PlainCard*>(QStringLiteral("buyrent.empty")), nullptr);
  EXPECT_TRUE(restartedPractice()->properties().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, EditorBackTest,
                         ::testing::Values(BackCase{"BackButton", 0, Qt::NoModifier},
                                           BackCase{"Escape", Qt::Key_Escape, Qt::NoModifier},
                                           BackCase{"AltLeft", Qt::Key_Left, Qt::AltModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first key stores the property. Later keys replace that same record, and the restarted store
// sees the full name.
TEST_F(BuyRentTest, FirstLetterStoresTheNewPropertyAndShowsDelete) {
  BuyRentScreen* s = open();
  PropertyEditor* e = startChecklist(s, "flat");
  EXPECT_EQ(e->title(), QStringLiteral("Flat checklist"));
  QTest::keyClicks(e->nameField(), QStringLiteral("G"));
  ASSERT_EQ(practice->properties().size(), 1u);
  EXPECT_EQ(practice->properties()[0]->name, "G");
  EXPECT_EQ(practice->properties()[0]->kind, "flat");
  EXPECT_TRUE(e->deleteButton()->isVisible());
  QTest::keyClicks(e->nameField(), QStringLiteral("reen Park"));
  ASSERT_EQ(practice->properties().size(), 1u);  // replaced, not appended
  EXPECT_EQ(restartedPractice()->properties().at(0)->name, "Green Park");
  // The tab behind the editor already lists it.
  EXPECT_EQ(titles(s), qsl({"Green Park"}));
}

// The name field keeps its blanks while the stored name is empty. The notes are stored trimmed,
// and the tile falls back to "Unnamed property".
TEST_F(BuyRentTest, BlankNameIsStoredEmptyWhileTheFieldKeepsTheBlanks) {
  BuyRentScreen* s = open();
  PropertyEditor* e = startChecklist(s, "flat");
  QTest::keyClicks(e->nameField(), QStringLiteral("   "));
  QTest::keyClicks(e->notesField(), QStringLiteral("  corner plot  "));
  EXPECT_EQ(e->nameField()->text(), QStringLiteral("   "));
  EXPECT_EQ(e->notesField()->toPlainText(), QStringLiteral("  corner plot  "));
  ASSERT_EQ(practice->properties().size(), 1u);
  EXPECT_EQ(practice->properties()[0]->name, "");
  EXPECT_EQ(practice->properties()[0]->notes, "corner plot");
  e->backButton()->click();
  settle();
  EXPECT_EQ(titles(s), qsl({"Unnamed property"}));
}

// Clicking the checked rating clears it. Adding good to fair gives 75, clearing fair leaves 100,
// and clearing the last rating gives 0 with the prompt text.
TEST_F(BuyRentTest, ChoosingTheSelectedRatingAgainClearsIt) {
  auto p = add("Lake View", "flat", {{"kitchen", "fair"}});
  BuyRentScreen* s = open();
  ASSERT_EQ(s->tiles().size(), 1);
  s->tiles()[0]->click();
  settle();
  PropertyEditor* e = s->editor();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->deleteButton()->isVisible());
  EXPECT_TRUE(e->ratingButton("kitchen", "fair")->isChecked());

  QPushButton* good = e->ratingButton("entrance", "good");
  ASSERT_NE(good, nullptr);
  QTest::mouseClick(good, Qt::LeftButton);
  EXPECT_TRUE(good->isChecked());
  EXPECT_EQ(practice->properties()[0]->ratings.size(), 2u);
  EXPECT_EQ(e->scoreRing()->score(), 75);

  QTest::mouseClick(e->ratingButton("kitchen", "fair"), Qt::LeftButton);
  EXPECT_FALSE(e->ratingButton("kitchen", "fair")->isChecked());
  EXPECT_EQ(practice->properties()[0]->ratings, (TextMap{{"entrance", "good"}}));
  EXPECT_EQ(e->scoreRing()->score(), 100);

  // Clearing the last one leaves no score: the ring shows 0 and the prompt returns.
  QTest::mouseClick(good, Qt::LeftButton);
  EXPECT_TRUE(practice->properties()[0]->ratings.empty());
  EXPECT_EQ(e->scoreRing()->score(), 0);
  EXPECT_EQ(e->scoreText(), QStringLiteral("Rate the points below"));
  e->backButton()->click();
  settle();
  EXPECT_TRUE(s->tiles()[0]->subtitle().contains(
      QStringLiteral("0 / %1 rated").arg(data->checklist("flat").size())));
}

// When buying, a poor entrance is a hard limit and a poor master bedroom is fixable. Renting moves
// both to fixables, removes the hard-limits callout and moves the high-impact mark from shape to
// daylight.
TEST_F(BuyRentTest, RentingMovesPoorRatingsToFixableAndChangesHighImpactMarks) {
  add("Old Town", "flat", {{"entrance", "poor"}, {"master_bedroom", "poor"}, {"daylight", "good"}});
  BuyRentScreen* s = open();
  s->tiles()[0]->click();
  settle();
  PropertyEditor* e = s->editor();
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->rentalNote()->isVisible());
  ASSERT_NE(e->hardLimitsCallout(), nullptr);
  EXPECT_EQ(e->hardLimitsCallout()->lines(), QStringList{itemText(*data, "flat", "entrance")});
  ASSERT_NE(e->fixablesCallout(), nullptr);
  EXPECT_EQ(e->fixablesCallout()->lines(), QStringList{itemText(*data, "flat", "master_bedroom")});
  // Buying: the points of weight 3 carry the mark, whether a tenant lives with them or not.
  EXPECT_FALSE(e->highImpactMark("shape")->isHidden());
  EXPECT_TRUE(e->highImpactMark("daylight")->isHidden());
  EXPECT_EQ(e->scoreText(), QStringLiteral("Think twice"));

  QTest::mouseClick(e->rentalSwitch(), Qt::LeftButton);
  EXPECT_TRUE(e->rentalSwitch()->isChecked());
  EXPECT_TRUE(practice->properties()[0]->rental);
  EXPECT_TRUE(e->rentalNote()->isVisible());
  EXPECT_EQ(e->rentalNote()->text(), str(data->rentalNote()));
  EXPECT_EQ(e->hardLimitsCallout(), nullptr);
  ASSERT_NE(e->fixablesCallout(), nullptr);
  EXPECT_EQ(e->fixablesCallout()->lines(),
            (QStringList{itemText(*data, "flat", "entrance"),
                         itemText(*data, "flat", "master_bedroom")}));
  // Renting: the tenant's points carry it instead.
  EXPECT_TRUE(e->highImpactMark("shape")->isHidden());
  EXPECT_FALSE(e->highImpactMark("daylight")->isHidden());
  EXPECT_EQ(e->highImpactMark("daylight")->toolTip(), QStringLiteral("High impact"));
  EXPECT_EQ(e->scoreRing()->score(), 33);
}

// Chosen essentials are kept in click order, here index 1 then index 0. Clicking a chip again
// removes its entry.
TEST_F(BuyRentTest, EssentialsChipsAddAndRemoveTheirEntry) {
  BuyRentScreen* s = open();
  PropertyEditor* e = startChecklist(s, "plot");
  ASSERT_EQ(e->essentialChips().size(), static_cast<int>(data->essentials().size()));
  QTest::mouseClick(e->essentialChips()[1], Qt::LeftButton);
  QTest::mouseClick(e->essentialChips()[0], Qt::LeftButton);
  ASSERT_EQ(practice->properties().size(), 1u);
  EXPECT_EQ(practice->properties()[0]->essentials.values(),
            (std::vector<std::string>{data->essentials()[1], data->essentials()[0]}));
  QTest::mouseClick(e->essentialChips()[1], Qt::LeftButton);
  EXPECT_FALSE(e->essentialChips()[1]->isChecked());
  EXPECT_EQ(practice->properties()[0]->essentials.values(),
            std::vector<std::string>{data->essentials()[0]});
}

// Back and Escape on the confirmation both keep the property. Confirm deletes it, the editor is
// destroyed later, and the store is empty even after a restart.
TEST_F(BuyRentTest, DeleteAsksFirstBackKeepsAndDeleteRemoves) {
  add("Keep me", "flat");
  BuyRentScreen* s = open();
  s->tiles()[0]->click();
  settle();
  QPointer<PropertyEditor> e = s->editor();
  ASSERT_TRUE(e);
  e->deleteButton()->click();
  ConfirmDialog* ask = openConfirm();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->windowTitle(), QStringLiteral("Delete this property?"));
  EXPECT_EQ(ask->confirmButton()->text(), QStringLiteral("Delete"));
  ask->backButton()->click();
  settle();
  EXPECT_EQ(practice->properties().size(), 1u);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->isVisible());

  // Escape on the dialog counts as Back too.
  e->deleteButton()->click();
  ask = openConfirm();
  ASSERT_NE(ask, nullptr);
  QTest::keyClick(ask, Qt::Key_Escape);
  settle();
  EXPECT_EQ(practice->properties().size(), 1u);
  ASSERT_TRUE(e);

  e->deleteButton()->click();
  ask = openConfirm();
  ASSERT_NE(ask, nullptr);
  ask->confirmButton()->click();
  EXPECT_TRUE(waitUntil([&] { return e.isNull(); }, 3000));
  EXPECT_TRUE(practice->properties().empty());
  EXPECT_NE(s->findChild<PlainCard*>(QStringLiteral("buyrent.empty")), nullptr);
  EXPECT_TRUE(restartedPractice()->properties().empty());
}

// The editor starts on its own copy of the stored property. After the first change, the store
// holds the editor's object while the original stays unchanged.
TEST_F(BuyRentTest, EditorWorksOnACopyUntilItsFirstChange) {
  auto stored = add("Original", "flat", {{"entrance", "good"}});
  BuyRentScreen* s = open();
  s->tiles()[0]->click();
  settle();
  PropertyEditor* e = s->editor();
  ASSERT_NE(e, nullptr);
  EXPECT_NE(&e->property(), stored.get());
  EXPECT_EQ(e->property(), *stored);
  QTest::keyClicks(e->nameField(), QStringLiteral(" 2"));
  ASSERT_EQ(practice->properties().size(), 1u);
  EXPECT_EQ(practice->properties()[0].get(), &e->property());
  EXPECT_EQ(practice->properties()[0]->name, "Original 2");
  EXPECT_EQ(stored->name, "Original");
}

// Return on a focused tile opens it. After that, 80 Tab presses must never move focus out of the
// editor.
TEST_F(BuyRentTest, KeyboardStaysInsideTheEditorAndEnterOpensATile) {
  add("Tile", "flat");
  BuyRentScreen* s = open();
  s->tiles()[0]->setFocus();
  QTest::keyClick(s->tiles()[0], Qt::Key_Return);
  settle();
  PropertyEditor* e = s->editor();
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 80; ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(e->isAncestorOf(focus)) << i << " " << focus->objectName().toStdString();
    QTest::keyClick(focus, Qt::Key_Tab);
  }
}

}  // namespace
}  // namespace vaastu
