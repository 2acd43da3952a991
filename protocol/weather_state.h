// State of the weather reports: the own weather station's rain rings, its last report and the alarm.
#pragma once

#include <array>
#include <string>

#include "core/limits.h"

namespace velk {

// The alarm station and the sounding flag are the lists' (alarm, alarm_sounding).
struct WeatherState {
  // Rain counter at the end of each ten-minute slot (0-5); element 7 is the current slot,
  // 9 until the first reading filled the rings.
  std::array<int, kRainTenMinuteSlots> rain_ten_minutes{0, 0, 0, 0, 0, 0, 0, 9};
  // Rain counter at the end of each hour (0-24); element 26 is the current hour.
  std::array<int, kRainHourSlots> rain_hours{};
  std::string last_wx_report;       // the last weather text built from the own station
  bool alarm_centred = false;       // the map was centred on the alarm station once
  std::string port_buffer;          // weather-station bytes after the last complete line
  std::string nws_file = "NWSDATA.TXT";  // the NWS data file last loaded
};

}  // namespace velk
