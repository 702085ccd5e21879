// How long a tool screen takes from a change of its inputs until it is updated and painted
// once, on the offscreen platform: the time between a user's choice and the new frame, over
// realistic data (eleven rooms placed, a restaurant with four areas, an audit with twelve
// findings, four properties, a running plan). The reference screens (Rooms, Elements, Remedies)
// take no input; for them the time is building the screen and painting it. The shell cases
// measure a switch to a tab already shown, to a tab not shown yet, and a change of language
// (the shell and the current screen built again and painted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "i18n/i18n.h"
// The compass screen holds its rose by QPointer, which needs the class complete.
#include "engine/json.h"
#include "engine/practice_records.h"
#include "engine/practice_reports.h"
#include "screens/aayadi_screen.h"
#include "screens/analyzer_screen.h"
#include "screens/audit_editor.h"
#include "screens/audit_screen.h"
#include "screens/buy_rent_screen.h"
#include "screens/commercial_screen.h"
#include "screens/compass_screen.h"
#include "screens/elements_screen.h"
#include "screens/entrance_screen.h"
#include "screens/floor_plan_page.h"
#include "screens/plan_screen.h"
#include "screens/plot_screen.h"
#include "screens/property_editor.h"
#include "screens/remedies_screen.h"
#include "screens/rooms_screen.h"
#include "screens/screen_table.h"
#include "screens/vaastu_tabs.h"
#include "shell/home_shell.h"
#include "store/practice_store.h"
#include "store/preferences.h"
#include "store/vaastu_store.h"
#if __has_include("theme/hud_style.h")
#include "theme/hud_style.h"
#define VAASTU_HAS_HUD_STYLE 1
#endif
#include "theme/theme.h"
#include "theme/theme_mode.h"
#include "utils/practice_content.h"
#include "widgets/hud_background.h"
#include "widgets/icons.h"

namespace {

using vaastu::PracticeStore;
using vaastu::VaastuStore;

// The window a screen is shown in: the HUD backdrop at the size of a wide window's tab area.
struct Stage {
  std::unique_ptr<vaastu::HudBackground> window;

  explicit Stage(QWidget* screen = nullptr) {
    window = std::make_unique<vaastu::HudBackground>(screen);
    window->resize(1100, 760);
    window->show();
    settle();
    keepBackdrop(window.get());
  }

  // A window that has been up a moment repaints its backdrop from the kept picture (made on
  // a worker a little after the first frame): the frames measured here are those.
  static void keepBackdrop(vaastu::HudBackground* backdrop) {
    if (!backdrop) return;
    const qreal dpr = backdrop->devicePixelRatioF();
    backdrop->painter().cacheLater(backdrop->size(), dpr, backdrop);
    QElapsedTimer waited;
    waited.start();
    while (backdrop->painter().cachedPixmap(backdrop->size(), dpr).isNull() &&
           waited.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }

  void setScreen(QWidget* screen) {
    window->setChild(screen);
    settle();
  }

  // Lays out what the change posted, deletes the replaced cards, and paints one frame.
  void frame() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    window->repaint();
  }

