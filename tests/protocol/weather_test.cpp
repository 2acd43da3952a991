// Weather reports: manual entry groups, raw station lines and rain, reading figures, the alarm test and the top line.
#include "protocol/weather.h"

#include <gtest/gtest.h>

#include <fstream>

#include "protocol/telemetry.h"
#include "protocol/weather_station.h"
#include "tests/protocol/intake_fixture.h"
#include "tests/protocol/weather_fixture.h"

namespace velk {
namespace {

using test::WeatherTest;

// Checks the text that carries weather from its source to the screen. Typed answers and raw
// station lines both become slash-separated groups starting at column 44 of a record, and
// ReadWeather, CheckWxAlarm and WxLine take their figures from that same text, so a changed width
// or padding matters to several tests. Settings and WeatherState carry the metric flag and the
// rain history between calls, so calls that share one must keep their order. The last test feeds a
// whole traffic file through the intake.
TEST(WeatherEntry, GroupsFromTheAnswers) {
  Settings s;
  EXPECT_EQ(WxDirectionGroup("90"), "_090");
  EXPECT_EQ(WxDirectionGroup("400"), "_000");
  EXPECT_EQ(WxDirectionGroup("north"), "_000");
  EXPECT_EQ(WxSpeedGroup(s, "15"), "/015");
  EXPECT_EQ(WxTemperatureGroup(s, "T", "72"), "/T072");
  EXPECT_EQ(WxTemperatureGroup(s, "T", "-5"), "/T -5");
  EXPECT_EQ(WxTemperatureGroup(s, "T", "-15"), "/T-15");
  EXPECT_EQ(WxTemperatureGroup(s, "T", ""), "/T...");   // unknown, never 0 F
  EXPECT_EQ(WxTemperatureGroup(s, "D", ""), "");
  EXPECT_EQ(WxRainGroup("5"), "/R05");
  EXPECT_EQ(WxRainGroup("3s"), "/S03");
  EXPECT_EQ(WxRainGroup(""), "");
  // The group keeps the last three digits of the tenths of a millibar: 10132 and 1013.2 both give
  // 132, and 999.84 becomes 9998 tenths, hence 998. A short answer is filled with zeros.
  EXPECT_EQ(WxPressureGroup("10132"), "/B132");
  EXPECT_EQ(WxPressureGroup("85"), "/B085");
  EXPECT_EQ(WxPressureGroup("1013.2"), "/B132");  // millibars: the tenths' last three digits
  EXPECT_EQ(WxPressureGroup("999.84"), "/B998");
  EXPECT_EQ(WxPressureGroup(""), "");
  EXPECT_EQ(s.metric, 0);
}

// Both groups share one Settings, and their order matters: the K suffix sets metric, after which
// the temperature answer counts as Celsius, so 20 becomes 20 * 9 / 5 + 32 = 68.
TEST(WeatherEntry, KphSwitchesMetricSoTheTemperatureIsCelsius) {
  Settings s;
  EXPECT_EQ(WxSpeedGroup(s, "24K"), "/015");  // 24 / 1.61 + 0.5 = 15.4
  EXPECT_NE(s.metric, 0);
  EXPECT_EQ(WxTemperatureGroup(s, "T", "20"), "/T068");
  EXPECT_EQ(WxTemperatureGroup(s, "T", "-20"), "/T -4");
}

TEST_F(WeatherTest, EnterWxWritesTheOwnRowsAndRestartsTheTransmissions) {
  // The answers follow the questions: direction, speed, temperature, dew point, rain, pressure,
  // comment. The record has its own order, with pressure ahead of rain.
  for (const char* a : {"90", "15", "72", "55", "5", "132", "light fog"}) Type(a);
  st.schedule.position_interval_s = 600;
  EnterWx(st);
  EXPECT_EQ(Mid(st.lists.plist[0], 44, 13), "_090/015/T072");
  EXPECT_EQ(RTrim(Mid(st.lists.plist[0], 57)), "/D055/B132/R05/WX rept");
  EXPECT_EQ(Mid(st.lists.plist[0], 11, 15), "151200 @151200/");
  EXPECT_EQ(RTrim(st.lists.latest[0]), "QX3AB-9   151200 @151200/light fog");
  EXPECT_EQ(st.schedule.position_interval_s, 15);
  EXPECT_EQ(st.schedule.beacon_interval_s, 15);
  EXPECT_EQ(st.schedule.next_position_s, fake.now);
}

// A 15-character station line: flag, direction digit, speed byte, temperature byte, rain counter.
std::string Uii(char flag, int dir, int speed, int temp_f, int rain) {
  char line[32];
  // The temperature is stored 56 degrees up so that values below zero fit two hex digits: 54 F
  // gives 110, or 6E, and -24 F gives 32, or 20. Keep dir to 0-15, speed to 0-255, temp_f to
  // -56-199 and rain to 0-65535, or the line is no longer 15 characters.
  std::snprintf(line, sizeof line, "!%c%X%02X%02X0000%04X", flag, dir, speed, temp_f + 56, rain);
  return line;
}

struct UiiCase {
  std::string line;
  bool ok;
  const char* text;
};

// The direction digit counts sixteenths of a circle: 4 * 22.5 = 90, and 15 gives 337.5, cut to
// 337. North is written as 360, because ReadWeather takes 000 as no direction.
TEST(WeatherStation, ParseUiiLine) {
  const UiiCase cases[] = {
      {Uii('0', 4, 5, 54, 0), true, "_090/005/T054/U-II(auto)        "},
      {Uii('#', 4, 160, 54, 0), true, "_090/100/T054/U-II(auto)        "},   // km/h: 160 / 1.6
      {Uii('0', 0, 10, -24, 0), true, "_360/010/T-24/U-II(auto)        "},   // north, below zero
      {Uii('0', 15, 10, -5, 0), true, "_337/010/T-05/U-II(auto)        "},
      {"!00af6e00000000", true, "_360/175/T054/U-II(auto)        "},         // lower-case hex
      {Uii('0', 4, 5, 54, 0).substr(0, 14), false, ""},                     // 14 characters
      {"!0405zz00000000", false, ""},                                       // not hexadecimal
  };
  for (const UiiCase& c : cases) {
    WeatherState ws;
    std::string text;
    EXPECT_EQ(ParseUiiLine(ws, c.line, 0, 0, 0, text), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(text, c.text) << c.line;
    }
  }
  WeatherState ws;
  std::string text;
  // Resolution 99 passes the counter through unscaled behind a small r; a fifth digit moves the
  // following text along by one column.
  ASSERT_TRUE(ParseUiiLine(ws, Uii('0', 4, 5, 54, 1234), 99, 0, 0, text));
  EXPECT_EQ(text, "_090/005/T054/r1234/U-II(auto)        ");
  ASSERT_TRUE(ParseUiiLine(ws, Uii('0', 4, 5, 54, 10000), 99, 0, 0, text));
  EXPECT_EQ(text, "_090/005/T054/r10000/U-II(auto)        ");
}

// The script runs out of answers on purpose: the third question throws, which leaves its prompt on
// row 23 to be read.
TEST_F(WeatherTest, TemperaturePromptNamesCelsiusAfterAKphAnswer) {
  Type("90");
  Type("24K");
  EXPECT_THROW(EnterWx(st), std::runtime_error);  // stops at the temperature question
  EXPECT_NE(Row(23).find("Enter Temperature in C"), std::string::npos) << Row(23);
}

TEST_F(WeatherTest, TopLineTextLeavesNothingOfALongerOneAndStaysLeftOfTheClockBox) {
  // The text starts at column 17, so 50 characters would run to column 66, well past column 52,
  // which is checked below for bare background.
  WxTopLine(st, std::string(50, 'X'), 9);
  WxTopLine(st, " QX3WX-1   090: 15 MPH", 9);
  EXPECT_EQ(Row(1), Spaces(16) + " QX3WX-1   090: 15 MPH");
  for (int y = 0; y < st.layout.h1; ++y) {
    for (int x = 8 * 51; x < 8 * 52; ++x) EXPECT_EQ(fake.fb.pixels[y * 640 + x], fake.fb.bg) << x << "," << y;
  }
}

TEST(WeatherStation, RainOverTheLastHourAndDay) {
  WeatherState ws;
  // Feeds one counter reading into the shared state and cuts out the rain groups, which follow the
  // 13 characters of wind and temperature. The calls below build on each other, so their order and
  // times matter.
  auto rain = [&](int counter, int minute, int hour) {
    std::string text;
    EXPECT_TRUE(ParseUiiLine(ws, Uii('0', 4, 5, 54, counter), 100, minute, hour, text));
    return Mid(text, 14, Instr(text, "/U-II") - 14);
  };
  EXPECT_EQ(rain(100, 5, 12), "/R000");        // first line: nothing yet, no "/P"
  EXPECT_EQ(rain(110, 15, 12), "/R010/P010");  // ten-minute slot 1 still holds 100
  // The hour counts from 110, so 150 - 110 = 40, while the day still counts from the first
  // reading, 150 - 100 = 50.
  EXPECT_EQ(rain(150, 5, 13), "/R040/P050");   // slot 0 was left at 110
  EXPECT_EQ(rain(3, 10, 13), "/R000");         // counter reset: starts again, no negative rain
  WeatherState tenths;
  std::string text;
  ASSERT_TRUE(ParseUiiLine(tenths, Uii('0', 4, 5, 54, 5), 10, 0, 0, text));
  EXPECT_EQ(Mid(text, 14, 5), "/R000");
}

// The name in what picks the figure to check, and value is compared only when valid is true.
struct FigureCase {
  const char* weather;  // from column 44
  const char* what;
  bool valid;
  double value;
};

TEST(WeatherFigures, ReadWeather) {
  const FigureCase cases[] = {
      {"_090/015/T072", "direction", true, 90},
      {"_400/015/T072", "direction", false, 0},
      {"_000/015/T072", "direction", false, 0},
      {"_090/015/T072", "speed", true, 15},
      {"_090/015/T0-5", "temp", true, -5},
      {"_090/015/T -5", "temp", true, -5},
      {"_090/015/T-15", "temp", true, -15},
      {"_090/015/T-1-", "temp", false, 0},
      {"_090/015/T...", "temp", false, 0},
      {"_090/015/T07", "temp", false, 0},        // truncated
      {"_090/015/T072/R05/WX rept", "rain", true, 0.5},
      {"_090/015/T072/R123/P250/U-II(auto)", "rain", true, 1.23},
      {"_090/015/T072/R123/P250/U-II(auto)", "day", true, 2.5},
      {"_090/015/T072/D055/B132/WX rept", "dew", true, 55},
      {"_090/015/T072/D055/B132/WX rept", "pressure", true, 1013.2},
      {"_090/015/T072/B985/WX rept", "pressure", true, 998.5},
      {"_090/015/T072/B9x5/WX rept", "pressure", false, 0},
      {"_090/015/T072/S03/WX rept", "snow", true, 3},
  };
  for (const FigureCase& c : cases) {
    const WxFigures w = ReadWeather(Fit("QX3WX-1   151200 @151200/3859.00N/07630.00W", 43) + c.weather);
    const std::string what = c.what;
    // A name not listed here falls through to pressure, so a new kind of figure needs its own
    // branch.
    const WxFigure f = what == "direction" ? w.direction : what == "speed" ? w.speed
                     : what == "temp" ? w.temperature : what == "rain" ? w.rain_hour
                     : what == "day" ? w.rain_day : what == "dew" ? w.dew_point
                     : what == "snow" ? w.snow : w.pressure;
    EXPECT_EQ(f.valid, c.valid) << c.weather << " " << c.what;
    if (c.valid) {
      EXPECT_NEAR(f.value, c.value, 1e-6) << c.weather << " " << c.what;
    }
  }
}

struct AlarmCase {
  const char* lat;      // 20 miles north of the centre is 3919.00N
  const char* weather;
  double range;
  int answer;
};

// The heat limit is tried from both sides: 120 F alarms and 119 F does not. Rain is compared in
// tenths of an inch, so R99 alarms while R123, being hundredths, does not, although its digits are
// larger.
TEST_F(WeatherTest, CheckWxAlarm) {
  const AlarmCase cases[] = {
      {"3919.00N", "_090/015/T121/WX rept", 1024, 12},
      {"3919.00N", "_090/015/T121/WX rept", 10, 0},       // outside the range: not tested
      {"3919.00N", "_090/015/T120/WX rept", 1024, 12},    // at the limit
      {"3919.00N", "_090/015/T119/WX rept", 1024, 0},
      {"3919.00N", "_090/015/T-61/WX rept", 1024, 12},
      {"3919.00N", "_090/099/T070/WX rept", 1024, 12},    // wind at the limit
      {"3919.00N", "_090/015/T070/R99/WX rept", 1024, 12},
      {"3919.00N", "_090/015/T070/D055/B132/R99/WX rept", 1024, 12},  // rain after other groups
      {"3919.00N", "_090/015/T070/R123/U-II(auto)", 1024, 0},   // 1.2 in is 12 tenths
      {"3919.00N", "_090/015/T-1-/WX rept", 1024, 0},     // garbled temperature: no alarm
  };
  for (const AlarmCase& c : cases) {
    st.settings.alarm_range = c.range;
    const std::string rec = Fit(std::string("QX3WX-1   151200 @151200/") + c.lat + "/07630.00W", 43) + c.weather;
    EXPECT_EQ(CheckWxAlarm(st, rec), c.answer) << c.weather << " range " << c.range;
  }
  st.settings.alarm_range = 1024;
  // This has to follow the loop, whose wind case needs the limit in force. Nothing but the wind of
  // 200 is extreme in this record, so the answer 0 comes from the disabled test.
  st.settings.alarm_wind = 0;  // 0 disables the wind test
  EXPECT_EQ(CheckWxAlarm(st, Fit("QX3WX-1   151200 @151200/3919.00N/07630.00W", 43) + "_090/200/T070"), 0);
}

// The last part of a report line stays 7 characters wide whether it holds rain, a dew point or
// blanks. The record keeps mph and Fahrenheit, and metric converts for display: 15 mph shows as 24
// km/h and 72 F as 22 C.
TEST(WeatherLine, TopLineInTheOperatorsUnits) {
  Settings s;
  const std::string rec = Fit("QX3WX-1   151200 @151200/3859.00N/07630.00W", 43);
  const std::string deg(1, static_cast<char>(248));
  EXPECT_EQ(WxLine(s, rec + "_090/015/T072/R05/WX rept"), " QX3WX-1   090: 15 MPH 72" + deg + "F 0.5 in ");
  EXPECT_EQ(WxLine(s, rec + "_090/105/T072/R123/U-II(auto)"), " QX3WX-1   090:105 MPH 72" + deg + "F 1.23 in");
  EXPECT_EQ(WxLine(s, rec + "_090/015/T072/D055/WX rept"), " QX3WX-1   090: 15 MPH 72" + deg + "F Dp 55" + deg + " ");
  EXPECT_EQ(WxLine(s, rec + "_400/015/T-1-/WX rept"), " QX3WX-1   ---: 15 MPH ---F        ");
  s.metric = -1;
  EXPECT_EQ(WxLine(s, rec + "_090/015/T072/D055/WX rept"), " QX3WX-1   090: 24 KPH 22" + deg + "C Dp 13" + deg + " ");
  EXPECT_EQ(WxLine(s, Fit("KBWI      151200 *151200/3910.  N/ 7640.  W_NWS in BALTIMORE", 80)),
            " KBWI      " + Fit("BALTIMORE", 29));  // columns 52-80
}

TEST_F(WeatherTest, RemoteStationDataUpdatesOnlyAWeatherStationRow) {
  const int wx = AddRow("QX3WX-1   150900 @150900/3859.00N/07630.00W_090/005/T054/WX rept");
  const int car = AddRow("QX3CAR    150900 @150900/3859.00N/07630.00W>000/000");
  std::string record;
  // Swapping the leading ! for # makes a remote line of the same data. The returned record keeps
  // the position of the row, gets a fresh stamp and has its weather replaced from column 44.
  ASSERT_TRUE(RemoteWx(st, "#" + Uii('0', 4, 5, 54, 1234).substr(1), "QX3WX-1", record));
  EXPECT_EQ(st.lists.status_word, "WX:");
  EXPECT_EQ(st.lists.current, wx);
  EXPECT_EQ(RTrim(Mid(record, 11)), "151200 @151200/3859.00N/07630.00W_090/005/T054/r1234/U-II(remote)");
  EXPECT_FALSE(RemoteWx(st, "#" + Uii('0', 4, 5, 54, 1234).substr(1), "QX3CAR", record));
  EXPECT_FALSE(RemoteWx(st, "#" + Uii('0', 4, 5, 54, 1234).substr(1), "QX3AB-9", record));   // the own row
  EXPECT_FALSE(RemoteWx(st, "#0405", "QX3WX-1", record));              // truncated
  EXPECT_EQ(Mid(st.lists.plist[car], 44, 1), ">");
  EXPECT_EQ(st.weather.last_wx_report, "");  // remote data is not the own report
}

TEST_F(WeatherTest, StationPollTakesTheLastCompleteLineAndKeepsAPartialOne) {
  st.schedule.next_position_s = fake.now + 750;
  st.settings.rain_resolution = 0;
  // Two whole lines and the start of a third arrive together. The second one wins, its direction
  // digit 8 giving 180, and the tail waits in port_buffer for the rest.
  Port2(Uii('0', 4, 5, 54, 0) + "\r\n" + Uii('0', 8, 5, 54, 0) + "\r\n!0C05");
  std::string record = WxStationPoll(st);
  EXPECT_EQ(Mid(record, 44, 14), "_180/005/T054/");
  EXPECT_EQ(Mid(record, 19, 6), "151200");
  EXPECT_EQ(st.weather.port_buffer, "!0C05");
  EXPECT_EQ(st.schedule.next_position_s, fake.now - 1);   // a changed reading goes at once
  EXPECT_NE(Row(1).find("180:  5 MPH 54"), std::string::npos);

  Port2("056E00000000\r\nNOISE ON THE LINE AGAIN\r\n");
  st.schedule.next_position_s = fake.now + 750;
  record = WxStationPoll(st);
  EXPECT_EQ(record, Fit(st.lists.plist[0], kPListWidth));   // a bad line changes nothing
  EXPECT_NE(Row(1).find("NOISE ON THE LINE AGAIN"), std::string::npos);
  EXPECT_EQ(st.schedule.next_position_s, fake.now + 750);
}

TEST(WeatherStation, LastCompleteLineDropsABufferWithoutLineEnds) {
  // Either CR or LF ends a line and empty lines do not count, so cd is the last complete one. The
  // call also takes the finished lines out of the buffer and leaves ef.
  std::string b = "ab\rcd\n\nef";
  EXPECT_EQ(LastCompleteLine(b), "cd");
  EXPECT_EQ(b, "ef");
  b = std::string(300, 'x');
  EXPECT_EQ(LastCompleteLine(b), "");
  EXPECT_EQ(b, "");
}

TEST_F(WeatherTest, AlarmSoundsEightTonesAndCentresOnce) {
  st.lists.alarm = AddRow("QX3WX-1   151200 @151200/3859.00N/07630.00W_090/015/T125/WX rept");
  EXPECT_FALSE(WxAlarmStep(st));   // not sounding
  st.lists.alarm_sounding = true;
  EXPECT_TRUE(WxAlarmStep(st));
  // Eight beats of 2000 Hz for a tick, each followed by a silent 0.1 s.
  EXPECT_EQ(fake.tones.size(), 16u);
  EXPECT_EQ(fake.tones.front(), "2000 1");
  // The 20000 Hz entry serves as the silence; at 18.2 PC timer ticks a second, 1.82 ticks last 0.1
  // s.
  EXPECT_EQ(fake.tones[1], "20000 1.82");
  EXPECT_NE(Row(1).find("QX3WX-1   090: 15 MPH 125"), std::string::npos);
  // The result tells whether this step centred the map, not whether it sounded: the call returns
  // false yet adds 16 more tone entries.
  EXPECT_FALSE(WxAlarmStep(st));   // centred already
  EXPECT_EQ(fake.tones.size(), 32u);
  st.settings.quiet = -1;
  WxAlarmStep(st);
  EXPECT_EQ(fake.tones.size(), 32u);
}

}  // namespace
}  // namespace velk

