// The Entrance screen: the facing drop-down, the guidance card and the pada cards of the
// sides the facing touches.
#include <gtest/gtest.h>

#include "engine/vaastu.h"
#include "engine/vaastu_reference.h"
#include "screens/entrance_screen.h"
#include "screens_support.h"
#include "theme/theme.h"
#include "widgets/kv_row.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/section_card.h"

namespace vaastu {
namespace {

using namespace screentest;

// Drives the Entrance screen through its facing drop-down and the shared store. With no facing, a
// hint card shows. Choosing a facing writes it to the store, hides the hint, and shows a guidance
// card with a quality chip, three rows, and one pada card for each side the facing touches.
// Helpers find widgets by object name; sideCards lists only the side cards currently shown,
// keeping just the side code. Store changes made elsewhere, such as setEntrance or resetAll, reach
// the open screen without any input.
class EntranceTest : public ScreenTest {
 protected:
  EntranceScreen* open() { return host(new EntranceScreen(store.get())); }

  static QComboBox* facing(const EntranceScreen* s) {
    return s->findChild<QComboBox*>(QStringLiteral("entrance.facing"));
  }
  static QStringList sideCards(const EntranceScreen* s) {
    QStringList out;
    for (QWidget* w : namedChildren<QWidget>(s, QStringLiteral("entrance.side.")))
      if (shownIn(s, w)) out << w->objectName().mid(14);
    return out;
  }
  static QWidget* guidance(const EntranceScreen* s) {
    return s->findChild<QWidget*>(QStringLiteral("entrance.guidanceCard"));
  }
  static bool hintShown(const EntranceScreen* s) {
    return shownIn(s, s->findChild<PlainCard*>(QStringLiteral("entrance.hint")));
  }
};

TEST_F(EntranceTest, FreshStoreShowsTheHintAndNoGuidance) {
  EntranceScreen* s = open();
  QComboBox* c = facing(s);
  ASSERT_NE(c, nullptr);
  // Index −1 shows the placeholder; the "— not set —" item is a real entry at index 0.
  EXPECT_EQ(c->currentIndex(), -1);
  EXPECT_EQ(c->placeholderText(), QStringLiteral("Select…"));
  EXPECT_EQ(c->accessibleName(), QStringLiteral("Main entrance faces"));
  EXPECT_EQ(itemTexts(c),
            qsl({"— not set —", "N · North", "NE · North-East", "E · East", "SE · South-East",
                 "S · South", "SW · South-West", "W · West", "NW · North-West"}));
  ASSERT_TRUE(hintShown(s));
  EXPECT_EQ(s->findChild<PlainCard*>(QStringLiteral("entrance.hint"))->label()->text(),
            QStringLiteral("Pick a facing direction to see the entrance guidance."));
  EXPECT_FALSE(shownIn(s, guidance(s)));
  EXPECT_TRUE(sideCards(s).isEmpty());
}

struct FacingCase {
  const char* name;
  const char* code;
  const char* title;  // upper-cased by the card
  const char* quality;
  // Listed north/south side first: SE gives "S,E" and NE gives "N,E".
  const char* sides;  // the side cards, comma-separated
};

class EntranceFacingTest : public EntranceTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(EntranceFacingTest, ChoosingAFacingStoresItAndShowsItsGuidanceAndSides) {
  const FacingCase& f = GetParam();
  EntranceScreen* s = open();
  QComboBox* c = facing(s);
  choose(c, QString::fromLatin1(f.code));
  EXPECT_EQ(store->entranceFacing(), f.code);
  // The guidance is rebuilt but the drop-down is kept, so the same pointer is found again.
  EXPECT_EQ(facing(s), c);  // the drop-down survives the rebuild
  EXPECT_FALSE(hintShown(s));

  QWidget* card = guidance(s);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(static_cast<SectionCard*>(card)->titleLabel()->text(), QString::fromUtf8(f.title));
  const QualityChip* chip = card->findChild<QualityChip*>();
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->label(), QString::fromUtf8(f.quality));
  EXPECT_EQ(chip->colour(), qualityColor(std::string_view(f.quality)));