  static void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
};

// One loaded store over a private preferences file, shared by every benchmark.
VaastuStore& store() {
  static VaastuStore* s = [] {
    auto* st = new VaastuStore;
    QFuture<void> f = st->init();
    while (!f.isFinished()) QCoreApplication::processEvents();
    return st;
  }();
  return *s;
}

template <typename F>
void await(const F& future) {
  while (!future.isFinished()) QCoreApplication::processEvents();
}

PracticeStore& practice() {
  static PracticeStore* p = [] {
    auto* st = new PracticeStore;
    await(st->init());
    return st;
  }();
  return *p;
}

std::shared_ptr<const vaastu::PracticeData> practiceData() {
  static std::shared_ptr<const vaastu::PracticeData> data = [] {
    auto f = vaastu::loadPracticeContent();
    await(f);
    return f.result();
  }();
  return data;
}

// Every room of the analyzer placed, each in a different zone.
void placeElevenRooms(VaastuStore& s) {
  static constexpr std::array<const char*, 11> codes = {"NE", "SE", "SW",  "NNE", "NW", "N",
                                                        "W",  "S",  "ENE", "WSW", "NNW"};
  s.clearAnalyzer();
  for (size_t i = 0; i < vaastu::AnalyzerScreen::rooms.size(); ++i)
    s.setAnalyzer(std::string(vaastu::AnalyzerScreen::rooms[i]), codes[i]);
}

// A restaurant with four areas placed.
void placeRestaurant(VaastuStore& s) {
  s.clearCommercial();
  s.setBiz("restaurant");
  s.setCommercial("Main entrance", "N");
  s.setCommercial("Toilets", "NW");
  s.setCommercial("Dining / Seating", "E");
  s.setCommercial("Water / RO / Sink", "NE");
}

// An audit of a home with twelve findings over the template's zones, and five strengths.
std::shared_ptr<vaastu::Audit> twelveFindingAudit() {
  const auto data = practiceData();
  auto a =
      std::make_shared<vaastu::Audit>(vaastu::newId(), "2026-03-07", "A. Consultant", "2026-04-07");
  a->client = "R. Sharma";
  a->phone = "+91 98450 12345";
  a->address = "14, 3rd Cross, Jayanagar, Bengaluru";
  a->summary = "Kitchen and master bedroom are well placed; water and the entrance need care.";
  static constexpr std::array<const char*, 3> impacts = {"high", "medium", "low"};
  const auto& zones = data->zones();
  for (int i = 0; i < 12; ++i) {
    const std::string zone = zones.empty() ? "C" : zones[size_t(i) % zones.size()];
    a->findings.emplace_back(
        vaastu::newId(), zone, "Issue " + std::to_string(i + 1) + " in " + zone,
        "Because of the placement in the " + zone + " zone.", impacts[size_t(i) % 3],
        "Remedy for issue " + std::to_string(i + 1), i % 4 != 0, i % 3 == 0);
  }
  for (const char* strength : {"Entrance in the north", "Kitchen in the south-east", "Open centre",
                               "Master bedroom in the south-west", "Sloping to the north-east"})
    a->strengths.emplace_back(strength);
  return a;
}

// Four properties under consideration: two flats and two plots, rated in part.
void fourProperties(PracticeStore& p) {
  const auto data = practiceData();
  while (!p.properties().empty()) await(p.removeProperty(p.properties().front()->id));
  const auto& ratings = data->ratings();
  int n = 0;
  for (const char* kind : {"flat", "plot", "flat", "plot"}) {
    auto prop = std::make_shared<vaastu::PropertyEval>(vaastu::newId(), kind);
    prop->name = "Option " + std::to_string(++n);
    prop->rental = n == 3;
    int i = 0;
    for (const auto& point : data->checklist(kind))
      if (!ratings.empty() && i++ % 3 != 2)
        prop->ratings[point.key] = ratings[size_t(i + n) % ratings.size()].key;
    await(p.upsertProperty(prop));
  }
}

// Runs `change(i)` then one frame per iteration, after a warm-up of both alternatives.
void measureChangesOn(benchmark::State& state, Stage& stage,
                      const std::function<void(int)>& change) {
  for (int i = 0; i < 4; ++i) {
    change(i);
    stage.frame();
  }
  int i = 0;
  for (auto _ : state) {
    change(i++);
    stage.frame();
  }
  stage.window.reset();
  Stage::settle();
}

void measureChanges(benchmark::State& state, QWidget* screen,
                    const std::function<void(int)>& change) {
  Stage stage(screen);
  measureChangesOn(state, stage, change);
}

void BM_Compass(benchmark::State& state) {
  VaastuStore& s = store();
  s.setCompassZones(8);
  measureChanges(state, new vaastu::CompassScreen(&s),
                 [&s](int i) { s.setCompassZones(i % 2 ? 16 : 8); });
}

void BM_Analyzer(benchmark::State& state) {
  VaastuStore& s = store();
  placeElevenRooms(s);
  measureChanges(state, new vaastu::AnalyzerScreen(&s),
                 [&s](int i) { s.setAnalyzer("Kitchen", i % 2 ? "NE" : "SE"); });
  s.clearAnalyzer();
}

void BM_Rooms(benchmark::State& state) {
  for (auto _ : state) {
    Stage stage(new vaastu::RoomsScreen);
    stage.frame();
    state.PauseTiming();
    stage.window.reset();
    Stage::settle();
    state.ResumeTiming();
  }
}

void BM_Entrance(benchmark::State& state) {
  VaastuStore& s = store();
  measureChanges(state, new vaastu::EntranceScreen(&s),
                 [&s](int i) { s.setEntrance(i % 2 ? "NW" : "SE"); });
  s.setEntrance("");
}

void BM_Plot(benchmark::State& state) {
  VaastuStore& s = store();
  s.setPlot(vaastu::PlotUpdate{std::string("lshape"), std::string("SW"), std::string("NE"),
                               std::string("S"), std::string("N")});
  measureChanges(state, new vaastu::PlotScreen(&s), [&s](int i) {
    vaastu::PlotUpdate u;
    u.cut = i % 2 ? "NE" : "SW";
    s.setPlot(u);
  });
}

// One keystroke in the length field: a digit typed at the end, then taken back.
void BM_AayadiKeystroke(benchmark::State& state) {
  VaastuStore& s = store();
  s.setAayadi(40, 30);
  auto* screen = new vaastu::AayadiScreen(&s);
  QLineEdit* field = screen->lengthField();
  measureChanges(state, screen, [field](int i) {
    field->setFocus();
    field->end(false);
    const bool type = i % 2 == 0;
    QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_5 : Qt::Key_Backspace, Qt::NoModifier,
                    type ? QStringLiteral("5") : QString());
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, type ? Qt::Key_5 : Qt::Key_Backspace, Qt::NoModifier,
                      type ? QStringLiteral("5") : QString());
    QCoreApplication::sendEvent(field, &release);
  });
}

