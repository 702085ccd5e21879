// The tool screens update their widgets in place: a store change keeps the result cards and
// the rows whose key stays (the same objects, now showing the new result), adds or removes
// rows only when the set of keys changes, and leaves a drop-down the user is in alone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "engine/vaastu.h"
#include "engine/vaastu_reference.h"
#include "screens/aayadi_screen.h"
#include "screens/analyzer_screen.h"
#include "screens/commercial_screen.h"
#include "screens/compass_screen.h"
#include "screens/entrance_screen.h"
#include "screens/plot_screen.h"
#include "screens_support.h"
#include "theme/theme.h"
#include "widgets/compass_rose.h"
#include "widgets/kv_row.h"
#include "widgets/pills.h"
#include "widgets/quality_chip.h"
#include "widgets/score_card.h"
#include "widgets/score_ring.h"
#include "widgets/section_card.h"

namespace vaastu {
namespace {

using namespace screentest;

// A screen over the test's store.
using MakeScreen = std::function<QWidget*(VaastuStore*)>;
using StoreStep = std::function<void(VaastuStore*)>;
// What the screen must show after the change; `s` is the screen.
using Check = std::function<void(QWidget* s, VaastuStore* store)>;

// One change of the store and what it must do to a screen's widgets.
struct InPlaceCase {
  // Each case is identified by this name: the instantiation below turns it into the test's name,
  // so it must be a valid gtest name (letters and digits only), and PrintTo prints it in failure
  // messages.
  const char* name;
  // Called after `before` has run, so the screen is built on the case's starting inputs; the
  // widget it returns is passed to host().
  MakeScreen make;
  StoreStep before;  // the inputs the screen opens with
  StoreStep change;  // the change made while it is open
  // Object names of widgets that must be the same objects after the change.
  std::vector<const char*> kept;
  // Object names of rows that must no longer show after the change, and of rows that must
  // show only after it.
  std::vector<const char*> gone;
  // Each of these must be absent or hidden before the change and then present and visible after
  // it.
  std::vector<const char*> added;
  // Runs last, after the kept, added and gone checks, and compares what the screen shows with what
  // the engine computes from the store's new state.
  Check check;
};

// Lets gtest print a case by its name instead of dumping the bytes of a struct that holds
// std::function members.
void PrintTo(const InPlaceCase& c, std::ostream* os) {
  *os << c.name;
}

// Every object name in the cases is a UTF-8 C string, so all lookups go through this conversion.
QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// findChild searches all descendants, not just direct children, and yields nullptr when no widget
// of type W has that name; if several match, which one comes back is up to Qt.
template <typename W>
W* named(const QWidget* root, const char* name) {
  return root->findChild<W*>(u8(name));
}

// The score card's ring, chip and verdict show the result.
void expectScore(QWidget* s, const char* prefix, int score, std::string_view band,
                 std::string_view verdict) {
  // The card's name is built from the screen's prefix, e.g. "analyzer" gives "analyzer.scoreCard".
  auto* card = named<ScoreCard>(s, (std::string(prefix) + ".scoreCard").c_str());
  ASSERT_NE(card, nullptr);
  // isVisibleTo(s) checks the card relative to the screen, so a card hidden inside the screen
  // fails even if the window itself is shown.
  EXPECT_TRUE(card->isVisibleTo(s));
  EXPECT_EQ(card->ring()->score(), score);
  // The chip is compared with the band exactly as the engine gives it, while the verdict line is
  // compared with its translation through t().
  EXPECT_EQ(card->chip()->label(), str(band));
  EXPECT_EQ(card->verdictLabel()->text(), str(t(verdict)));
}

// The objectNames of the rows shown under `root` starting with `prefix`, top to bottom.
QStringList rowNames(const QWidget* root, const char* prefix) {
  // Rows that exist but are hidden are left out, so a row kept hidden for a key that went away
  // does not count as shown; the order is the order namedChildren returns them in.
  QStringList out;
  for (QWidget* w : namedChildren<QWidget>(root, u8(prefix)))
    if (w->isVisibleTo(root)) out << w->objectName();
  return out;
}

void checkAnalyzer(QWidget* s, VaastuStore* store) {
  // The expected values come from running the engine on the store's current inputs, so one check
  // serves every analyzer case without hard-coded scores.
  const HomeResult r = analyze(store->analyzer());
  expectScore(s, "analyzer", r.score, r.band, r.verdict);
  // For r.n == 2 the line must read exactly "2 rooms assessed".
  EXPECT_EQ(named<QLabel>(s, "analyzer.count")->text(),
            QString::number(r.n) + QStringLiteral(" rooms assessed"));
  QStringList expected;
  // The shown rows must match the engine's rows one for one and in the same order.
  for (const RoomRow& row : r.rows) expected << QStringLiteral("analyzer.row.") + str(row.room);
  EXPECT_EQ(rowNames(s, "analyzer.row."), expected);
  for (const RoomRow& row : r.rows) {
    auto* w = s->findChild<QWidget*>(QStringLiteral("analyzer.row.") + str(row.room));
    ASSERT_NE(w, nullptr);
    // The chip's text is the translated verdictText of the row's verdict, but its colour comes
    // from the raw verdict, so a room verdict "good" is amber, not green.
    auto* chip = w->findChild<TintPill*>(QStringLiteral("verdictChip"));
    EXPECT_EQ(chip->text(), str(t(AnalyzerScreen::verdictText(row.verdict))));
    EXPECT_EQ(chip->colour(), qualityColor(row.verdict));
    // The subtitle is the translated direction name, " · ideal: ", then the ideal exactly as the
    // engine gives it.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("rowSubtitle"))->text(),
              str(t(row.dirName)) + QStringLiteral(" · ideal: ") + str(row.ideal));
  }
  QWidget* doshas = named<QWidget>(s, "analyzer.doshaCard");
  // With no doshas, the card may be missing or hidden and both pass; with doshas, it must exist
  // and be visible.
  EXPECT_EQ(doshas && doshas->isVisibleTo(s), !r.doshas.empty());
  if (!r.doshas.empty()) {
    QStringList titles;
    // Each dosha block's title must read "room — where" (both parts translated), in the engine's
    // order.
    for (QWidget* b : namedChildren<QWidget>(doshas, QStringLiteral("analyzer.dosha.")))
      titles << b->findChild<QLabel*>(QStringLiteral("doshaTitle"))->text();
    QStringList want;
    for (const RoomDosha& d : r.doshas)
      want << str(t(d.room)) + QStringLiteral(" — ") + str(t(d.where));
    EXPECT_EQ(titles, want);
  }
}

// The argument order shape, cut, extension, road, slope is the same order that plot() below uses
// to build a PlotUpdate.
PlotResult plotResult(VaastuStore* st) {
  return analyzePlot(st->plotShape(), st->plotCut(), st->plotExt(), st->plotRoad(),
                     st->plotSlope());
}

void checkPlot(QWidget* s, VaastuStore* store) {
  const PlotResult r = plotResult(store);
  expectScore(s, "plot", r.score, r.band, r.verdict);
  QStringList expected;
  // Rows are keyed by the factor's untranslated name, e.g. "plot.factor.Cut corner".
  for (const Factor& f : r.factors) expected << QStringLiteral("plot.factor.") + str(f.what);
  EXPECT_EQ(rowNames(s, "plot.factor."), expected);
  for (const Factor& f : r.factors) {
    auto* block = s->findChild<QWidget*>(QStringLiteral("plot.factor.") + str(f.what));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->findChild<QLabel*>(QStringLiteral("factorTitle"))->text(),
              str(t(f.what)) + QStringLiteral(": ") + str(t(f.value)));
    EXPECT_EQ(block->findChild<QualityChip*>()->label(), str(f.quality));
    // Only whether the remedy label exists is compared with whether the factor has a remedy; its
    // visibility and text are not checked.
    auto* remedy = block->findChild<QLabel*>(QStringLiteral("factorRemedy"));
    EXPECT_EQ(remedy != nullptr, !f.remedy.empty()) << f.what;
  }
}

