// Station plotting: colour rules, filters, dead reckoning, vectors, DF lines, labels, the station pass.
#include "map/plot.h"
#include "protocol/weather.h"

#include <algorithm>
#include <cmath>

#include "core/notices.h"
#include "core/station.h"
#include "core/text.h"
#include "map/bearing_fix.h"
#include "map/phg.h"
#include "map/symbols.h"
#include "map/view.h"
#include "platform/platform.h"
#include "protocol/position.h"

namespace velk {

namespace {

// Mid(s, start, count) for count > 0, as a view into s.
std::string_view Part(std::string_view s, int start, int count) {
  // Columns count from 1. A start past the end gives an empty view, where substr alone would
  // throw. The result is valid only as long as the text behind s.
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > s.size() || count <= 0) return {};
  return s.substr(start - 1, count);
}

// Whether Upper(s) == upper (ASCII letters, as the "C" locale has them).
bool SameUpper(std::string_view s, std::string_view upper) {
  if (s.size() != upper.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if ((s[i] >= 'a' && s[i] <= 'z' ? s[i] - 'a' + 'A' : s[i]) != upper[i]) return false;
  return true;
}

// The pixel point must be near enough to the raster for a line from it to be worth drawing.
bool NearRaster(double x, double y) { return x > -2000 && x < 2640 && y > -2000 && y < 2350; }

// A three-character number field; one containing "%" counts as 0.
double FieldNumber(const std::string& rec, int col) {
  const std::string_view f = Part(rec, col, 3);
  return f.find('%') != std::string_view::npos ? 0 : Val(f);
}

// The weather alarm test of the weather reports: a station in alarm is drawn in its colour.
bool WeatherAlarm(const Station& st, const std::string& rec) { return CheckWxAlarm(st, rec) == kAlarmColour; }

// Whether a label at (row, col) of that length would touch one placed for another call: on
// the same row with less than one blank between.
bool LabelClashes(const PlotState& ps, const std::string& call, int row, int col, int length) {
  for (int i = 0; i < ps.label_count; ++i) {
    const PlacedLabel& p = ps.labels[i];
    // The test widens the label by one cell on either side: a label in columns 10 to 14 clashes
    // with one starting at 15 but not at 16. Entries of the same call are passed over, so a
    // redrawn station can take its own place again.
    if (p.row == row && col - 1 < p.col + p.length && p.col - 1 < col + length && p.call != call)
      return true;
  }
  return false;
}

// Remembers where a call's label (or, station false, its symbol) was drawn, in place of the
// earlier one.
void RememberLabel(PlotState& ps, const std::string& call, int row, int col, int length,
                   bool station = true) {
  // Call and kind together are the key, so one call can hold two entries, its symbol's cells and
  // its label. With the table full, a new place is not recorded.
  int i = 0;
  while (i < ps.label_count && !(ps.labels[i].station == station && ps.labels[i].call == call)) ++i;
  if (i == ps.label_count) {
    if (ps.label_count == static_cast<int>(ps.labels.size())) return;
    ++ps.label_count;
  }
  ps.labels[i] = {call, station, row, col, length};
}

// The place of a call label: as written, at (row, col) right of the symbol; spread, the first
// side of the symbol (right, left, above, below) where it clashes with no other label, or
// none (false) when every side does.
bool LabelPlace(const Station& st, const std::string& call, int length, int symbol_col, int& row,
                int& col) {
  if (st.settings.labels_spread == 0) return true;
  const PlotState& ps = st.map.plot;
  const int last_row = R(st) - 2;
  // The order is the order of preference. The given row and column come first, then left, above
  // and below, then the four corners; half the length is taken off to centre a label above or
  // below.
  const int sides[8][2] = {{row, col},
                           {row, symbol_col - 1 - length},
                           {row - 1, symbol_col + 1 - length / 2},
                           {row + 1, symbol_col + 1 - length / 2},
                           {row - 1, col},
                           {row + 1, col},
                           {row - 1, symbol_col - 1 - length},
                           {row + 1, symbol_col - 1 - length}};
  for (const auto& side : sides) {
    // A side that would leave the text area is skipped. Row 1 is not used, which is where
    // FilterNotice writes.
    if (side[0] < 2 || side[0] > last_row || side[1] < 1 || side[1] + length - 1 > kTextColumns) continue;
    if (LabelClashes(ps, call, side[0], side[1], length)) continue;
    row = side[0];
    col = side[1];
    return true;
  }
  return false;
}

// A moved station's old label goes with its old symbol: its cells are written blank.
void EraseLabel(Station& st, const std::string& call) {
  PlotState& ps = st.map.plot;
  for (int i = 0; i < ps.label_count; ++i) {
    if (ps.labels[i].call != call || !ps.labels[i].station) continue;
    MapText(st, ps.labels[i].row, ps.labels[i].col, std::string(ps.labels[i].length, ' '));
    // The last entry fills the gap, as the order of entries carries no meaning. The loop ends
    // here, so the moved entry need not be looked at.
    ps.labels[i] = ps.labels[--ps.label_count];
    return;
  }
}

}  // namespace

void ForgetLabels(Station& st) {
  st.map.plot.label_count = 0;
  st.map.plot.labels_left_out = 0;
}

void ForgetMapLabels(Station& st) {
  PlotState& ps = st.map.plot;
  int kept = 0;
  for (int i = 0; i < ps.label_count; ++i) {
    // Entries without a call are those KeepLabelsOff made. The others slide down in place and keep
    // their order.
    if (!ps.labels[i].call.empty()) ps.labels[kept++] = ps.labels[i];
  }
  ps.label_count = kept;
}

// Only entries without a call are compared, so station labels do not hold back a map label. The
// gap rule is that of LabelClashes.
bool MapLabelClear(const Station& st, int row, int col, int length) {
  const PlotState& ps = st.map.plot;
  for (int i = 0; i < ps.label_count; ++i) {
    const PlacedLabel& p = ps.labels[i];
    if (p.call.empty() && p.row == row && col - 1 < p.col + p.length && p.col - 1 < col + length)
      return false;
  }
  return true;
}

void KeepLabelsOff(Station& st, int row, int col, int length) {
  PlotState& ps = st.map.plot;
  // The empty call matches no station, so LabelClashes counts this place against every station
  // label. A full table drops the entry.
  if (ps.label_count < static_cast<int>(ps.labels.size())) ps.labels[ps.label_count++] = {"", false, row, col, length};
}

double AgeHours(const Station& st, std::string_view field) {
  char fitted[8];
  // Pads or cuts the field to eight characters in a local buffer, so the first and last can be
  // read even from a short field.
  std::fill(std::copy_n(field.begin(), std::min<size_t>(field.size(), 8), fitted), fitted + 8, ' ');
  const std::string_view f(fitted, 8);
  const char first = f[0], last = f[7];
  // Val of a two-character field, read at once when both are digits (as they mostly are).
  auto two = [](std::string_view d, int col) {
    const std::string_view f = Part(d, col, 2);
    return f.size() == 2 && IsDigit(f[0]) && IsDigit(f[1]) ? (f[0] - '0') * 10 + (f[1] - '0') : Val(f);
  };
  // Hours since the start of the month from a ddhhmm text. The lambda yields a double, since Val
  // does, so the minutes divided by 60 keep their fraction.
  auto hours = [&two](std::string_view d) { return two(d, 1) * 24 + two(d, 3) + two(d, 5) / 60; };
  double then = hours(f.substr(1, 6));
  const double now = hours(st.stamps.ddhhmm);
  const double zone = st.settings.time_zone;
  // Both times must be on the clock of the PC. With a local clock and a zone of -5, a stamp of
  // 1200z becomes 0700; with a UTC clock, local stamps lose the zone instead.
  if (st.settings.pc_clock_utc != 0) {
    if (first != 'Z' && last != 'z' && (first == '@' || first == '*' || last == '/')) then -= zone;
  } else if (first == 'Z' || last == 'z') {
    then += zone;
  }
  double age = now - then;
  // A stamp far ahead of the clock belongs to the month before, and 744 is 31 days of hours. On
  // day 1 at 0100 (25) a stamp of day 31 at 2300 (767) gives -742, so 2 hours. Smaller leads count
  // as age 0.
  if (age < -59) age += 744;
  if (age < 0) age = 0;
  if (age > 48) age = 48;
  return age;
}

bool PassesFilter(char symbol, const std::string& filter) {
  static const std::string kList = "'=>abvfjksABCDEFGHIJOPSUXY^$(*:<@QT_egptw{";
  const size_t at = kList.find(symbol);
  // The place counts from 1, with 0 for a symbol not listed. The list is split after its 27th
  // character, "^": ">" at 3 passes DoM, "_" at 36 passes DoW. A symbol added to the first part
  // must move both limits.
  const int p = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  if (filter == "DoW") return p > 27;
  if (filter == "DoM") return p > 0 && p < 28;
  // DoL is a matter of age, not of symbol, so it fails here and the callers judge it themselves.
  if (filter == "DoL" || filter.size() != 1) return false;
  return symbol == filter[0];
}

// Later rules override earlier ones, so their order is the priority: a weather station in alarm
// turns 12, but with fade on and a report over two hours old it ends as 8. The symbol is changed
// too: "-" in column 18 blanks it, and DrwUnit then paints none.
int UnitColour(const Station& st, const std::string& rec, int mode, char& symbol) {
  int c = 12;
  if (mode == 2) {
    c = 1;
  } else if (Part(rec, 53, 3) == "raw") {
    c = 7;
  } else {
    switch (rec.size() >= 18 ? rec[17] : '\0') {
      case '@': case '!': case 'z': c = 15; break;
      case '*': c = 13; break;
      case '[': case '/': c = 7; break;
      case '_': c = 6; break;
      case '+': c = 14; break;
      case '-': symbol = ' '; break;
      default: break;
    }
  }
  if (mode == 1 && st.settings.dx_mode != 0) c = 12;
  if (symbol == '_') {
    c = 9;
    if (WeatherAlarm(st, rec)) c = 12;
  }
  if (SameUpper(Part(rec, 45, 4), "WIDE") || SameUpper(Part(rec, 53, 4), "WIDE")) c = 10;
  if (st.settings.fade != 0 && AgeHours(st, Part(rec, 10, 8)) > 2) c = 8;
  return c;
}

// Grows slowly with speed: 0 gives 6.2 pixels and 60 gives 37.1. The added 2 keeps the logarithm
// positive at speed 0.
double VectorLength(double speed) { return 9 * std::log(speed + 2); }

unsigned DfPattern(double h) {
  // Only the last two digits of the number count. Each step up to 8 sets two more bits of the line
  // pattern: 205 gives 5 and ten bits, 0x03FF; 8 or more gives a solid line.
  const int q = static_cast<int>(h - 100 * std::floor(h / 100));
  return q >= 8 ? 0xFFFF : (1u << (2 * q)) - 1;
}

// Draws one record and returns its circle's radius in miles, or 0 when the record has no position
// or is not shown. Mode 2 repaints a place the station has left: symbol in blue, label erased, no
// circle. The end points stay in the plot state, where the next call with vector_flag set finds
// the line to erase.
double DrwUnit(Station& st, double vector_flag, const std::string& record, double marked,
               const std::string& filter, int colour_index, int mode) {
  st.trace = "In DrwUnit";
  std::string fitted;
  // A copy is made only when the width differs. From here on the record has full width, so the
  // fixed column indexes below are in range.
  const std::string& rec = record.size() == kPListWidth ? record : (fitted = Fit(record, kPListWidth));
  MapView& v = st.map;
  PlotState& ps = v.plot;
  Framebuffer& fb = MapScreen(st);
  const double k = K(st);
  const int h = H(st), r = R(st);

  const RecordPosition pos = TextToPosition(rec);
  if (pos.lat == 0 && pos.lon == 0) {
    st.trace = "Finished DrwUnit";
    return 0;
  }
  char symbol = rec[43];
  int colour = UnitColour(st, rec, mode, symbol);
  // One reason is enough to show a station. DoL goes by the colour, 8 being what UnitColour gives
  // to an old report.
  const bool visible = st.settings.show_all != 0 || marked != 0 ||
                       (!filter.empty() && PassesFilter(symbol, filter)) ||
                       st.pending_command == "*" || (filter == "DoL" && colour != 8);
  if (!visible) {
    st.trace = "Finished DrwUnit";
    return 0;
  }

  if (vector_flag != 0) {
    colour = 11;
    // Erases the heading line of the unit drawn last, so it must run before the end points are
    // overwritten further down.
    if (NearRaster(ps.x, ps.y)) Line(fb, RoundPixel(ps.x), RoundPixel(ps.y), RoundPixel(ps.x2), RoundPixel(ps.y2), 0);
  }
  double x = ProjectLon(st, pos.lon), y = ProjectLat(st, pos.lat);

  double course = 0, speed = 0;
  const char sep = rec[47];
  if (sep == '/' || sep == '@' || sep == '1') {
    course = FieldNumber(rec, 45);
    speed = FieldNumber(rec, 49) + (sep == '1' ? 1000 : 0);
  }
  // The station's own valid field, else the default of its kind.
  ps.phg = DefaultPhg(rec);

  double a = course, b = speed;  // what the painter gets
  int paint_colour = colour;
  if (symbol == 'l') {
    // For "l" the two numbers pack several values. Course 345 and speed 1234 give shape 3, colour
    // 12 and sizes 45 and 34, so paint_colour is 123 and the latitude offset 45 * 45 / 6000 = 0.34
    // degrees. The painter then gets the far corner in pixels in place of course and speed.
    const int shape = static_cast<int>(course / 100), c = static_cast<int>(speed / 100);
    course = std::fmod(course, 100);
    speed = std::fmod(speed, 100);
    paint_colour = 10 * c + shape;
    a = ProjectLat(st, pos.lat + course * course / 6000);
    const double dlon = speed * speed / 6000;
    b = ProjectLon(st, shape == 6 ? pos.lon - dlon : pos.lon + dlon);
  } else if (st.settings.dead_reckoning != 0 && speed != 0 && course != 0 && symbol != '_' &&
             symbol != ' ') {
    // A report without a time ("!******/") is as old as its receipt (local time, 11-16).
    const std::string field = Part(rec, 19, 6) == "******" ? " " + Mid(rec, 11, 6) + "/" : Mid(rec, 18, 8);
    // Distance run since the report, speed times hours, held to four view ranges so that an old
    // report does not throw the symbol far away.
    double d = speed * AgeHours(st, field);
    if (d > 4 * v.range) d = 4 * v.range;
    const double t = (90 - course) / 57.3;
    const double dlat = std::sin(t) * d / 60, dlon = std::cos(t) * d / (60 * v.cos_lat);
    // Longitude counts west as positive, so an eastward run is subtracted.
    const double nx = ProjectLon(st, pos.lon - dlon), ny = ProjectLat(st, pos.lat + dlat);
    // Marks the reported place and joins it to the reckoned one. The perspective view leaves this
    // out, because x and y are not yet projected for it here.
    if (!v.perspective && NearRaster(x, y)) {
      Circle(fb, RoundPixel(x), RoundPixel(y), 3, 15);
      Line(fb, RoundPixel(x), RoundPixel(y), RoundPixel(nx), RoundPixel(ny), 7);
    }
    x = nx;
    y = ny;
    // Colours 6 and 8 are kept because the label step below skips stations in them.
    if (colour != 6 && colour != 8) colour = 11;
    paint_colour = colour;
  }

  if (v.perspective) {
    ProjectPerspective(st, x, y);
    const int at = Instr(rec, "/A=", 45);
    double z = 0;
    // Requires all six characters after "/A=" to lie inside the record.
    if (at > 44 && static_cast<int>(rec.size()) - at > 7) {
      z = Val(Mid(rec, at + 3, 6)) * k / (v.range * 10000) * 584;
    }
    if (z != 0) {
      if (NearRaster(x, y)) Line(fb, RoundPixel(x), RoundPixel(y), RoundPixel(x), RoundPixel(292 * k - z), 7);
      Circle(fb, RoundPixel(x), RoundPixel(y), 3, 15);
      // The symbol, its lines and its label move to the top of the altitude line. Without an
      // altitude, a point above row 238 * k is not drawn at all.
      y = 292 * k - z;
    } else if (y < 238 * k) {
      st.trace = "Finished DrwUnit";
      return 0;
    }
  }

  if (symbol != ' ' && !ps.df_filled_running) {
    PaintSymbol(st, symbol, a, b, RoundPixel(x), RoundPixel(y), paint_colour);
    // A digit or capital letter as the table character is an overlay on the symbol.
    PaintOverlay(st, rec[33], RoundPixel(x), RoundPixel(y), mode == 2 ? paint_colour : 0);
  }

  // Both ends start at the symbol, so a station without a heading leaves a line of no length to
  // erase.
  ps.x = x;
  ps.y = y;
  ps.x2 = x;
  ps.y2 = y;
  if (v.features.headings && course != 0 && speed >= 0) {
    const double len = VectorLength(speed);
    const double t = (90 - course) / 57.3;
    ps.x2 = x + std::cos(t) * len / v.cos_lat;
    ps.y2 = y - std::sin(t) * len * k;
    if (symbol != ' ' && symbol != 'l' && NearRaster(x, y)) {
      Line(fb, RoundPixel(x), RoundPixel(y), RoundPixel(ps.x2), RoundPixel(ps.y2), 15);
    }
  }

  double bearing = 0;
  if (v.features.headings && RecordBearing(rec, bearing)) {
    const double hq = Val(Mid(rec, 57, 3));
    if (NearRaster(x, y)) {
      double d = 4 * v.range;
      // The bearing line is four view ranges long, but no more than 512 miles.
      if (d > 512) d = 512;
      const double t = (90 - bearing) / 57.3;
      const double dlat = std::sin(t) * d / 60, dlon = std::cos(t) * d / (60 * v.cos_lat);
      const double ex = x + dlon * v.S * v.A, ey = y - dlat * v.S * k;
      // The bearing of the previous place turns blue as its symbol does.
      Line(fb, RoundPixel(x), RoundPixel(y), RoundPixel(ex), RoundPixel(ey), mode == 2 ? 1 : 14,
           static_cast<uint16_t>(DfPattern(hq)));
    }
  }

  if (v.features.calls && colour != 6 && colour != 8) {
    std::string label = RTrim(Left(rec, 9));
    bool show = true;
    double lx = x;
    if (symbol == 'm') {
      const int open = Instr(rec, "{");
      const int close = open > 0 ? Instr(rec, "}", open + 1) : 0;
      if (open > 0 && close > 0) {
        // The label of an "m" object is the text between its braces, written 16 pixels, or two
        // cells, further left. Without a closing brace the call is used.
        label = Mid(rec, open + 1, close - open - 1);
        lx -= 16;
      }
      if (v.range > 32) show = false;
    }
    // These symbols lose their label once the view is closer than the given range, for example "?"
    // below 8.
    if ((symbol == '?' && v.range < 8) || (symbol == 'q' && v.range < 128) ||
        ((symbol == 'i' || symbol == 'c') && v.range < 512) || symbol == ' ') {
      show = false;
    }
    if (st.pending_command == "J" && AgeHours(st, Part(rec, 10, 8)) > 2) show = false;
    if (st.pending_command == "*" && marked == 0) show = false;
    const std::string call = Left(rec, 9);
    if (mode == 2) {
      EraseLabel(st, call);
    } else if (show && y > h && y < h * (r - 1) && lx > 8 && lx < 616) {
      // Cuts the label at pixel 616: from 600 on, two characters fit. A label cut to nothing is
      // neither drawn nor counted as left out.
      label = Left(RTrim(label), RoundPixel((616 - lx) / 8));
      int row = RoundPixel((y + 1) / h), col = RoundPixel(lx / 8 + 3);
      if (label.empty()) {
      } else if (LabelPlace(st, call, static_cast<int>(label.size()), RoundPixel(x / 8), row, col)) {
        MapText(st, row, col, label);
        RememberLabel(ps, call, row, col, static_cast<int>(label.size()));
      } else {
        ++ps.labels_left_out;
      }
    }
  }
  const double radius = symbol != ' ' && mode != 2 ? PhgCircle(st, ps.phg, x, y, colour, colour_index) : 0;
  st.trace = "Finished DrwUnit";
  return radius;
}

void DrawRow(Station& st, int row, int mode) {
  // Guards the array access below, so a row outside the list is ignored.
  if (row < 0 || row >= kListRows) return;
  DrwUnit(st, 0, st.lists.plist[row], st.lists.mark[row], st.map.plot.filter, 0, mode);
  if (mode != 2 && Part(st.lists.plist[row], 44, 1) == "\\") DrawFixMark(st);
}

void StationPass(Station& st) {
  // The loops run up to and including this row, so it is held to the last index of the array.
  const int last = std::min(st.lists.plist_count, kListRows - 1);
  st.map.plot.labels_left_out = 0;
  if (st.settings.labels_spread != 0) {
    // The symbols first, so that no label is written where a later symbol is painted.
    const int h = H(st);
    for (int i = 0; i <= last; ++i) {
      const RecordPosition pos = TextToPosition(Fit(st.lists.plist[i], kPListWidth));
      if (pos.lat == 0 && pos.lon == 0) continue;
      const double x = ProjectLon(st, pos.lon), y = ProjectLat(st, pos.lat);
      if (x < 0 || x > 639 || y < 0 || y > 349) continue;
      // Two cells are reserved for the symbol: x = 100 gives columns 12 and 13. They carry the
      // station's own call, so they block other labels but not its own.
      RememberLabel(st.map.plot, Left(st.lists.plist[i], 9), static_cast<int>(std::floor(y / h)) + 1,
                    static_cast<int>(std::floor((x - 6) / 8)) + 1, 2, false);
    }
  }
  for (int i = 0; i <= last; ++i) {
    double mark = st.lists.mark[i];
    DrwUnit(st, 0, st.lists.plist[i], mark, st.map.plot.filter, 0, 0);
    st.lists.mark[i] = mark;
  }
  // Drawn after the stations so that no symbol covers it.
  DrawFixMark(st);
  const int left_out = st.map.plot.labels_left_out;
  if (left_out > 0)
    BandNotice(st, " " + IntText(left_out) + (left_out == 1 ? " station label" : " station labels") +
                       " left out: no free side",
               14);
}

void FilterNotice(Station& st) {
  const std::string& f = st.map.plot.filter;
  if (f.empty()) return;
  if (f == "DoL") MapText(st, 1, 18, "ONLY LATEST  (within 2 hrs)");
  else if (f == "DoM") MapText(st, 1, 18, "    ONLY Mobile Symbols    ");
  else if (f == "DoW") MapText(st, 1, 18, "    ONLY WEATHER Symbols   ");
  else {
    // The symbol goes into the gap of five blanks: column 18 starts at pixel 136, the gap runs
    // from 256 to 296 and 276 is its middle. All four notices are 27 characters long, so each
    // covers the one before and fits the box.
    MapText(st, 1, 18, "Displaying Just     Symbols");
    PaintSymbol(st, f[0], 0, 0, 276, 8, 15);
  }
  Box(MapScreen(st), 132, 0, 356, H(st), 14);
}

void ShowAllAgain(Station& st) {
  st.settings.show_all = -1;
  st.map.plot.filter.clear();
}

// The filter stays as it is. With none set, DrwUnit then shows only marked stations, unless the
// pending command is "*".
void ClearShowAll(Station& st) { st.settings.show_all = 0; }

std::vector<std::string> FilteredPListLines(const Station& st) {
  std::vector<std::string> lines;
  const int last = std::min(st.lists.plist_count, kListRows - 1);
  for (int i = 0; i <= last; ++i) {
    const std::string rec = Fit(st.lists.plist[i], kPListWidth);
    // Here the age is tested directly, so the list does not depend on the fade setting.
    const bool latest = st.map.plot.filter == "DoL" && AgeHours(st, Part(rec, 10, 8)) <= 2;
    if (!latest && !PassesFilter(rec[43], st.map.plot.filter)) continue;
    char flag = ' ';
    // The flag replaces column 10 and the last match wins: tracked over alarm, alarm over marked.
    if (st.lists.mark[i] != 0) flag = '#';
    if (i == st.lists.alarm) flag = 'A';
    if (i == st.lists.tracked) flag = 'T';
    lines.push_back(Left(rec, 9) + flag + Mid(rec, 11, 70));
  }
  return lines;
}

void ShowFilteredPList(Station& st) {
  Framebuffer& fb = MapScreen(st);
  ClearScreen(fb);
  st.screen = Screen::PositsJust;
  const int h = H(st), r = R(st);
  FilledBox(fb, 0, 0, 639, static_cast<int>(2.3 * h), 1);
  PutText(fb, 2, 5, " POSITS-J ", st.settings.text_fg, 1);
  int row = 6;
  for (const std::string& line : FilteredPListLines(st)) {
    // Lines beyond this row are not shown, which keeps the framed note at the bottom free.
    if (row > r - 3) break;
    MapText(st, row++, 1, line);
  }
  MapText(st, r - 2, 1, " Just the selected station or object types are shown...");
  Box(fb, 0, h * (r - 3) - 1, 639, h * (r - 2), 14);
}

}  // namespace velk