void BM_Elements(benchmark::State& state) {
  for (auto _ : state) {
    Stage stage(new vaastu::ElementsScreen);
    stage.frame();
    state.PauseTiming();
    stage.window.reset();
    Stage::settle();
    state.ResumeTiming();
  }
}

void BM_Commercial(benchmark::State& state) {
  VaastuStore& s = store();
  placeRestaurant(s);
  measureChanges(state, new vaastu::CommercialScreen(&s),
                 [&s](int i) { s.setCommercial("Owner / Cash counter", i % 2 ? "S" : "N"); });
  s.clearCommercial();
}

void BM_Remedies(benchmark::State& state) {
  for (auto _ : state) {
    Stage stage(new vaastu::RemediesScreen);
    stage.frame();
    state.PauseTiming();
    stage.window.reset();
    Stage::settle();
    state.ResumeTiming();
  }
}

// Opening one remedy card (the only change the Remedies screen has).
void BM_RemediesExpand(benchmark::State& state) {
  auto* screen = new vaastu::RemediesScreen;
  measureChanges(state, screen, [screen](int i) { screen->card(3)->setExpanded(i % 2 == 0); });
}

// One of four properties rated anew (the list is sorted by score, so it may reorder).
void BM_BuyRent(benchmark::State& state) {
  PracticeStore& p = practice();
  fourProperties(p);
  const auto data = practiceData();
  const auto& ratings = data->ratings();
  auto* screen = new vaastu::BuyRentScreen(&p);
  measureChanges(state, screen, [&p, &ratings](int i) {
    auto copy = std::make_shared<vaastu::PropertyEval>(*p.properties().front());
    const std::string point = copy->ratings.empty() ? std::string() : copy->ratings.begin()->first;
    copy->ratings[point] = ratings[size_t(i) % std::min<size_t>(2, ratings.size())].key;
    p.upsertProperty(copy);
  });
}

// A rating chosen in the open checklist of one of four properties.
void BM_PropertyEditor(benchmark::State& state) {
  PracticeStore& p = practice();
  fourProperties(p);
  const auto data = practiceData();
  Stage stage;
  auto* screen = new vaastu::BuyRentScreen(&p, stage.window.get());
  stage.setScreen(screen);
  vaastu::PropertyEditor* editor = screen->openProperty(p.properties().front());
  Stage::settle();
  const std::string point = data->checklist(editor->property().kind).front().key;
  const auto& ratings = data->ratings();
  measureChangesOn(state, stage, [editor, point, &ratings](int i) {
    if (QPushButton* b = editor->ratingButton(point, ratings[size_t(i) % 2].key)) b->click();
  });
}

