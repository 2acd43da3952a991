// Weather reports: the figures of a weather text, the alarm test, the top-line display, manual entry and raw station data.
#pragma once

#include <string>
#include <string_view>

#include "protocol/weather_state.h"

namespace velk {

struct Station;
struct Settings;

// Colour CheckWxAlarm answers for a station in alarm.
constexpr int kAlarmColour = 12;
// Source tags written after the weather groups.
inline constexpr const char* kManualTag = "/WX rept                          ";
inline constexpr const char* kStationTag = "/U-II(auto)        ";
inline constexpr const char* kNwsTag = "/NWS data";

// One figure of a weather text: whether it could be read, and its value.
struct WxFigure {
  bool valid = false;
  double value = 0;
};

// What a weather text in a P-List record (columns 44 on) says, in the units it carries.
// A figure that is missing, garbled or out of its range is not valid; nothing is guessed.
struct WxFigures {
  bool weather = false;          // column 44 is "_"
  bool nws_site = false;         // an NWS site not yet given data (columns 45-47 "NWS")
  bool garbled = false;          // NWS data marked garbled
  WxFigure direction;            // degrees 1-360 (000 gives none)
  WxFigure speed;                // mph
  WxFigure temperature;          // degrees F
  WxFigure rain_hour;            // inches in about the last hour
  WxFigure rain_day;             // inches in about the last 24 hours
  WxFigure rain_counter;         // raw counter of a remote station
  WxFigure snow;                 // inches
  WxFigure dew_point;            // degrees F
  WxFigure pressure;             // millibars
  std::string source;            // "manual", "station", "remote", "packet", "NWS" or ""
};

// Reads the weather text of a record. Never fails: unreadable figures stay invalid.
WxFigures ReadWeather(const std::string& record);
// A three-character temperature ("072", "-15", " -5", "0-5"); false when garbled.
bool ReadTemperature(const std::string& text, double& value);

// Alarm test of a record in P-List layout: kAlarmColour when the station lies within the
// alarm range of the map centre and a valid figure crosses a limit, else 0.
int CheckWxAlarm(const Station& st, const std::string& record);

// The top-line weather text of a record (what ShowWx writes from column 17), in the units of
// the metric setting.
std::string WxLine(const Settings& settings, const std::string& record);
// Shows the weather of P-List row `row` on the top line, framed in colour 9; a row out of the
// list shows nothing.
void ShowWx(Station& st, int row);
// The top line's weather notice: columns 17-51, left of the "At hhmm" box of the notices.
inline constexpr int kWxTopLineColumn = 17;
inline constexpr int kWxTopLineWidth = 35;
// Writes text on the top line in the weather notice's columns (blank-padded or cut to them)
// and frames it in a colour.
void WxTopLine(Station& st, const std::string& text, int colour);

// Manual entry for the own station (WX menu "E"): asks the questions on the prompt line,
// writes the own P-List and LATEST rows and restarts the own transmissions. The caller shows
// the weather and redraws the own station.
void EnterWx(Station& st);
// The text groups of the manual entry, from the answers as typed.
std::string WxDirectionGroup(const std::string& answer);
std::string WxSpeedGroup(Settings& settings, const std::string& answer);
// "/T" or "/D" with a temperature answer ("C" ends one in Celsius); an empty answer gives
// "..." for the temperature and nothing for the dew point.
std::string WxTemperatureGroup(Settings& settings, const std::string& letter,
                               const std::string& answer);
std::string WxRainGroup(const std::string& answer);
std::string WxPressureGroup(const std::string& answer);

// Raw weather-station data (15 hexadecimal characters). Builds the weather text into `text`;
// false when the line is not 15 characters or a figure's digits are not hexadecimal.
// Resolution 99 writes the raw rain counter; 100 or 10 keep the own rain rings (minute and
// hour of the PC clock) and write the last hour's and day's rain; 0 writes no rain.
bool ParseUiiLine(WeatherState& ws, const std::string& line, double resolution, int minute,
                  int hour, std::string& text);

// Raw data from a remote weather station (payload "#..." or "*..."): when the source is a
// weather station of the P-List, its row is updated into `record`, the current station index
// set and true returned (the caller commits it). Status word "WX:".
bool RemoteWx(Station& st, std::string_view payload, const std::string& source_key,
              std::string& record);

// A weather report of today without a position ("_" and MMDDHHMM): when the source is a
// weather station of the P-List, its row with the weather read into the own form goes into
// `record`, the current station index is its row and true is returned (the caller commits
// it); a station in alarm becomes the alarm station. Status word "WX:" for any such report.
bool PositionlessWx(Station& st, std::string_view payload, const std::string& source_key,
                    std::string& record);

// Ends the sounding alarm (hooking a station, CLEAR-alarm).
void ClearWxAlarm(Station& st);
// The alarm's turn in the five-second step: while the alarm sounds, its notice and eight
// tones. True the first time, when the map should be centred on the alarm station.
// The notice: the alarm station's weather on the top line in the alarm colour, while it sounds.
void ShowWxAlarm(Station& st);
bool WxAlarmStep(Station& st);

}  // namespace velk
