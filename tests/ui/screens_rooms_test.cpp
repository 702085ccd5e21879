// The Rooms screen: fifteen expandable cards, driven by clicks and keys.
#include <gtest/gtest.h>

#include "engine/vaastu.h"
#include "screens/rooms_screen.h"
#include "screens/screen_table.h"
#include "screens_support.h"
#include "shell/home_shell.h"
#include "store/practice_store.h"
#include "widgets/expandable_card.h"

namespace vaastu {
namespace {

using namespace screentest;

// Fixture for the Rooms screen, with helpers that read one direction line of an expanded card.
class RoomsTest : public ScreenTest {
 protected:
  RoomsScreen* open() { return host(new RoomsScreen); }

  // Finds the line widget by its object name and returns the text of its "lineNames" label, or an
  // empty string when the card has no such line.
  static QString lineNames(const QWidget* card, const char* line) {
    const QWidget* w = card->findChild<QWidget*>(QString::fromLatin1(line));
    return w ? w->findChild<QLabel*>(QStringLiteral("lineNames"))->text() : QString();
  }
  static QString lineLabel(const QWidget* card, const char* line) {
    const QWidget* w = card->findChild<QWidget*>(QString::fromLatin1(line));
    return w ? w->findChild<QLabel*>(QStringLiteral("lineLabel"))->text() : QString();
  }
};

// There are fifteen cards, one per roomTable rule in table order, and all of them start collapsed.
TEST_F(RoomsTest, EveryRuleOnceInTableOrderAllCollapsed) {
  RoomsScreen* s = open();
  const auto rules = roomTable();
  ASSERT_EQ(s->cardCount(), 15);
  // namedChildren sorts by y, so onScreen[i] equal to card(i) proves that the index order is also
  // the order on screen.
  const QList<RoomCard*> onScreen = namedChildren<RoomCard>(s, QStringLiteral("rooms.card."));
  ASSERT_EQ(onScreen.size(), 15);
  for (int i = 0; i < 15; ++i) {
    const RoomRule& r = rules[static_cast<size_t>(i)];
    RoomCard* card = s->card(i);
    EXPECT_EQ(onScreen[i], card);
    // A card's object name is "rooms.card." plus the room name; the loop below finds cards by that
    // name.
    EXPECT_EQ(card->objectName(), QStringLiteral("rooms.card.") + str(r.room));
    EXPECT_FALSE(card->isExpanded());
    EXPECT_FALSE(card->details()->isVisible());
    EXPECT_EQ(card->header()->findChild<QLabel*>(QStringLiteral("roomTitle"))->text(), str(r.room));
    EXPECT_EQ(card->header()->findChild<QLabel*>(QStringLiteral("emoji"))->text(), str(r.icon));
    // The subtitle is "Ideal: " followed by the names of the ideal direction codes, as built by
    // directionNames.
    EXPECT_EQ(card->header()->findChild<QLabel*>(QStringLiteral("roomSubtitle"))->text(),
              QStringLiteral("Ideal: ") + RoomsScreen::directionNames(r.ideal));
    EXPECT_EQ(card->header()->accessibleName(), str(r.room));
  }
  // Rooms the Analyzer does not offer are in the guide too.
  for (const char* room :
       {"Dining Room", "Study Room", "Store / Heavy Storage", "Cash Locker / Safe"})
    EXPECT_NE(s->findChild<RoomCard*>(QStringLiteral("rooms.card.") + QString::fromUtf8(room)),
              nullptr);
}

// A click opens the Kitchen card, which is card 2, to show its note, its three direction lines and
// its remedy; a second click closes it.
TEST_F(RoomsTest, ClickExpandsShowingNoteLinesAndRemedy) {
  RoomsScreen* s = open();
  RoomCard* kitchen = s->card(2);
  ASSERT_EQ(kitchen->objectName(), QStringLiteral("rooms.card.Kitchen"));
  QTest::mouseClick(kitchen->header(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(kitchen->isExpanded());
  EXPECT_TRUE(kitchen->details()->isVisible());
  EXPECT_FALSE(s->card(1)->details()->isVisible());  // each card keeps its own state

  const RoomRule* rule = findRoom("Kitchen");
  EXPECT_EQ(kitchen->findChild<QLabel*>(QStringLiteral("roomNote"))->text(), str(rule->note));
  EXPECT_EQ(lineLabel(kitchen, "line.ideal"), QStringLiteral("Ideal"));
  EXPECT_EQ(lineNames(kitchen, "line.ideal"), QStringLiteral("South-East"));
  EXPECT_EQ(lineLabel(kitchen, "line.acceptable"), QStringLiteral("Acceptable"));
  EXPECT_EQ(lineNames(kitchen, "line.acceptable"), QStringLiteral("North-West"));
  EXPECT_EQ(lineLabel(kitchen, "line.avoid"), QStringLiteral("Avoid"));
  // The avoid names are joined with ", " in the rule's order.
  EXPECT_EQ(lineNames(kitchen, "line.avoid"), QStringLiteral("North-East, North, South-West"));
  EXPECT_EQ(kitchen->findChild<QLabel*>(QStringLiteral("roomRemedy"))->text(), str(rule->remedy));
  // The label column is 74 px in English.
  EXPECT_EQ(kitchen->findChild<QWidget*>(QStringLiteral("line.ideal"))
                ->findChild<QLabel*>(QStringLiteral("lineLabel"))
                ->width(),
            74);

  // A second click on the header closes the card and hides its details.
  QTest::mouseClick(kitchen->header(), Qt::LeftButton);
  settle();
  EXPECT_FALSE(kitchen->isExpanded());
  EXPECT_FALSE(kitchen->details()->isVisible());
}

// Space opens the focused card and Return closes it again.
TEST_F(RoomsTest, SpaceAndEnterToggleTheFocusedCard) {
  RoomsScreen* s = open();
  ExpandHeader* header = s->card(0)->header();
  header->setFocus(Qt::TabFocusReason);
  QTest::keyClick(header, Qt::Key_Space);
  settle();
  EXPECT_TRUE(s->card(0)->isExpanded());
  QTest::keyClick(header, Qt::Key_Return);
  settle();
  EXPECT_FALSE(s->card(0)->isExpanded());
}

// The rule is built by hand with an empty list of acceptable directions and an avoid list that
// includes the unknown code "X".
TEST_F(RoomsTest, RuleWithoutAcceptableDirectionsHasNoAcceptableLine) {
  const RoomRule rule{"Kitchen", "🍳", {"SE"}, {}, {"NE", "X"}, "note", "remedy"};
  RoomCard card(rule);
  card.setExpanded(true);  // the details are made when the card is first opened
  // An empty acceptable list leaves out the whole acceptable line, while the ideal line is still
  // there.
  EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("line.acceptable")), nullptr);
  EXPECT_NE(card.findChild<QWidget*>(QStringLiteral("line.ideal")), nullptr);
  // A code outside the direction table is shown as itself.
  EXPECT_EQ(lineNames(&card, "line.avoid"), QStringLiteral("North-East, X"));
}

// Under Hindi the room title, the subtitle's label and direction names, the line labels, the note
// and the remedy are all translated.
TEST_F(RoomsTest, HindiTranslatesLabelsTextsAndDirectionNames) {
  LanguageScope hindi("hi");
  RoomsScreen* s = open();
  RoomCard* card = s->card(0);
  card->setExpanded(true);
  settle();
  const RoomRule* rule = findRoom("Main Entrance / Door");
  EXPECT_EQ(card->header()->findChild<QLabel*>(QStringLiteral("roomTitle"))->text(),
            str(t(rule->room)));
  // This makes sure the room name has a Hindi entry, so the equality above actually tests
  // translation.
  EXPECT_NE(str(t(rule->room)), str(rule->room));
  // The ideal directions of the main entrance, in rule order: North, East, North-East, North-West.
  const QStringList ideal = {str(t("North")), str(t("East")), str(t("North-East")),
                             str(t("North-West"))};
  EXPECT_EQ(card->header()->findChild<QLabel*>(QStringLiteral("roomSubtitle"))->text(),
            str(t("Ideal")) + QStringLiteral(": ") + ideal.join(QStringLiteral(", ")));
  EXPECT_NE(str(t("North-West")), QStringLiteral("North-West"));
  EXPECT_EQ(lineLabel(card, "line.acceptable"), str(t("Acceptable")));
  EXPECT_EQ(lineNames(card, "line.acceptable"), str(t("West")));
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("roomNote"))->text(), str(t(rule->note)));
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("roomRemedy"))->text(), str(t(rule->remedy)));
}

