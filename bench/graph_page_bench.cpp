// Benchmark: the graph page redrawn over 7 days of reports every 5 minutes, weather and telemetry.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/layout.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/civil_time.h"
#include "platform/framebuffer.h"
#include "screens/graph_page.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

// One report per 5 minutes makes 288 a day, so the week holds 2016.
constexpr long kReports = 7 * 288;   // 7 days every 5 minutes

// Takes t in minutes and gives day of month, hour and minute: a remainder of 605 within the day
// ends the stamp in 1005. Month and year are dropped, which a one-week span can bear.
std::string Stamp(long t) {
  const CivilDate d = CivilFromDays(t / 1440);
  return Digits2(d.day) + Digits2(static_cast<int>(t % 1440 / 60)) + Digits2(static_cast<int>(t % 60));
}

// Rounds to nearest and pads with zeros, so 7.6 gives 008. The width holds only for 0 to 999, a
// range the callers below stay within.
std::string Three(double v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(std::lround(v)));
  return buf;
}

// A station on the fake 640x350 screen, its page open on a week of reports.
struct Setup {
  // Declared before the station, which points to it, so it is destroyed after it.
  test::FakePlatform platform;
  Station st;

  explicit Setup(bool telemetry) {
    st.platform = &platform;
    platform.SetGraphicsMode(GraphicsMode::Ega350);
    SetTextLayout(platform.fb, 25, 14);
    st.layout = ComputeLayout(st.display);
    AllocateLists(st.lists);
    const long now = GraphNowMinutes(st);
    std::vector<std::string> weather, rows;
    // Counts down so the oldest report comes first: from now - 10080 minutes to now - 5.
    for (long i = kReports; i > 0; --i) {
      const long t = now - 5 * i;
      // A daily wave: 0 at midnight, 1 at 06:00, -1 at 18:00, so the first weather field swings
      // between 160 and 240.
      const double day = std::sin(2 * 3.14159265 * (t % 1440) / 1440);
      weather.push_back(Fit("QX3WX-1   " + Stamp(t) + " !******/3859.00N/07630.00W_" + Three(200 + 40 * day) + "/" +
                                Three(10 + 5 * day) + "/T" + Three(45 + 10 * day) + "/D" + Three(30 + 3 * day) +
                                "/B" + Three(130 + 20 * day) + "/R" + Three(i % 37) + "/P" + Three(i % 91),
                            80));
      rows.push_back(Fit("QX3TLM-11 " + Stamp(t) + " T#" + Three(i % 1000) + "," + Three(160 + 20 * day) + "," +
                             Three(100 + 90 * day) + "," + Three(140 + 10 * day) + "," + Three(30 + i % 7) + "," +
                             (i % 3 ? "10111" : "01010"),
                         120));
    }
    if (telemetry) OpenGraphPage(st, "QX3TLM-11", {}, rows, 0);
    else OpenGraphPage(st, "QX3WX-1", weather, {}, 0);
    GraphPageKey(st, "W");   // the 7-day span: every report on the page
  }
};

// The setup stays outside the loop, so building the week of reports is not timed.
void Redraw(benchmark::State& state, bool telemetry) {
  Setup s(telemetry);
  for (auto _ : state) {
    DrawGraphPage(s.st);
    benchmark::DoNotOptimize(s.platform.fb.pixels.data());
  }
  state.counters["reports"] = s.st.graph_page.reports;
}

void BM_GraphPageWeatherWeek(benchmark::State& state) { Redraw(state, false); }
void BM_GraphPageTelemetryWeek(benchmark::State& state) { Redraw(state, true); }

BENCHMARK(BM_GraphPageWeatherWeek)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphPageTelemetryWeek)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velk
