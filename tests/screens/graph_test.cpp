// The graph page's series and strips: stamps to moments, the scale and its pixel rows, gaps, and reports that do not read.
#include "screens/graph_series.h"
#include "screens/graph_strips.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "platform/civil_time.h"
#include "platform/framebuffer.h"

namespace velk {
namespace {

// 2026-01-15 12:00 on the stamp clock.
const long kNow = DaysFromCivil(2026, 1, 15) * 1440 + 12 * 60;

std::string WxRecord(const std::string& ddhhmm, const std::string& weather) {
  return Fit("QX3WX-1   " + ddhhmm + " !******/3859.00N/07630.00W" + weather, 80);
}

TEST(GraphStamps, StampsAreTheLatestMomentNotAfterNow) {
  long t = 0;
  ASSERT_TRUE(StampMinutes("151155", kNow, t));
  EXPECT_EQ(kNow - t, 5);
  ASSERT_TRUE(StampMinutes("141200", kNow, t));
  EXPECT_EQ(kNow - t, 1440);
  ASSERT_TRUE(StampMinutes("151230", kNow, t));   // a clock a little ahead
  EXPECT_EQ(t - kNow, 30);
  ASSERT_TRUE(StampMinutes("311200", kNow, t));   // no day 31 yet this month: December's
  EXPECT_EQ(t, DaysFromCivil(2025, 12, 31) * 1440 + 12 * 60);
  ASSERT_TRUE(StampMinutes("002300", kNow, t));   // day 00 of a stamp turned to UTC
  EXPECT_EQ(t, DaysFromCivil(2025, 12, 31) * 1440 + 23 * 60);
  for (const char* bad : {"", "1512", "15120a", "991200", "152500", "151261", " 51200"})
    EXPECT_FALSE(StampMinutes(bad, kNow, t)) << bad;
}

TEST(GraphScale, KnownTemperaturesAreDrawnAtTheirPixelRows) {
  std::vector<std::string> records;
  const char* temps[] = {"040", "045", "050", "055", "060"};
  for (int i = 0; i < 5; ++i)
    records.push_back(WxRecord("1511" + Digits2(i * 5), "_180/010/T" + std::string(temps[i])));
  const GraphData d = WeatherSeries(records, kNow, false);
  ASSERT_EQ(d.reports, 5);
  EXPECT_EQ(d.skipped, 0);
  EXPECT_EQ(d.gap_min, 15);
  const GraphStrip& temp = d.strips[0];
  const long start = kNow - 60;
  const StripScale sc = ScaleOf(temp, start, kNow);
  EXPECT_EQ(sc.lo, 40);
  EXPECT_EQ(sc.hi, 60);

  Framebuffer fb;
  StripBox box{100, 340, 100, 140, 8, 10};   // x 100..340: 4 pixels a minute over an hour
  DrawStrip(fb, temp, box, start, 60, d.gap_min);
  const int kRed = kLightRed;
  // 40 F at 11:00 on the bottom row, 50 F at 11:10 half way, 60 F at 11:20 on the top row.
  EXPECT_EQ(Point(fb, 100, 140), kRed);
  EXPECT_EQ(Point(fb, 140, 120), kRed);
  EXPECT_EQ(Point(fb, 180, 100), kRed);
  EXPECT_EQ(Point(fb, 120, 130), kRed);   // 45 F at 11:05
  // Nothing is drawn after the last report, and the scale is labelled beside the strip.
  for (int y = 100; y <= 140; ++y) EXPECT_NE(Point(fb, 200, y), kRed) << y;
  const std::string grid = TextGrid(fb);
  std::vector<std::string> rows;
  for (size_t at = 0, nl; (nl = grid.find('\n', at)) != std::string::npos; at = nl + 1) rows.push_back(grid.substr(at, nl - at));
  ASSERT_GE(rows.size(), 10u);
  EXPECT_EQ(rows[7], "Temp F       60");
  EXPECT_EQ(rows[8], "temp");
  EXPECT_EQ(rows[9], "dew pt       40");
}

TEST(GraphScale, ScalesWidenToWholeStepsAndKeepFixedOnes) {
  GraphStrip s;
  s.series.push_back({});
  auto scale = [&](std::vector<double> values) {
    s.series[0].points.clear();
    for (size_t i = 0; i < values.size(); ++i) s.series[0].points.push_back({kNow - 10 + static_cast<long>(i), values[i]});
    return ScaleOf(s, kNow - 60, kNow);
  };
  StripScale sc = scale({1013.2, 1018.1});
  EXPECT_DOUBLE_EQ(sc.lo, 1012);   // steps of 2
  EXPECT_DOUBLE_EQ(sc.hi, 1020);
  sc = scale({7, 7});   // one value: a step either side
  EXPECT_LT(sc.lo, 7);
  EXPECT_GT(sc.hi, 7);
  s.from_zero = true;
  sc = scale({0, 0});   // no rain
  EXPECT_EQ(sc.lo, 0);
  EXPECT_EQ(sc.hi, 1);
  sc = scale({3, 17});
  EXPECT_EQ(sc.lo, 0);
  EXPECT_EQ(sc.hi, 20);
  sc = scale({});
  EXPECT_EQ(sc.lo, 0);
  EXPECT_EQ(sc.hi, 1);
  s.fixed = true;
  s.lo = 0;
  s.hi = 360;
  sc = scale({90});
  EXPECT_EQ(sc.hi, 360);
}

TEST(GraphGaps, ReportsFurtherApartThanThreeIntervalsAreNotJoined) {
  GraphStrip s;
  GraphSeries line;
  line.colour = kYellow;
  // Every 5 minutes from 11:00 to 11:10, nothing for 30 minutes, again at 11:40 and 11:45,
  // and one lone report at 11:55; joined up to 8 minutes apart.
  for (long m : {0, 5, 10, 40, 45}) line.points.push_back({kNow - 60 + m, 10});
  line.points.push_back({kNow - 5, 20});
  s.series.push_back(line);
  s.fixed = true;
  s.lo = 0;
  s.hi = 20;
  Framebuffer fb;
  StripBox box{100, 340, 100, 140, 8, 10};
  DrawStrip(fb, s, box, kNow - 60, 60, 8);
  EXPECT_EQ(Point(fb, 130, 120), kYellow);   // 11:07, joined
  EXPECT_NE(Point(fb, 200, 120), kYellow);   // 11:25, in the gap
  EXPECT_EQ(Point(fb, 270, 120), kYellow);   // 11:42, joined again
  // The lone report at 11:55 (x 320, y 100) is a small cross, not joined to 11:45.
  EXPECT_EQ(Point(fb, 320, 101), kYellow);
  EXPECT_EQ(Point(fb, 319, 100), kYellow);
  EXPECT_NE(Point(fb, 300, 110), kYellow);
}

TEST(GraphBadInput, WeatherThatDoesNotReadIsSkippedAndCounted) {
  const std::vector<std::string> records = {
      WxRecord("151130", "_180/010/T050/D040"),
      WxRecord("151100", "_180/010/T040/D030"),   // out of time order
      WxRecord("151130", "_180/010/T050/D040"),   // the same record again
      WxRecord("151110", "_180/012/T.../D035"),   // temperature missing
      WxRecord("151120", "_1x0/012/T045/Dx5x"),   // direction and dew point garbled
      WxRecord("1511zz", "_180/010/T045"),        // no time stamp
      WxRecord("151125", ">comment, no weather"),
  };
  const GraphData d = WeatherSeries(records, kNow, false);
  EXPECT_EQ(d.reports, 4);
  EXPECT_EQ(d.skipped, 4);   // the missing, the garbled, the undated, the one without weather
  const std::vector<GraphPoint>& temp = d.strips[0].series[0].points;
  ASSERT_EQ(temp.size(), 3u);
  EXPECT_EQ(temp[0].value, 40);
  EXPECT_EQ(temp[1].value, 45);
  EXPECT_EQ(temp[2].value, 50);
  EXPECT_EQ(d.strips[0].series[1].points.size(), 3u);   // dew points 30, 35, 40
  EXPECT_EQ(d.strips[2].series[0].points.size(), 3u);   // directions

  const GraphData one = WeatherSeries({WxRecord("151130", "_180/010/T050")}, kNow, true);
  EXPECT_EQ(one.reports, 1);
  EXPECT_EQ(one.gap_min, 0);
  ASSERT_EQ(one.strips[0].series[0].points.size(), 1u);
  EXPECT_DOUBLE_EQ(one.strips[0].series[0].points[0].value, 10);   // 50 F in C
  const GraphData none = WeatherSeries({}, kNow, false);
  EXPECT_EQ(none.reports, 0);
}

TEST(GraphBadInput, TelemetryDrawsWhatReadsAndCountsTheRest) {
  TelemetryDefinitions defs = DefaultTelemetry();
  ApplyDefinition(defs, "EQNS", "0,2,0,x,1,0");   // channel 2's equation does not read
  ApplyDefinition(defs, "BITS", "10111,Shed");
  auto row = [](const std::string& ddhhmm, const std::string& report) {
    return Fit("QX3TLM-11 " + ddhhmm + " " + report, 120);
  };
  const std::vector<std::string> rows = {
      row("151100", "T#001,100,050,010,020,10111"),
      row("151105", "T#002,999,051,011,021,00111"),   // over 255: drawn as it reads
      row("151110", "T#003,abc,052,012,022,1x111"),   // reading 1 and bit 2 garbled
      row("151115", "T#0"),                           // cut
      row("151120", "no telemetry"),
  };
  const GraphData d = TelemetrySeries(rows, defs, kNow);
  EXPECT_EQ(d.reports, 3);
  EXPECT_EQ(d.skipped, 3);   // the garbled, the cut and the one that is no report
  ASSERT_EQ(d.strips.size(), 6u);
  const auto& ch1 = d.strips[0].series[0].points;
  ASSERT_EQ(ch1.size(), 2u);
  EXPECT_EQ(ch1[0].value, 200);
  EXPECT_EQ(ch1[1].value, 1998);
  EXPECT_EQ(d.strips[1].unit, "raw");
  EXPECT_EQ(d.strips[1].series[0].points.size(), 3u);
  EXPECT_EQ(d.strips[1].series[0].points[2].value, 52);
  const auto& door = d.strips[5].series[0].points;   // active when 1
  ASSERT_EQ(door.size(), 3u);
  EXPECT_EQ(door[0].value, 1);
  EXPECT_EQ(door[1].value, 0);
  EXPECT_EQ(d.strips[5].series[1].points.size(), 2u);   // bit 2 garbled once
}

}  // namespace
}  // namespace velk
