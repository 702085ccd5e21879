// Every text the tool screens (Compass, Analyzer, Rooms, Plot, Entrance, Aayadi, Commercial,
// Elements, Remedies) look up is translated into every language, and the screens built in each
// language show no English text that has a translation (a forgotten lookup).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <set>
#include <string>
#include <vector>

#include "engine/practice.h"
#include "engine/practice_reports.h"
#include "engine/vaastu.h"
#include "engine/vaastu_reference.h"
#include "screens/aayadi_screen.h"
#include "screens/analyzer_screen.h"
#include "screens/buy_rent_screen.h"
#include "screens/commercial_screen.h"
#include "screens/compass_screen.h"
#include "screens/elements_screen.h"
#include "screens/entrance_screen.h"
#include "screens/plan_screen.h"
#include "screens/plot_screen.h"
#include "screens/practice_widgets.h"
#include "screens/property_editor.h"
#include "screens/remedies_screen.h"
#include "screens/rooms_screen.h"
#include "screens_support.h"
#include "store/practice_store.h"
#include "utils/practice_content.h"
#include "widgets/clamped_text.h"
#include "widgets/element_badge.h"
#include "widgets/expandable_card.h"
#include "widgets/pills.h"
#include "widgets/quality_chip.h"
#include "widgets/share_dialog.h"

