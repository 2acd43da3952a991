// Monitor lines per second through the intake and the commit, as the drain handles them
// (target: at least 300,000 a second on one core, today's forms in the mix).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "protocol/intake.h"
#include "app/commit.h"
#include "tests/core/fake_platform.h"
#include "tests/protocol/intake_fixture.h"

namespace velk {
namespace {

// Four base-91 digits of n.
std::string Base91(long n) {
  std::string out(4, '!');
  for (int i = 3; i >= 0; --i, n /= 91) out[i] = static_cast<char>('!' + n % 91);
  return out;
}

// A mix of the traffic a busy channel carries: every position form, today's forms among them,
// status texts, messages, objects, unwanted and bad lines, from 60 stations (the lists keep
// 78, so none is pushed out).
std::vector<std::string> TrafficMix() {
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) {
    const std::string call = "K" + std::to_string(10 + i) + "AB";
    const std::string mm = Digits2(i % 60);
    const std::string ss = Digits2((i * 7) % 100);
    lines.push_back(call + ">VELK,RELAY*,WIDE:@0923" + mm + "z38" + mm + "." + ss +
                    "N/076" + mm + "." + ss + "W>123/045/mobile " + std::to_string(i));
    lines.push_back(call + ">VELK:!38" + mm + "." + ss + "N/076" + mm + "." + ss + "W#digi");
    lines.push_back(call + ">VELK:>status text of station " + std::to_string(i));
    lines.push_back(call + ">BEACON:Hello there !38" + mm + ".00N/07629.15W-home");
    if (i % 4 == 0) lines.push_back(call + ">VELK:[FM18LV]grid station");
    if (i % 4 == 1) lines.push_back(call + ">Q5PS6U:\x1c`KOHWm");
    if (i % 4 == 2) lines.push_back(call + ">VELK:N3OWN    :message " + std::to_string(i));
    if (i % 4 == 3) lines.push_back(call + ">ZZ:>not wanted");
    if (i % 10 == 0) lines.push_back("VELK DE K" + std::to_string(10 + i) + "AB5/0923" + mm +
                                     " 3859.11'07629.15(>comment");
    if (i % 10 == 5) lines.push_back(call + "XXXXXX>VELK:>bad header");
    if (i % 5 == 0) lines.push_back(call + ">VELK:OBJ" + mm + "     *0923" + mm + "z38" + mm + "." + ss +
                                    "N/076" + mm + "." + ss + "W/object " + std::to_string(i));
    if (i % 20 == 10) lines.push_back(call + ">VELK:OBJ" + mm + "     _0924" + mm + "z38" + mm +
                                      ".00N/07629.15W/object");
    if (i % 30 == 3) lines.push_back(call + ">VELK:?VELK?");
    if (i % 30 == 4) lines.push_back(call + ">VELK:?VELK? 38.98,-76.491, 64");
    // Today's forms: "=" with an overlay, compressed, destination-encoded, an "h" time,
    // ambiguity, third-party, messages with ids, objects and items.
    lines.push_back(call + ">APRS,WIDE2-1:=38" + mm + "." + ss + "NS076" + mm + "." + ss + "W#digi");
    lines.push_back(call + ">APRS:!/" + Base91(19434877 + i * 997) + Base91(19716714 + i * 991) +
                    ">7EGcompressed " + std::to_string(i));
    lines.push_back(call + ">SX5X" + std::to_string(i % 10) + "Y,WIDE1-1:`h8ln<O>/\"4T}mobile");
    if (i % 3 == 0) lines.push_back(call + ">APRS:@1234" + ss + "h38" + mm + "." + ss + "N/076" + mm + "." + ss + "W-");
    if (i % 3 == 1) lines.push_back(call + ">APRS:!38" + mm + ".  N/076" + mm + ".  W-near");
    if (i % 3 == 2) {  // passed on by this station for another of the 60
      const std::string other = "K" + std::to_string(10 + (i + 30) % 60) + "AB";
      lines.push_back(call + ">APRS:}" + other + ">APRS,TCPIP," + call + "*:=38" + mm +
                      ".00N/07629.15W-gated");
    }
    if (i % 6 == 0) lines.push_back(call + ">APRS::N3OWN    :today " + std::to_string(i) + "{AB" + ss);
    // An object and an item of today's forms, placed by this station.
    if (i % 4 == 0) lines.push_back(call + ">APRS:;EVENT" + std::to_string(10 + i) + "  *1512" + mm + "z38" + mm +
                                    "." + ss + "N/076" + mm + "." + ss + "W/event");
    if (i % 4 == 2) lines.push_back(call + ">APRS:)AID" + std::to_string(10 + i) + "!38" + mm + "." + ss +
                                    "N\\076" + mm + "." + ss + "W+first aid");
  }
  return lines;
}

void BM_IntakeDrain(benchmark::State& state) {
  test::FakePlatform fake;  // the commit draws on the map
  Station st;
  st.platform = &fake;
  AllocateLists(st.lists);
  testing::PlaceOwnStation(st);
  st.screen = Screen::Latest;  // the intake and the lists, without the map drawing
  const std::vector<std::string> lines = TrafficMix();
  std::string record, follow_up;
  size_t n = 0;
  for (auto _ : state) {
    const std::string& line = lines[n++ % lines.size()];
    if (DoRcvPkt(st, line, record, follow_up)) {
      st.commit_record = record;
      CommitPosition(st);
    }
    benchmark::DoNotOptimize(st.lists.status_word.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntakeDrain);

}  // namespace
}  // namespace velk
