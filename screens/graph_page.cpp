// The graph page: one station's weather or telemetry over time in strips, its span and its steps back and forward.
#include "screens/graph_page.h"

#include <algorithm>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/civil_time.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "protocol/telemetry.h"
#include "protocol/weather.h"
#include "screens/graph_series.h"
#include "screens/graph_strips.h"
#include "screens/list_screens.h"

namespace velk {

namespace {

constexpr int kWeatherColour = 9;     // the weather page's band
constexpr int kTelemetryColour = 3;   // the telemetry page's band
// Row 2 carries the title band, so strips start below it. With a bottom row of 25, strips fill
// rows 4 to 23, the time axis takes row 24 and the key help row 25.
constexpr int kFirstStripRow = 4;

// The key must already be fitted to 10 columns, because it is compared with the record's first 10
// as they stand.
bool IsWeatherReportOf(const std::string& record, const std::string& key) {
  return Fit(record, 10) == key && ReadWeather(record).weather;
}

// Picks the largest unit that divides the span. Days are tested before hours because 1440 also
// divides by 60 and would read as "24 hours"; 10080 gives "7 days", 360 gives "6 hours".
std::string SpanText(long span) {
  if (span % kMinutesPerDay == 0) return IntText(span / kMinutesPerDay) + (span == kMinutesPerDay ? " day" : " days");
  if (span % 60 == 0) return IntText(span / 60) + (span == 60 ? " hour" : " hours");
  return IntText(span) + " minutes";
}

}  // namespace

long GraphNowMinutes(const Station& st) {
  if (!st.platform) return 0;
  const std::string date = st.platform->DateText();   // MM-DD-YYYY
  const long days = DaysFromCivil(static_cast<int>(Val(Mid(date, 7, 4))), static_cast<int>(Val(Mid(date, 1, 2))),
                                  static_cast<int>(Val(Mid(date, 4, 2))));
  long now = days * kMinutesPerDay + static_cast<long>(st.platform->Seconds() / 60);
  const Settings& s = st.settings;
  // Works on the whole minute count, so the date rolls over with the hour. With a zone of -5,
  // local 20:00 becomes 01:00 of the next day.
  if (s.pc_clock_utc == 0 && s.hf != 0) now -= static_cast<long>(s.time_zone * 60);
  return now;
}

// Adds back for display what GraphNowMinutes takes off. A PC clock already on UTC needs no
// subtraction there, but its stamps still need the zone here.
long GraphZoneMinutes(const Settings& s) {
  return s.pc_clock_utc != 0 || s.hf != 0 ? static_cast<long>(s.time_zone * 60) : 0;
}

void OpenGraphPage(Station& st, const std::string& station, const std::vector<std::string>& weather_records,
                   const std::vector<std::string>& telemetry_rows, int damaged) {
  GraphPageState& g = st.graph_page;
  const std::string key = Fit(station, 10);
  // Opening another station from the page itself keeps the earlier return screen; otherwise Esc
  // would lead back to the graph.
  if (st.screen != Screen::Graph) g.back = st.screen;
  g.station = key;
  g.now_min = GraphNowMinutes(st);
  g.end_min = g.now_min;
  g.span_min = kDefaultGraphSpan_min;
  g.zone_min = GraphZoneMinutes(st.settings);
  const bool weather = std::any_of(weather_records.begin(), weather_records.end(),
                                   [&key](const std::string& r) { return IsWeatherReportOf(r, key); });
  GraphData data;
  // A station with neither kind of report takes the weather branch, which leaves the report count
  // at 0 and so brings up the "No weather or telemetry" message.
  if (weather || telemetry_rows.empty()) {
    std::vector<std::string> own;
    for (const std::string& r : weather_records) {
      // Filters on the station only. Its records that are not weather go along and are counted as
      // skipped by WeatherSeries.
      if (Fit(r, 10) == key) own.push_back(r);
    }
    data = WeatherSeries(own, g.now_min, st.settings.metric != 0);
    g.telemetry = false;
    g.title.clear();
  } else {
    const TelemetryDefinitions defs = GatherDefinitions(st.lists, key);
    // The telemetry rows are not filtered by station here, so the caller must pass only this
    // station's.
    data = TelemetrySeries(telemetry_rows, defs, g.now_min);
    g.telemetry = true;
    g.title = defs.title;
  }
  g.strips = std::move(data.strips);
  g.reports = data.reports;
  g.skipped = data.skipped + damaged;
  g.gap_min = data.gap_min;
  DrawGraphPage(st);
}

// Draws from the kept state without reading reports again, which lets GraphPageKey change the span
// or the right edge and simply redraw.
void DrawGraphPage(Station& st) {
  st.trace = "In GraphPage";
  st.screen = Screen::Graph;
  if (!st.platform) return;
  const GraphPageState& g = st.graph_page;
  const int colour = g.telemetry ? kTelemetryColour : kWeatherColour;
  ScreenFrame(st, colour);
  Framebuffer& fb = st.platform->Screen();
  const int h = st.display.char_height, bottom = st.display.bottom_row;
  const std::string call = RTrim(g.station);
  // The title, cut to leave room for the time window at the right of the band.
  const std::string window = " " + SpanText(g.span_min) + " to " + MomentText(g.end_min + g.zone_min, true) + " ";
  // Sets the window flush with the right edge. If the band has 80 columns and the window text 20
  // characters, it starts at column 61, and the title gets 57 columns, 3 to 59.
  const int window_column = kTextColumns + 1 - static_cast<int>(window.size());
  const int room = window_column - 4;   // from column 3, a column free before the window
  std::string title = g.telemetry ? " TELEMETRY OF " + call + ": " + g.title : " WEATHER AT " + call;
  title = Left(title + " ", room);
  PutText(fb, 2, 3, title, fb.fg, fb.bg);
  PutText(fb, 2, window_column, window, fb.fg, fb.bg);

  const long start = g.end_min - g.span_min;
  const int x0 = 8 * kStripLabelColumns + 4, x1 = kScreenWidth - 5;
  const int rows = bottom - kFirstStripRow - 1;   // strips end above the time axis row
  int weights = 0;
  for (const GraphStrip& s : g.strips) weights += s.weight;
  if (g.reports == 0) {
    PutText(fb, 6, 3, "No weather or telemetry reports of " + call + " were found.", fb.fg, fb.bg);
  } else if (weights > 0) {
    int row = kFirstStripRow, spare = rows;
    // Whole-number division drops fractions; spare is what remains, always fewer rows than there
    // are strips. Weights 5, 4, 3, 4, 4 on 21 rows give 20 rows and one spare, which goes to the
    // first strip.
    for (const GraphStrip& s : g.strips) spare -= s.weight * rows / weights;
    for (const GraphStrip& s : g.strips) {
      int n = s.weight * rows / weights;
      if (spare > 0) {
        ++n;
        --spare;
      }
      StripBox box;
      box.x0 = x0;
      box.x1 = x1;
      box.first_row = row;
      box.last_row = row + n - 1;
      box.y0 = (row - 1) * h + 2;
      box.y1 = (row + n - 1) * h - 3;
      DrawStrip(fb, s, box, start, g.span_min, g.gap_min);
      row += n;
    }
    DrawTimeAxis(fb, bottom - 1, x0, x1, (kFirstStripRow - 1) * h, (bottom - 2) * h - 1, start, g.span_min,
                 g.zone_min);
  }
  std::string help = " 1 6 D W: 1h 6h 24h 7d  PgUp/PgDn: back/on  Esc: back  " + IntText(g.reports) + " reports";
  if (g.skipped > 0) help += ", " + IntText(g.skipped) + " skipped";
  PutText(fb, bottom, 1, Fit(help, kTextColumns), fb.fg, fb.bg);
  Box(fb, 0, (bottom - 1) * h, kScreenWidth - 1, bottom * h - 1, colour);
  st.trace = "Finished GraphPage";
}

bool GraphPageKey(Station& st, const std::string& key) {
  GraphPageState& g = st.graph_page;
  if (key == "1") g.span_min = kGraphSpans_min[0];
  else if (key == "6") g.span_min = kGraphSpans_min[1];
  else if (key == "D") g.span_min = kGraphSpans_min[2];
  else if (key == "W") g.span_min = kGraphSpans_min[3];
  else if (key == ExtendedKey(scan::kPgUp)) g.end_min -= g.span_min;
  else if (key == ExtendedKey(scan::kPgDn)) g.end_min = std::min(g.now_min, g.end_min + g.span_min);
  else return false;
  DrawGraphPage(st);
  return true;
}

}  // namespace velk
