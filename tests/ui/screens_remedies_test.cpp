// The Remedies screen: sixteen collapsed cards that expand to the effect and the remedy, then
// the disclaimer.
#include <gtest/gtest.h>

#include "engine/vaastu_reference.h"
#include "screens/remedies_screen.h"
#include "screens_support.h"
#include "theme/theme.h"
#include "widgets/clamped_text.h"
#include "widgets/expandable_card.h"
#include "widgets/tint_box.h"

namespace vaastu {
namespace {

using namespace screentest;

// The window size can be chosen, so one test can check clamping in a narrow window.
class RemediesTest : public ScreenTest {
 protected:
  RemediesScreen* open(QSize size = QSize(900, 1000)) { return host(new RemediesScreen, size); }
};

// There is one collapsed card per row of remedyTable, in the table's order, and the disclaimer
// comes after the last card.
TEST_F(RemediesTest, SixteenCollapsedCardsInTableOrderThenTheDisclaimer) {
  RemediesScreen* s = open();
  ASSERT_EQ(s->cardCount(), 16);
  const auto table = remedyTable();
  int lastY = -1;
  for (int i = 0; i < 16; ++i) {
    RemedyCard* card = s->card(i);
    EXPECT_FALSE(card->isExpanded());
    EXPECT_FALSE(card->details()->isVisible());
    // Row i of the table gives the dosha shown in the header and the effect shown in the subtitle.
    EXPECT_EQ(card->header()->text(), str(table[static_cast<size_t>(i)].dosha));
    EXPECT_EQ(card->subtitle()->text(), str(table[static_cast<size_t>(i)].effect));
    // The y position must rise strictly from card to card, which proves the on-screen order
    // matches the table order.
    const int y = card->mapTo(s, QPoint()).y();
    EXPECT_GT(y, lastY);
    lastY = y;
  }
  QLabel* d = s->disclaimer();
  EXPECT_EQ(d->text(), QStringLiteral("Vaastu is for guidance; combine it with sound engineering "
                                      "and professional advice. Prefer non-structural remedies "
                                      "before any demolition."));
  EXPECT_TRUE(d->font().italic());
  // The disclaimer sits below the last card.
  EXPECT_GT(d->mapTo(s, QPoint()).y(), lastY);
}

// Clicking a header opens only that card; a second click closes it again.
TEST_F(RemediesTest, ExpandingShowsTheEffectInRedAndTheRemedyInAGreenBox) {
  RemediesScreen* s = open();
  RemedyCard* card = s->card(2);  // main door facing south-west
  QTest::mouseClick(card->header(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(card->isExpanded());
  EXPECT_TRUE(card->details()->isVisible());
  const RemedyRow& row = remedyTable()[2];
  const QLabel* effect = card->findChild<QLabel*>(QStringLiteral("remedyEffect"));
  EXPECT_EQ(effect->text(), QStringLiteral("Effect: ") + str(row.effect));
  // The effect colour is readableTextColour of hud::bad; comparing with rgb() leaves alpha out of
  // the check.
  EXPECT_EQ(effect->palette().color(QPalette::WindowText).rgb(),
            readableTextColour(QColor(hud::bad)).rgb());
  const TintBox* box = card->findChild<TintBox*>(QStringLiteral("remedyBox"));
  ASSERT_NE(box, nullptr);
  // The remedy box is filled with hud::good at 7% opacity.
  EXPECT_EQ(box->fill(), withOpacity(QColor(hud::good), 0.07));
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("remedyText"))->text(),
            QStringLiteral("Remedy: ") + str(row.remedy));
  // Only this card opened.
  for (int i = 0; i < s->cardCount(); ++i) {
    if (i != 2) {
      EXPECT_FALSE(s->card(i)->isExpanded()) << i;
    }
  }
  // The second click collapses the card and hides its details.
  QTest::mouseClick(card->header(), Qt::LeftButton);
  settle();
  EXPECT_FALSE(card->details()->isVisible());
}

// Space, Return and Enter each toggle the focused header, and Tab moves the focus to the next
// card's header.
TEST_F(RemediesTest, SpaceAndEnterToggleTheFocusedCardAndTabMovesDown) {
  RemediesScreen* s = open();
  ExpandHeader* first = s->card(0)->header();
  first->setFocus();
  settle();
  QTest::keyClick(first, Qt::Key_Space);
  settle();
  EXPECT_TRUE(s->card(0)->isExpanded());
  QTest::keyClick(first, Qt::Key_Tab);
  settle();
  ASSERT_TRUE(s->card(1)->header()->hasFocus());
  QTest::keyClick(s->card(1)->header(), Qt::Key_Return);
  settle();
  EXPECT_TRUE(s->card(1)->isExpanded());
  // Enter closes the card that Return opened, so the two keys act the same way.
  QTest::keyClick(s->card(1)->header(), Qt::Key_Enter);
  settle();
  EXPECT_FALSE(s->card(1)->isExpanded());
}

// In a 480 pixel wide window the longest effect has to wrap, so the clamp can be checked.
TEST_F(RemediesTest, LongEffectIsCutToTwoLinesCollapsedAndShownWholeExpanded) {
  RemediesScreen* s = open(QSize(480, 900));
  // The longest effect text of the table.
  int longest = 0;
  const auto table = remedyTable();
  // Because the comparison is strict, the earliest row wins when two effects have the same length.
  for (int i = 1; i < 16; ++i)
    if (table[static_cast<size_t>(i)].effect.size() >
        table[static_cast<size_t>(longest)].effect.size())
      longest = i;
  RemedyCard* card = s->card(longest);
  ClampedText* sub = card->subtitle();
  // The subtitle is laid out at its own width and gives exactly two lines; the second ends in an
  // ellipsis, U+2026.
  const QStringList lines = sub->linesAt(sub->width());
  EXPECT_EQ(lines.size(), 2);
  EXPECT_TRUE(sub->isCut()) << lines.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
  // The subtitle's height matches its height-for-width, so it is sized for the clamped lines and
  // no more.
  EXPECT_EQ(sub->height(), sub->heightForWidth(sub->width()));
  // The card fits the narrow window: nothing reaches past the visible width.
  EXPECT_LE(card->mapTo(s, QPoint(card->width(), 0)).x(), s->viewport()->width());
  card->setExpanded(true);
  settle();
  const QLabel* effect = card->findChild<QLabel*>(QStringLiteral("remedyEffect"));
  // Once expanded, the effect label ends with the whole effect text and wraps, and it is at least
  // as tall as its wrapped text needs.
  EXPECT_TRUE(effect->text().endsWith(str(table[static_cast<size_t>(longest)].effect)));
  EXPECT_TRUE(effect->wordWrap());
  EXPECT_GE(effect->height(), effect->heightForWidth(effect->width()));
  // A short effect at a wide width is not cut.
  ClampedText shortText(QStringLiteral("Short effect."), sub->font(), QColor(), 2);
  EXPECT_EQ(shortText.linesAt(500), QStringList{QStringLiteral("Short effect.")});
}

}  // namespace
}  // namespace vaastu
