// Series for the graph page: weather and telemetry figures taken from stored reports, with the reports that did not read.
#include "screens/graph_series.h"

#include <algorithm>
#include <utility>

#include "core/limits.h"
#include "core/text.h"
#include "platform/civil_time.h"
#include "platform/framebuffer.h"
#include "protocol/weather.h"

namespace velk {

namespace {

// A stamp up to this far ahead of the station clock is still taken as current, so a sender whose
// clock runs fast is not placed a month back.
constexpr long kClockSlack_min = 60;
constexpr int kGapIntervals = 3;
constexpr double kKmPerMile = 1.609344;

// Records with their moments, oldest first, each distinct record once; the stamp of each is
// at stamp_column. Records whose stamp does not read are counted in bad.
std::vector<std::pair<long, std::string>> Dated(const std::vector<std::string>& records, int stamp_column,
                                                long now_min, int& bad) {
  std::vector<std::pair<long, std::string>> out;
  out.reserve(records.size());
  for (const std::string& r : records) {
    long t = 0;
    // Trailing spaces are cut so that copies differing only in padding count as the same record.
    if (StampMinutes(Mid(r, stamp_column, 6), now_min, t)) out.emplace_back(t, RTrim(r));
    else ++bad;
  }
  // Pairs sort by moment, then by text. That brings equal records together, which unique needs,
  // since it removes only neighbouring duplicates.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Three times the middle interval between consecutive reports; 0 with fewer than two.
long GapFor(const std::vector<std::pair<long, std::string>>& dated) {
  std::vector<long> steps;
  for (size_t i = 1; i < dated.size(); ++i) {
    // Different records of the same minute give no step; zeros would pull the middle interval
    // down.
    if (dated[i].first > dated[i - 1].first) steps.push_back(dated[i].first - dated[i - 1].first);
  }
  if (steps.empty()) return 0;
  // Only the middle element has to be in its place, so no full sort is needed. Steps of 10, 10, 12
  // and 60 pick 12 and give a gap of 36: the 60-minute hole stays open, and one long silence
  // hardly shifts the result as it would an average.
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  return kGapIntervals * steps[steps.size() / 2];
}

GraphSeries Series(const std::string& name, int colour) {
  GraphSeries s;
  s.name = name;
  s.colour = colour;
  return s;
}

// Sets only what every strip needs; unit, from_zero, fixed and the scale limits keep their
// defaults until the caller changes them on the strip.
GraphStrip Strip(const std::string& label, StripKind kind, int weight, std::vector<GraphSeries> series) {
  GraphStrip s;
  s.label = label;
  s.kind = kind;
  s.weight = weight;
  s.series = std::move(series);
  return s;
}

// Whether an optional weather group ("/" + letter) stands in the record after the three
// figures every report carries.
bool HasGroup(const std::string& record, char letter) {
  return Instr(record, std::string("/") + letter, 57) > 0;
}

// Whether a figure the report carries could not be read.
bool WeatherGarbled(const std::string& r, const WxFigures& w) {
  if (w.garbled || w.nws_site) return true;
  const std::string dir = Mid(r, 45, 3);
  // A direction of "000" that gives no valid figure is not counted as garbled; any other
  // unreadable direction is.
  if (!w.direction.valid && dir != "000") return true;
  if (!w.speed.valid || !w.temperature.valid) return true;
  const std::pair<char, const WxFigure*> groups[] = {
      {'R', &w.rain_hour}, {'P', &w.rain_day}, {'D', &w.dew_point}, {'B', &w.pressure}, {'S', &w.snow}};
  for (const auto& [letter, figure] : groups) {
    // An optional group counts only when its letter stands in the record, so a station that does
    // not send snow or pressure is not marked for it.
    if (HasGroup(r, letter) && !figure->valid) return true;
  }
  return false;
}

// The offset is added before scaling: 50 F with offset -32 and scale 5/9 gives 10 C. An invalid
// figure adds no point at all, so it is never drawn as zero.
void Add(GraphSeries& s, long t, const WxFigure& f, double scale = 1, double offset = 0) {
  if (f.valid) s.points.push_back({t, (f.value + offset) * scale});
}

}  // namespace

// Turns a six-digit day, hour and minute stamp into minutes since 1970. t_min is written only when
// the result is true.
bool StampMinutes(std::string_view text, long now_min, long& t_min) {
  if (text.size() != 6) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  const int day = static_cast<int>(Val(text.substr(0, 2)));
  const int hour = static_cast<int>(Val(text.substr(2, 2)));
  const int minute = static_cast<int>(Val(text.substr(4, 2)));
  if (day > 32 || hour > 23 || minute > 59) return false;
  const CivilDate today = CivilFromDays(now_min / kMinutesPerDay);
  int year = today.year, month = today.month;
  // This month's day, else the last month's (the stamps carry no month).
  for (int back = 0; back < 2; ++back) {
    const long t = (DaysFromCivil(year, month, 1) + day - 1) * kMinutesPerDay + hour * 60 + minute;
    // On 3 March at 12:00, stamp 281500 would be 28 March, which lies ahead, so the second pass
    // takes 28 February 15:00.
    if (t <= now_min + kClockSlack_min) {
      t_min = t;
      return true;
    }
    // Going back from January leads to December of the year before.
    if (--month == 0) {
      month = 12;
      --year;
    }
  }
  return false;
}

GraphData WeatherSeries(const std::vector<std::string>& records, long now_min, bool metric) {
  GraphData d;
  const auto dated = Dated(records, 11, now_min, d.skipped);
  // The gap comes from every dated record, including those the loop below then skips as not being
  // weather.
  d.gap_min = GapFor(dated);
  GraphSeries temp = Series("temp", kLightRed), dew = Series("dew pt", kLightCyan);
  GraphSeries speed = Series(metric ? "wind km/h" : "wind mph", kLightGreen);
  GraphSeries direction = Series("dir", kWhite);
  GraphSeries rain_hour = Series("1 hour", kLightBlue), rain_day = Series("24 hours", kCyan);
  GraphSeries pressure = Series("mb", kLightMagenta);
  // Metric changes temperature and wind only; rain stays in inches and pressure in millibars.
  const double temp_scale = metric ? 5.0 / 9 : 1, temp_offset = metric ? -32 : 0;
  const double speed_scale = metric ? kKmPerMile : 1;
  for (const auto& [t, r] : dated) {
    const WxFigures w = ReadWeather(r);
    if (!w.weather) {
      ++d.skipped;
      continue;
    }
    ++d.reports;
    // A report with a bad figure counts both as drawn and as skipped, because its readable figures
    // are still added below.
    if (WeatherGarbled(r, w)) ++d.skipped;
    Add(temp, t, w.temperature, temp_scale, temp_offset);
    Add(dew, t, w.dew_point, temp_scale, temp_offset);
    Add(speed, t, w.speed, speed_scale);
    Add(direction, t, w.direction);
    Add(rain_hour, t, w.rain_hour);
    Add(rain_day, t, w.rain_day);
    Add(pressure, t, w.pressure);
  }
  // The strips take copies of the series, so they must be built after the loop has filled them.
  // Their order here is their order down the page.
  d.strips.push_back(Strip(metric ? "Temp C" : "Temp F", StripKind::Lines, 5, {temp, dew}));
  d.strips.push_back(Strip(metric ? "Wind km/h" : "Wind mph", StripKind::Lines, 4, {speed}));
  d.strips.back().from_zero = true;
  // Direction is drawn as dots because a line from 350 to 10 degrees would cross nearly the whole
  // scale for a small turn of the wind.
  d.strips.push_back(Strip("Dir deg", StripKind::Dots, 3, {direction}));
  d.strips.back().fixed = true;
  d.strips.back().lo = 0;
  d.strips.back().hi = 360;
  d.strips.push_back(Strip("Rain in", StripKind::Lines, 4, {rain_hour, rain_day}));
  d.strips.back().from_zero = true;
  d.strips.push_back(Strip("Press mb", StripKind::Lines, 4, {pressure}));
  return d;
}

GraphData TelemetrySeries(const std::vector<std::string>& all_rows, const TelemetryDefinitions& defs,
                          long now_min) {
  GraphData d;
  const auto dated = Dated(all_rows, 11, now_min, d.skipped);
  d.gap_min = GapFor(dated);
  constexpr int kChannelColours[kTelemetryChannels] = {kLightGreen, kYellow, kLightRed, kLightCyan, kLightMagenta};
  std::vector<GraphSeries> channels, bits;
  for (int k = 0; k < kTelemetryChannels; ++k) channels.push_back(Series(RTrim(defs.names[k]), kChannelColours[k]));
  // The bit names follow the channel names in the same array, hence the shifted index.
  for (int k = 0; k < kTelemetryBits; ++k)
    bits.push_back(Series(RTrim(defs.names[k + kTelemetryChannels]), k % 2 ? kLightCyan : kLightGreen));
  for (const auto& [t, row] : dated) {
    TelemetryReport r;
    if (!ReadTelemetryReport(row, r)) {
      ++d.skipped;
      continue;
    }
    ++d.reports;
    // One flag for the whole row, so a row with several unreadable figures adds just one to
    // skipped.
    bool garbled = false;
    for (int k = 0; k < kTelemetryChannels; ++k) {
      double v = 0;
      // The computed value is preferred; when there is none, the raw reading is drawn if it was
      // read. Only a channel with neither marks the row as garbled.
      if (ChannelValue(defs, r, k, v)) channels[k].points.push_back({t, v});
      else if (r.reading_valid[k]) channels[k].points.push_back({t, r.reading[k]});
      else garbled = true;
    }
    for (int k = 0; k < kTelemetryBits; ++k) {
      // A negative bit means it was not read. Otherwise the point is 1 when the bit equals its
      // defined active level, so with an active level of 0 a received 0 is drawn as on.
      if (r.bits[k] < 0) garbled = true;
      else bits[k].points.push_back({t, r.bits[k] == defs.active[k] ? 1.0 : 0.0});
    }
    if (garbled) ++d.skipped;
  }
  // Each channel gets its own strip because its unit and range are its own.
  for (int k = 0; k < kTelemetryChannels; ++k) {
    // A channel whose equation does not read is drawn as its raw readings.
    const std::string unit = defs.eqn_valid[k] ? RTrim(defs.units[k]) : std::string("raw");
    d.strips.push_back(Strip(channels[k].name, StripKind::Lines, 3, {channels[k]}));
    d.strips.back().unit = unit;
  }
  // All bits share one strip whose weight grows with their number. The fixed scale keeps the
  // default 0 to 1, which matches the points stored above.
  GraphStrip band = Strip("", StripKind::Bits, kTelemetryBits, bits);
  band.fixed = true;
  d.strips.push_back(band);
  return d;
}

}  // namespace velk
