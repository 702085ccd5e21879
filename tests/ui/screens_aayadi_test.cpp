// The Aayadi screen: two fields typed into, both numbers stored on every keystroke, and the
// Shadvarga calculation for the stored numbers.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "engine/vaastu.h"
#include "screens/aayadi_screen.h"
#include "screens_support.h"
#include "theme/theme.h"
#include "widgets/kv_row.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/tint_box.h"

namespace vaastu {
namespace {

using namespace screentest;

class AayadiTest : public ScreenTest {
 protected:
  // Screens are built over the fixture's store, so whatever a test sets in the store before open()
  // is what the screen starts from; the verdict tests depend on this.
  AayadiScreen* open() { return host(new AayadiScreen(store.get())); }

  // The hint card is found by its object name, and shownIn decides whether it counts as shown
  // inside this screen.
  static bool hintShown(const AayadiScreen* s) {
    return shownIn(s, s->findChild<PlainCard*>(QStringLiteral("aayadi.hint")));
  }
  static QString kvValue(const AayadiScreen* s, const char* name) {
    const KV* kv = s->findChild<KV*>(QString::fromLatin1(name));
    return kv ? kv->valueLabel()->text() : QStringLiteral("<none>");
  }
  // Replaces the field's text by typing, as a user does: select all, then type.
  static void retype(QLineEdit* field, const QString& text) {
    // Focus comes first so the key events reach this field. Select-all plus Backspace then empties
    // it through the same keystroke path the screen reacts to. An empty text stops there, which is
    // how the Empty case and the clearing test leave the field blank.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(field, text);
    // Lets queued updates reach the store and the cards before the caller checks them.
    settle();
  }
};

// A fresh store holds 40 by 30. The area row is the only number written out here: 40 × 30 = 1200.
TEST_F(AayadiTest, FreshStoreShowsFortyByThirtyAndTheCalculation) {
  AayadiScreen* s = open();
  EXPECT_EQ(s->lengthField()->text(), QStringLiteral("40"));
  EXPECT_EQ(s->breadthField()->text(), QStringLiteral("30"));
  EXPECT_EQ(s->lengthField()->accessibleName(), QStringLiteral("Length (ft)"));
  EXPECT_EQ(s->breadthField()->accessibleName(), QStringLiteral("Breadth (ft)"));
  // Side by side, length first.
  EXPECT_LT(s->lengthField()->mapTo(s, QPoint()).x(), s->breadthField()->mapTo(s, QPoint()).x());
  // Equal y places both fields on one row, and the smaller x above puts length on the left.
  EXPECT_EQ(s->lengthField()->mapTo(s, QPoint()).y(), s->breadthField()->mapTo(s, QPoint()).y());
  EXPECT_FALSE(hintShown(s));

  // The expected values come from the engine's aayadi() for the same sizes, so this test checks
  // that the screen shows the engine's result rather than fixed numbers.
  const AayadiResult r = aayadi(40, 30);
  EXPECT_EQ(kvValue(s, "aayadi.area"), QStringLiteral("1200"));
  EXPECT_EQ(kvValue(s, "aayadi.aaya"), QString::number(r.aaya));
  EXPECT_EQ(kvValue(s, "aayadi.vyaya"), QString::number(r.vyaya));
  // Nakshatra, vara and tithi are shown as a value followed by a fixed " / 27", " / 7" or " / 15".
  EXPECT_EQ(kvValue(s, "aayadi.nakshatra"), QString::number(r.nakshatra) + QStringLiteral(" / 27"));
  EXPECT_EQ(kvValue(s, "aayadi.vara"), QString::number(r.vara) + QStringLiteral(" / 7"));
  EXPECT_EQ(kvValue(s, "aayadi.tithi"), QString::number(r.tithi) + QStringLiteral(" / 15"));
  const KV* area = s->findChild<KV*>(QStringLiteral("aayadi.area"));
  EXPECT_EQ(area->valueLabel()->font().weight(), QFont::Bold);
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("aayadi.verdict"))->text(), str(r.verdict));
  const QWidget* yoni = s->findChild<QWidget*>(QStringLiteral("aayadi.yoniCheck"));
  EXPECT_EQ(yoni->findChild<QLabel*>(QStringLiteral("checkText"))->text(),
            QStringLiteral("Yoni: ") + str(r.yoni) + QStringLiteral(" — ") + str(r.yoniDesc));
  // The yoni check widget carries its pass or fail as an "ok" property that matches the engine's
  // yoniOk.
  EXPECT_EQ(yoni->property("ok").toBool(), r.yoniOk);
}

