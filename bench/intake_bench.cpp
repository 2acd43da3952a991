// Monitor lines per second through the intake and the commit, as the drain handles them, and
// the heap allocations made per line (targets on many stations: at least 1,000,000 lines a
// second on one core, at most 4 allocations a line).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "protocol/intake.h"
#include "app/commit.h"
#include "bench/alloc_count.h"
#include "bench/traffic_mix.h"
#include "tests/core/fake_platform.h"
#include "tests/protocol/intake_fixture.h"

namespace velk {
namespace {

// The test platform without its tone recorder: a running station plays its tones and keeps
// none, where the test double formats and keeps every one for the tests to read.
struct QuietPlatform : test::FakePlatform {
  void Tone(double, double) override { ++tones_played; }
  void Beep() override { ++tones_played; }
  uint64_t tones_played = 0;
};

void BM_IntakeDrain(benchmark::State& state) {
  QuietPlatform fake;  // the commit draws on the map
  Station st;
  st.platform = &fake;
  AllocateLists(st.lists);
  testing::PlaceOwnStation(st);
  st.screen = Screen::Latest;  // the intake and the lists, without the map drawing
  const std::vector<std::string> lines = bench::TrafficMix();
  size_t n = 0;
  for (auto _ : state) {
    const std::string& line = lines[n++ % lines.size()];
    const IntakeResult r = DoRcvPkt(st, line);
    if (r.commit) CommitPosition(st, r.record, r.row);
    benchmark::DoNotOptimize(st.lists.status_word.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntakeDrain);

// 200,000 lines from 3,200 stations: the lists are full and give up a row on nearly every line.
void BM_IntakeManyStations(benchmark::State& state) {
  QuietPlatform fake;
  Station st;
  st.platform = &fake;
  AllocateLists(st.lists);
  testing::PlaceOwnStation(st);
  st.screen = Screen::Latest;
  const std::vector<std::string> lines = bench::ManyStationTraffic(3200, 200000);
  const uint64_t allocations_before = bench::AllocationCount();
  for (auto _ : state) {
    for (const std::string& line : lines) {
      const IntakeResult r = DoRcvPkt(st, line);
      if (r.commit) CommitPosition(st, r.record, r.row);
      benchmark::DoNotOptimize(st.lists.status_word.data());
    }
  }
  const double fed = static_cast<double>(state.iterations()) * lines.size();
  state.SetItemsProcessed(static_cast<int64_t>(fed));
  state.counters["lines_per_s"] = benchmark::Counter(fed, benchmark::Counter::kIsRate);
  state.counters["allocs_per_line"] =
      static_cast<double>(bench::AllocationCount() - allocations_before) / fed;
}
BENCHMARK(BM_IntakeManyStations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
