// The weather page: every weather station of the P-List with its figures in the operator's units; the alarm limits editor.
#include "screens/weather_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/platform.h"
#include "core/prompts.h"
#include "map/menu_prompt.h"
#include "protocol/weather.h"
#include "screens/list_screens.h"

namespace velk {

namespace {

constexpr int kFirstRow = 6;
constexpr int kBandColour = 9;
constexpr double kKmPerMile = 1.609344;

// Column widths of a page line after the 10 columns of call and mark.
constexpr int kRecvWidth = 7, kDirWidth = 5, kWindWidth = 6, kTempWidth = 6, kDewWidth = 6;
// A line is 10 columns of call and mark, 59 of fields and a blank, so the source text starts at
// column 71 and has 10 columns left. The caption uses the same widths, so a change here moves
// both.
constexpr int kRainWidth = 8, kSnowWidth = 5, kPressWidth = 8;

// Right-aligns a figure and keeps at least one blank before it, so neighbouring columns cannot run
// together: with width 5, 1234 fits but 12345 becomes stars. An invalid figure shows as dashes.
std::string Number(const WxFigure& f, int width, int decimals = 0) {
  if (!f.valid) return Right(Spaces(width) + "---", width);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, f.value);
  std::string s = buf;
  // A small negative value prints as "-0" at zero decimals, as 31.5 F does after conversion to
  // Celsius.
  if (s == "-0") s = "0";
  if (static_cast<int>(s.size()) >= width) return Right(Spaces(width) + "***", width);
  return Right(Spaces(width) + s, width);
}

// The figure comes in by value, so the caller's copy keeps miles per hour; 10 mph becomes 16 km/h.
// An invalid figure passes unchanged and still prints as dashes.
WxFigure Speed(const Settings& s, WxFigure f) {
  if (f.valid && s.metric != 0) f.value = std::round(f.value * kKmPerMile);
  return f;
}

WxFigure Temperature(const Settings& s, WxFigure f) {
  if (f.valid && s.metric != 0) f.value = std::round((f.value - 32) * 5 / 9);
  return f;
}

std::string SourceText(const WxFigures& w) {
  if (w.nws_site) return "NWS site";
  if (w.garbled) return "garbled";
  if (w.source == "manual") return "manual";
  if (w.source == "station") return "station";
  if (w.source == "remote") return "remote";
  return w.source;
}

// The P-List rows of weather stations, own station first.
std::vector<int> WeatherRows(const Lists& l) {
  std::vector<int> rows;
  // plist_count is used as the last index, not as a length, so row 0 is looked at even when it is
  // 0.
  for (int i = 0; i <= l.plist_count && i < kListRows; ++i) {
    if (Mid(l.plist[i], 44, 1) == "_") rows.push_back(i);
  }
  return rows;
}

void Put(Station& st, int row, const std::string& text) {
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, row, 1, Fit(text, kTextColumns), fb.fg, fb.bg);
}

}  // namespace

std::string WeatherPageCaption(const Settings& s) {
  const bool m = s.metric != 0;
  std::string c = Fit("UNIT", 10) + Fit(" RECVED", kRecvWidth) + Right("  DIR", kDirWidth) +
                  Right(Spaces(kWindWidth) + (m ? "km/h" : "mph"), kWindWidth) +
                  Right(Spaces(kTempWidth) + (m ? "TEMPC" : "TEMPF"), kTempWidth) +
                  Right(Spaces(kDewWidth) + "DEWPT", kDewWidth) + Right(Spaces(kRainWidth) + "RAIN1h", kRainWidth) +
                  Right(Spaces(kRainWidth) + "RAIN24h", kRainWidth) + Right(Spaces(kSnowWidth) + "SNOW", kSnowWidth) +
                  Right(Spaces(kPressWidth) + "PRESmb", kPressWidth) + " SOURCE";
  std::string d = Repeat(9, '-') + " " + Repeat(6, '-') + "  ---" + "  ----" + "  ----" + " -----" +
                  "  ------" + "  ------" + "  ---" + "  ------" + " -------";
  return Fit(c, kTextColumns) + "\n" + Fit(d, kTextColumns);
}

std::string WeatherPageLine(const Settings& s, const std::string& record, char mark) {
  // Padding first lets the fixed columns below be read from a record shorter than a full P-List
  // row.
  const std::string r = Fit(record, kPListWidth);
  const WxFigures w = ReadWeather(r);
  // NWS figures carry the time of the observation, the others the time they were received.
  const int time_column = w.source == "NWS" && !w.nws_site ? 19 : 11;
  std::string line = Left(r, 9) + std::string(1, mark) + " " + Mid(r, time_column, 6);
  if (w.nws_site || w.garbled) return Fit(line + Spaces(3) + SourceText(w), kTextColumns);
  line += Number(w.direction, kDirWidth) + Number(Speed(s, w.speed), kWindWidth) +
          Number(Temperature(s, w.temperature), kTempWidth) +
          Number(Temperature(s, w.dew_point), kDewWidth) + Number(w.rain_hour, kRainWidth, 2) +
          Number(w.rain_day, kRainWidth, 2) + Number(w.snow, kSnowWidth) +
          Number(w.pressure, kPressWidth, 1) + " " + SourceText(w);
  return Fit(line, kTextColumns);
}

