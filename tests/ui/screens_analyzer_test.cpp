// The Analyzer screen, driven through its drop-downs and buttons.
#include <gtest/gtest.h>

#include <QPushButton>

#include "engine/i18n_plural.h"
#include "engine/vaastu.h"
#include "screens/analyzer_screen.h"
#include "screens_support.h"
#include "support/param_name.h"
#include "theme/theme.h"
#include "widgets/pills.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/score_card.h"
#include "widgets/score_ring.h"

namespace vaastu {
namespace {

using namespace screentest;

// Each test opens a fresh AnalyzerScreen over the fixture's store and finds its parts by object
// name.
class AnalyzerTest : public ScreenTest {
 protected:
  AnalyzerScreen* open() { return host(new AnalyzerScreen(store.get())); }

  static QComboBox* combo(const AnalyzerScreen* s, const char* room) {
    // The drop-down's object name is "analyzer.room." followed by the room name, which is decoded
    // as UTF-8.
    return s->findChild<QComboBox*>(QStringLiteral("analyzer.room.") + QString::fromUtf8(room));
  }
  static QWidget* part(const AnalyzerScreen* s, const char* name) {
    return s->findChild<QWidget*>(QString::fromLatin1(name));
  }
  // mid(13) strips the 13-character prefix "analyzer.row.", leaving room names in the order the
  // tests compare against placement order.
  static QStringList rowRooms(const AnalyzerScreen* s) {
    QStringList out;
    for (QWidget* row : namedChildren<QWidget>(s, QStringLiteral("analyzer.row.")))
      out << row->objectName().mid(13);
    return out;
  }
};

TEST_F(AnalyzerTest, FreshStoreShowsElevenEmptyDropDownsAndTheHint) {
  AnalyzerScreen* s = open();
  const QList<QComboBox*> combos = namedChildren<QComboBox>(s, QStringLiteral("analyzer.room."));
  // There is one drop-down per room, eleven in all, in the fixed order listed below.
  ASSERT_EQ(combos.size(), 11);
  const QStringList order =
      qsl({"Main Entrance / Door", "Kitchen", "Master Bedroom", "Pooja / Prayer Room",
           "Bathroom / Toilet", "Living / Drawing Room", "Children's Bedroom", "Staircase",
           "Underground water / Borewell", "Overhead Water Tank", "Septic Tank"});
  // The items are "— not set —" followed by the eight main directions and then the eight in
  // between, 17 in all. Each reads as a code and a name.
  const QStringList items =
      qsl({"— not set —", "N · North", "NE · North-East", "E · East", "SE · South-East",
           "S · South", "SW · South-West", "W · West", "NW · North-West",
           "NNE · North-of-North-East", "ENE · East-of-North-East", "ESE · East-of-South-East",
           "SSE · South-of-South-East", "SSW · South-of-South-West", "WSW · West-of-South-West",
           "WNW · West-of-North-West", "NNW · North-of-North-West"});
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(combos[i]->objectName(), QStringLiteral("analyzer.room.") + order[i]);
    EXPECT_EQ(s->dropdown(order[i].toStdString())->floatingLabel()->text(), order[i]);
    // Index -1 with a placeholder means nothing is chosen, which differs from choosing "— not set
    // —" at index 0.
    EXPECT_EQ(combos[i]->currentIndex(), -1);
    EXPECT_EQ(combos[i]->placeholderText(), QStringLiteral("Select…"));
    EXPECT_EQ(itemTexts(combos[i]), items);
  }
  // With no placement, Clear is hidden and the hint takes the place of the score and room cards.
  EXPECT_FALSE(s->clearButton()->isVisible());
  auto* hint = s->findChild<PlainCard*>(QStringLiteral("analyzer.hint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->label()->text(),
            QStringLiteral("Set at least one room to see your Vastu score."));
  EXPECT_FALSE(shownIn(s, part(s, "analyzer.scoreCard")));
  EXPECT_FALSE(shownIn(s, part(s, "analyzer.roomCard")));
}

TEST_F(AnalyzerTest, PlacingTheKitchenShowsScoreAndOneRow) {
  AnalyzerScreen* s = open();
  QComboBox* kitchen = combo(s, "Kitchen");
  choose(kitchen, QStringLiteral("SE"));
  // Choosing stores a single entry whose value is the code alone, not the shown text.
  EXPECT_EQ(store->analyzer(), (OrderedTextMap{{"Kitchen", "SE"}}));
  // The drop-down the user chose from is the same widget afterwards.
  EXPECT_EQ(combo(s, "Kitchen"), kitchen);
  EXPECT_EQ(kitchen->currentText(), QStringLiteral("SE · South-East"));
  EXPECT_TRUE(s->clearButton()->isVisible());
  EXPECT_EQ(s->clearButton()->text(), QStringLiteral("Clear"));
  EXPECT_FALSE(shownIn(s, s->findChild<PlainCard*>(QStringLiteral("analyzer.hint"))));

  QWidget* score = part(s, "analyzer.scoreCard");
  ASSERT_NE(score, nullptr);
  const ScoreRing* ring = score->findChild<ScoreRing*>();
  ASSERT_NE(ring, nullptr);
  // One ideal room of one gives 100. The ring is drawn 92 pixels wide, with the "Excellent" chip
  // beside it.
  EXPECT_EQ(ring->score(), 100);
  EXPECT_EQ(ring->width(), 92);
  ASSERT_NE(score->findChild<QualityChip*>(), nullptr);
  EXPECT_EQ(score->findChild<QualityChip*>()->label(), QStringLiteral("Excellent"));
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("analyzer.verdict"))->text(),
            QStringLiteral("This home is strongly Vastu-compliant."));
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("analyzer.count"))->text(),
            QStringLiteral("1 room assessed"));
  EXPECT_EQ(rowRooms(s), QStringList{QStringLiteral("Kitchen")});
  // SE is ideal for the kitchen, so there is no dosha and the dosha card stays hidden.
  EXPECT_FALSE(shownIn(s, part(s, "analyzer.doshaCard")));
}