namespace vaastu {
namespace {

using namespace screentest;
using Keys = std::set<std::string, std::less<>>;

// Empty strings are skipped, so a field a table leaves blank never becomes a key. The set drops
// texts that several tables share, so each key is checked only once per language.
void add(Keys& keys, std::string_view key) {
  if (!key.empty()) keys.emplace(key);
}

// Takes any list whose elements convert to std::string_view, such as a screen's fixedTexts, and
// adds each one through add.
template <typename List>
void addAll(Keys& keys, const List& list) {
  for (std::string_view k : list) add(keys, k);
}

// Asks scoreBand for every whole score from 0 to 100, so each band and verdict it can return is
// collected whatever its thresholds are. The set keeps one copy of each of the 101 repeats.
void addBands(Keys& keys) {
  for (int score = 0; score <= 100; ++score) {
    const ScoreBand b = scoreBand(score);
    add(keys, b.band);
    add(keys, b.verdict);
  }
}

// Keys of the Compass screen: its fixed texts and every text field of the direction table, the
// zone table and the centre record. The test checks both the direction view and the zone view
// against this one set.
Keys compassKeys() {
  Keys k;
  addAll(k, CompassScreen::fixedTexts);
  for (const DirectionInfo& d : directionTable())
    for (std::string_view s :
         {d.name, d.sanskrit, d.deity, d.planet, d.element, d.color, d.governs, d.ideal, d.avoid})
      add(k, s);
  for (const ZoneInfo& z : zoneTable())
    for (std::string_view s : {z.name, z.element, z.governs, z.ideal, z.activate}) add(k, s);
  const CentreInfo& c = centreRecord();
  for (std::string_view s : {c.name, c.governs, c.ideal, c.avoid}) add(k, s);
  return k;
}

// The two drop-down texts at the top are added by hand because no table holds them. A room's
// remedy is added only when findRoom knows that room. Each direction code the screen offers is
// turned into its name through dirName.
Keys analyzerKeys() {
  Keys k;
  addAll(k, AnalyzerScreen::fixedTexts);
  add(k, "— not set —");
  add(k, "Select…");
  for (std::string_view room : AnalyzerScreen::rooms) {
    add(k, room);
    if (const RoomRule* r = findRoom(room)) add(k, r->remedy);
  }
  for (const QString& code : AnalyzerScreen::codes()) add(k, dirName(code.toStdString()));
  for (const DirectionInfo& d : directionTable()) add(k, d.name);  // the ideal directions
  addBands(k);
  return k;
}

// Keys of the Rooms screen: its fixed texts, then the room, note and remedy of every rule in the
// room table.
Keys roomsKeys() {
  Keys k;
  addAll(k, RoomsScreen::fixedTexts);
  for (const RoomRule& r : roomTable())
    for (std::string_view s : {r.room, r.note, r.remedy}) add(k, s);
  // The lists of ideal, acceptable and avoided directions.
  for (const DirectionInfo& d : directionTable()) add(k, d.name);
  return k;
}

// The cut-corner, extended-corner, road and slope tables all hold CornerRule rows, so one loop
// collects quality, note and remedy from all four.
Keys plotKeys() {
  Keys k;
  addAll(k, PlotScreen::fixedTexts);
  for (const PlotShape& s : plotShapes())
    for (std::string_view v : {s.label, s.quality, s.note}) add(k, v);
  for (auto table : {cutCornerTable(), extendedCornerTable(), roadTable(), slopeTable()})
    for (const CornerRule& r : table)
      for (std::string_view v : {r.quality, r.note, r.remedy}) add(k, v);
  for (const DirectionInfo& d : directionTable()) add(k, d.name);
  // Row names the Plot screen puts before each finding; no table holds them.
  for (std::string_view what :
       {"Shape", "Cut corner", "Extended corner", "Road / thrust", "Slope toward"})
    add(k, what);
  addBands(k);
  return k;
}

// Keys of the Entrance screen: the guide for each entrance, then each side of padas with the name,
// quality and meaning of every pada on that side.
Keys entranceKeys() {
  Keys k;
  addAll(k, EntranceScreen::fixedTexts);
  add(k, "— not set —");
  add(k, "Select…");
  for (const DirectionInfo& d : directionTable()) add(k, d.name);
  for (const EntranceGuide& g : entranceGuides())
    for (std::string_view s : {g.quality, g.brings, g.best, g.caution}) add(k, s);
  for (const PadaSide& side : padaSides()) {
    add(k, side.name);
    for (const Pada& p : side.padas)
      for (std::string_view s : {p.name, p.quality, p.meaning}) add(k, s);
  }
  return k;
}

// Keys of the Aayadi screen: the yoni names and descriptions, then the bands and verdicts of the
// calculation.
Keys aayadiKeys() {
  Keys k;
  addAll(k, AayadiScreen::fixedTexts);
  for (const YoniRow& y : yoniTable()) {
    add(k, y.name);
    add(k, y.desc);
  }
  // Every band and verdict the calculation gives for sizes a user types.
  for (int l = 5; l <= 120; ++l)
    for (int b = 5; b <= 60; b += 5) {
      // That is 116 lengths times 12 breadths, 1392 calls. A band or verdict that no sampled size
      // produces is not collected.
      const AayadiResult r = aayadi(l, b);
      add(k, r.band);
      add(k, r.verdict);
    }
  return k;
}

// For each business type this collects its label and advice, and the area and remedy of each rule
// that commercialRulesFor returns for its key.
Keys commercialKeys() {
  Keys k;
  addAll(k, CommercialScreen::fixedTexts);
  for (const BusinessType& b : businessTypes()) {
    add(k, b.label);
    add(k, businessAdvice(b.key));
    for (const AreaRule& r : commercialRulesFor(b.key)) {
      add(k, r.area);
      add(k, r.remedy);
    }
  }
  for (const QString& code : AnalyzerScreen::codes()) add(k, dirName(code.toStdString()));
  addBands(k);
  return k;
}

Keys elementsKeys() {
  Keys k;
  addAll(k, ElementsScreen::fixedTexts);
  // Element, colour, governs and balance are always collected. The direction field is collected
  // only when it is longer than three characters.
  for (const ElementRow& e : elementTable()) {
    for (std::string_view s : {e.element, e.color, e.governs, e.balance}) add(k, s);
    if (e.dir.size() > 3) add(k, e.dir);  // "Centre"; the codes are not words
  }
  for (const ActivityRow& a : activityTable())
    for (std::string_view s : {a.act, a.face, a.why, a.never}) add(k, s);
  return k;
}

// Keys of the Remedies screen: its fixed texts, then the dosha, effect and remedy of every row.
Keys remediesKeys() {
  Keys k;
  addAll(k, RemediesScreen::fixedTexts);
  for (const RemedyRow& r : remedyTable())
    for (std::string_view s : {r.dosha, r.effect, r.remedy}) add(k, s);
  return k;
}

// The practice content, loaded once from the packaged asset.
const PracticeData& practiceData() {
  // A function-local static runs the lambda once, on the first call. The lambda blocks until the
  // asynchronous load has finished, and every later call returns the same data.
  static std::shared_ptr<const PracticeData> data = [] {
    auto future = loadPracticeContent();
    uitest::waitFor(future);
    return future.result();
  }();
  return *data;
}

// The buy / rent tab hosts the property editor and the share dialog, so their fixed texts join its
// own. The checklist is read for both kinds, flat and plot, along with the ratings, bands, lists
// and notes of the practice content.
Keys buyRentKeys() {
  const PracticeData& d = practiceData();
  Keys k;
  addAll(k, BuyRentScreen::fixedTexts);
  addAll(k, PropertyEditor::fixedTexts);
  addAll(k, ShareDialog::fixedTexts);
  for (const char* kind : {"flat", "plot"})
    for (const ChecklistPoint& item : d.checklist(kind)) {
      add(k, item.text);
      add(k, item.hint);
    }
  for (const Rating& r : d.ratings()) add(k, r.label);
  for (const PracticeBand& b : d.bands()) {
    add(k, b.label);
    add(k, b.advice);
  }
  for (const std::string& e : d.essentials()) add(k, e);
  for (const std::string& e : d.dueDiligence()) add(k, e);
  add(k, d.perspective());
  add(k, d.rentalNote());
  // Texts of the shared report that no content list holds.
  for (std::string_view report : {"not rated yet", "Hard limits", "Made with TAVO Vaastu"})
    add(k, report);
  return k;
}

// Keys of the Plan tab: title, intro, week titles and tasks, and diary labels for the home and
// work plans. A plan the content does not have is skipped.
Keys planKeys() {
  const PracticeData& d = practiceData();
  Keys k;
  addAll(k, PlanScreen::fixedTexts);
  for (const char* key : {"home", "work"}) {
    const Plan* plan = d.plan(key);
    if (!plan) continue;
    add(k, plan->title);
    add(k, plan->intro);
    for (const PlanWeek& week : plan->weeks) {
      add(k, week.title);
      for (const std::string& task : week.tasks) add(k, task);
    }
    for (const DiaryField& entry : plan->diary) add(k, entry.label);
  }
  return k;
}

// Pairs a screen's name, used in the failure messages, with the function that builds its key set.
// Each call builds the set again.
struct ScreenKeys {
  const char* screen;
  Keys (*keys)();
};

const ScreenKeys kScreens[] = {{"compass", compassKeys},
                               {"analyzer", analyzerKeys},
                               {"rooms", roomsKeys},
                               {"plot", plotKeys},
                               {"entrance", entranceKeys},
                               {"aayadi", aayadiKeys},
                               {"commercial", commercialKeys},
                               {"elements", elementsKeys},
                               {"remedies", remediesKeys},
                               {"buyrent", buyRentKeys},
                               {"plan", planKeys}};

// Failures are collected rather than asserted one at a time, so a single run lists every missing
// key of every screen and language. English is skipped because the keys themselves are the English
// texts.
TEST(ScreensCatalogue, EveryKeyOfTheScreensIsTranslatedIntoEveryLanguage) {
  ASSERT_TRUE(loadCatalogue(uitest::packagedCatalogue()));
  std::vector<std::string> missing;
  for (const ScreenKeys& s : kScreens) {
    const Keys keys = s.keys();
    // A floor against a key function that quietly returns almost nothing, for example when a table
    // comes back empty.
    EXPECT_GT(keys.size(), 10u) << s.screen;
    for (const Language& lang : languages()) {
      if (lang.code == "en") continue;
      for (const std::string& key : keys) {
        // A key with no entry for this language is reported as missing, and the empty-text check
        // below is skipped for it.
        if (!hasTranslation(lang.code, key)) {
          missing.push_back(std::string(s.screen) + " " + std::string(lang.code) + ": " + key);
          continue;
        }
        // t reads the current language, so the language is switched before the lookup. An entry
        // that exists but translates to an empty string is reported separately as "(empty)".
        setCurrentLanguage(lang.code);
        if (t(key).empty())
          missing.push_back(std::string(s.screen) + " " + std::string(lang.code) +
                            " (empty): " + key);
      }
    }
  }
  // Switches back to English so later tests in the same process do not start in the last language
  // checked.
  setCurrentLanguage("en");
  std::string all;
  for (const auto& m : missing) all += m + "\n";
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing:\n" << all;
}

// ---------------------------------------------------------------------------------------------

// Every text a screen shows: labels (rich text as plain), buttons, combo items and hints,
// pills, chips.
QStringList shownTexts(const QWidget* root) {
  // Rich text is turned into plain text before comparison so that HTML tags do not hide an English
  // key. findChildren searches the whole tree under root, not only direct children.
  QStringList out;
  for (const QLabel* l : root->findChildren<QLabel*>()) {
    QString text = l->text();
    if (l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
      text = QTextDocumentFragment::fromHtml(text).toPlainText();
    out << text;
  }
  for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) out << b->text();
  // Both the item texts and the placeholder of each combo box are collected, since a combo box
  // with nothing chosen shows only its placeholder.
  for (const QComboBox* c : root->findChildren<QComboBox*>())
    out << itemTexts(c) << c->placeholderText();
  for (const TintPill* p : root->findChildren<TintPill*>()) out << p->text();
  for (const QualityChip* c : root->findChildren<QualityChip*>()) out << c->text();
  // Clamped texts join several catalogue texts with " · " (a week's tasks).
  for (const ClampedText* c : root->findChildren<ClampedText*>())
    out << c->text().split(QStringLiteral(" · "));
  for (const ElementBadge* b : root->findChildren<ElementBadge*>()) out << b->text();
  for (const ExpandHeader* h : root->findChildren<ExpandHeader*>()) out << h->text();
  // The tooltip of every widget is collected, including the widgets already handled above.
  for (const QWidget* w : root->findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) out << w->toolTip();
  return out;
}

// The test parameter is the language code. LanguageScope in each test switches to that language.
class ScreensInEveryLanguage : public ScreenTest,
                               public ::testing::WithParamInterface<const char*> {
 protected:
  // English texts with a translation in this language that a screen shows untranslated.
  QStringList untranslated(const QWidget* screen, const Keys& keys) {
    // Only keys whose translation differs from the key count as English. A text that reads the
    // same in both languages cannot be told apart on screen, so it is left out rather than
    // flagged.
    std::set<QString> english;
    for (const std::string& k : keys)
      if (t(k) != k) english.insert(QString::fromStdString(k));
    // Lists of directions ("North, East, North-East") are split at their commas.
    static const QRegularExpression separators(QStringLiteral(" · |: | — |, |\\n"));
    QStringList found;
    // Each text is checked whole, then part by part. For example, "North, East" split at ", "
    // gives "North" and "East", and each part is looked up.
    for (const QString& text : shownTexts(screen)) {
      if (english.count(text.trimmed())) found << text;
      for (const QString& part : text.split(separators, Qt::SkipEmptyParts))
        if (english.count(part.trimmed())) found << part;
      // Two texts that are one word in this language, said twice ("उत्तर (N) · उत्तर").
      static const QRegularExpression joints(QStringLiteral(" · | — |: "));
      // Removes a trailing code in parentheses. In the example above, "उत्तर (N) · उत्तर" splits
      // at " · " into "उत्तर (N)" and "उत्तर". Once the code is removed, both parts are "उत्तर",
      // and since neighbours compare equal the text is reported.
      static const QRegularExpression code(QStringLiteral("\\s*\\([^)]*\\)$"));
      QStringList parts = text.split(joints, Qt::SkipEmptyParts);
      for (QString& part : parts) part = part.remove(code).trimmed();
      for (int i = 1; i < parts.size(); ++i)
        if (!parts[i].isEmpty() && parts[i].compare(parts[i - 1], Qt::CaseInsensitive) == 0)
          found << QStringLiteral("said twice: ") + text;
    }
    // A text can be found by several of the checks above, so each one is reported once.
    found.removeDuplicates();
    return found;
  }
};

// The store is filled before any screen is built, so the screens show results, findings and
// choices rather than only their empty states.
TEST_P(ScreensInEveryLanguage, NoFixedOrTableTextLeftInEnglish) {
  LanguageScope lang(GetParam());
  store->setAnalyzer("Kitchen", "NE");
  store->setAnalyzer("Pooja / Prayer Room", "NNE");
  store->setAnalyzer("Staircase", "NW");
  store->setPlot(PlotUpdate{std::string("lshape"), std::string("SW"), std::string("NE"),
                            std::string("S"), std::string("N")});

  // Prints the place and every untranslated text found there, joined by " | ".
  auto expectNone = [](const QStringList& found, const char* where) {
    EXPECT_TRUE(found.isEmpty()) << where << ": "
                                 << found.join(QStringLiteral(" | ")).toStdString();
  };
  CompassScreen* compass = host(new CompassScreen(store.get()));
  expectNone(untranslated(compass, compassKeys()), "compass, 8 directions");
  // Switches the compass to its sixteen-part view. settle lets the screen rebuild before the texts
  // are collected again.
  compass->segment(16)->click();
  settle();
  expectNone(untranslated(compass, compassKeys()), "compass, 16 zones");

  expectNone(untranslated(host(new AnalyzerScreen(store.get())), analyzerKeys()), "analyzer");

  RoomsScreen* rooms = host(new RoomsScreen);
  // Every card is expanded before the texts are collected, so the check covers each card in its
  // open state.
  for (int i = 0; i < rooms->cardCount(); ++i) rooms->card(i)->setExpanded(true);
  expectNone(untranslated(rooms, roomsKeys()), "rooms");

  expectNone(untranslated(host(new PlotScreen(store.get())), plotKeys()), "plot");

  // The practice tabs, with content on screen: a rated, rented property in the list and open
  // in the editor, and a running plan past its first week.
  PracticeStore practice;
  ASSERT_TRUE(waitFor(practice.init()));
  practiceData();  // the content is there before the tabs are built
  auto flat = std::make_shared<PropertyEval>(newId(), "flat");
  flat->ratings = {{"entrance", "poor"}, {"kitchen", "fair"}, {"master_bedroom", "poor"}};
  auto plot = std::make_shared<PropertyEval>(newId(), "plot");
  plot->rental = true;
  plot->ratings = {{"shape", "good"}};
  ASSERT_TRUE(waitFor(practice.upsertProperty(flat)));
  ASSERT_TRUE(waitFor(practice.upsertProperty(plot)));
  BuyRentScreen* buyRent = host(new BuyRentScreen(&practice));
  ASSERT_TRUE(waitUntil([&] { return buyRent->isReady(); }));
  expectNone(untranslated(buyRent, buyRentKeys()), "buy / rent");
  // Each property is opened in the editor and checked. The editor is then dismissed and the screen
  // settled before the next property is opened.
  for (auto property : {flat, plot}) {
    PropertyEditor* editor = buyRent->openProperty(property);
    ASSERT_NE(editor, nullptr);
    settle();
    expectNone(untranslated(editor, buyRentKeys()), "property editor");
    editor->dismiss();
    settle();
  }

  const auto today = istToday();
  // The plan starts nine days before istToday, which places the running plan past its first week.
  const std::chrono::year_month_day start{std::chrono::sys_days(today) - std::chrono::days(9)};
  ASSERT_TRUE(waitFor(practice.startPlan("home", ymd(start))));
  // Fills the sleep field of the diary on two days of the home plan.
  practice.plan("home")->diary[1]["sleep"] = 3;
  practice.plan("home")->diary[10]["sleep"] = 4;
  PlanScreen* plan = host(new PlanScreen(&practice));
  ASSERT_TRUE(waitUntil([&] { return plan->isReady(); }));
  // weekCard is checked for null before use, because it can return no card for a week index.
  for (int w = 0; w < 4; ++w)
    if (plan->weekCard(w)) plan->weekCard(w)->setExpanded(true);
  expectNone(untranslated(plan, planKeys()), "plan, running");
  // Switching to the work plan, which was never started, shows the tab in its not-started state.
  plan->segment(QStringLiteral("work"))->click();
  settle();
  expectNone(untranslated(plan, planKeys()), "plan, not started");
  // The share dialog is built directly with placeholder title and body and checked against the buy
  // / rent keys, which hold its fixed texts.
  ShareDialog share(QStringLiteral("x"), QStringLiteral("y"));
  expectNone(untranslated(&share, buyRentKeys()), "share dialog");
}

TEST_P(ScreensInEveryLanguage, NoTextOfTheReferenceAndCalculatorScreensLeftInEnglish) {
  LanguageScope lang(GetParam());
  store->setEntrance("SE");  // two sides of padas
  store->setBiz("restaurant");
  store->setCommercial("Toilets", "NE");  // a dosha
  store->setCommercial("Main entrance", "N");

  auto expectNone = [](const QStringList& found, const char* where) {
    EXPECT_TRUE(found.isEmpty()) << where << ": "
                                 << found.join(QStringLiteral(" | ")).toStdString();
  };
  expectNone(untranslated(host(new EntranceScreen(store.get())), entranceKeys()), "entrance");
  expectNone(untranslated(host(new AayadiScreen(store.get())), aayadiKeys()), "aayadi");
  // A fresh screen is built after the sizes change, and is checked as the screen's hint state.
  store->setAayadi(0, 30);
  expectNone(untranslated(host(new AayadiScreen(store.get())), aayadiKeys()), "aayadi hint");
  expectNone(untranslated(host(new CommercialScreen(store.get())), commercialKeys()), "commercial");
  expectNone(untranslated(host(new ElementsScreen), elementsKeys()), "elements");
  RemediesScreen* remedies = host(new RemediesScreen);
  for (int i = 0; i < remedies->cardCount(); ++i) remedies->card(i)->setExpanded(true);
  expectNone(untranslated(remedies, remediesKeys()), "remedies");
}

// One instance per listed language code, each named after its code. English is not in the list
// because its texts are the keys.
INSTANTIATE_TEST_SUITE_P(Languages, ScreensInEveryLanguage,
                         ::testing::Values("hi", "mr", "bn", "te", "ta", "gu", "kn", "ml", "pa",
                                           "or", "as", "ne", "sa", "mai", "kok", "doi"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vaastu
