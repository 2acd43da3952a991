// The DF and coverage plots with a full P-List: coverage circles for 79 stations, the filled
// DF signal plot of 78 DF stations, and the bearing crossing of 78 bearing lines.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "map/bearing_fix.h"
#include "core/lists.h"
#include "map/df_plots.h"
#include "map/df_plots_state.h"
#include "map/plot.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

// 78 DF stations on a ring around the view centre, each with a signal report and a bearing
// towards the middle.
void FillDfStations(Station& st, bool with_phg) {
  for (int i = 0; i <= 78; ++i) {
    char lat[16], lon[16], rest[40];
    std::snprintf(lat, sizeof lat, "385%d.%02dN", i % 10, i % 60);
    std::snprintf(lon, sizeof lon, "0762%d.%02dW", (i / 10) % 10, (i * 7) % 60);
    if (with_phg) std::snprintf(rest, sizeof rest, "PHG%d%d30/%03d/908", i % 10, i % 7, (i * 37) % 360 + 1);
    else std::snprintf(rest, sizeof rest, "DFS%d360/%03d/908", i % 10, (i * 37) % 360 + 1);
    EditRow(st.lists.plist, i) = maptest::Record("QX3DF" + std::to_string(i), lat, lon, '\\', rest);
  }
  st.lists.plist_count = 78;
}

void BM_CoveragePass78(benchmark::State& state) {
  maptest::MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  FillDfStations(st, true);
  st.map.plot.plots_mode = kPlotsCoverage;
  for (auto _ : state) StationPass(st);
}
BENCHMARK(BM_CoveragePass78)->Unit(benchmark::kMicrosecond);

void BM_DfSignalPlot78(benchmark::State& state) {
  maptest::MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  FillDfStations(st, false);
  for (auto _ : state) {
    ClearScreen(s.fb());
    st.df.signal_plot = true;
    RunDfSignalPlot(st);
    StationPass(st);
  }
}
BENCHMARK(BM_DfSignalPlot78)->Unit(benchmark::kMicrosecond);

void BM_BearingFix78(benchmark::State& state) {
  maptest::MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  FillDfStations(st, false);
  for (auto _ : state) benchmark::DoNotOptimize(CurrentFix(st));
}
BENCHMARK(BM_BearingFix78)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velk