// What a room row says for a placement: the subtitle and the verdict chip.
struct RowCase {
  const char* room;
  const char* code;
  const char* subtitle;
  const char* chip;
  QRgb colour;
};

// gtest uses this to print a case in failure messages, for example "Kitchen in SE -> Ideal".
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.room << " in " << c.code << " -> " << c.chip;
}

class AnalyzerRows : public AnalyzerTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(AnalyzerRows, SubtitleAndVerdictChip) {
  const RowCase c = GetParam();
  AnalyzerScreen* s = open();
  choose(combo(s, c.room), QString::fromLatin1(c.code));
  QWidget* row =
      s->findChild<QWidget*>(QStringLiteral("analyzer.row.") + QString::fromUtf8(c.room));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("rowTitle"))->text(), QString::fromUtf8(c.room));
  EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("rowSubtitle"))->text(),
            QString::fromUtf8(c.subtitle));
  const TintPill* chip = row->findChild<TintPill*>(QStringLiteral("verdictChip"));
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->text(), QString::fromLatin1(c.chip));
  // The chip colour is compared as a QRgb, so alpha must match too.
  EXPECT_EQ(chip->colour().rgba(), c.colour);
  const QLabel* icon = row->findChild<QLabel*>(QStringLiteral("emoji"));
  ASSERT_NE(icon, nullptr);
  // The row icon is the room's own icon from findRoom.
  EXPECT_EQ(icon->text(), str(findRoom(c.room)->icon));
}

// An in-between code next to the ideal, such as ESE for a SE ideal, counts as Ideal. OK is shown
// in caution and Dosha in bad. The entrance subtitle lists all four of its ideals.
INSTANTIATE_TEST_SUITE_P(
    Placements, AnalyzerRows,
    ::testing::Values(
        RowCase{"Kitchen", "SE", "South-East · ideal: South-East", "Ideal", hud::good},
        RowCase{"Kitchen", "NW", "North-West · ideal: South-East", "OK", hud::caution},
        RowCase{"Kitchen", "ESE", "East-of-South-East · ideal: South-East", "Ideal", hud::good},
        RowCase{"Pooja / Prayer Room", "NNE", "North-of-North-East · ideal: North-East", "Ideal",
                hud::good},
        RowCase{"Master Bedroom", "NW", "North-West · ideal: South-West", "Dosha", hud::bad},
        RowCase{"Main Entrance / Door", "WSW",
                "West-of-South-West · ideal: North, East, North-East, North-West", "OK",
                hud::caution},
        RowCase{"Septic Tank", "SSE", "South-of-South-East · ideal: North-West, West", "Dosha",
                hud::bad}),
    [](const auto& info) {
      // Each test is named from the room, passed through paramName, then "_In" and the code.
      return test::paramName(info.param.room) + "_In" + std::string(info.param.code);
    });