// A task ticked and unticked on the tenth day of the home plan.
void BM_Plan(benchmark::State& state) {
  PracticeStore& p = practice();
  const QDate start = QDate::currentDate().addDays(-9);
  await(p.startPlan("home", start.toString(Qt::ISODate).toStdString()));
  auto* screen = new vaastu::PlanScreen(&p);
  measureChanges(state, screen, [screen](int) {
    if (QCheckBox* box = screen->taskBox(0, 0)) box->click();
  });
}

// The list of audits after the one with twelve findings was saved again.
void BM_Audit(benchmark::State& state) {
  PracticeStore& p = practice();
  auto audit = twelveFindingAudit();
  await(p.upsertAudit(audit));
  vaastu::ScreenContext context;
  context.vaastu = &store();
  context.practice = &p;
  auto* screen = new vaastu::AuditScreen(context);
  measureChanges(state, screen, [&p, audit](int i) {
    auto copy = std::make_shared<vaastu::Audit>(*audit);
    copy->client = i % 2 ? "R. Sharma" : "S. Rao";
    p.upsertAudit(copy);
  });
  await(p.removeAudit(audit->id));
}

// A stage of the audit with twelve findings ticked and unticked in its editor.
void BM_AuditEditor(benchmark::State& state) {
  PracticeStore& p = practice();
  auto audit = twelveFindingAudit();
  await(p.upsertAudit(audit));
  Stage stage;
  vaastu::ScreenContext context;
  context.vaastu = &store();
  context.practice = &p;
  context.window = stage.window.get();
  auto* screen = new vaastu::AuditScreen(context);
  stage.setScreen(screen);
  vaastu::AuditEditor* editor = screen->open(*audit);
  Stage::settle();
  measureChangesOn(state, stage, [editor](int) {
    if (auto* box = editor->findChild<QCheckBox*>()) box->click();
  });
  await(p.removeAudit(audit->id));
}

// The floor-plan page over a plan picture with eleven rooms placed: the kitchen moved on the
// Analyzer's store.
void BM_FloorPlanPage(benchmark::State& state) {
  VaastuStore& s = store();
  placeElevenRooms(s);
  Stage stage;
  auto* page = new vaastu::FloorPlanPage(&s, stage.window.get());
  page->open();
  while (!page->loaded()) QCoreApplication::processEvents();
  QTemporaryDir dir;
  const QString plan = dir.filePath(QStringLiteral("plan.png"));
  {
    QImage img(2400, 1800, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setPen(QPen(Qt::black, 18));
    painter.drawRect(120, 120, 2160, 1560);
    for (int x = 480; x < 2280; x += 360) painter.drawLine(x, 120, x, 1680);
    painter.end();
    img.save(plan);
  }
  page->openImageFile(plan);
  Stage::settle();
  // The page goes with the stage's window.
  measureChangesOn(state, stage, [&s](int i) { s.setAnalyzer("Kitchen", i % 2 ? "NE" : "SE"); });
}

// The whole window, as the user sees it: the shell at 1280 × 800 over both stores.
struct ShellStage {
  vaastu::ThemeModeNotifier mode;
  std::unique_ptr<vaastu::HomeShell> shell;

  ShellStage() {
    shell = std::make_unique<vaastu::HomeShell>(&store(), &practice(), &mode);
    shell->resize(1280, 800);
    shell->show();
    Stage::settle();
    Stage::keepBackdrop(shell->findChild<vaastu::HudBackground*>());
  }
  ~ShellStage() {
    shell.reset();
    Stage::settle();
  }
  void frame() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    shell->repaint();
  }
};

void realisticData() {
  placeElevenRooms(store());
  placeRestaurant(store());
  fourProperties(practice());
}

constexpr int kAnalyzerTab = 1;
constexpr int kBuyRentTab = 5;

// Back and forth between two tabs that were both shown before.
void BM_TabSwitchVisited(benchmark::State& state) {
  realisticData();
  ShellStage stage;
  for (int i = 0; i < 4; ++i) {
    stage.shell->setCurrentTab(i % 2 ? kAnalyzerTab : kBuyRentTab);
    stage.frame();
  }
  int i = 0;
  for (auto _ : state) {
    stage.shell->setCurrentTab(i++ % 2 ? kAnalyzerTab : kBuyRentTab);
    stage.frame();
  }
}

