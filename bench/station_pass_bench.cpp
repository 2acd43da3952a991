// The station pass with a full P-List: 78 stations and the own station, every kind of symbol.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "map/plot.h"
#include "core/lists.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

void BM_StationPass78(benchmark::State& state) {
  maptest::MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  const char symbols[] = ">_#-'^kvYs/\\$(*:<@QTegptw{ABC012";
  for (int i = 0; i <= 78; ++i) {
    char lat[16], lon[16];
    std::snprintf(lat, sizeof lat, "385%d.%02dN", i % 10, i % 60);
    std::snprintf(lon, sizeof lon, "0762%d.%02dW", (i / 10) % 10, (i * 7) % 60);
    EditRow(st.lists.plist, i) = maptest::Record("W3CALL" + std::to_string(i), lat, lon,
                                        symbols[i % (sizeof symbols - 1)],
                                        i % 3 ? "090/045" : "PHG5130");
  }
  st.lists.plist_count = 78;
  for (auto _ : state) StationPass(st);
}
BENCHMARK(BM_StationPass78)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velk