// The label column is as wide as the widest label needs, never narrower than 74 pixels, and the
// same on all three lines.
TEST_F(RoomsTest, LongTranslatedLabelsWidenTheColumnOfAllThreeLinesAlike) {
  LanguageScope tamil("ta");
  RoomCard card(*findRoom("Kitchen"));
  card.resize(520, 600);
  card.setExpanded(true);
  card.show();
  settle();
  auto width = [&](const char* line) {
    return card.findChild<QWidget*>(QString::fromLatin1(line))
        ->findChild<QLabel*>(QStringLiteral("lineLabel"))
        ->width();
  };
  const QLabel* acceptable = card.findChild<QWidget*>(QStringLiteral("line.acceptable"))
                                 ->findChild<QLabel*>(QStringLiteral("lineLabel"));
  // The acceptable label is at least as wide as its text's advance, so the text is not cut off.
  EXPECT_GE(width("line.acceptable"),
            acceptable->fontMetrics().horizontalAdvance(acceptable->text()));
  EXPECT_GE(width("line.ideal"), 74);
  EXPECT_EQ(width("line.ideal"), width("line.acceptable"));
  EXPECT_EQ(width("line.avoid"), width("line.acceptable"));
}

// The screen object is kept while other tabs are shown, but leaving the tab loses the
// expansion, as it always did; a rebuild (a change of language or theme) starts it afresh too.
TEST_F(RoomsTest, ExpansionIsLostWhenTheTabIsLeftThoughTheScreenIsKept) {
  // HomeShell is built with a practice store and a theme-mode notifier as well as the Vaastu
  // store.
  PracticeStore practice;
  ThemeModeNotifier mode;
  HomeShell shell(store.get(), &practice, &mode);
  shell.resize(1100, 800);
  shell.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
  settle();
  // Tab 2 holds the Rooms screen, which is looked up with findChild.
  shell.setCurrentTab(2);
  settle();
  auto* rooms = shell.findChild<RoomsScreen*>();
  ASSERT_NE(rooms, nullptr);
  rooms->card(4)->setExpanded(true);
  shell.setCurrentTab(0);
  settle();
  shell.setCurrentTab(2);
  settle();
  // Getting the same pointer back proves the screen object was kept while another tab was shown.
  EXPECT_EQ(shell.findChild<RoomsScreen*>(), rooms);
  for (int i = 0; i < rooms->cardCount(); ++i) EXPECT_FALSE(rooms->card(i)->isExpanded()) << i;
  rooms->card(4)->setExpanded(true);
  // After a rebuild the screen is looked up again, and every card is collapsed once more.
  shell.rebuild();
  settle();
  rooms = shell.findChild<RoomsScreen*>();
  ASSERT_NE(rooms, nullptr);
  for (int i = 0; i < rooms->cardCount(); ++i) EXPECT_FALSE(rooms->card(i)->isExpanded()) << i;
}

}  // namespace
}  // namespace vaastu
