// The Commercial screen: the business type, its advice, one drop-down per area of the type,
// and the score and doshas of the placements.
#include <gtest/gtest.h>

#include <QPushButton>

#include "engine/vaastu.h"
#include "engine/vaastu_reference.h"
#include "screens/commercial_screen.h"
#include "screens_support.h"
#include "widgets/dir_dropdown.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/score_card.h"
#include "widgets/score_ring.h"

namespace vaastu {
namespace {

using namespace screentest;

// Builds a hosted Commercial screen on the shared store and finds its parts by object name. The
// lookups return null when no child has that name.
class CommercialTest : public ScreenTest {
 protected:
  CommercialScreen* open() { return host(new CommercialScreen(store.get())); }

  static QComboBox* type(const CommercialScreen* s) {
    return s->findChild<QComboBox*>(QStringLiteral("commercial.type"));
  }
  static QComboBox* area(const CommercialScreen* s, const char* name) {
    // The area name is appended to "commercial.area.", so a placed area's drop-down can be found
    // again after the screen rebuilds.
    return s->findChild<QComboBox*>(QStringLiteral("commercial.area.") + QString::fromUtf8(name));
  }
  static QWidget* part(const CommercialScreen* s, const char* name) {
    return s->findChild<QWidget*>(QString::fromLatin1(name));
  }
  // Reads the floating label of each area drop-down in the order the screen holds them.
  static QStringList areaLabels(const CommercialScreen* s) {
    QStringList out;
    for (DirDropdown* d : s->areaDropdowns()) out << d->floatingLabel()->text();
    return out;
  }
  // Builds the labels the screen should show for a business type: the rule's icon, two spaces,
  // then the area name, in commercialRulesFor order.
  static QStringList expectedLabels(std::string_view biz) {
    QStringList out;
    for (const AreaRule& r : commercialRulesFor(biz))
      out << str(r.icon) + QStringLiteral("  ") + str(r.area);
    return out;
  }
};

TEST_F(CommercialTest, FreshStoreShowsRetailWithItsAdviceAreasAndTheHint) {
  CommercialScreen* s = open();
  QComboBox* t = type(s);
  ASSERT_NE(t, nullptr);
  QStringList labels;
  for (const BusinessType& b : businessTypes()) labels << str(b.label);
  EXPECT_EQ(itemTexts(t), labels);  // ten rows, no "none"
  EXPECT_EQ(t->count(), 10);
  EXPECT_EQ(t->currentText(), QStringLiteral("Retail shop"));
  EXPECT_EQ(t->accessibleName(), QStringLiteral("Type"));

  EXPECT_TRUE(part(s, "commercial.adviceBox")->isVisible());
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("commercial.advice"))->text(),
            QStringLiteral(
                "Keep the entrance & display in N/E, cash in the N; NE light draws customers."));
  EXPECT_EQ(areaLabels(s), expectedLabels("retail"));
  for (DirDropdown* d : s->areaDropdowns()) {
    // With nothing chosen, the index is -1 and the placeholder is shown. Every drop-down is
    // expected to have 17 items.
    EXPECT_EQ(d->comboBox()->currentIndex(), -1);
    EXPECT_EQ(d->comboBox()->placeholderText(), QStringLiteral("Select…"));
    EXPECT_EQ(d->comboBox()->count(), 17);
  }
  EXPECT_FALSE(s->clearButton()->isVisible());
  auto* hint = s->findChild<PlainCard*>(QStringLiteral("commercial.hint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->label()->text(), QStringLiteral("Set at least one area to see the score."));
  // With no area placed, the hint card is shown in place of the score card.
  EXPECT_FALSE(shownIn(s, part(s, "commercial.scoreCard")));
}

TEST_F(CommercialTest, PlacingAnAreaShowsTheScoreAndTheClearButton) {
  CommercialScreen* s = open();
  QComboBox* entrance = area(s, "Main entrance");
  choose(entrance, QStringLiteral("NE"));
  EXPECT_EQ(store->commercial(), (OrderedTextMap{{"Main entrance", "NE"}}));
  EXPECT_EQ(area(s, "Main entrance"), entrance);  // not replaced by the rebuild
  // A chosen drop-down shows the direction code and its name joined by " · ".
  EXPECT_EQ(entrance->currentText(), QStringLiteral("NE · North-East"));
  EXPECT_TRUE(s->clearButton()->isVisible());
  EXPECT_FALSE(shownIn(s, s->findChild<PlainCard*>(QStringLiteral("commercial.hint"))));
  QWidget* score = part(s, "commercial.scoreCard");
  ASSERT_NE(score, nullptr);
  // The expected score, band and verdict come from analyzeCommercial on the same placements, so
  // the test follows the engine rather than fixed numbers.
  const CommercialResult r = analyzeCommercial(store->commercial(), "retail");
  EXPECT_EQ(score->findChild<ScoreRing*>()->score(), r.score);
  EXPECT_EQ(score->findChild<ScoreRing*>()->width(), 92);
  EXPECT_EQ(score->findChild<QualityChip*>()->label(), str(r.band));
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("commercial.verdict"))->text(), str(r.verdict));
  EXPECT_FALSE(shownIn(s, part(s, "commercial.doshaCard")));  // no bad placement