void ShowWeatherPage(Station& st) {
  st.trace = "In WeatherPage";
  st.screen = Screen::Weather;
  if (!st.platform) return;
  ScreenFrame(st, kBandColour);
  Framebuffer& fb = st.platform->Screen();
  const int h = st.display.char_height;
  const Lists& l = st.lists;
  const std::vector<int> rows = WeatherRows(l);
  int& first = st.weather_page.first;
  // Catches a page start beyond the list, after PgDn on the last page or when the list has become
  // shorter: with 40 stations, 34 + 17 = 51 goes back to 0. first is a reference, so the
  // correction stays in the page state.
  if (first < 0 || first >= static_cast<int>(rows.size())) first = 0;
  PutText(fb, 2, 3, " WEATHER STATIONS ", fb.fg, fb.bg);
  if (rows.size() > static_cast<size_t>(kWeatherPageRows)) {
    // Rounds up: 40 stations give (40 + 16) / 17 = 3 pages.
    const int pages = (static_cast<int>(rows.size()) + kWeatherPageRows - 1) / kWeatherPageRows;
    PutText(fb, 2, 60, "Pg " + IntText(first / kWeatherPageRows + 1) + " of " + IntText(pages) + " PgUp/PgDn",
            fb.fg, fb.bg);
  }
  const std::string caption = WeatherPageCaption(st.settings);
  Put(st, 4, Left(caption, kTextColumns));
  // Skips the first line and the newline; positions count from 1, so with 80 columns the dashes
  // start at 82. This depends on WeatherPageCaption padding its first line to the full width.
  Put(st, 5, Mid(caption, kTextColumns + 2));
  int screen_row = kFirstRow;
  for (int i = first; i < static_cast<int>(rows.size()) && screen_row < kFirstRow + kWeatherPageRows; ++i) {
    const int row = rows[i];
    const char mark = row == l.alarm ? 'A' : ' ';
    Put(st, screen_row, WeatherPageLine(st.settings, l.plist[row], mark));
    // The row marked as the alarm station is boxed without calling CheckWxAlarm; another row is
    // boxed when that call returns the alarm colour.
    if (row == l.alarm || CheckWxAlarm(st, l.plist[row]) == kAlarmColour) {
      Box(fb, 0, h * (screen_row - 1), kScreenWidth - 1, h * screen_row - 1, kAlarmColour);
    }
    ++screen_row;
  }
  if (rows.empty()) Put(st, kFirstRow, " No weather stations heard yet.");
  st.trace = "Finished WeatherPage";
}

void WxAlarmEditor(Station& st) {
  Settings& s = st.settings;
  // Runs before the question and again after it. It reads the settings through references, so the
  // second run shows the changed limit.
  auto draw = [&] {
    if (!st.platform) return;
    Framebuffer& fb = st.platform->Screen();
    std::string row = " WEATHER ALARMS: " + NumText(s.alarm_high_temp);
    WriteAt(row, 28, NumText(s.alarm_low_temp));
    WriteAt(row, 37, NumText(s.alarm_rain));
    WriteAt(row, 43, NumText(s.alarm_wind));
    WriteAt(row, 49, NumText(s.alarm_range));
    row += Spaces(26);
    const int r = st.display.bottom_row - 1;
    PutText(fb, r, 1, Left(row, kTextColumns), fb.fg, fb.bg);
    // Characters are 8 pixels wide, so a row of 76 ends at pixel 607. The type of min is named
    // because the row size is unsigned and kTextColumns is an int.
    Box(fb, 0, st.layout.r2, 8 * std::min<int>(kTextColumns, row.size()) - 1, st.layout.r1_less1, 11);
  };
  draw();
  const std::string key =
      MenuPrompt(st, "Change settings: HighTEMP, LowTEMP, Rain, Wind, rAnge, CLEAR-alarm");
  double* limit = nullptr;
  std::string question;
  if (key == "H") { limit = &s.alarm_high_temp; question = "High TEMP limit in F"; }
  else if (key == "L") { limit = &s.alarm_low_temp; question = "Low TEMP limit in F"; }
  else if (key == "R") { limit = &s.alarm_rain; question = "Rain limit in 10ths"; }
  else if (key == "W") { limit = &s.alarm_wind; question = "Wind alarm threshold in MPH"; }
  else if (key == "A") { limit = &s.alarm_range; question = "Range in miles"; }
  if (limit) {
    const std::string a = Trim(Ask(st, "Enter " + question, 9 + static_cast<int>(question.size())));
    // Only a number changes the limit: an empty or mistyped answer keeps it.
    const bool number = !a.empty() && (IsDigit(a[0]) || ((a[0] == '-' || a[0] == '.') && a.size() > 1));
    // "72", "-5" and ".5" are taken, while "-", "+5" or "high" leave the limit alone.
    if (number) *limit = Val(a);
    ClearPromptLine(st);
  } else {
    ClearWxAlarm(st);
  }
  draw();
}

void WeatherPageKey(Station& st, char key_letter) {
  int& first = st.weather_page.first;
  // PgUp stops at the first station, so 10 - 17 gives 0. PgDn has no upper check here, because
  // ShowWeatherPage turns a start beyond the end into 0. Another key just redraws.
  if (key_letter == 'I') first = std::max(0, first - kWeatherPageRows);
  else if (key_letter == 'Q') first += kWeatherPageRows;
  ShowWeatherPage(st);
}

}  // namespace velk
