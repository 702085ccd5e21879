// Timings of the analyses the screens run at every rebuild.
#include <benchmark/benchmark.h>

#include "engine/vaastu.h"
#include "engine/vaastu_zone_areas.h"

namespace {

using vaastu::Placements;

// A whole home: eleven rooms, a mix of ideal, good and bad placements and two sub-zones.
Placements elevenRooms() {
  return {{"Main Entrance / Door", "NE"},
          {"Pooja / Prayer Room", "NNE"},
          {"Kitchen", "SE"},
          {"Master Bedroom", "SW"},
          {"Children's Bedroom", "W"},
          {"Living / Drawing Room", "N"},
          {"Dining Room", "S"},
          {"Bathroom / Toilet", "NE"},
          {"Study Room", "WSW"},
          {"Staircase", "SE"},
          {"Cash Locker / Safe", "SW"}};
}

void BM_AnalyzePlot(benchmark::State& state) {
  for (auto _ : state) {
    vaastu::PlotResult r = vaastu::analyzePlot("rect_ew", "NE", "SW", "N", "NW");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AnalyzePlot);

void BM_AnalyzeHome11(benchmark::State& state) {
  const Placements placements = elevenRooms();
  for (auto _ : state) {
    vaastu::HomeResult r = vaastu::analyze(placements);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AnalyzeHome11);

void BM_AnalyzeHome11Json(benchmark::State& state) {
  const Placements placements = elevenRooms();
  for (auto _ : state) {
    vaastu::Json j = vaastu::analyze(placements).toJson();
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_AnalyzeHome11Json);

void BM_Aayadi(benchmark::State& state) {
  double length = 40;
  for (auto _ : state) {
    benchmark::DoNotOptimize(length);
    vaastu::AayadiResult r = vaastu::aayadi(length, 30);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Aayadi);

// What the floor-plan page reads from the outline at every step of a drag: the 16 zone areas
// and the corners, for a 12-corner outline.
void BM_ZoneAreasAndCornersOfAnOutline(benchmark::State& state) {
  const std::vector<vaastu::PlanPoint> outline = {
      {0, 0},      {900, 0},    {900, 300},  {1200, 300}, {1200, 1400}, {800, 1400},
      {800, 1600}, {300, 1600}, {300, 1400}, {0, 1400},   {0, 900},     {-150, 900}};
  const vaastu::PlanPoint centre = vaastu::polygonCentroid(outline);
  double bearing = 0;
  for (auto _ : state) {
    bearing = bearing > 359 ? 0 : bearing + 1;
    benchmark::DoNotOptimize(vaastu::zoneAreas(outline, centre, bearing, 16));
    benchmark::DoNotOptimize(vaastu::outlineCorners(outline, bearing));
  }
}
BENCHMARK(BM_ZoneAreasAndCornersOfAnOutline)->Unit(benchmark::kMicrosecond);

}  // namespace