  // Clear empties the stored placements, resets each drop-down to no choice, hides itself and
  // brings the hint back.
  s->clearButton()->click();
  settle();
  EXPECT_TRUE(store->commercial().empty());
  EXPECT_FALSE(s->clearButton()->isVisible());
  EXPECT_EQ(entrance->currentIndex(), -1);
  EXPECT_TRUE(shownIn(s, s->findChild<PlainCard*>(QStringLiteral("commercial.hint"))));
}

TEST_F(CommercialTest, DoshaCardListsEveryBadPlacementInOrder) {
  CommercialScreen* s = open();
  choose(area(s, "Toilets"), QStringLiteral("NE"));
  choose(area(s, "Main entrance"), QStringLiteral("N"));
  choose(area(s, "Storage / Godown"), QStringLiteral("NNE"));
  // Of the three placements, two are expected to be doshas, and the entrance in N is not one of
  // them.
  QWidget* card = part(s, "commercial.doshaCard");
  ASSERT_NE(card, nullptr);
  const CommercialResult r = analyzeCommercial(store->commercial(), "retail");
  // The blocks are named with the prefix "commercial.dosha." and must match the engine's doshas
  // one for one and in the same order.
  const QList<QWidget*> blocks = namedChildren<QWidget>(card, QStringLiteral("commercial.dosha."));
  ASSERT_EQ(blocks.size(), static_cast<int>(r.doshas.size()));
  ASSERT_EQ(blocks.size(), 2);
  for (int i = 0; i < blocks.size(); ++i) {
    const AreaDosha& d = r.doshas[static_cast<size_t>(i)];
    // Each block's title is the area and where it sits, joined by " — ", and below it the remedy.
    EXPECT_EQ(blocks[i]->findChild<QLabel*>(QStringLiteral("doshaTitle"))->text(),
              str(d.area) + QStringLiteral(" — ") + str(d.where));
    EXPECT_EQ(blocks[i]->findChild<QLabel*>(QStringLiteral("doshaRemedy"))->text(), str(d.remedy));
  }
  // "— not set —" for the two bad areas leaves no dosha; the score card stays.
  choose(area(s, "Toilets"), QString());
  choose(area(s, "Storage / Godown"), QString());
  EXPECT_FALSE(shownIn(s, part(s, "commercial.doshaCard")));
  EXPECT_TRUE(shownIn(s, part(s, "commercial.scoreCard")));
  // ... and for the only placed area removes the score card and the button.
  choose(area(s, "Main entrance"), QString());
  EXPECT_TRUE(store->commercial().empty());
  EXPECT_FALSE(shownIn(s, part(s, "commercial.scoreCard")));
  EXPECT_FALSE(s->clearButton()->isVisible());
}

// name labels the test instance, and key is the business type chosen in the type drop-down.
struct TypeCase {
  const char* name;
  const char* key;
};