void checkEntrance(QWidget* s, VaastuStore* store) {
  // ASSERT stops this check here if the facing has no guide, before g is dereferenced.
  const EntranceGuide* g = findEntranceGuide(store->entranceFacing());
  ASSERT_NE(g, nullptr);
  auto* card = named<SectionCard>(s, "entrance.guidanceCard");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisibleTo(s));
  // Only the end of the title is checked: it must be the translated quality in capitals.
  EXPECT_TRUE(card->titleLabel()->text().endsWith(str(t(g->quality)).toUpper()));
  EXPECT_EQ(card->findChild<QualityChip*>()->label(), str(g->quality));
  EXPECT_EQ(named<KV>(s, "entrance.brings")->valueLabel()->text(), str(t(g->brings)));
  EXPECT_EQ(named<KV>(s, "entrance.caution")->valueLabel()->text(), str(t(g->caution)));
  QStringList expected;
  // The side rows must follow the order entranceSides gives for the current facing.
  for (std::string_view side : entranceSides(store->entranceFacing()))
    expected << QStringLiteral("entrance.side.") + str(side);
  EXPECT_EQ(rowNames(s, "entrance.side."), expected);
}

void checkCommercial(QWidget* s, VaastuStore* store) {
  const CommercialResult r = analyzeCommercial(store->commercial(), store->biz());
  expectScore(s, "commercial", r.score, r.band, r.verdict);
  QWidget* doshas = named<QWidget>(s, "commercial.doshaCard");
  EXPECT_EQ(doshas && doshas->isVisibleTo(s), !r.doshas.empty());
  QStringList want;
  for (const AreaDosha& d : r.doshas) want << QStringLiteral("commercial.dosha.") + str(d.area);
  // The dosha rows are looked for only inside the dosha card; if the card is missing there is
  // nothing to compare.
  if (doshas) {
    EXPECT_EQ(rowNames(doshas, "commercial.dosha."), want);
  }
}