// To a tab not shown since the shell was built, every tab in turn (the shell is built again,
// outside the timing, before each switch).
void BM_TabSwitchNew(benchmark::State& state) {
  realisticData();
  ShellStage stage;
  const int tabs = static_cast<int>(vaastu::vaastuTabs.size());
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    stage.shell->setCurrentTab(0);
    stage.shell->rebuild();
    stage.frame();
    Stage::settle();
    const int target = 1 + i++ % (tabs - 1);
    state.ResumeTiming();
    stage.shell->setCurrentTab(target);
    stage.frame();
  }
}

// English and Hindi in turn on the Analyzer tab: the shell and its screen built again.
void BM_LanguageChange(benchmark::State& state) {
  realisticData();
  ShellStage stage;
  QObject::connect(vaastu::appLang(), &vaastu::AppLang::changed, stage.shell.get(),
                   &vaastu::HomeShell::rebuild);
  stage.shell->setCurrentTab(kAnalyzerTab);
  stage.frame();
  const auto change = [&stage](int i) {
    vaastu::setLang(i % 2 ? QStringLiteral("en") : QStringLiteral("hi"));
    stage.frame();
  };
  for (int i = 0; i < 4; ++i) change(i);
  int i = 0;
  for (auto _ : state) change(i++);
  await(vaastu::setLang(QStringLiteral("en")));
}

constexpr int kRepetitions = 5;

#define SCREEN_BENCHMARK(fn)          \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMillisecond) \
      ->Repetitions(kRepetitions)     \
      ->ReportAggregatesOnly(true)    \
      ->MinTime(0.3)

SCREEN_BENCHMARK(BM_Compass);
SCREEN_BENCHMARK(BM_Analyzer);
SCREEN_BENCHMARK(BM_Rooms);
SCREEN_BENCHMARK(BM_Entrance);
SCREEN_BENCHMARK(BM_Plot);
SCREEN_BENCHMARK(BM_AayadiKeystroke);
SCREEN_BENCHMARK(BM_Elements);
SCREEN_BENCHMARK(BM_Commercial);
SCREEN_BENCHMARK(BM_Remedies);
SCREEN_BENCHMARK(BM_RemediesExpand);
SCREEN_BENCHMARK(BM_BuyRent);
SCREEN_BENCHMARK(BM_PropertyEditor);
SCREEN_BENCHMARK(BM_Plan);
SCREEN_BENCHMARK(BM_Audit);
SCREEN_BENCHMARK(BM_AuditEditor);
SCREEN_BENCHMARK(BM_FloorPlanPage);
SCREEN_BENCHMARK(BM_TabSwitchVisited);
SCREEN_BENCHMARK(BM_TabSwitchNew);
SCREEN_BENCHMARK(BM_LanguageChange);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir prefsDir;
  qputenv("VAASTU_PREFS_FILE",
          QFile::encodeName(prefsDir.filePath(QStringLiteral("preferences.json"))));
  // The floor-plan page keeps its plan in the application's data folder.
  qputenv("APPDATA", QFile::encodeName(prefsDir.filePath(QStringLiteral("appdata"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(prefsDir.filePath(QStringLiteral("data"))));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
#ifdef VAASTU_HAS_HUD_STYLE
  vaastu::installHudStyle();
#else
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
#endif
  QFont base = app.font();
  base.setPixelSize(14);
  base.setFamilies({QFontInfo(base).family(), QStringLiteral("Lohit Odia")});
  app.setFont(base);
  vaastu::loadIconFont();
  // The language may be chosen with VAASTU_BENCH_LANG (e.g. "hi"); English by default.
  QFuture<void> i18n = vaastu::initI18n();
  while (!i18n.isFinished()) QCoreApplication::processEvents();
  const QString lang = qEnvironmentVariable("VAASTU_BENCH_LANG");
  if (!lang.isEmpty()) await(vaastu::setLang(lang));
  vaastu::applyHudTheme(vaastu::Brightness::Dark);
  // The practice tabs wait for the run's practice content.
  practiceData();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
