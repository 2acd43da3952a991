// NMEA sentences per second: the own receiver's RMC through the intake, and packets carrying sentences through the drain.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/drain.h"
#include "core/station.h"
#include "core/text.h"
#include "nav/nmea.h"
#include "tests/nav/nav_fixture.h"

namespace velk {
namespace {

void BM_OwnRmc(benchmark::State& state) {
  testing::NavFixture f;
  const std::string rmc =
      testing::Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
  const std::string call = Fit("N3OWN", 10);
  std::string record;
  for (auto _ : state) {
    f.st.lists.commit_now = false;
    benchmark::DoNotOptimize(DoNMEA(f.st, rmc, 0, call, record));
    TakeNmeaLog(f.st.nav);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OwnRmc);

// 60 mobiles sending RMC, and GGA followed by VTG, in packets: the whole road of each line.
void BM_PacketSentences(benchmark::State& state) {
  testing::NavFixture f;
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) {
    const std::string call = "K" + std::to_string(10 + i) + "AB-9";
    const std::string mm = Digits2(i % 60);
    lines.push_back(call + ">VELK,WIDE2-2:" +
                    testing::Sentence("GPRMC,1235" + mm + ",A,38" + mm + ".100,N,076" + mm +
                                      ".200,W,030.0,090.0,150126,,"));
    lines.push_back(call + ">VELK:" + testing::Sentence("GPGGA,1235" + mm + ",38" + mm + ".100,N,076" +
                                                        mm + ".200,W,1,08,0.9,12.0,M,,,,"));
    lines.push_back(call + ">VELK:" + testing::Sentence("GPVTG,090.0,T,,M,030.0,N,055.6,K"));
  }
  size_t n = 0;
  for (auto _ : state) {
    HandleLine(f.st, lines[n++ % lines.size()]);
    TakeNmeaLog(f.st.nav);
    benchmark::DoNotOptimize(f.st.lists.status_word.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PacketSentences);

}  // namespace
}  // namespace velk