void checkAayadi(QWidget* s, VaastuStore* store) {
  const AayadiResult r = aayadi(store->aayadiLength(), store->aayadiBreadth());
  EXPECT_EQ(named<KV>(s, "aayadi.area")->valueLabel()->text(), QString::number(r.area));
  EXPECT_EQ(named<KV>(s, "aayadi.aaya")->valueLabel()->text(), QString::number(r.aaya));
  // The tithi is shown out of 15, e.g. 7 reads "7 / 15".
  EXPECT_EQ(named<KV>(s, "aayadi.tithi")->valueLabel()->text(),
            QString::number(r.tithi) + QStringLiteral(" / 15"));
  QWidget* card = named<QWidget>(s, "aayadi.verdictCard");
  EXPECT_EQ(card->findChild<QualityChip*>()->label(), str(r.band));
  EXPECT_EQ(named<QLabel>(s, "aayadi.verdict")->text(), str(t(r.verdict)));
  // The aaya check carries its outcome as the widget property "ok" rather than as text.
  EXPECT_EQ(named<QWidget>(s, "aayadi.aayaCheck")->property("ok").toBool(), r.aayaOk);
}

// Builds a PlotUpdate from its five parts in the same order plotResult reads them back.
PlotUpdate plot(const char* shape, const char* cut, const char* ext, const char* road,
                const char* slope) {
  return {std::string(shape), std::string(cut), std::string(ext), std::string(road),
          std::string(slope)};
}