TEST_F(AayadiTest, EachKeystrokeStoresBothNumbersAndKeepsFocusAndCursor) {
  AayadiScreen* s = open();
  QLineEdit* length = s->lengthField();
  length->setFocus();
  // "40" has two characters, so position 2 is its end. Typing 5 gives "405", which stores 405 with
  // breadth 30 and an area of 405 × 30 = 12150.
  length->setCursorPosition(2);
  QTest::keyClick(length, Qt::Key_5);
  settle();
  EXPECT_EQ(store->aayadiLength(), 405);
  EXPECT_EQ(store->aayadiBreadth(), 30);
  EXPECT_EQ(kvValue(s, "aayadi.area"), QStringLiteral("12150"));
  EXPECT_TRUE(length->hasFocus());
  EXPECT_EQ(length->cursorPosition(), 3);
  // Left moves the cursor back to 2 and the point goes in there, giving "40.5". The cursor lands
  // at 3 and is not reset to the end by the store update.
  QTest::keyClick(length, Qt::Key_Left);
  QTest::keyClick(length, Qt::Key_Period);
  settle();
  EXPECT_EQ(length->text(), QStringLiteral("40.5"));
  EXPECT_EQ(store->aayadiLength(), 40.5);
  EXPECT_EQ(length->cursorPosition(), 3);
  EXPECT_TRUE(length->hasFocus());
  EXPECT_EQ(kvValue(s, "aayadi.area"), QString::number(aayadi(40.5, 30).area));

  // The fields take digits and one decimal point only, and keep what was typed.
  QTest::keyClicks(length, QStringLiteral(".x-e"));
  // None of ".x-e" is accepted. A second point is refused because "40.5" already has one, and
  // letters and the minus sign are refused outright.
  EXPECT_EQ(length->text(), QStringLiteral("40.5"));
  QLineEdit* breadth = s->breadthField();
  // The leading space is dropped and the leading zero is kept as typed: the text reads "07" while
  // the stored number is 7.
  retype(breadth, QStringLiteral(" 07"));
  EXPECT_EQ(breadth->text(), QStringLiteral("07"));
  EXPECT_EQ(store->aayadiBreadth(), 7);
}

// One typed length: name labels the test instance, length is the exact text typed, stored is the
// expected stored number and hint tells whether the hint card should show.
struct EntryCase {
  const char* name;
  const char* length;
  double stored;
  bool hint;
};

class AayadiEntryTest : public AayadiTest, public ::testing::WithParamInterface<EntryCase> {};

// The text stays exactly as typed while the store receives its numeric value or 0. Breadth stays
// at its default of 30. The hint and the calculation card are shown as opposites.
TEST_P(AayadiEntryTest, WhatTheLengthFieldHoldsCountsAsANumberOrZero) {
  const EntryCase& e = GetParam();
  AayadiScreen* s = open();
  retype(s->lengthField(), QString::fromLatin1(e.length));
  EXPECT_EQ(s->lengthField()->text(), QString::fromLatin1(e.length));
  EXPECT_DOUBLE_EQ(store->aayadiLength(), e.stored);
  EXPECT_EQ(store->aayadiBreadth(), 30);
  EXPECT_EQ(hintShown(s), e.hint);
  EXPECT_EQ(shownIn(s, s->findChild<QWidget*>(QStringLiteral("aayadi.calcCard"))), !e.hint);
}

