// The weather page in the operator's units and the alarm limits editor.
#include "screens/weather_page.h"

#include <gtest/gtest.h>

#include "protocol/weather.h"
#include "tests/protocol/weather_fixture.h"

namespace velk {
namespace {

using test::WeatherTest;

// Loads position records into the lists, draws the weather page and runs the alarm editor on typed
// keys. A record needs the _ symbol to be listed, so QX3CAR gets no row. Values that cannot be
// used, such as wind direction 400 or T-1-, show as dashes while the rest of the row stands; B132
// reads 1013.2 and R05 reads 0.50.
TEST_F(WeatherTest, WeatherPageListsTheWeatherStationsInTheOperatorsUnits) {
  AddRow("QX3CAR    151200 @151200/3859.00N/07630.00W>090/040");
  const int wx = AddRow("QX3WX-1   151150 @151150/3859.00N/07630.00W_090/015/T072/D055/B132/R05/WX rept");
  AddRow("QX3BAD    151140 @151140/3859.00N/07630.00W_400/015/T-1-/U-II(auto)");
  st.lists.alarm = wx;
  ShowWeatherPage(st);
  EXPECT_EQ(st.screen, Screen::Weather);
  EXPECT_EQ(Row(6), "QX3AB-9    151200  ---   ---   ---   ---     ---     ---  ---     ---");
  EXPECT_EQ(Row(7), "QX3WX-1  A 151150   90    15    72    55    0.50     ---  ---  1013.2 manual");
  EXPECT_EQ(Row(8), "QX3BAD     151140  ---    15   ---   ---     ---     ---  ---     --- station");
  EXPECT_EQ(Row(9), "");
  // The stored records stay as they are and the page converts them: 15 becomes 24 km/h, 72 F
  // becomes 22 C and 55 F becomes 13 C.
  st.settings.metric = -1;
  ShowWeatherPage(st);
  EXPECT_NE(Row(4).find("km/h TEMPC"), std::string::npos);
  EXPECT_EQ(Left(Row(7), 40), "QX3WX-1  A 151150   90    24    22    13");
}

TEST_F(WeatherTest, AlarmEditorChangesALimitOrClearsTheAlarm) {
  // One call handles one choice: a letter in either case picks the limit, then the typed line
  // gives its value.
  fake.keys.push_back("h");
  Type("130");
  WxAlarmEditor(st);
  EXPECT_EQ(st.settings.alarm_high_temp, 130);
  EXPECT_NE(Row(24).find(" WEATHER ALARMS:  130"), std::string::npos);
  fake.keys.push_back("W");
  Type("lots");
  WxAlarmEditor(st);
  EXPECT_EQ(st.settings.alarm_wind, 99);   // not a number: kept
  st.lists.alarm_sounding = true;
  st.weather.alarm_centred = true;
  fake.keys.push_back("C");
  WxAlarmEditor(st);
  EXPECT_FALSE(st.lists.alarm_sounding);
  EXPECT_FALSE(st.weather.alarm_centred);
}

}  // namespace
}  // namespace velk
