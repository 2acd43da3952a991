// Benchmark: a full redraw of the most detailed shipped maps with 78 stations on them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/station.h"
#include "core/lists.h"
#include "core/text.h"
#include "map/mapdraw_lines.h"
#include "map/mapfiles.h"
#include "map/plot.h"
#include "map/view.h"
#include "platform/files.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

// A P-List record at a position given in degrees (west positive), moving.
std::string StationRecord(int n, double lat, double lon, char symbol) {
  auto text = [](double v, int degree_digits, char hemisphere) {
    const int d = static_cast<int>(v);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d%05.2f%c", degree_digits, d, (v - d) * 60, hemisphere);
    return std::string(buf);
  };
  std::string rec = Spaces(80);
  WriteAt(rec, 1, "N" + std::to_string(n) + "XYZ-" + std::to_string(n % 16));
  WriteAt(rec, 11, "151200 ");
  WriteAt(rec, 18, "@151200/");
  WriteAt(rec, 26, text(lat, 2, 'N'));
  WriteAt(rec, 34, "/");
  WriteAt(rec, 35, text(lon, 3, 'W'));
  WriteAt(rec, 44, std::string(1, symbol));
  WriteAt(rec, 45, std::to_string(100 + (n * 37) % 260) + "/0" + std::to_string(10 + n % 80));
  return Fit(rec, 80);
}

// 78 stations spread over the view around its centre, with a mix of symbols.
void AddStations(Station& st) {
  const char symbols[] = ">-_#kjYs'O";
  st.stamps.ddhhmm = "151200";
  const double span_lat = st.map.range / 70, span_lon = st.map.range / 45;
  EditRow(st.lists.plist, 0) = StationRecord(0, st.map.centre_lat, st.map.centre_lon, '-');
  for (int i = 1; i <= kListMaxEntries; ++i) {
    const double lat = st.map.centre_lat + span_lat * (((i * 29) % 100) / 50.0 - 1);
    const double lon = st.map.centre_lon + span_lon * (((i * 61) % 100) / 50.0 - 1);
    EditRow(st.lists.plist, i) = StationRecord(i, lat, lon, symbols[i % 10]);
  }
  st.lists.plist_count = kListMaxEntries;
}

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
  AddStations(s.st);
  const MapSlot& slot = DrawnSlot(s.st);
  for (auto _ : state) {
    RedrawMap(s.st);
    StationPass(s.st);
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