// "", "." and "0" all store 0 and show the hint. A trailing or leading point still parses: "25."
// gives 25 and ".5" gives 0.5. Each instance is named after its name field.
INSTANTIATE_TEST_SUITE_P(Entries, AayadiEntryTest,
                         ::testing::Values(EntryCase{"Empty", "", 0, true},
                                           EntryCase{"LoneDecimalPoint", ".", 0, true},
                                           EntryCase{"Zero", "0", 0, true},
                                           EntryCase{"TrailingPoint", "25.", 25, false},
                                           EntryCase{"LeadingPoint", ".5", 0.5, false},
                                           EntryCase{"Fraction", "32.75", 32.75, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Emptying length stores 0 and swaps the verdict card for the hint, and focus stays in the field.
// Typing "36" into the empty field then stores 36 and gives an area of 36 × 30 = 1080.
TEST_F(AayadiTest, ClearingShowsTheHintAndTypingBringsTheCalculationBack) {
  AayadiScreen* s = open();
  retype(s->lengthField(), QString());
  EXPECT_EQ(store->aayadiLength(), 0);
  ASSERT_TRUE(hintShown(s));
  EXPECT_EQ(s->findChild<PlainCard*>(QStringLiteral("aayadi.hint"))->label()->text(),
            QStringLiteral("Enter length and breadth to check the dimensions."));
  EXPECT_FALSE(shownIn(s, s->findChild<QWidget*>(QStringLiteral("aayadi.verdictCard"))));
  EXPECT_TRUE(s->lengthField()->hasFocus());
  QTest::keyClicks(s->lengthField(), QStringLiteral("36"));
  settle();
  EXPECT_FALSE(hintShown(s));
  EXPECT_EQ(store->aayadiLength(), 36);
  EXPECT_EQ(s->findChild<KV*>(QStringLiteral("aayadi.area"))->valueLabel()->text(),
            QStringLiteral("1080"));
}

// The sizes are set in the store before open(), so the fields must take their first text from the
// store rather than from the 40 by 30 defaults.
TEST_F(AayadiTest, FieldsShowTheStoredSizesTheCalculationUses) {
  // A size stored with a fraction shows with it after a restart.
  store->setAayadi(42.5, 29.25);
  AayadiScreen* s = open();
  EXPECT_EQ(s->lengthField()->text(), QStringLiteral("42.5"));
  EXPECT_EQ(s->breadthField()->text(), QStringLiteral("29.25"));
  EXPECT_EQ(kvValue(s, "aayadi.area"), QString::number(aayadi(42.5, 29.25).area));

  // A size that arrives from elsewhere (a link, the shared profile, Reset) shows at once...
  store->setAayadi(41, 31);
  // Lets the store's change reach the already open screen.
  settle();
  EXPECT_EQ(s->lengthField()->text(), QStringLiteral("41"));
  EXPECT_EQ(s->breadthField()->text(), QStringLiteral("31"));
  // ...so the next keystroke keeps it instead of storing what the field held before.
  s->breadthField()->setFocus();
  // end(false) moves the cursor to the end without selecting. The 5 is therefore appended to "31",
  // giving 315, while length keeps the 41 that came from the store.
  s->breadthField()->end(false);
  QTest::keyClick(s->breadthField(), Qt::Key_5);
  settle();
  EXPECT_EQ(store->aayadiLength(), 41);
  EXPECT_EQ(store->aayadiBreadth(), 315);

  // While the user types in a field, a change from elsewhere leaves that field alone.
  QTest::keyClick(s->breadthField(), Qt::Key_Period);
  settle();
  // The breadth field has focus and holds "315.", so this outside change may update only the
  // length field.
  store->setAayadi(44, 22);
  settle();
  EXPECT_EQ(s->breadthField()->text(), QStringLiteral("315."));
  EXPECT_EQ(s->lengthField()->text(), QStringLiteral("44"));
  // Once the field is left, it shows the stored size again.
  s->lengthField()->setFocus();
  // Focus has moved to length, so breadth is no longer being edited and takes the stored 23.
  // Length already shows 44, so focus there changes nothing visible.
  store->setAayadi(44, 23);
  settle();
  EXPECT_EQ(s->breadthField()->text(), QStringLiteral("23"));
}

// Finds sizes whose calculation passes or fails each test, so the cases follow the engine.
std::pair<double, double> sizeWhere(bool aayaOk, bool yoniOk) {
  // Lengths 10–119 and breadths 10–79 are scanned in that order, and the first integer pair whose
  // aayaOk and yoniOk match is returned. {0, 0} means no match, which callers guard with
  // ASSERT_GT.
  for (int l = 10; l < 120; ++l)
    for (int b = 10; b < 80; ++b) {
      const AayadiResult r = aayadi(l, b);
      if (r.aayaOk == aayaOk && r.yoniOk == yoniOk) return {l, b};
    }
  return {0, 0};
}

// One verdict outcome: name labels the instance, the two flags choose the size, and tint is the
// colour the card must take.
struct VerdictCase {
  const char* name;
  bool aayaOk;
  bool yoniOk;
  QRgb tint;  // green, amber or red by the band
};

class AayadiVerdictTest : public AayadiTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(AayadiVerdictTest, VerdictCardTakesTheBandColourAndTheBadgeOnlyWhenBothTestsPass) {
  const VerdictCase& v = GetParam();
  const auto [l, b] = sizeWhere(v.aayaOk, v.yoniOk);
  ASSERT_GT(l, 0) << "no size found";
  // The size is stored before the screen opens, so the card is built from it directly.
  store->setAayadi(l, b);
  AayadiScreen* s = open();
  const AayadiResult r = aayadi(l, b);
  const TintedCard* card = s->findChild<TintedCard*>(QStringLiteral("aayadi.verdictCard"));
  ASSERT_NE(card, nullptr);
  // The tint must match both the band colour and the case's fixed colour, which ties each band to
  // good, caution or bad.
  EXPECT_EQ(card->tint(), qualityColor(r.band));
  EXPECT_EQ(card->findChild<QualityChip*>()->label(), str(r.band));
  const QLabel* icon = card->findChild<QLabel*>(QStringLiteral("aayadi.verdictIcon"));
  // The "verified" icon appears only when both checks pass; one failure is enough for "info".
  EXPECT_EQ(icon->property("icon").toString(),
            v.aayaOk && v.yoniOk ? QStringLiteral("verified") : QStringLiteral("info"));
  EXPECT_EQ(card->tint(), QColor(v.tint));
  const QWidget* aaya = s->findChild<QWidget*>(QStringLiteral("aayadi.aayaCheck"));
  EXPECT_EQ(aaya->property("ok").toBool(), v.aayaOk);
  // The aaya check's text and icon both switch on aayaOk, alongside its "ok" property.
  EXPECT_EQ(aaya->findChild<QLabel*>(QStringLiteral("checkText"))->text(),
            v.aayaOk ? QStringLiteral("Aaya exceeds Vyaya — good.")
                     : QStringLiteral("Aaya must exceed Vyaya — adjust the size."));
  EXPECT_EQ(aaya->findChild<QLabel*>(QStringLiteral("checkIcon"))->property("icon").toString(),
            v.aayaOk ? QStringLiteral("check_circle") : QStringLiteral("cancel"));
}

// Both checks passing is good, exactly one failing is caution, and both failing is bad.
INSTANTIATE_TEST_SUITE_P(Verdicts, AayadiVerdictTest,
                         ::testing::Values(VerdictCase{"BothPass", true, true, hud::good},
                                           VerdictCase{"AayaFails", false, true, hud::caution},
                                           VerdictCase{"YoniFails", true, false, hud::caution},
                                           VerdictCase{"BothFail", false, false, hud::bad}),
                         [](const auto& info) { return std::string(info.param.name); });

// The card pointer is kept from the passing size. After the failing size is stored, the same card
// must show every changed part.
TEST_F(AayadiTest, ANewResultOnTheSameCardsShowsEveryPartOfIt) {
  const auto [goodL, goodB] = sizeWhere(true, true);
  const auto [badL, badB] = sizeWhere(false, false);
  store->setAayadi(goodL, goodB);
  AayadiScreen* s = open();
  const TintedCard* card = s->findChild<TintedCard*>(QStringLiteral("aayadi.verdictCard"));
  ASSERT_NE(card, nullptr);
  store->setAayadi(badL, badB);
  settle();
  const AayadiResult r = aayadi(badL, badB);
  // Exactly one TintedCard means the new result refilled the existing card instead of adding a
  // second one.
  ASSERT_EQ(s->findChildren<TintedCard*>().size(), 1);
  // sizeWhere(false, false) fails both checks, so the band colour is hud::bad, as in the verdict
  // table.
  EXPECT_EQ(card->tint(), QColor(hud::bad));
  EXPECT_EQ(
      card->findChild<QLabel*>(QStringLiteral("aayadi.verdictIcon"))->property("icon").toString(),
      QStringLiteral("info"));
  const QList<QualityChip*> chips = card->findChildren<QualityChip*>();
  // A single chip means the band chip was replaced, not stacked, and it must still be visible.
  ASSERT_EQ(chips.size(), 1);
  EXPECT_EQ(chips.first()->label(), str(r.band));
  EXPECT_TRUE(chips.first()->isVisible());
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("aayadi.verdict"))->text(), str(r.verdict));
  EXPECT_EQ(kvValue(s, "aayadi.area"), QString::number(r.area));
  EXPECT_EQ(kvValue(s, "aayadi.tithi"), QString::number(r.tithi) + QStringLiteral(" / 15"));
  const QWidget* yoni = s->findChild<QWidget*>(QStringLiteral("aayadi.yoniCheck"));
  EXPECT_FALSE(yoni->property("ok").toBool());
  EXPECT_EQ(yoni->findChild<QLabel*>(QStringLiteral("checkIcon"))->property("icon").toString(),
            QStringLiteral("cancel"));
  EXPECT_EQ(yoni->findChild<QLabel*>(QStringLiteral("checkText"))->text(),
            QStringLiteral("Yoni: ") + str(r.yoni) + QStringLiteral(" — ") + str(r.yoniDesc));
}

TEST(AayadiParse, TextsCountAsTheirNumberOrZero) {
  // parseFeet trims surrounding spaces. A lone point, an empty string and "inf" each count as 0.
  EXPECT_EQ(AayadiScreen::parseFeet(QStringLiteral(" 12.5 ")), 12.5);
  EXPECT_EQ(AayadiScreen::parseFeet(QStringLiteral(".")), 0);
  EXPECT_EQ(AayadiScreen::parseFeet(QString()), 0);
  EXPECT_EQ(AayadiScreen::parseFeet(QStringLiteral("inf")), 0);
  // feetText rounds to two decimals and drops trailing zeros: 42.567 becomes "42.57" and 0.004
  // becomes "0". Negatives and 1e300 * 1e300, which overflows to infinity, also show as "0".
  const struct {
    double feet;
    const char* shown;
  } sizes[] = {{40, "40"},  {42.5, "42.5"}, {29.25, "29.25"},     {42.567, "42.57"}, {0.004, "0"},
               {-0.2, "0"}, {0, "0"},       {1e300 * 1e300, "0"}, {100.1, "100.1"}};
  for (const auto& c : sizes)
    EXPECT_EQ(AayadiScreen::feetText(c.feet), QString::fromLatin1(c.shown)) << c.feet;
}

}  // namespace
}  // namespace vaastu
