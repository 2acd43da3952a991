// KISS frames per second from the TNC's bytes to monitor lines, and own packets framed.
#include <benchmark/benchmark.h>

#include <string>

#include "link/ax25.h"
#include "link/kiss.h"
#include "link/kiss_link.h"

namespace velk {
namespace {

// 100 UI frames as a busy channel brings them: several paths, SSIDs, payload lengths.
std::string Stream() {
  std::string out;
  for (int i = 0; i < 100; ++i) {
    const std::string call = "QX" + std::to_string(i % 10) + "AB-" + std::to_string(i % 16);
    const std::string path = i % 3 == 0 ? "" : i % 3 == 1 ? ",RELAY*" : ",QX3DIG*,WIDE2-1";
    Ax25Frame f;
    Ax25ParseMonitorLine(call + ">VELK" + path + ":!3858.20N/07629.00W>Mobile " + std::string(i % 40, 'x'), f);
    out += KissEncode(0, kKissData, Ax25Encode(f));
  }
  return out;
}

void BM_KissReceive(benchmark::State& state) {
  const std::string stream = Stream();
  long frames = 0;
  for (auto _ : state) {
    KissState k;
    KissReceive(k, stream);
    frames += static_cast<long>(k.items.size());
    benchmark::DoNotOptimize(k.items.back().text.data());
  }
  state.SetItemsProcessed(frames);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_KissReceive);

void BM_KissConverse(benchmark::State& state) {
  KissState k;
  const KissRoute route{"QX3AB-9", "VELK", "RELAY,WIDE2-2"};
  const std::string line = "!3858.20N/07629.00W>Mobile on Route 50 heading home\r";
  for (auto _ : state) {
    KissOut out = KissConverse(k, route, line);
    benchmark::DoNotOptimize(out.bytes.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KissConverse);

}  // namespace
}  // namespace velk
