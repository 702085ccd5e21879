// The Compass screen and its rose, driven through their real widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPushButton>
#include <QtMath>
#include <cmath>

#include "engine/vaastu.h"
#include "screens/compass_screen.h"
#include "screens_support.h"
#include "support/param_name.h"
#include "theme/theme.h"
#include "widgets/compass_rose.h"
#include "widgets/kv_row.h"
#include "widgets/pills.h"
#include "widgets/section_card.h"

namespace vaastu {
namespace {

using namespace screentest;

// Drives the Compass screen and a bare CompassRose through real mouse clicks, key presses and
// accessibility actions, then checks what the widgets show. The CompassTest fixture hosts a screen
// on the shared store and finds cards and pills by object name and type. tapRose clicks where the
// rose reports a button's centre, so it tests the path from tap to rebuilt card rather than the
// geometry. The parameterised suites work out button centres from the size rule themselves: the
// side is the width clamped to 240..340, the ring radius is side/2 − 34, and buttons are 54 px.
// Other tests cover the 8/16 segment switch and its storage, reset, focus order, and Hindi text.
class CompassTest : public ScreenTest {
 protected:
  // Hosts a new screen on the fixture's store in a window of the given size. A test that needs a
  // second size resets the window before opening again.
  CompassScreen* open(QSize size = QSize(900, 1000)) {
    return host(new CompassScreen(store.get()), size);
  }

