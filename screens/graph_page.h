// The graph page: one station's weather or telemetry over time in strips, its span and its steps back and forward.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct Station;
struct Settings;

// Spans the page offers, in minutes: an hour, 6 hours, a day, a week.
constexpr long kGraphSpans_min[] = {60, 360, 1440, 10080};
constexpr long kDefaultGraphSpan_min = 1440;

// The station clock now, as the time stamps carry it (turned to UTC on an HF station whose
// PC clock runs on local time), in minutes since 1970-01-01; 0 without a platform.
long GraphNowMinutes(const Station& st);
// Minutes added to a time stamp for the operator's zone: the zone setting when the stamps are
// UTC (PC clock on UTC, or an HF station), else 0.
long GraphZoneMinutes(const Settings& settings);

// Opens the page (screen name "GRAPH") for a station (10-column key) from its stored reports:
// weather when any of the weather records is the station's weather report, else telemetry
// (its definitions gathered from the lists). damaged counts stored lines of the station that
// did not read; they are added to the skipped reports. The series are kept while the page
// shows; the screen shown before is where Esc returns.
void OpenGraphPage(Station& st, const std::string& station, const std::vector<std::string>& weather_records,
                   const std::vector<std::string>& telemetry_rows, int damaged);
// Draws the page from what it keeps.
void DrawGraphPage(Station& st);
// A key on the page: "1", "6", "D", "W" choose the span, PgUp steps back and PgDn forward by
// the span (not past now). False for any other key.
bool GraphPageKey(Station& st, const std::string& key);

}  // namespace velk
