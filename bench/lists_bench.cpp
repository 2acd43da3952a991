// Cost of the station list operations on full lists, and of an idle main-loop pass.
#include <benchmark/benchmark.h>

#include "core/lists.h"
#include "app/mainloop.h"
#include "core/station.h"
#include "core/text.h"
#include "tests/core/fake_platform.h"
#include "app/commit.h"

namespace velk {
namespace {

// A station whose P-List and LATEST list hold 78 entries besides the own row.
void FillStation(Station& st) {
  AllocateLists(st.lists);
  st.lists.heard_slots = 23;
  for (int i = 1; i <= 78; ++i) {
    AddPList(st, "S" + std::to_string(i));
    AddLatest(st, "S" + std::to_string(i));
  }
}

// The worst search: the last row, or a callsign that is not there.
void BM_FindPListMiss(benchmark::State& state) {
  auto st = std::make_unique<Station>();
  FillStation(*st);
  for (auto _ : state) benchmark::DoNotOptimize(FindPList(*st, "NOTTHERE"));
}
BENCHMARK(BM_FindPListMiss);

// A new station on a full LATEST list: 78 rows, their DIGIS rows and HEARD counts shift.
void BM_AddLatestFull(benchmark::State& state) {
  auto st = std::make_unique<Station>();
  FillStation(*st);
  for (auto _ : state) AddLatest(*st, "NEW");
}
BENCHMARK(BM_AddLatestFull);

// A moved position committed for a station of a full P-List, with its track copy.
void BM_CommitPosition(benchmark::State& state) {
  auto st = std::make_unique<Station>();
  FillStation(*st);
  st->screen = Screen::Latest;
  std::string a = Fit("S40       151200 @151200/3859.12N/09512.34W>000/000 comment", 80);
  std::string b = a;
  WriteAt(b, 26, "3901.12");
  bool flip = false;
  for (auto _ : state) {
    st->lists.track_count = 0;
    CommitPosition(*st, (flip = !flip) ? a : b, 40);
  }
}
BENCHMARK(BM_CommitPosition);

// An idle pass: no key, no port data, no device mode; it ends with a Wait.
void BM_IdleLoopPass(benchmark::State& state) {
  test::FakePlatform fake;
  auto st = std::make_unique<Station>();
  st->platform = &fake;
  AllocateLists(st->lists);
  for (auto _ : state) benchmark::DoNotOptimize(LoopPass(*st));
}
BENCHMARK(BM_IdleLoopPass);

}  // namespace
}  // namespace velk
