// Benchmark: a full redraw of the most detailed shipped maps (lines, labels, bottom row, stations).
#include <benchmark/benchmark.h>

#include <string>

#include "core/station.h"
#include "map/mapdraw_lines.h"
#include "map/mapfiles.h"
#include "map/view.h"
#include "platform/files.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

// A station whose home is the shipped data, its view on a map of the MAPLIST.
struct Setup {
  test::FakePlatform platform;
  Station st;
  bool ok = false;

  Setup(const std::string& map_name, double range) {
    st.platform = &platform;
    st.home = DistributedDataDir();
    if (ReadMapList(st, "MAPLIST.VLK") != 0) return;
    for (int i = 1; i <= st.maps.map_count; ++i) {
      if (st.maps.list[i].name != map_name) continue;
      st.map.centre_lat = st.maps.list[i].lat;
      st.map.centre_lon = st.maps.list[i].lon;
      st.map.range = range;
      SelectMap(st);
      ok = st.maps.chosen == i && FindOrLoadMap(st) == 0;
    }
  }
};

void Redraw(benchmark::State& state, const std::string& map_name, double range) {
  Setup s(map_name, range);
  if (!s.ok) {
    state.SkipWithError("map not found");
    return;
  }
  const MapSlot& slot = DrawnSlot(s.st);
  for (auto _ : state) {
    RedrawMap(s.st);
    benchmark::DoNotOptimize(s.platform.fb.pixels.data());
  }
  state.counters["points"] = slot.point_count;
  state.counters["labels"] = slot.label_count;
}

// The harbour map: the finest grid of the demo area.
void BM_RedrawHarbourMap(benchmark::State& state) { Redraw(state, "ANNAHARB.MAP", 4); }
// The Annapolis map at the start-up view: a full store of points.
void BM_RedrawAnnapolisMap(benchmark::State& state) { Redraw(state, "ANNAPOL.MAP", 16); }
// The bay map: a full store of points and more labels.
void BM_RedrawBayMap(benchmark::State& state) { Redraw(state, "CHESBAY.MAP", 64); }

BENCHMARK(BM_RedrawHarbourMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawAnnapolisMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawBayMap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velk
