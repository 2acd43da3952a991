// Today's weather reports read into the station's own weather text, through the intake to the figures, alarms and top line.
#include "protocol/current_weather.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "intake_fixture.h"
#include "protocol/weather.h"

namespace velk {
namespace {

using testing::IntakeFixture;

TEST(CurrentWeather, TodaysGroupsBecomeTheOwnWeatherText) {
  struct Case {
    const char* today;
    const char* own;  // nullptr: not today's weather form
  };
  const Case cases[] = {
      {"090/005g010t077r001p002P003h50b10132", "090/005/T077/R001/P002/B132/WX pkt"},
      {"220/004g005t-05r...p...P...h00b09900wRSW", "220/004/T-05/B900/WX pktwRSW"},
      {".../...g...t...", ".../.../T.../WX pkt"},
      {"   /   t105", ".../.../T105/WX pkt"},
      {"180/010t032s004L123l045", "180/010/T032/S04/WX pkt"},
      {"088/015 g020t050", "088/015/T050/WX pkt"},  // after a compressed position's wind
      {"090/005/T077", nullptr},                     // the station's own form
      {"090/005", nullptr},                          // course and speed only
      {"090/005comment", nullptr},
      {"09x/005t077", nullptr},
      {"090/005t07", nullptr},                       // cut short
  };
  for (const Case& c : cases) {
    std::string own;
    EXPECT_EQ(OwnWeatherText(c.today, own), c.own != nullptr) << c.today;
    if (c.own) {
      EXPECT_EQ(own, c.own) << c.today;
    }
  }
  std::string own;
  EXPECT_TRUE(PositionlessWeatherText("_10090556c220s004g005t077r000p000P000h50b09900", own));
  EXPECT_EQ(own, "_220/004/T077/R000/P000/B900/WX pkt");
  EXPECT_TRUE(PositionlessWeatherText("_10090556t-12", own));
  EXPECT_EQ(own, "_.../.../T-12/WX pkt");
  for (const char* bad : {"_1009055", "_1009x556c220s004", "_10090556", "_10090556hello", "x10090556c220"})
    EXPECT_FALSE(PositionlessWeatherText(bad, own)) << bad;
}

TEST(CurrentWeather, ReportsOfEveryFormAreReadAsAnyWeatherReport) {
  IntakeFixture f;
  // Near the map centre, so the alarm test applies.
  f.st.map.centre_lat = 38.97;
  f.st.map.centre_lon = 76.48;
  ASSERT_TRUE(f.Feed("QX1WX>VELK:@092345z3858.79N/07628.80W_090/005g010t077r012p034P003h50b10132"));
  const std::string record = f.PRecord("QX1WX");
  EXPECT_EQ(Mid(record, 18), "@092345z3858.79N/07628.80W_090/005/T077/R012/P034/B132/WX pkt");
  const WxFigures w = ReadWeather(record);
  EXPECT_TRUE(w.direction.valid && w.speed.valid && w.temperature.valid && w.pressure.valid);
  EXPECT_EQ(w.temperature.value, 77);
  EXPECT_DOUBLE_EQ(w.rain_hour.value, 0.12);
  EXPECT_DOUBLE_EQ(w.rain_day.value, 0.34);
  EXPECT_DOUBLE_EQ(w.pressure.value, 1013.2);
  EXPECT_EQ(w.source, "packet");
  EXPECT_EQ(Left(WxLine(f.st.settings, record), 24), " QX1WX     090:  5 MPH 7");

  // Without a position: the station's row takes the new weather; a hot one is in alarm.
  ASSERT_TRUE(f.Feed("QX1WX>VELK:_01150556c180s020g030t125r000p000P000h40b10010"));
  EXPECT_EQ(f.st.lists.status_word, "New:");
  EXPECT_EQ(Mid(f.PRecord("QX1WX"), 44), "_180/020/T125/R000/P000/B010/WX pkt");
  EXPECT_EQ(f.st.lists.alarm, f.PRow("QX1WX"));
  // A station not placed yet is only heard.
  EXPECT_FALSE(f.Feed("QX1NP>VELK:_01150556c180s020t070"));
  EXPECT_EQ(f.PRow("QX1NP"), -1);
  EXPECT_NE(f.LRow("QX1NP"), -1);

  // Compressed, and in an object.
  ASSERT_TRUE(f.Feed("QX1WC>VELK:=/5L!!<*e7_7P[g005t077r000p000P000h50b09900"));
  EXPECT_EQ(Mid(f.PRecord("QX1WC"), 44, 9), "_088/036/");
  EXPECT_NE(Instr(f.PRecord("QX1WC"), "/T077/R000/P000/B900/WX pkt"), 0);
  ASSERT_TRUE(f.Feed("QX1WO>VELK:;QXWXOBJ  *092345z3858.79N/07628.80W_270/010t050"));
  EXPECT_EQ(Mid(f.PRecord("QXWXOBJ"), 44, 20), "_270/010/T050/WX pkt");
}

}  // namespace
}  // namespace velk