// Fields run name, make, before, change, kept, gone, added, check. For example,
// AnalyzerPlacesAThirdRoom places a bathroom in SW: its row and its dosha block must appear, while
// the Kitchen row and Kitchen dosha block must stay the same objects.
const InPlaceCase kCases[] = {
    {"AnalyzerMovesTheKitchen",
     [](VaastuStore* st) { return new AnalyzerScreen(st); },
     [](VaastuStore* st) {
       // The change only moves the Kitchen from SE to NE, so the set of room keys stays the same:
       // nothing is added or gone, and both rows are in the kept list.
       st->setAnalyzer("Kitchen", "SE");
       st->setAnalyzer("Master Bedroom", "SW");
     },
     [](VaastuStore* st) { st->setAnalyzer("Kitchen", "NE"); },
     {"analyzer.scoreCard", "analyzer.roomCard", "analyzer.row.Kitchen",
      "analyzer.row.Master Bedroom", "analyzer.count", "analyzer.verdict"},
     {},
     {},
     checkAnalyzer},
    {"AnalyzerPlacesAThirdRoom",
     [](VaastuStore* st) { return new AnalyzerScreen(st); },
     [](VaastuStore* st) {
       // The kept list names analyzer.dosha.Kitchen, so the Kitchen in NE must already show a
       // dosha block before the change.
       st->setAnalyzer("Kitchen", "NE");
       st->setAnalyzer("Master Bedroom", "SW");
     },
     [](VaastuStore* st) { st->setAnalyzer("Bathroom / Toilet", "SW"); },
     {"analyzer.scoreCard", "analyzer.roomCard", "analyzer.row.Kitchen",
      "analyzer.row.Master Bedroom", "analyzer.doshaCard", "analyzer.dosha.Kitchen"},
     {},
     {"analyzer.row.Bathroom / Toilet", "analyzer.dosha.Bathroom / Toilet"},
     checkAnalyzer},
    {"AnalyzerUnplacesARoom",
     [](VaastuStore* st) { return new AnalyzerScreen(st); },
     [](VaastuStore* st) {
       // Three rooms are placed so that unplacing the Kitchen still leaves two rows; its row and
       // dosha block are in the gone list, so the test asserts both show beforehand.
       st->setAnalyzer("Kitchen", "NE");
       st->setAnalyzer("Master Bedroom", "SW");
       st->setAnalyzer("Staircase", "SW");
     },
     [](VaastuStore* st) { st->setAnalyzer("Kitchen", ""); },
     {"analyzer.scoreCard", "analyzer.roomCard", "analyzer.row.Master Bedroom",
      "analyzer.row.Staircase"},
     {"analyzer.row.Kitchen", "analyzer.dosha.Kitchen"},
     {},
     checkAnalyzer},
    {"PlotAddsACutCorner",
     [](VaastuStore* st) { return new PlotScreen(st); },
     [](VaastuStore* st) { st->setPlot(plot("square", "", "", "N", "")); },
     [](VaastuStore* st) { st->setPlot(plot("square", "SW", "", "N", "")); },
     {"plot.scoreCard", "plot.factorsCard", "plot.factor.Shape", "plot.factor.Road / thrust",
      "plot.verdict"},
     {},
     {"plot.factor.Cut corner"},
     checkPlot},
    {"PlotChangesShapeAndRoad",
     [](VaastuStore* st) { return new PlotScreen(st); },
     [](VaastuStore* st) { st->setPlot(plot("square", "NE", "", "N", "")); },
     [](VaastuStore* st) { st->setPlot(plot("lshape", "NE", "", "S", "")); },
     {"plot.scoreCard", "plot.factorsCard", "plot.factor.Shape", "plot.factor.Cut corner",
      "plot.factor.Road / thrust"},
     {},
     {},
     checkPlot},
    {"EntranceTurnsFromNorthToNorthEast",
     [](VaastuStore* st) { return new EntranceScreen(st); },
     [](VaastuStore* st) { st->setEntrance("N"); },
     [](VaastuStore* st) { st->setEntrance("NE"); },
     {"entrance.guidanceCard", "entrance.brings", "entrance.caution", "entrance.side.N"},
     {},
     {"entrance.side.E"},
     checkEntrance},
    {"EntranceTurnsToTheOtherSide",
     [](VaastuStore* st) { return new EntranceScreen(st); },
     [](VaastuStore* st) { st->setEntrance("NE"); },
     [](VaastuStore* st) { st->setEntrance("SW"); },
     {"entrance.guidanceCard", "entrance.brings"},
     {"entrance.side.N", "entrance.side.E"},
     {"entrance.side.S", "entrance.side.W"},
     checkEntrance},
    {"CommercialMovesTheCashCounter",
     [](VaastuStore* st) { return new CommercialScreen(st); },
     [](VaastuStore* st) {
       // The business type is set before the areas; the change moves only the cash counter, and
       // the Toilets dosha and area drop-down must survive it.
       st->setBiz("restaurant");
       st->setCommercial("Main entrance", "N");
       st->setCommercial("Toilets", "NE");
       st->setCommercial("Owner / Cash counter", "N");
     },
     [](VaastuStore* st) { st->setCommercial("Owner / Cash counter", "S"); },
     {"commercial.scoreCard", "commercial.doshaCard", "commercial.dosha.Toilets",
      "commercial.area.Toilets", "commercial.type"},
     {},
     {},
     checkCommercial},
    {"AayadiGetsLonger",
     [](VaastuStore* st) { return new AayadiScreen(st); },
     [](VaastuStore* st) { st->setAayadi(40, 30); },
     [](VaastuStore* st) { st->setAayadi(47, 30); },
     {"aayadi.verdictCard", "aayadi.calcCard", "aayadi.area", "aayadi.aayaCheck", "aayadi.verdict",
      "aayadi.length"},
     {},
     {},
     checkAayadi},
};

