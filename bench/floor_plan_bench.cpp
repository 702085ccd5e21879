// One redraw of the floor-plan canvas over a 4000 × 3000 plan with every overlay on (16 zone
// sectors, the mandala's 45 names, the Brahmasthan, eleven room markers): what each frame of a
// drag costs. The image is scaled once per zoom level and the overlays that a marker's drag does
// not touch are kept in a layer; the goal is below 8 ms. A corner's drag (the overlays drawn anew
// every frame over the kept plan picture, names and codes blitted from finished plates, halos
// left for the frame after the drag) and the first frame after a zoom (the rescale) are
// measured apart.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStyleFactory>
#include <QTemporaryDir>

#if __has_include("theme/hud_style.h")
#include "theme/hud_style.h"
#define VAASTU_HAS_HUD_STYLE 1
#endif
#include "i18n/i18n.h"
#include "screens/analyzer_screen.h"
#include "screens/floor_plan_canvas.h"
#include "theme/theme.h"
#include "widgets/icons.h"

namespace {

using vaastu::FloorPlanCanvas;
using vaastu::FloorPlanState;
using vaastu::PlanPoint;

QImage bigPlan() {
  QImage img(4000, 3000, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 30));
  p.drawRect(200, 200, 3600, 2600);
  p.setPen(QPen(Qt::black, 12));
  for (int x = 800; x < 3800; x += 600) p.drawLine(x, 200, x, 2800);
  for (int y = 800; y < 2800; y += 600) p.drawLine(200, y, 3800, y);
  return img;
}

std::unique_ptr<FloorPlanCanvas> fullCanvas() {
  auto canvas = std::make_unique<FloorPlanCanvas>();
  canvas->resize(1100, 760);
  canvas->setImage(bigPlan());
  canvas->setZones(16);
  FloorPlanState s;
  s.bearing = 32.5;
  s.outline = {{200, 200}, {2600, 200}, {2600, 1100}, {3800, 1100}, {3800, 2800}, {200, 2800}};
  s.showZones = true;
  s.showMandala = true;
  int i = 0;
  for (std::string_view room : vaastu::AnalyzerScreen::rooms) {
    s.setMarker(std::string(room), PlanPoint{400.0 + 300 * i, 500.0 + 190 * i});
    ++i;
  }
  canvas->setPlanState(s);
  return canvas;
}

void BM_FloorPlanRedrawAllOverlays(benchmark::State& state) {
  auto canvas = fullCanvas();
  QImage frame(canvas->size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter warm(&frame);
    canvas->paintView(warm);  // scales the plan once for this zoom level
  }
  double x = 400;
  for (auto _ : state) {
    // A drag step: the kitchen moves, then one frame is painted.
    FloorPlanState s = canvas->planState();
    x = x > 3500 ? 400 : x + 7;
    s.setMarker("Kitchen", PlanPoint{x, 1500});
    canvas->setPlanState(std::move(s));
    QPainter p(&frame);
    canvas->paintView(p);
  }
}
BENCHMARK(BM_FloorPlanRedrawAllOverlays)->Unit(benchmark::kMillisecond);

// A corner's drag changes the outline, so the overlay layer is drawn anew in every frame.
void BM_FloorPlanRedrawCornerDrag(benchmark::State& state) {
  auto canvas = fullCanvas();
  QImage frame(canvas->size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter warm(&frame);
    canvas->paintView(warm);
  }
  double x = 2600;
  for (auto _ : state) {
    FloorPlanState s = canvas->planState();
    x = x > 3000 ? 2400 : x + 5;
    s.outline[1] = PlanPoint{x, 200};
    canvas->setPlanState(std::move(s));
    QPainter p(&frame);
    canvas->paintView(p);
  }
}
BENCHMARK(BM_FloorPlanRedrawCornerDrag)->Unit(benchmark::kMillisecond);

void BM_FloorPlanFirstFrameAfterZoom(benchmark::State& state) {
  auto canvas = fullCanvas();
  QImage frame(canvas->size(), QImage::Format_ARGB32_Premultiplied);
  bool in = true;
  for (auto _ : state) {
    canvas->zoomBy(in ? 1.2 : 1 / 1.2);
    in = !in;
    QPainter p(&frame);
    canvas->paintView(p);
  }
}
BENCHMARK(BM_FloorPlanFirstFrameAfterZoom)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir prefsDir;
  qputenv("VAASTU_PREFS_FILE",
          QFile::encodeName(prefsDir.filePath(QStringLiteral("preferences.json"))));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
#ifdef VAASTU_HAS_HUD_STYLE
  vaastu::installHudStyle();
#else
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
#endif
  vaastu::loadIconFont();
  QFuture<void> i18n = vaastu::initI18n();
  while (!i18n.isFinished()) QCoreApplication::processEvents();
  vaastu::applyHudTheme(vaastu::Brightness::Dark);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
