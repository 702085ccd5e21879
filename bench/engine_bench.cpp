// Timings of the analyses the screens run at every rebuild.
#include <benchmark/benchmark.h>

#include "engine/vaastu.h"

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

}  // namespace