class CommercialTypeTest : public CommercialTest, public ::testing::WithParamInterface<TypeCase> {};

// The "SameType" case chooses "retail" again and expects the placements to be cleared just the
// same as for a different type.
TEST_P(CommercialTypeTest, ChoosingATypeEvenTheSameOneEmptiesThePlacements) {
  const TypeCase& c = GetParam();
  CommercialScreen* s = open();
  choose(area(s, "Main entrance"), QStringLiteral("N"));
  choose(area(s, "Owner / Cash counter"), QStringLiteral("S"));
  ASSERT_EQ(store->commercial().size(), 2u);
  QComboBox* t = type(s);
  choose(t, QString::fromLatin1(c.key));
  // The type drop-down stays the same widget object while the areas are rebuilt for the new type.
  EXPECT_EQ(type(s), t);
  EXPECT_EQ(store->biz(), c.key);
  EXPECT_TRUE(store->commercial().empty());
  EXPECT_EQ(t->currentData().toString(), QString::fromLatin1(c.key));
  EXPECT_EQ(areaLabels(s), expectedLabels(c.key));
  // The common areas are listed again, unset.
  EXPECT_EQ(area(s, "Main entrance")->currentIndex(), -1);
  EXPECT_FALSE(s->clearButton()->isVisible());
  EXPECT_FALSE(shownIn(s, part(s, "commercial.scoreCard")));
  // The advice text follows the chosen type.
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("commercial.advice"))->text(),
            str(businessAdvice(c.key)));
}

INSTANTIATE_TEST_SUITE_P(Types, CommercialTypeTest,
                         ::testing::Values(TypeCase{"SameType", "retail"}, TypeCase{"Mall", "mall"},
                                           TypeCase{"Clinic", "clinic"},
                                           TypeCase{"Jewellery", "jewellery"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No row has the key "bakery", so the type drop-down selects nothing and the advice box is hidden.
TEST_F(CommercialTest, UnknownStoredTypeSelectsNothingAndShowsNoAdvice) {
  store->setBiz("bakery");
  CommercialScreen* s = open();
  EXPECT_EQ(type(s)->currentIndex(), -1);
  EXPECT_FALSE(part(s, "commercial.adviceBox")->isVisible());
  EXPECT_EQ(areaLabels(s), expectedLabels("bakery"));  // the common areas
}

TEST_F(CommercialTest, KeyboardPlacesAnAreaAndTabFollowsTheReadingOrder) {
  CommercialScreen* s = open();
  QComboBox* t = type(s);
  choose(t, QStringLiteral("mall"));  // the area drop-downs are replaced
  QComboBox* first = s->areaDropdowns().first()->comboBox();
  QComboBox* second = s->areaDropdowns().at(1)->comboBox();
  t->setFocus();
  settle();
  QTest::keyClick(t, Qt::Key_Tab);  // "Clear" is hidden: straight to the first area
  settle();
  EXPECT_TRUE(first->hasFocus());
  // Starting from no choice, two Down presses place the entrance at the item stored as "N". The
  // choice is stored at once, without an Enter press.
  QTest::keyClick(first, Qt::Key_Down);
  QTest::keyClick(first, Qt::Key_Down);
  settle();
  EXPECT_EQ(store->commercial(), (OrderedTextMap{{"Main entrance", "N"}}));
  // Focus stays on the drop-down after the placement updates the screen.
  EXPECT_TRUE(first->hasFocus());
  QTest::keyClick(first, Qt::Key_Tab);
  settle();
  EXPECT_TRUE(second->hasFocus());
  // With an area placed, "Clear" comes between the type and the areas.
  t->setFocus();
  QTest::keyClick(t, Qt::Key_Tab);
  settle();
  EXPECT_TRUE(s->clearButton()->hasFocus());
  // Space on the focused Clear button activates it just as a click does.
  QTest::keyClick(s->clearButton(), Qt::Key_Space);
  settle();
  EXPECT_TRUE(store->commercial().empty());
}

}  // namespace
}  // namespace vaastu