  const EntranceGuide* guide = findEntranceGuide(f.code);
  ASSERT_NE(guide, nullptr);
  struct Row {
    const char* name;
    const char* label;
    std::string_view value;
    bool bold;
  };
  // Brings is bold and the other two rows are Medium weight.
  for (const Row& r : {Row{"entrance.brings", "Brings", guide->brings, true},
                       Row{"entrance.best", "Best", guide->best, false},
                       Row{"entrance.caution", "Caution", guide->caution, false}}) {
    const KV* kv = card->findChild<KV*>(QString::fromLatin1(r.name));
    ASSERT_NE(kv, nullptr) << r.name;
    EXPECT_EQ(kv->labelLabel()->text(), QString::fromLatin1(r.label));
    EXPECT_EQ(kv->valueLabel()->text(), str(r.value));
    EXPECT_EQ(kv->valueLabel()->font().weight(), r.bold ? QFont::Bold : QFont::Medium) << r.name;
  }
  EXPECT_EQ(sideCards(s).join(QLatin1Char(',')), QString::fromLatin1(f.sides));
}

INSTANTIATE_TEST_SUITE_P(
    Facings, EntranceFacingTest,
    ::testing::Values(FacingCase{"North", "N", "NORTH — EXCELLENT", "Excellent", "N"},
                      FacingCase{"SouthEast", "SE", "SOUTH-EAST — MIXED", "Mixed", "S,E"},
                      FacingCase{"SouthWest", "SW", "SOUTH-WEST — INAUSPICIOUS", "Inauspicious",
                                 "S,W"},
                      FacingCase{"West", "W", "WEST — GOOD", "Good", "W"},
                      FacingCase{"NorthEast", "NE", "NORTH-EAST — EXCELLENT", "Excellent", "N,E"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntranceTest, PadaRowsFollowTheTableWithIconAndColourOfTheirQuality) {
  store->setEntrance("E");
  EntranceScreen* s = open();
  QWidget* side = s->findChild<QWidget*>(QStringLiteral("entrance.side.E"));
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(static_cast<SectionCard*>(side)->titleLabel()->text(),
            QStringLiteral("EAST SIDE GATES (PADAS)"));
  const QList<QWidget*> rows = namedChildren<QWidget>(side, QStringLiteral("entrance.pada."));
  const PadaSide* table = findPadaSide("E");
  // The east side has eight padas, compared in the table's order.
  ASSERT_EQ(rows.size(), 8);
  for (int i = 0; i < 8; ++i) {
    const Pada& p = table->padas[static_cast<size_t>(i)];
    QWidget* row = rows[i];
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("padaName"))->text(), str(p.name));
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("padaMeaning"))->text(), str(p.meaning));
    EXPECT_EQ(row->findChild<QualityChip*>()->label(), str(p.quality));
    const QLabel* icon = row->findChild<QLabel*>(QStringLiteral("padaIcon"));
    EXPECT_EQ(icon->property("colour").value<QColor>(), qualityColor(p.quality)) << p.name;
  }
  auto iconOf = [&](const char* pada) {
    QWidget* row =
        side->findChild<QWidget*>(QStringLiteral("entrance.pada.") + QString::fromUtf8(pada));
    return row->findChild<QLabel*>(QStringLiteral("padaIcon"))->property("icon").toString();
  };
  // Icons depend on quality; the qualityColor checks beside them pin the theme colour for Neutral
  // and for Avoid.
  EXPECT_EQ(iconOf("Surya"), QStringLiteral("remove_circle_outline"));
  EXPECT_EQ(qualityColor(std::string_view("Neutral")), QColor(hud::caution));
  EXPECT_EQ(iconOf("Indra"), QStringLiteral("star"));
  EXPECT_EQ(iconOf("Parjanya"), QStringLiteral("thumb_up"));
  EXPECT_EQ(iconOf("Shikhi"), QStringLiteral("warning"));
  EXPECT_EQ(qualityColor(std::string_view("Avoid")), QColor(hud::bad));
}

TEST_F(EntranceTest, NotSetReturnsToTheHintAndAStoreChangeShowsAtOnce) {
  EntranceScreen* s = open();
  choose(facing(s), QStringLiteral("NW"));
  ASSERT_FALSE(hintShown(s));
  // An empty code picks "— not set —": the store holds "" and the index stays 0, while resetAll
  // below returns it to −1.
  choose(facing(s), QString());  // "— not set —"
  EXPECT_EQ(store->entranceFacing(), "");
  EXPECT_TRUE(hintShown(s));
  EXPECT_EQ(facing(s)->currentIndex(), 0);  // "— not set —" stays chosen
  EXPECT_TRUE(sideCards(s).isEmpty());

  // A facing set elsewhere (the shared profile, a reset) shows without touching the screen.
  store->setEntrance("S");
  // setEntrance from outside updates both the combo text and the side cards.
  settle();
  EXPECT_EQ(facing(s)->currentText(), QStringLiteral("S · South"));
  EXPECT_EQ(sideCards(s), qsl({"S"}));
  ASSERT_TRUE(waitFor(store->resetAll()));
  settle();
  EXPECT_TRUE(hintShown(s));
  EXPECT_EQ(facing(s)->currentIndex(), -1);
}

TEST_F(EntranceTest, KeyboardArrowsInTheDropDownChooseAFacing) {
  EntranceScreen* s = open();
  QComboBox* c = facing(s);
  c->setFocus();
  settle();
  // From index −1 the first Down lands on "— not set —" and the second on N, which is stored at
  // once.
  QTest::keyClick(c, Qt::Key_Down);  // nothing selected → first item
  QTest::keyClick(c, Qt::Key_Down);
  settle();
  EXPECT_EQ(store->entranceFacing(), "N");
  EXPECT_EQ(sideCards(s), qsl({"N"}));
  EXPECT_TRUE(c->hasFocus());
}

}  // namespace
}  // namespace vaastu
