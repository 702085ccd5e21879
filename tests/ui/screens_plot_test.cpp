// The Plot screen: five choices stored at once and the plot analysis below them.
#include <gtest/gtest.h>

#include "engine/vaastu.h"
#include "screens/plot_screen.h"
#include "screens_support.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/score_card.h"
#include "widgets/score_ring.h"

namespace vaastu {
namespace {

using namespace screentest;

// Fixture for the Plot screen tests: each helper finds a widget by its object name, so the tests
// depend only on those names and not on the layout code.
class PlotTest : public ScreenTest {
 protected:
  // The screen is built over the fixture's store and placed in the layout of a fresh 900 by 1000
  // window, which then owns it and deletes it when the window is reset in TearDown.
  PlotScreen* open() { return host(new PlotScreen(store.get())); }

  static QComboBox* combo(const PlotScreen* s, const char* name) {
    return s->findChild<QComboBox*>(QString::fromLatin1(name));
  }
  // Collects the "plot.factor." widgets sorted from top to bottom and drops the 12-character
  // prefix, so a widget named "plot.factor.Cut corner" gives "Cut corner".
  static QStringList factorNames(const PlotScreen* s) {
    QStringList out;
    for (QWidget* w : namedChildren<QWidget>(s, QStringLiteral("plot.factor.")))
      out << w->objectName().mid(12);
    return out;
  }
  static QWidget* factor(const PlotScreen* s, const char* what) {
    return s->findChild<QWidget*>(QStringLiteral("plot.factor.") + QString::fromUtf8(what));
  }
  // False both when the hint card does not exist and when it exists but is hidden, because shownIn
  // checks for null first.
  static bool hintShown(const PlotScreen* s) {
    return shownIn(s, s->findChild<PlainCard*>(QStringLiteral("plot.hint")));
  }
};

// On a fresh store no combo has a current item, so each one shows its placeholder, the hint card
// is visible and the score card is not.
TEST_F(PlotTest, FreshStoreShowsHintsAndTheHintCard) {
  PlotScreen* s = open();
  QComboBox* shape = combo(s, "plot.shape");
  ASSERT_NE(shape, nullptr);
  // An index of -1 means nothing is selected; this is the only state in which the placeholder text
  // appears.
  EXPECT_EQ(shape->currentIndex(), -1);
  EXPECT_EQ(shape->placeholderText(), QStringLiteral("Select…"));
  EXPECT_EQ(s->field(PlotScreen::Field::Shape)->floatingLabel()->text(),
            QStringLiteral("Plot shape"));
  QStringList shapes;
  for (const PlotShape& p : plotShapes()) shapes << str(p.label);
  // The items are exactly the labels of plotShapes(), in the same order, and each item's data
  // holds the shape code that the store keeps.
  EXPECT_EQ(itemTexts(shape), shapes);  // no "none" item
  EXPECT_EQ(shape->itemData(0).toString(), QStringLiteral("square"));
  EXPECT_EQ(shape->itemData(7).toString(), QStringLiteral("lshape"));

  // Holds what is expected of each optional combo: its object name, its accessible name and its
  // full item list.
  struct Corner {
    const char* name;
    const char* label;
    QStringList items;
  };
  // The cut and extended combos offer None plus the four diagonal corners; road and slope offer
  // None plus all eight directions.
  const QStringList corners =
      qsl({"None", "NE · North-East", "SE · South-East", "SW · South-West", "NW · North-West"});
  const QStringList eight =
      qsl({"None", "N · North", "NE · North-East", "E · East", "SE · South-East", "S · South",
           "SW · South-West", "W · West", "NW · North-West"});
  const Corner fields[] = {{"plot.cut", "Cut / missing corner", corners},
                           {"plot.ext", "Extended corner", corners},
                           {"plot.road", "Road / thrust from", eight},
                           {"plot.slope", "Slope down toward", eight}};
  // Each optional combo starts unselected, with "None" both as its placeholder and as item 0.
  for (const Corner& f : fields) {
    QComboBox* c = combo(s, f.name);
    ASSERT_NE(c, nullptr) << f.name;
    EXPECT_EQ(c->currentIndex(), -1) << f.name;
    EXPECT_EQ(c->placeholderText(), QStringLiteral("None"));
    EXPECT_EQ(itemTexts(c), f.items) << f.name;
    // Item 0 carries empty data, which is the value the store saves when the user picks None.
    EXPECT_EQ(c->itemData(0).toString(), QString());
    EXPECT_EQ(c->accessibleName(), QString::fromUtf8(f.label));
  }
  // The five fields in order, top to bottom.
  const QList<QComboBox*> order = namedChildren<QComboBox>(s, QStringLiteral("plot."));
  // Only the five combos match the "plot." prefix, because namedChildren here looks only at
  // QComboBox children; sorting them by y puts shape first and slope last.
  ASSERT_EQ(order.size(), 5);
  EXPECT_EQ(order[0]->objectName(), QStringLiteral("plot.shape"));
  EXPECT_EQ(order[4]->objectName(), QStringLiteral("plot.slope"));

  // Until a shape is chosen the hint card takes the place of the analysis, so the score card stays
  // hidden.
  ASSERT_TRUE(hintShown(s));
  EXPECT_EQ(s->findChild<PlainCard*>(QStringLiteral("plot.hint"))->label()->text(),
            QStringLiteral("Pick at least the plot shape to analyze."));
  EXPECT_FALSE(shownIn(s, s->findChild<QWidget*>(QStringLiteral("plot.scoreCard"))));
}

// Choosing a cut alone is saved to the store at once, but the hint stays until a shape is also
// chosen.
TEST_F(PlotTest, CutAloneKeepsTheHintAShapeThenShowsBothFactors) {
  PlotScreen* s = open();
  choose(combo(s, "plot.cut"), QStringLiteral("SW"));
  EXPECT_EQ(store->plotCut(), "SW");
  EXPECT_TRUE(hintShown(s));
  choose(combo(s, "plot.shape"), QStringLiteral("rect_ew"));
  EXPECT_EQ(store->plotShape(), "rect_ew");
  EXPECT_FALSE(hintShown(s));
  // Factors are listed with Shape first, then the cut corner.
  EXPECT_EQ(factorNames(s), qsl({"Shape", "Cut corner"}));

  // The expected result comes from the engine with the same shape and cut and empty strings for
  // the other three fields, so this checks that the screen mirrors analyzePlot and not fixed
  // numbers.
  const PlotResult expected = analyzePlot("rect_ew", "SW", "", "", "");
  QWidget* score = s->findChild<QWidget*>(QStringLiteral("plot.scoreCard"));
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->findChild<ScoreRing*>()->score(), expected.score);
  // The score ring is shown at a width of 92 pixels.
  EXPECT_EQ(score->findChild<ScoreRing*>()->width(), 92);
  EXPECT_EQ(score->findChild<QualityChip*>()->label(), str(expected.band));
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("plot.verdict"))->text(), str(expected.verdict));

  QWidget* shape = factor(s, "Shape");
  EXPECT_EQ(shape->findChild<QLabel*>(QStringLiteral("factorTitle"))->text(),
            QStringLiteral("Shape: Rectangle (East–West longer)"));
  EXPECT_EQ(shape->findChild<QualityChip*>()->label(), QStringLiteral("Good"));
  // A factor with no remedy has no remedy label at all, rather than an empty one.
  EXPECT_EQ(shape->findChild<QLabel*>(QStringLiteral("factorRemedy")), nullptr);  // no remedy

  QWidget* cut = factor(s, "Cut corner");
  EXPECT_EQ(cut->findChild<QLabel*>(QStringLiteral("factorTitle"))->text(),
            QStringLiteral("Cut corner: South-West"));
  // The chip, note and remedy of the cut factor must all come from the SW row of the cut-corner
  // table.
  const CornerRule* rule = findCornerRule(cutCornerTable(), "SW");
  EXPECT_EQ(cut->findChild<QualityChip*>()->label(), str(rule->quality));
  EXPECT_EQ(cut->findChild<QLabel*>(QStringLiteral("factorNote"))->text(), str(rule->note));
  const QLabel* remedy = cut->findChild<QLabel*>(QStringLiteral("factorRemedy"));
  ASSERT_NE(remedy, nullptr);
  EXPECT_EQ(remedy->text(), QStringLiteral("Remedy: ") + str(rule->remedy));
}