TEST_F(AnalyzerTest, NotSetUnplacesTheOnlyRoomAndBringsTheHintBack) {
  AnalyzerScreen* s = open();
  choose(combo(s, "Staircase"), QStringLiteral("SW"));
  ASSERT_TRUE(s->clearButton()->isVisible());
  // An empty value picks the "— not set —" item, whose data is empty, and this removes the only
  // placement from the store.
  choose(combo(s, "Staircase"), QString());
  EXPECT_TRUE(store->analyzer().empty());
  // The chosen "— not set —" stays shown, so the arrow keys can move on from it.
  EXPECT_EQ(combo(s, "Staircase")->currentIndex(), 0);
  EXPECT_EQ(combo(s, "Staircase")->currentData().toString(), QString());
  EXPECT_FALSE(s->clearButton()->isVisible());
  EXPECT_TRUE(shownIn(s, s->findChild<PlainCard*>(QStringLiteral("analyzer.hint"))));
  EXPECT_FALSE(shownIn(s, part(s, "analyzer.scoreCard")));
}

// Septic Tank NW and Kitchen SE bring no dosha card. Master Bedroom NE and Bathroom SW then add
// one.
TEST_F(AnalyzerTest, RowsFollowTheOrderRoomsWerePlacedAndDoshasOnlyForBadOnes) {
  AnalyzerScreen* s = open();
  choose(combo(s, "Septic Tank"), QStringLiteral("NW"));
  choose(combo(s, "Kitchen"), QStringLiteral("SE"));
  EXPECT_FALSE(shownIn(s, part(s, "analyzer.doshaCard")));
  choose(combo(s, "Master Bedroom"), QStringLiteral("NE"));
  choose(combo(s, "Bathroom / Toilet"), QStringLiteral("SW"));
  EXPECT_EQ(rowRooms(s), qsl({"Septic Tank", "Kitchen", "Master Bedroom", "Bathroom / Toilet"}));
  // Changing a placed room keeps its place in the order.
  choose(combo(s, "Septic Tank"), QStringLiteral("W"));
  // Moving Septic Tank to W changes its entry in place, so it stays first.
  EXPECT_EQ(rowRooms(s).first(), QStringLiteral("Septic Tank"));

  QWidget* doshas = part(s, "analyzer.doshaCard");
  ASSERT_NE(doshas, nullptr);
  // Dosha blocks follow the row order, and there is one for each room in a bad place.
  const QList<QWidget*> blocks = namedChildren<QWidget>(doshas, QStringLiteral("analyzer.dosha."));
  ASSERT_EQ(blocks.size(), 2);
  EXPECT_EQ(blocks[0]->findChild<QLabel*>(QStringLiteral("doshaTitle"))->text(),
            QStringLiteral("Master Bedroom — North-East"));
  EXPECT_EQ(blocks[0]->findChild<QLabel*>(QStringLiteral("doshaRemedy"))->text(),
            str(findRoom("Master Bedroom")->remedy));
  EXPECT_EQ(blocks[1]->findChild<QLabel*>(QStringLiteral("doshaTitle"))->text(),
            QStringLiteral("Bathroom / Toilet — South-West"));
  // 1 + 1 + 0 + 0 of 4.
  EXPECT_EQ(part(s, "analyzer.scoreCard")->findChild<ScoreRing*>()->score(), 50);
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("analyzer.count"))->text(),
            QStringLiteral("4 rooms assessed"));
}