namespace velk::testing {
namespace {

// The demo's weather traffic through the intake: every weather station lands with its figures,
// the storm station crosses the wind limit and sounds the alarm, the remote
// station's raw data fill its row, and the telemetry station's reports and definitions arrive.
TEST(DemoTraffic, WeatherStationsAlarmRemoteDataAndTelemetry) {
  std::ifstream in(std::string(VELK_SOURCE_DIR) + "/data/demo/weather.ply");
  ASSERT_TRUE(in.good());
  IntakeFixture f;
  // Set before feeding, because the alarm test measures range from this centre.
  f.st.map.centre_lat = 38.97;
  f.st.map.centre_lon = 76.48;
  std::string text;
  // The checks inside the loop would pass by not running if the storm report were absent from the
  // data; this flag catches that.
  bool alarm_seen = false;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    // Drops the first word of the line. A line without a space is fed whole, since npos + 1 wraps
    // to 0.
    const std::string line = text.substr(text.find(' ') + 1);
    f.Feed(line);
    if (line.find("QX3STM-4") != std::string::npos && line.find("/104/") != std::string::npos) {
      EXPECT_EQ(f.st.lists.alarm, f.PRow("QX3STM-4"));
      EXPECT_TRUE(f.st.lists.alarm_sounding);      // its changed report sounds at once
      alarm_seen = true;
    }
  }
  EXPECT_TRUE(alarm_seen);
  for (const char* call : {"QX3WXA-3", "QX3WXB-6", "QX3STM-4", "QX3WX-5"}) {
    const WxFigures w = ReadWeather(f.PRecord(call));
    EXPECT_TRUE(w.weather && w.speed.valid && w.temperature.valid) << call;
  }
  EXPECT_EQ(ReadWeather(f.PRecord("QX3WX-5")).source, "remote");
  EXPECT_EQ(StationReports(f.st.lists, "QX3TLM-11").size(), 15u);
  const TelemetryDefinitions d = GatherDefinitions(f.st.lists, "QX3TLM-11");
  EXPECT_EQ(d.title, "Tide gauge shed, Sandy Point");
  EXPECT_EQ(d.names[4], "Charge");
  EXPECT_DOUBLE_EQ(d.eqns[1], 0.075);
}

}  // namespace
}  // namespace velk::testing