// Picking None removes that factor from the analysis and saves an empty string, and the saved
// choices survive a restart.
TEST_F(PlotTest, NoneRemovesTheFactorAndStoresTheEmptyText) {
  PlotScreen* s = open();
  choose(combo(s, "plot.shape"), QStringLiteral("square"));
  choose(combo(s, "plot.ext"), QStringLiteral("NE"));
  EXPECT_EQ(factorNames(s), qsl({"Shape", "Extended corner"}));
  // An extended NE corner has no remedy, so no remedy label is created for it.
  EXPECT_EQ(factor(s, "Extended corner")->findChild<QLabel*>(QStringLiteral("factorRemedy")),
            nullptr);
  // An empty QString selects the item whose data is empty, which is the None entry.
  choose(combo(s, "plot.ext"), QString());
  EXPECT_EQ(store->plotExt(), "");
  // The chosen "None" stays shown, so the arrow keys can move on from it.
  EXPECT_EQ(combo(s, "plot.ext")->currentIndex(), 0);
  EXPECT_EQ(combo(s, "plot.ext")->currentData().toString(), QString());
  EXPECT_EQ(factorNames(s), qsl({"Shape"}));
  // restartedStore loads the same preferences file again, so this shows what was written to disk:
  // an empty extended corner next to the kept square shape.
  EXPECT_EQ(restartedStore()->plotExt(), "");
  EXPECT_EQ(restartedStore()->plotShape(), "square");
}