  // Returns null when no card carries this object name; cardTitle relies on that.
  static SectionCard* directionCard(const CompassScreen* s) {
    return s->findChild<SectionCard*>(QStringLiteral("compass.directionCard"));
  }
  // Reads the card's titleText property, which keeps the original case, while titleLabel shows it
  // upper-cased. An empty string on a missing card makes the comparison fail instead of
  // dereferencing null.
  static QString cardTitle(const CompassScreen* s) {
    const SectionCard* card = directionCard(s);
    return card ? card->property("titleText").toString() : QString();
  }
  // Collects pills in findChildren order, which the tests compare as element, deity, planet.
  static QStringList pillTexts(const QWidget* root) {
    QStringList out;
    for (const TintPill* p : root->findChildren<TintPill*>()) out << p->text();
    return out;
  }
  // buttonCentre comes from the rose's own arithmetic. settle() lets the card rebuild run before
  // any check, and the ASSERT only leaves this helper, not the calling test.
  void tapRose(CompassScreen* s, const QString& code) {
    CompassRose* rose = s->rose();
    ASSERT_NE(rose, nullptr);
    QTest::mouseClick(rose, Qt::LeftButton, {}, rose->buttonCentre(code).toPoint());
    settle();
  }
};

TEST_F(CompassTest, FreshStartShowsTheEightDirectionViewOnNorth) {
  CompassScreen* s = open();
  EXPECT_TRUE(s->segment(8)->isChecked());
  EXPECT_FALSE(s->segment(16)->isChecked());
  EXPECT_EQ(s->segment(8)->text(), QStringLiteral("8 directions"));
  EXPECT_EQ(s->segment(16)->text(), QStringLiteral("16 zones"));
  ASSERT_NE(s->rose(), nullptr);
  EXPECT_TRUE(s->rose()->isVisible());
  EXPECT_EQ(s->rose()->selected(), QStringLiteral("N"));
  // The property and the label differ only in case: "North (N) · Uttar" becomes "NORTH (N) ·
  // UTTAR".
  EXPECT_EQ(cardTitle(s), QStringLiteral("North (N) · Uttar"));
  EXPECT_EQ(directionCard(s)->titleLabel()->text(), QStringLiteral("NORTH (N) · UTTAR"));
  // No zone card exists until the 16-zone view is first shown.
  EXPECT_TRUE(namedChildren<QWidget>(s, QStringLiteral("compass.zone.")).isEmpty());

  // The centre card comes last, with its name, governs row and the two lines.
  auto* centre = s->findChild<QWidget*>(QStringLiteral("compass.centreCard"));
  ASSERT_NE(centre, nullptr);
  // Both positions are mapped into the screen's coordinates, so a larger y means the centre card
  // sits below the direction card.
  EXPECT_GT(centre->mapTo(s, QPoint()).y(), directionCard(s)->mapTo(s, QPoint()).y());
  const QStringList texts = labelTexts(centre);
  EXPECT_TRUE(texts.contains(QStringLiteral("Brahmasthan (Centre)")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Governs")));
  EXPECT_TRUE(texts.contains(str(centreRecord().governs)));
  // Ideal and Avoid are rich-text lines with a bold label, so the expected value is HTML-escaped
  // the same way the screen escapes it.
  EXPECT_TRUE(
      texts.contains(QStringLiteral("<b>Ideal</b>: ") + str(centreRecord().ideal).toHtmlEscaped()));
  EXPECT_TRUE(
      texts.contains(QStringLiteral("<b>Avoid</b>: ") + str(centreRecord().avoid).toHtmlEscaped()));
}

TEST_F(CompassTest, TappingSouthWestShowsItsCardAndHighlightsIt) {
  CompassScreen* s = open();
  tapRose(s, QStringLiteral("SW"));
  EXPECT_EQ(s->rose()->selected(), QStringLiteral("SW"));
  EXPECT_EQ(s->selectedCode(), QStringLiteral("SW"));
  EXPECT_EQ(cardTitle(s), QStringLiteral("South-West (SW) · Nairutya"));
  SectionCard* card = directionCard(s);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(pillTexts(card), (QStringList{QStringLiteral("Earth"), QStringLiteral("Deity: Nirriti"),
                                          QStringLiteral("Planet: Rahu")}));
  const QList<TintPill*> pills = card->findChildren<TintPill*>();
  // The element pill uses the theme's element colour. The deity and planet pills are compared as
  // full ARGB values, alpha included.
  EXPECT_EQ(pills[0]->colour(), elementColor(std::string_view("Earth")));
  EXPECT_EQ(pills[1]->colour().rgba(), 0xFFFF9A3Cu);
  EXPECT_EQ(pills[2]->colour().rgba(), 0xFFFF5A36u);

  const DirectionInfo* sw = findDirection("SW");
  const QList<KV*> rows = card->findChildren<KV*>();
  // Exactly two rows, Governs then Colours; only the Governs value is bold.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0]->labelLabel()->text(), QStringLiteral("Governs"));
  EXPECT_EQ(rows[0]->valueLabel()->text(), str(sw->governs));
  EXPECT_EQ(rows[0]->valueLabel()->font().weight(), QFont::Bold);
  EXPECT_EQ(rows[1]->labelLabel()->text(), QStringLiteral("Colours"));
  EXPECT_EQ(rows[1]->valueLabel()->text(), QStringLiteral("Brown, Muddy tones"));
  EXPECT_LT(rows[1]->valueLabel()->font().weight(), QFont::Bold);
  const QStringList texts = labelTexts(card);
  EXPECT_TRUE(texts.contains(QStringLiteral("<b>Ideal</b>: ") + str(sw->ideal).toHtmlEscaped()));
  EXPECT_TRUE(texts.contains(QStringLiteral("<b>Avoid</b>: ") + str(sw->avoid).toHtmlEscaped()));
  // The store does not keep the chosen direction.
  EXPECT_EQ(store->compassZones(), 8);
}

// Each button is hit at the centre the documented geometry gives it, independently of the
// rose's own arithmetic, at both ends of the size range.
struct HitCase {
  // Widget width, not rose side: 600 gives a 340 px rose centred in a wider widget.
  int width;
  // Degrees clockwise from north, which is why x uses sin and y uses −cos in screen coordinates
  // where y grows downward.
  int angle;
  const char* code;
};

// gtest prints this in failure messages instead of the raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.code << " at " << c.angle << " degrees on a " << c.width << " px rose";
}

class RoseHitAreas : public CompassTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(RoseHitAreas, ClickAtTheButtonCentreSelectsIt) {
  const HitCase c = GetParam();
  QString tapped;
  CompassRose rose(allDirections(), QStringLiteral("N"),
                   [&](const QString& code) { tapped = code; });
  rose.resize(c.width, 400);
  rose.show();
  settle();
  // The side is the width clamped to 240..340: 600 gives 340, 240 stays 240.
  const int side = std::clamp(c.width, 240, 340);
  ASSERT_EQ(rose.roseSize(), side);
  // Ring radius: 340 gives 136, 240 gives 86.
  const double r = side / 2.0 - 34;
  const double a = qDegreesToRadians(static_cast<double>(c.angle));
  // x is half the widget's width but y is half the side, so the rose is centred across and sits at
  // the top; at width 600 the middle is (300, 170).
  const QPointF middle(rose.width() / 2.0, side / 2.0);
  // At width 340, N (0°) lands at (170, 34) and E (90°) at (306, 170).
  const QPointF centre = middle + QPointF(r * std::sin(a), -r * std::cos(a));

  QTest::mouseClick(&rose, Qt::LeftButton, {}, centre.toPoint());
  EXPECT_EQ(tapped, QString::fromLatin1(c.code));

  // Just inside the 54 px button still hits it; the middle (the centre disc) hits nothing.
  tapped.clear();
  // 25 px is less than the 27 px half-width of a 54 px button.
  QTest::mouseClick(&rose, Qt::LeftButton, {}, (centre + QPointF(0, 25)).toPoint());
  EXPECT_EQ(tapped, QString::fromLatin1(c.code));
  tapped.clear();
  QTest::mouseClick(&rose, Qt::LeftButton, {}, middle.toPoint());
  EXPECT_TRUE(tapped.isEmpty());
}

// Covers all eight buttons at the 340 maximum, four at the 240 minimum, one above the clamp (600)
// and one between the bounds (300).
INSTANTIATE_TEST_SUITE_P(
    EightDirections, RoseHitAreas,
    ::testing::Values(HitCase{340, 0, "N"}, HitCase{340, 45, "NE"}, HitCase{340, 90, "E"},
                      HitCase{340, 135, "SE"}, HitCase{340, 180, "S"}, HitCase{340, 225, "SW"},
                      HitCase{340, 270, "W"}, HitCase{340, 315, "NW"}, HitCase{240, 0, "N"},
                      HitCase{240, 90, "E"}, HitCase{240, 225, "SW"}, HitCase{240, 315, "NW"},
                      HitCase{600, 135, "SE"}, HitCase{300, 270, "W"}),
    [](const auto& info) {
      // Gives names such as SW_Width240; each code and width pair is unique, as gtest requires.
      return std::string(info.param.code) + "_Width" + std::to_string(info.param.width);
    });

TEST_F(CompassTest, ClickOutsideEveryButtonDoesNothing) {
  QString tapped;
  CompassRose rose(allDirections(), QStringLiteral("N"),
                   [&](const QString& code) { tapped = code; });
  rose.resize(340, 340);
  rose.show();
  settle();
  // Between N and NE on the button ring: 22.5 degrees off both centres (about 59 px apart).
  const double r = 340 / 2.0 - 34;
  const double a = qDegreesToRadians(22.5);
  const QPointF p = rose.middle() + QPointF(r * std::sin(a), -r * std::cos(a));
  QTest::mouseClick(&rose, Qt::LeftButton, {}, p.toPoint());
  // The corner lies outside the whole button ring.
  QTest::mouseClick(&rose, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(tapped.isEmpty());
  // Pressing on one button and releasing on another is not a tap.
  QTest::mousePress(&rose, Qt::LeftButton, {}, rose.buttonCentre(QStringLiteral("E")).toPoint());
  // A tap needs press and release on the same button; releasing on W after pressing E reports
  // nothing.
  QTest::mouseRelease(&rose, Qt::LeftButton, {}, rose.buttonCentre(QStringLiteral("W")).toPoint());
  EXPECT_TRUE(tapped.isEmpty());
}

struct SizeCase {
  // The widget width given to the rose; side is the expected clamped result.
  int available;
  int side;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.available << " px available -> " << c.side << " px";
}

class RoseSize : public CompassTest, public ::testing::WithParamInterface<SizeCase> {};

// Checks the static sizeFor rule against a live widget. The height follows the side even though
// the widget was resized to 100 px high.
TEST_P(RoseSize, AvailableWidthClampedTo240To340) {
  EXPECT_EQ(CompassRose::sizeFor(GetParam().available), GetParam().side);
  CompassRose rose(allDirections(), QStringLiteral("N"), nullptr);
  rose.resize(GetParam().available, 100);
  rose.show();
  settle();
  EXPECT_EQ(rose.roseSize(), GetParam().side);
  EXPECT_EQ(rose.height(), GetParam().side);
  // Buttons sit size/2 − 34 from the middle.
  const QPointF d = rose.buttonCentre(QStringLiteral("E")) - rose.middle();
  EXPECT_NEAR(d.x(), GetParam().side / 2.0 - 34, 1e-9);
  EXPECT_NEAR(d.y(), 0, 1e-9);
  // The button width stays 54 at every size.
  EXPECT_NEAR(rose.buttonRect(0).width(), 54, 1e-9);
}

// Cases sit on and beyond each bound, from 100 below the range to 1200 above it.
INSTANTIATE_TEST_SUITE_P(Widths, RoseSize,
                         ::testing::Values(SizeCase{100, 240}, SizeCase{239, 240},
                                           SizeCase{240, 240}, SizeCase{300, 300},
                                           SizeCase{340, 340}, SizeCase{1200, 340}),
                         [](const auto& info) {
                           return "Available" + std::to_string(info.param.available);
                         });

TEST_F(CompassTest, RoseInsideTheScreenFollowsTheWindowWidth) {
  CompassScreen* wide = open(QSize(1280, 800));
  EXPECT_EQ(wide->rose()->roseSize(), 340);
  // Destroys the wide screen before opening the narrow one, so only one host exists.
  window.reset();
  settle();
  // A narrow window: the rose takes the column's width (the other cards need a little more
  // than 240 px, so the lower clamp itself is checked on the bare rose above).
  CompassScreen* narrow = open(QSize(300, 800));
  CompassRose* rose = narrow->rose();
  EXPECT_LT(rose->roseSize(), 340);
  // Inside the screen the rose applies the same sizeFor rule to the width its column gives it.
  EXPECT_EQ(rose->roseSize(), CompassRose::sizeFor(rose->width()));
  EXPECT_EQ(rose->height(), rose->roseSize());
  EXPECT_LE(rose->width(), 300);
}

TEST_F(CompassTest, KeyboardMovesBetweenButtonsAndSelects) {
  CompassScreen* s = open();
  CompassRose* rose = s->rose();
  rose->setFocus(Qt::OtherFocusReason);
  settle();
  ASSERT_TRUE(rose->hasFocus());
  EXPECT_EQ(rose->codeOf(rose->focusIndex()), QStringLiteral("N"));
  // Arrows step through the codes in clockwise order N, NE, E…; they move focus only.
  QTest::keyClick(rose, Qt::Key_Right);
  EXPECT_EQ(rose->codeOf(rose->focusIndex()), QStringLiteral("NE"));
  EXPECT_EQ(rose->selected(), QStringLiteral("N"));  // moving focus selects nothing
  QTest::keyClick(rose, Qt::Key_Return);
  settle();
  EXPECT_EQ(rose->selected(), QStringLiteral("NE"));
  EXPECT_EQ(cardTitle(s), QStringLiteral("North-East (NE) · Ishanya"));
  QTest::keyClick(rose, Qt::Key_Left);
  QTest::keyClick(rose, Qt::Key_Left);
  // Two Lefts from NE pass N and wrap to the last button, NW.
  EXPECT_EQ(rose->codeOf(rose->focusIndex()), QStringLiteral("NW"));  // arrows wrap around
  QTest::keyClick(rose, Qt::Key_Space);
  settle();
  EXPECT_EQ(rose->selected(), QStringLiteral("NW"));
  EXPECT_EQ(cardTitle(s), QStringLiteral("North-West (NW) · Vayavya"));
}

TEST_F(CompassTest, TabWalksTheButtonsThenLeavesTheRose) {
  CompassScreen* s = open();
  CompassRose* rose = s->rose();
  // Starts on the 16 segment so the next Tab lands on the rose at its first button.
  s->segment(16)->setFocus(Qt::TabFocusReason);
  settle();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  settle();
  ASSERT_TRUE(rose->hasFocus());
  EXPECT_EQ(rose->focusIndex(), 0);
  // Inside the rose, each Tab moves to the next button until index 7 (NW).
  for (int i = 1; i < 8; ++i) {
    QTest::keyClick(rose, Qt::Key_Tab);
    ASSERT_TRUE(rose->hasFocus()) << i;
    EXPECT_EQ(rose->focusIndex(), i);
  }
  QTest::keyClick(rose, Qt::Key_Space);
  settle();
  EXPECT_EQ(rose->selected(), QStringLiteral("NW"));
  QTest::keyClick(rose, Qt::Key_Tab);
  settle();
  // One more Tab after the last button moves focus out of the rose.
  EXPECT_FALSE(rose->hasFocus());
  // Shift+Tab comes back in at the last button.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  settle();
  ASSERT_TRUE(rose->hasFocus());
  EXPECT_EQ(rose->focusIndex(), 7);
}

TEST_F(CompassTest, EachRoseButtonIsAnAccessibleRadioButton) {
  CompassScreen* s = open();
  CompassRose* rose = s->rose();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(rose);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Compass rose"));
  // One accessible child per button, in clockwise order from N; only the selected N is checked at
  // first.
  ASSERT_EQ(iface->childCount(), 8);
  const QStringList expected = {QStringLiteral("North (N)"), QStringLiteral("North-East (NE)"),
                                QStringLiteral("East (E)"),  QStringLiteral("South-East (SE)"),
                                QStringLiteral("South (S)"), QStringLiteral("South-West (SW)"),
                                QStringLiteral("West (W)"),  QStringLiteral("North-West (NW)")};
  for (int i = 0; i < 8; ++i) {
    QAccessibleInterface* child = iface->child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(QAccessible::Name), expected[i]);
    EXPECT_EQ(child->role(), QAccessible::RadioButton);
    EXPECT_EQ(child->state().checked, i == 0);
    EXPECT_EQ(iface->indexOfChild(child), i);
  }
  // Child 6 is W in that order.
  QAccessibleInterface* west = iface->child(6);
  auto* action = west->actionInterface();
  ASSERT_NE(action, nullptr);
  action->doAction(QAccessibleActionInterface::pressAction());
  settle();
  EXPECT_EQ(rose->selected(), QStringLiteral("W"));
  // Queries the child again to read its state after the press action.
  EXPECT_TRUE(iface->child(6)->state().checked);
  EXPECT_EQ(cardTitle(s), QStringLiteral("West (W) · Paschim"));
}

TEST_F(CompassTest, SixteenZoneViewListsTheZonesInOrderThenTheCentre) {
  CompassScreen* s = open();
  tapRose(s, QStringLiteral("SE"));
  s->segment(16)->click();
  settle();
  EXPECT_EQ(store->compassZones(), 16);
  EXPECT_TRUE(s->segment(16)->isChecked());
  EXPECT_FALSE(s->segment(8)->isChecked());
  // rose() returns null while the zones are shown, even though the eight-direction view still
  // exists, hidden.
  EXPECT_EQ(s->rose(), nullptr);
  // The eight-direction view is kept for the way back, hidden.
  EXPECT_FALSE(shownIn(s, directionCard(s)));

  // The cards come back in zoneTable order; each is named compass.zone.<code> and carries the
  // matching code badge.
  const QList<QFrame*> cards = namedChildren<QFrame>(s, QStringLiteral("compass.zone."));
  ASSERT_EQ(cards.size(), 16);
  const auto zones = zoneTable();
  for (int i = 0; i < 16; ++i) {
    const ZoneInfo& z = zones[static_cast<size_t>(i)];
    EXPECT_EQ(cards[i]->objectName(), QStringLiteral("compass.zone.") + str(z.code));
    const CodeBadge* badge = cards[i]->findChild<CodeBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->code(), str(z.code));
    const QStringList texts = labelTexts(cards[i]);
    EXPECT_TRUE(texts.contains(str(z.name))) << z.code;
    EXPECT_EQ(pillTexts(cards[i]), QStringList{str(z.element)});
    const QList<KV*> rows = cards[i]->findChildren<KV*>();
    // Zone cards have three rows, Governs, Ideal and Activate, and leave out the avoid text.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->labelLabel()->text(), QStringLiteral("Governs"));
    EXPECT_EQ(rows[0]->valueLabel()->text(), str(z.governs));
    EXPECT_EQ(rows[1]->labelLabel()->text(), QStringLiteral("Ideal"));
    EXPECT_EQ(rows[1]->valueLabel()->text(), str(z.ideal));
    EXPECT_EQ(rows[2]->labelLabel()->text(), QStringLiteral("Activate"));
    EXPECT_EQ(rows[2]->valueLabel()->text(), str(z.activate));
    EXPECT_FALSE(texts.contains(str(z.avoid)));
  }
  auto* centre = s->findChild<QWidget*>(QStringLiteral("compass.centreCard"));
  ASSERT_NE(centre, nullptr);
  // The centre card follows the sixteenth zone card.
  EXPECT_GT(centre->mapTo(s, QPoint()).y(), cards.last()->mapTo(s, QPoint()).y());

  // Back to 8 within the same visit: the last tapped direction is still selected.
  s->segment(8)->click();
  // The selection made before switching (SE) survives the round trip.
  settle();
  EXPECT_EQ(store->compassZones(), 8);
  ASSERT_NE(s->rose(), nullptr);
  EXPECT_EQ(s->rose()->selected(), QStringLiteral("SE"));
  EXPECT_EQ(cardTitle(s), QStringLiteral("South-East (SE) · Agneya"));
  EXPECT_TRUE(shownIn(s, directionCard(s)));
  for (const QFrame* card : namedChildren<QFrame>(s, QStringLiteral("compass.zone.")))
    EXPECT_FALSE(shownIn(s, card)) << card->objectName().toStdString();

  // Each view is built once: the same zone cards come back.
  s->segment(16)->click();
  // Equal pointer lists prove the zone cards were kept rather than rebuilt.
  settle();
  EXPECT_EQ(namedChildren<QFrame>(s, QStringLiteral("compass.zone.")), cards);
  for (const QFrame* card : cards) EXPECT_TRUE(shownIn(s, card));
}

// Leaving the tab while the zones are shown still brings the rose back on North.
TEST_F(CompassTest, ResetWhileTheZonesAreShownSelectsNorthOnTheWayBack) {
  CompassScreen* s = open();
  tapRose(s, QStringLiteral("SE"));
  s->segment(16)->click();
  settle();
  // resetView runs while the zones are shown; on the way back the rose starts on N instead of the
  // earlier SE.
  s->resetView();
  s->segment(8)->click();
  settle();
  ASSERT_NE(s->rose(), nullptr);
  EXPECT_EQ(s->rose()->selected(), QStringLiteral("N"));
  EXPECT_EQ(cardTitle(s), QStringLiteral("North (N) · Uttar"));
}

TEST_F(CompassTest, ClickingTheSelectedSegmentKeepsItSelected) {
  CompassScreen* s = open();
  // Clicking the segment that is already checked leaves it checked and does not uncheck both
  // segments.
  s->segment(8)->click();
  settle();
  EXPECT_TRUE(s->segment(8)->isChecked());
  EXPECT_FALSE(s->segment(16)->isChecked());
  EXPECT_EQ(store->compassZones(), 8);
}

TEST_F(CompassTest, StoredTwelveShowsZonesWithNoSegmentUntilOneIsChosen) {
  // 12 matches neither segment: neither is checked, but the screen shows the 16-zone view until a
  // segment is clicked.
  store->setCompassZones(12);
  CompassScreen* s = open();
  EXPECT_FALSE(s->segment(8)->isChecked());
  EXPECT_FALSE(s->segment(16)->isChecked());
  EXPECT_EQ(s->shownView(), 16);
  EXPECT_EQ(namedChildren<QFrame>(s, QStringLiteral("compass.zone.")).size(), 16);
  s->segment(16)->click();
  settle();
  EXPECT_EQ(store->compassZones(), 16);
  EXPECT_TRUE(s->segment(16)->isChecked());
  EXPECT_FALSE(s->segment(8)->isChecked());
}

TEST_F(CompassTest, ViewChoiceSurvivesARestartAndFollowsOtherChanges) {
  CompassScreen* s = open();
  s->segment(16)->click();
  settle();
  // restartedStore reads back what was saved, so 16 persists.
  EXPECT_EQ(restartedStore()->compassZones(), 16);
  // A change from elsewhere (here: reset) reaches the open screen at once.
  ASSERT_TRUE(waitFor(store->resetAll()));
  // resetAll's completion is awaited, and the open screen then shows 8 and the rose without any
  // input.
  settle();
  EXPECT_TRUE(s->segment(8)->isChecked());
  EXPECT_NE(s->rose(), nullptr);
  EXPECT_EQ(restartedStore()->compassZones(), 8);
}

TEST_F(CompassTest, HindiShowsTranslatedTextsAndKeepsTheCodes) {
  LanguageScope hindi("hi");
  CompassScreen* s = open();
  // Segment labels are translated through t().
  EXPECT_EQ(s->segment(8)->text(), str(t("8 directions")));
  EXPECT_NE(s->segment(8)->text(), QStringLiteral("8 directions"));
  const DirectionInfo* n = findDirection("N");
  // "North" and "Uttar" are one word in Hindi, said once.
  ASSERT_EQ(str(t(n->sanskrit)), str(t(n->name)));
  EXPECT_EQ(cardTitle(s), str(t(n->name)) + QStringLiteral(" (N)"));
  EXPECT_NE(str(t(n->name)), QStringLiteral("North"));
  const QStringList pills = pillTexts(directionCard(s));
  EXPECT_EQ(pills[1], str(t("Deity")) + QStringLiteral(": ") + str(t(n->deity)));
  // Codes stay in Latin letters under Hindi; only the names and words are translated.
  EXPECT_EQ(s->rose()->codeOf(0), QStringLiteral("N"));
  EXPECT_EQ(s->rose()->accessibleNameOf(0), str(t(n->name)) + QStringLiteral(" (N)"));
  s->segment(16)->click();
  settle();
  const QList<QFrame*> cards = namedChildren<QFrame>(s, QStringLiteral("compass.zone."));
  ASSERT_EQ(cards.size(), 16);
  EXPECT_EQ(cards[1]->findChild<CodeBadge*>()->code(), QStringLiteral("NNE"));
  EXPECT_TRUE(labelTexts(cards[1]).contains(str(t("North-of-North-East"))));
  // Where the two differ, both show.
  s->segment(8)->click();
  // Returns to the rose to check NE, whose two translated names differ, so both appear in the
  // title.
  settle();
  tapRose(s, QStringLiteral("NE"));
  const DirectionInfo* ne = findDirection("NE");
  ASSERT_NE(str(t(ne->sanskrit)), str(t(ne->name)));
  EXPECT_EQ(cardTitle(s), str(t(ne->name)) + QStringLiteral(" (NE) · ") + str(t(ne->sanskrit)));
}

}  // namespace
}  // namespace vaastu