// Fixture for the tests below that are not parameterised; ScreenTest supplies the store, host(),
// window and settle() they use.
class ToolScreensInPlaceTest : public ScreenTest {};

// Combines the screen fixture with a parameter, so each kCases entry runs against a fresh store.
class InPlace : public ScreenTest, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlace, ChangeKeepsTheWidgetsAndShowsTheNewResult) {
  const InPlaceCase& c = GetParam();
  // The store is filled before the screen is made, so the screen opens showing those inputs.
  c.before(store.get());
  QWidget* s = host(c.make(store.get()));
  std::map<std::string, QPointer<QWidget>> kept;
  for (const char* name : c.kept) {
    QWidget* w = named<QWidget>(s, name);
    ASSERT_NE(w, nullptr) << name;
    // QPointer becomes null if its widget is destroyed, so the later check can tell "deleted"
    // apart from "replaced".
    kept[name] = w;
  }
  for (const char* name : c.added) EXPECT_FALSE(shownIn(s, named<QWidget>(s, name))) << name;
  // ASSERT rather than EXPECT: if a gone row did not show beforehand, its absence after the change
  // would prove nothing.
  for (const char* name : c.gone) ASSERT_TRUE(shownIn(s, named<QWidget>(s, name))) << name;

  c.change(store.get());
  settle();

  for (const auto& [name, w] : kept) {
    ASSERT_FALSE(w.isNull()) << name << " was deleted";
    // The name must now find this very object, not a new widget that was given the same name.
    EXPECT_EQ(named<QWidget>(s, name.c_str()), w.data()) << name << " was replaced";
    EXPECT_TRUE(w->isVisibleTo(s)) << name;
  }
  for (const char* name : c.added) {
    QWidget* w = named<QWidget>(s, name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_TRUE(w->isVisibleTo(s)) << name;
  }
  // A gone row may be either deleted or left hidden; the test only requires that it no longer
  // shows.
  for (const char* name : c.gone) EXPECT_FALSE(shownIn(s, named<QWidget>(s, name))) << name;
  c.check(s, store.get());
}

// The case's name becomes the suffix of each test's name, e.g.
// Screens/InPlace.ChangeKeepsTheWidgetsAndShowsTheNewResult/AnalyzerMovesTheKitchen.
INSTANTIATE_TEST_SUITE_P(Screens, InPlace, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Cards that stop applying are hidden, and the same cards come back.
struct HideCase {
  const char* name;
  MakeScreen make;
  // Inputs that make the cards apply; `empty` removes them, so the screen must fall back to its
  // hint.
  StoreStep fill;
  StoreStep empty;
  const char* hint;
  // The first card listed must survive emptying (see the EXPECT after the loop); later entries may
  // be rows that go away with their keys.
  std::vector<const char*> cards;
};

void PrintTo(const HideCase& c, std::ostream* os) {
  *os << c.name;
}

// In each case emptying removes every input a card needs, e.g. Aayadi with a length of 0 or the
// Entrance with no facing.
const HideCase kHideCases[] = {
    {"Analyzer",
     [](VaastuStore* st) { return new AnalyzerScreen(st); },
     [](VaastuStore* st) { st->setAnalyzer("Kitchen", "NE"); },
     [](VaastuStore* st) { st->clearAnalyzer(); },
     "analyzer.hint",
     {"analyzer.scoreCard", "analyzer.roomCard", "analyzer.doshaCard"}},
    {"Plot",
     [](VaastuStore* st) { return new PlotScreen(st); },
     [](VaastuStore* st) { st->setPlot(plot("square", "", "", "", "")); },
     [](VaastuStore* st) { st->setPlot(plot("", "", "", "", "")); },
     "plot.hint",
     {"plot.scoreCard", "plot.factorsCard"}},
    {"Entrance",
     [](VaastuStore* st) { return new EntranceScreen(st); },
     [](VaastuStore* st) { st->setEntrance("E"); },
     [](VaastuStore* st) { st->setEntrance(""); },
     "entrance.hint",
     {"entrance.guidanceCard", "entrance.side.E"}},
    {"Commercial",
     [](VaastuStore* st) { return new CommercialScreen(st); },
     [](VaastuStore* st) { st->setCommercial("Owner / Cash counter", "S"); },
     [](VaastuStore* st) { st->clearCommercial(); },
     "commercial.hint",
     {"commercial.scoreCard", "commercial.doshaCard"}},
    {"Aayadi",
     [](VaastuStore* st) { return new AayadiScreen(st); },
     [](VaastuStore* st) { st->setAayadi(40, 30); },
     [](VaastuStore* st) { st->setAayadi(0, 30); },
     "aayadi.hint",
     {"aayadi.verdictCard", "aayadi.calcCard"}},
};

class HiddenNotDeleted : public ScreenTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HiddenNotDeleted, EmptyingHidesTheCardsAndRefillingShowsTheSameOnes) {
  const HideCase& c = GetParam();
  c.fill(store.get());
  QWidget* s = host(c.make(store.get()));
  std::vector<QPointer<QWidget>> cards;
  for (const char* name : c.cards) {
    QWidget* w = named<QWidget>(s, name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_TRUE(w->isVisibleTo(s)) << name;
    // QPointers here too, so a row deleted while the store is empty is seen as null instead of
    // becoming a dangling pointer.
    cards.emplace_back(w);
  }
  c.empty(store.get());
  settle();
  QWidget* hint = named<QWidget>(s, c.hint);
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisibleTo(s));
  for (size_t i = 0; i < cards.size(); ++i) {
    // A list's rows may go with their keys; the cards stay, hidden.
    if (cards[i].isNull()) continue;
    EXPECT_FALSE(cards[i]->isVisibleTo(s)) << c.cards[i];
  }
  // Rows may be deleted, but the first entry of each case is a card that must always survive.
  EXPECT_FALSE(cards[0].isNull());