// The fields are chosen in reverse order, yet the factors still appear in the fixed order Shape,
// road, slope.
TEST_F(PlotTest, FactorsInOrderAndTheClampedScore) {
  PlotScreen* s = open();
  choose(combo(s, "plot.slope"), QStringLiteral("NE"));
  choose(combo(s, "plot.road"), QStringLiteral("NE"));
  choose(combo(s, "plot.shape"), QStringLiteral("square"));
  EXPECT_EQ(factorNames(s), qsl({"Shape", "Road / thrust", "Slope toward"}));
  // With a square shape and road and slope both in the north-east, the ring shows 100 and the band
  // is Excellent.
  EXPECT_EQ(s->findChild<ScoreRing*>()->score(), 100);
  EXPECT_EQ(s->findChild<QualityChip*>()->label(), QStringLiteral("Excellent"));
  EXPECT_EQ(store->plotRoad(), "NE");
  EXPECT_EQ(store->plotSlope(), "NE");
}

// Any change made through the store shows up on every screen that reads it, with no user action
// needed.
TEST_F(PlotTest, ChangesFromElsewhereAreShownWithoutAction) {
  PlotScreen* s = open();
  // This screen is never shown; the unique_ptr deletes it at the end of the test, and its combos
  // still follow the store.
  PlotScreen* other = new PlotScreen(store.get());  // the same inputs read by a second screen
  std::unique_ptr<PlotScreen> keep(other);
  // As an incoming link does it: only the cut.
  store->setPlot(PlotUpdate{std::nullopt, std::string("NW")});
  settle();
  EXPECT_EQ(combo(s, "plot.cut")->currentText(), QStringLiteral("NW · North-West"));
  choose(combo(s, "plot.shape"), QStringLiteral("triangle"));
  EXPECT_EQ(other->findChild<QComboBox*>(QStringLiteral("plot.shape"))->currentData().toString(),
            QStringLiteral("triangle"));
  EXPECT_EQ(other->findChild<QComboBox*>(QStringLiteral("plot.cut"))->currentData().toString(),
            QStringLiteral("NW"));
  // resetAll returns a future that waitFor blocks on; after it the combos are unselected again and
  // the hint comes back.
  ASSERT_TRUE(waitFor(store->resetAll()));
  settle();
  EXPECT_EQ(combo(s, "plot.shape")->currentIndex(), -1);
  EXPECT_EQ(combo(s, "plot.cut")->currentIndex(), -1);
  EXPECT_TRUE(hintShown(s));
}

// A stored shape code that no item carries leaves the combo unselected, yet the screen counts a
// shape as chosen: it hides the hint, lists no factors and shows a score of 60.
TEST_F(PlotTest, UnknownStoredShapeStillCountsAsChosen) {
  store->setPlot(PlotUpdate{std::string("hexagon")});
  PlotScreen* s = open();
  EXPECT_EQ(combo(s, "plot.shape")->currentIndex(), -1);
  EXPECT_FALSE(hintShown(s));
  EXPECT_TRUE(factorNames(s).isEmpty());
  EXPECT_EQ(s->findChild<ScoreRing*>()->score(), 60);
}

// Under Tamil the visible texts go through t() while the direction codes such as "NE" stay the
// same; LanguageScope switches back to English when the test ends.
TEST_F(PlotTest, TamilTranslatesTextsButKeepsTheCodes) {
  LanguageScope tamil("ta");
  store->setPlot(PlotUpdate{std::string("square"), std::string("NE")});
  PlotScreen* s = open();
  EXPECT_EQ(combo(s, "plot.cut")->currentText(), QStringLiteral("NE · ") + str(t("North-East")));
  EXPECT_EQ(combo(s, "plot.cut")->itemText(0), str(t("None")));
  // This check makes sure the catalogue really has a Tamil "None", so the equalities above prove
  // the text was translated.
  EXPECT_NE(str(t("None")), QStringLiteral("None"));
  EXPECT_EQ(combo(s, "plot.shape")->currentText(), str(t("Square (Samachaturasra)")));
  const QLabel* remedy =
      factor(s, "Cut corner")->findChild<QLabel*>(QStringLiteral("factorRemedy"));
  const CornerRule* rule = findCornerRule(cutCornerTable(), "NE");
  // "Remedy" and the remedy text are translated separately and then joined with ": ".
  EXPECT_EQ(remedy->text(), str(t("Remedy")) + QStringLiteral(": ") + str(t(rule->remedy)));
  EXPECT_EQ(factor(s, "Cut corner")->findChild<QLabel*>(QStringLiteral("factorTitle"))->text(),
            str(t("Cut corner")) + QStringLiteral(": ") + str(t("North-East")));
}

}  // namespace
}  // namespace vaastu
