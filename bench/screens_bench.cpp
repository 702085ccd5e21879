// How long a tool screen takes from a change of its inputs until it is rebuilt and painted
// once, on the offscreen platform: the time between a user's choice and the new frame. The
// reference screens (Rooms, Elements, Remedies) take no input; for them the time is building
// the screen anew and painting it, which is what a tab switch or a language change costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "i18n/i18n.h"
// The compass screen holds its rose by QPointer, which needs the class complete.
#include "engine/json.h"
#include "screens/aayadi_screen.h"
#include "screens/analyzer_screen.h"
#include "screens/commercial_screen.h"
#include "screens/compass_screen.h"
#include "screens/elements_screen.h"
#include "screens/entrance_screen.h"
#include "screens/plot_screen.h"
#include "screens/remedies_screen.h"
#include "screens/rooms_screen.h"
#include "store/preferences.h"
#include "store/vaastu_store.h"
#include "theme/hud_style.h"
#include "theme/theme.h"
#include "widgets/hud_background.h"
#include "widgets/icons.h"

namespace {

using vaastu::VaastuStore;

// The window a screen is shown in: the HUD backdrop at the size of a wide window's tab area.
struct Stage {
  std::unique_ptr<vaastu::HudBackground> window;

  explicit Stage(QWidget* screen) {
    window = std::make_unique<vaastu::HudBackground>(screen);
    window->resize(1100, 760);
    window->show();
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

// Runs `change(i)` then one frame per iteration, after a warm-up of both alternatives.
void measureChanges(benchmark::State& state, QWidget* screen,
                    const std::function<void(int)>& change) {
  Stage stage(screen);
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

void BM_Compass(benchmark::State& state) {
  VaastuStore& s = store();
  s.setCompassZones(8);
  measureChanges(state, new vaastu::CompassScreen(&s),
                 [&s](int i) { s.setCompassZones(i % 2 ? 16 : 8); });
}

void BM_Analyzer(benchmark::State& state) {
  VaastuStore& s = store();
  s.clearAnalyzer();
  s.setAnalyzer("Main Entrance / Door", "NE");
  s.setAnalyzer("Master Bedroom", "SW");
  s.setAnalyzer("Pooja / Prayer Room", "NNE");
  s.setAnalyzer("Bathroom / Toilet", "N");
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
  s.setBiz("restaurant");
  s.setCommercial("Main entrance", "N");
  s.setCommercial("Toilets", "NE");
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir prefsDir;
  qputenv("VAASTU_PREFS_FILE",
          QFile::encodeName(prefsDir.filePath(QStringLiteral("preferences.json"))));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  vaastu::installHudStyle();
  QFont base = app.font();
  base.setPixelSize(14);
  base.setFamilies({QFontInfo(base).family(), QStringLiteral("Lohit Odia")});
  app.setFont(base);
  vaastu::loadIconFont();
  // The language may be chosen with VAASTU_BENCH_LANG (e.g. "hi"); English by default.
  QFuture<void> i18n = vaastu::initI18n();
  while (!i18n.isFinished()) QCoreApplication::processEvents();
  const QString lang = qEnvironmentVariable("VAASTU_BENCH_LANG");
  if (!lang.isEmpty()) vaastu::setCurrentLanguage(lang.toStdString());
  vaastu::applyHudTheme(vaastu::Brightness::Dark);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
