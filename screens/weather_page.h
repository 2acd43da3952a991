// The weather page: every weather station of the P-List with its figures in the operator's units; the alarm limits editor.
#pragma once

#include <string>

namespace velk {

struct Station;
struct Settings;

// Rows of weather stations shown on one page (screen rows 6 to 22).
constexpr int kWeatherPageRows = 17;

// Shows the page (screen name "WX"): the P-List rows whose symbol is "_", own station first,
// from the page's first station; the alarm station is marked "A" and its row is light red.
void ShowWeatherPage(Station& st);
// The alarm limits editor (WX menu "A"): shows the limits, changes one (a number answer only)
// or, for any other key, clears the sounding alarm.
void WxAlarmEditor(Station& st);
// PgUp ("I") or PgDn ("Q") on the weather page: the page moves by 17 stations and is redrawn.
void WeatherPageKey(Station& st, char key_letter);
// One page line for a P-List record (80 characters); mark is the character after the call.
std::string WeatherPageLine(const Settings& settings, const std::string& record, char mark);
// The two caption lines of the page for the metric setting.
std::string WeatherPageCaption(const Settings& settings);

}  // namespace velk