  c.fill(store.get());
  settle();
  EXPECT_FALSE(hint->isVisibleTo(s));
  for (size_t i = 0; i < cards.size(); ++i) {
    // Each name is looked up again because a row that was deleted comes back as a new object; only
    // the ones that survived must be the same as before.
    QWidget* now = named<QWidget>(s, c.cards[i]);
    ASSERT_NE(now, nullptr) << c.cards[i];
    EXPECT_TRUE(now->isVisibleTo(s)) << c.cards[i];
    if (!cards[i].isNull()) {
      EXPECT_EQ(now, cards[i].data()) << c.cards[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HiddenNotDeleted, ::testing::ValuesIn(kHideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A drop-down the user has open keeps its focus and its list across a change made elsewhere.
struct FocusCase {
  const char* name;
  MakeScreen make;
  StoreStep before;
  // Object name of the drop-down the test opens; `elsewhere` changes the store without going
  // through it.
  const char* combo;
  StoreStep elsewhere;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
  *os << c.name;
}

// In each case the change touches a different input from the open drop-down, e.g. opening the
// slope while a cut corner is added.
const FocusCase kFocusCases[] = {
    {"Analyzer", [](VaastuStore* st) { return new AnalyzerScreen(st); },
     [](VaastuStore* st) { st->setAnalyzer("Kitchen", "SE"); }, "analyzer.room.Staircase",
     [](VaastuStore* st) { st->setAnalyzer("Kitchen", "NE"); }},
    // The first placement of all turns the hint into the result cards.
    {"AnalyzerFirstRoom", [](VaastuStore* st) { return new AnalyzerScreen(st); },
     [](VaastuStore*) {}, "analyzer.room.Septic Tank",
     [](VaastuStore* st) { st->setAnalyzer("Kitchen", "SE"); }},
    {"Plot", [](VaastuStore* st) { return new PlotScreen(st); },
     [](VaastuStore* st) { st->setPlot(plot("square", "", "", "", "")); }, "plot.slope",
     [](VaastuStore* st) { st->setPlot(plot("square", "SW", "", "", "")); }},
    {"Entrance", [](VaastuStore* st) { return new EntranceScreen(st); },
     [](VaastuStore* st) { st->setEntrance("N"); }, "entrance.facing",
     [](VaastuStore* st) { st->setEntrance("S"); }},
    {"Commercial", [](VaastuStore* st) { return new CommercialScreen(st); },
     [](VaastuStore* st) {
       st->setBiz("restaurant");
       st->setCommercial("Toilets", "N");
     },
     "commercial.area.Toilets",
     [](VaastuStore* st) { st->setCommercial("Owner / Cash counter", "SW"); }},
};

class FocusKept : public ScreenTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusKept, OpenDropDownSurvivesAStoreChange) {
  const FocusCase& c = GetParam();
  c.before(store.get());
  QWidget* s = host(c.make(store.get()));
  QPointer<QComboBox> combo = named<QComboBox>(s, c.combo);
  ASSERT_FALSE(combo.isNull());
  // The window is activated and the combo focused before the list opens; without an active window
  // the popup and focus checks would not reflect normal use.
  window->activateWindow();
  combo->setFocus(Qt::TabFocusReason);
  combo->showPopup();
  settle(2);
  // ASSERT: if the list never opened, whether it stays open would prove nothing.
  ASSERT_TRUE(combo->view()->isVisible());

  c.elsewhere(store.get());
  settle();

  ASSERT_FALSE(combo.isNull());
  // The combo must be the same object, not a rebuilt one that only has the same name.
  EXPECT_EQ(named<QComboBox>(s, c.combo), combo.data());
  EXPECT_TRUE(combo->view()->isVisible()) << "the open list closed";
  // While the list is open, focus may sit on the combo or on its popup view; either counts.
  EXPECT_TRUE(combo->hasFocus() || combo->view()->hasFocus());
  combo->hidePopup();
  settle();
  // Once the list closes, focus must go back to the combo itself.
  EXPECT_TRUE(combo->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Screens, FocusKept, ::testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A business type sharing areas with the current one keeps their drop-downs.
TEST_F(ToolScreensInPlaceTest, CommercialTypeChangeKeepsTheDropDownsOfSharedAreas) {
  store->setBiz("retail");
  auto* s = host(new CommercialScreen(store.get()));
  std::map<QString, QPointer<QComboBox>> before;
  // Records every retail area drop-down by object name, held by QPointer so a deleted one shows as
  // null.
  for (DirDropdown* dd : s->areaDropdowns()) before[dd->comboBox()->objectName()] = dd->comboBox();
  store->setBiz("restaurant");
  settle();
  int shared = 0;
  QStringList order;
  for (const AreaRule& rule : commercialRulesFor("restaurant")) {
    const QString name = QStringLiteral("commercial.area.") + str(rule.area);
    order << name;
    auto* combo = s->findChild<QComboBox*>(name);
    ASSERT_NE(combo, nullptr) << name.toStdString();
    // The accessible name is the rule's icon, two spaces, then the translated area name.
    EXPECT_EQ(combo->accessibleName(), str(rule.icon) + QStringLiteral("  ") + str(t(rule.area)));
    auto it = before.find(name);
    if (it == before.end()) continue;
    ++shared;
    EXPECT_EQ(it->second.data(), combo) << name.toStdString();
  }
  // At least one area must be shared between the two types; otherwise the same-object check above
  // never runs.
  EXPECT_GT(shared, 0);
  QStringList shown;
  for (DirDropdown* dd : s->areaDropdowns()) shown << dd->comboBox()->objectName();
  // The shown drop-downs must follow the restaurant rules' order, and their count must match too,
  // so no retail-only area's combo is left behind.
  EXPECT_EQ(shown, order);
  EXPECT_EQ(namedChildren<QComboBox>(s, QStringLiteral("commercial.area.")).size(), order.size());
}

// The direction card follows the rose's selection without being rebuilt.
TEST_F(ToolScreensInPlaceTest, CompassDirectionCardFollowsTheSelectionInPlace) {
  auto* s = host(new CompassScreen(store.get()));
  QPointer<SectionCard> card = s->findChild<SectionCard*>(QStringLiteral("compass.directionCard"));
  ASSERT_FALSE(card.isNull());
  QList<QPointer<QWidget>> parts;
  // Records every descendant of the card, so a rebuild of any part of it would leave a null
  // QPointer.
  for (QWidget* w : card->findChildren<QWidget*>()) parts << w;
  struct Step {
    const char* code;
    const char* element;
  };
  // Each step clicks a direction on the rose and names the element its pill must show, compared
  // untranslated.
  for (const Step& step : {Step{"SW", "Earth"}, Step{"NE", "Water"}, Step{"SE", "Fire"}}) {
    CompassRose* rose = s->rose();
    // Clicks at the centre of that direction's button on the rose, the way a user would select it.
    QTest::mouseClick(rose, Qt::LeftButton, {}, rose->buttonCentre(u8(step.code)).toPoint());
    settle();
    ASSERT_FALSE(card.isNull()) << step.code;
    EXPECT_EQ(s->findChild<SectionCard*>(QStringLiteral("compass.directionCard")), card.data());
    for (const QPointer<QWidget>& w : parts) EXPECT_FALSE(w.isNull());
    const DirectionInfo* d = findDirection(step.code);
    const QString title = str(t(d->name)) + QStringLiteral(" (") + u8(step.code) +
                          QStringLiteral(") · ") + str(t(d->sanskrit));
    // The title is shown in capitals, while the accessible name keeps the original case of the
    // same text.
    EXPECT_EQ(card->titleLabel()->text(), title.toUpper());
    EXPECT_EQ(card->accessibleName(), title);
    EXPECT_EQ(card->property("code").toString(), u8(step.code));
    const QList<TintPill*> pills = card->findChildren<TintPill*>();
    // Exactly three pills: the first shows the element in its element colour, the second the
    // deity.
    ASSERT_EQ(pills.size(), 3);
    EXPECT_EQ(pills[0]->text(), u8(step.element));
    EXPECT_EQ(pills[0]->colour(), elementColor(std::string_view(step.element)));
    EXPECT_EQ(pills[1]->text(), QStringLiteral("Deity: ") + str(t(d->deity)));
    const QList<KV*> rows = card->findChildren<KV*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->valueLabel()->text(), str(t(d->governs)));
    EXPECT_EQ(rows[1]->valueLabel()->text(), str(t(d->color)));
  }
}

// Typing in the Aayadi fields never resets them, and the cards stay the same objects.
TEST_F(ToolScreensInPlaceTest, AayadiTypingKeepsTheFieldsAndCards) {
  store->setAayadi(40, 30);
  auto* s = host(new AayadiScreen(store.get()));
  QPointer<QWidget> calc = s->findChild<QWidget*>(QStringLiteral("aayadi.calcCard"));
  QLineEdit* length = s->lengthField();
  length->setFocus();
  // end(false) moves the cursor to the end without selecting, so the typed text is added rather
  // than replacing "40".
  length->end(false);
  QTest::keyClicks(length, QStringLiteral(".5"));
  settle();
  EXPECT_EQ(length->text(), QStringLiteral("40.5"));
  // The cursor at 4, the end of "40.5", shows that the field was not rewritten while the user
  // typed.
  EXPECT_EQ(length->cursorPosition(), 4);
  EXPECT_DOUBLE_EQ(store->aayadiLength(), 40.5);
  QTest::keyClick(length, Qt::Key_Backspace);
  // The two backspaces remove "5" and then ".", back to "40".
  QTest::keyClick(length, Qt::Key_Backspace);
  settle();
  EXPECT_EQ(length->text(), QStringLiteral("40"));
  // Emptying a field empties the result, but not the other field.
  length->selectAll();
  QTest::keyClick(length, Qt::Key_Backspace);
  settle();
  EXPECT_EQ(length->text(), QString());
  EXPECT_EQ(s->breadthField()->text(), QStringLiteral("30"));
  QTest::keyClicks(length, QStringLiteral("41"));
  settle();
  EXPECT_EQ(length->text(), QStringLiteral("41"));
  ASSERT_FALSE(calc.isNull());
  EXPECT_EQ(s->findChild<QWidget*>(QStringLiteral("aayadi.calcCard")), calc.data());
  EXPECT_TRUE(calc->isVisibleTo(s));
  // Finally the cards, still the same objects, must show the result for 41 by 30.
  checkAayadi(s, store.get());
}

}  // namespace
}  // namespace vaastu