// The store is reread through restartedStore() before and after Clear, so both the placements and
// their removal are checked on the reread.
TEST_F(AnalyzerTest, ClearRemovesEverythingAndTheRemovalSurvivesARestart) {
  AnalyzerScreen* s = open();
  choose(combo(s, "Kitchen"), QStringLiteral("SE"));
  choose(combo(s, "Staircase"), QStringLiteral("NNW"));
  ASSERT_EQ(restartedStore()->analyzer().size(), 2u);
  // The button is pressed with a real mouse click, so the test goes through the button's input
  // handling.
  QTest::mouseClick(s->clearButton(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(store->analyzer().empty());
  // Clear returns each drop-down to -1 and the placeholder, not to the "— not set —" item.
  EXPECT_EQ(combo(s, "Kitchen")->currentIndex(), -1);
  EXPECT_EQ(combo(s, "Staircase")->currentIndex(), -1);
  EXPECT_FALSE(s->clearButton()->isVisible());
  EXPECT_TRUE(shownIn(s, s->findChild<PlainCard*>(QStringLiteral("analyzer.hint"))));
  EXPECT_TRUE(restartedStore()->analyzer().empty());
}

TEST_F(AnalyzerTest, PlacementsMadeElsewhereAndResetAreShownAtOnce) {
  // Stored before the screen opens, so the drop-down and the row must be built from the store.
  store->setAnalyzer("Overhead Water Tank", "SW");
  AnalyzerScreen* s = open();
  EXPECT_EQ(combo(s, "Overhead Water Tank")->currentText(), QStringLiteral("SW · South-West"));
  EXPECT_EQ(rowRooms(s), QStringList{QStringLiteral("Overhead Water Tank")});
  // A placement under a room name the screen does not offer still counts in the analysis.
  store->setAnalyzer("Kitchen", "ENE");
  settle();
  EXPECT_EQ(combo(s, "Kitchen")->currentText(), QStringLiteral("ENE · East-of-North-East"));
  // resetAll() returns a future that is waited on. After it, each drop-down and the hint must
  // match an empty store.
  ASSERT_TRUE(waitFor(store->resetAll()));
  settle();
  EXPECT_EQ(combo(s, "Kitchen")->currentIndex(), -1);
  EXPECT_EQ(combo(s, "Overhead Water Tank")->currentIndex(), -1);
  EXPECT_TRUE(shownIn(s, s->findChild<PlainCard*>(QStringLiteral("analyzer.hint"))));
  EXPECT_FALSE(s->clearButton()->isVisible());
}

// XX is not one of the drop-down's codes, so no item fits it.
TEST_F(AnalyzerTest, UnknownStoredCodeShowsTheHintInItsField) {
  store->setAnalyzer("Kitchen", "XX");
  AnalyzerScreen* s = open();
  EXPECT_EQ(combo(s, "Kitchen")->currentIndex(), -1);
  // The stored entry is still a placement: the analysis names it by its code.
  EXPECT_TRUE(s->clearButton()->isVisible());
  QWidget* row = s->findChild<QWidget*>(QStringLiteral("analyzer.row.Kitchen"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("rowSubtitle"))->text(),
            QStringLiteral("XX · ideal: South-East"));
}

TEST_F(AnalyzerTest, HindiTranslatesLabelsAndIdealNamesButKeepsCodes) {
  // The language stays Hindi for the rest of this test.
  LanguageScope hindi("hi");
  store->setAnalyzer("Kitchen", "NE");
  AnalyzerScreen* s = open();
  EXPECT_EQ(s->dropdown("Kitchen")->floatingLabel()->text(), str(t("Kitchen")));
  // The code "NE" stays as it is; only the direction name after it is translated.
  EXPECT_EQ(combo(s, "Kitchen")->currentText(), QStringLiteral("NE · ") + str(t("North-East")));
  EXPECT_EQ(s->clearButton()->text(), str(t("Clear")));
  EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("analyzer.count"))->text(),
            str(tn(1, "%n room assessed", "%n rooms assessed")));
  QWidget* row = s->findChild<QWidget*>(QStringLiteral("analyzer.row.Kitchen"));
  EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("rowSubtitle"))->text(),
            str(t("North-East")) + QStringLiteral(" · ") + str(t("ideal")) + QStringLiteral(": ") +
                str(t("South-East")));
  EXPECT_EQ(row->findChild<TintPill*>()->text(), str(t("Dosha")));
  // The translation must differ from the English, otherwise the checks above could pass with
  // nothing translated.
  EXPECT_NE(str(t("Dosha")), QStringLiteral("Dosha"));
  // Kitchen in NE is a dosha, so the chip takes the bad colour.
  EXPECT_EQ(row->findChild<TintPill*>()->colour().rgba(), hud::bad);
}

}  // namespace
}  // namespace vaastu
