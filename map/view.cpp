// The map view: projection, perspective, scale bar, range limits, re-centring and fit-to-stations.
#include "map/view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/station.h"
#include "core/text.h"
#include "map/df_plots.h"
#include "map/mapdraw_lines.h"
#include "map/dx_map.h"
#include "map/mapfiles.h"
#include "map/plot.h"
#include "platform/platform.h"
#include "protocol/position.h"

namespace velk {

Framebuffer& MapScreen(Station& st) { return st.platform->Screen(); }

// The clamp comes before the rounding because a far-off projection can exceed what an int holds,
// and converting such a value has no defined result.
int Px(double v) { return static_cast<int>(std::lround(std::clamp(v, -30000.0, 30000.0))); }

int RoundPixel(double v) { return static_cast<int>(std::lround(v)); }

void MapText(Station& st, int row, int col, const std::string& text) {
  PutText(MapScreen(st), row, col, text, st.settings.text_fg, st.settings.text_bg);
}

double Yc(const Station& st) { return st.display.map_half_height; }
double K(const Station& st) { return st.display.vertical_scale; }
int H(const Station& st) { return st.display.char_height; }
int R(const Station& st) { return st.display.bottom_row; }

// Longitude is positive west, so centre minus point is positive to the east and x grows rightwards
// from the middle column 320. At range 100, S is 100, and one degree east on a view centred on the
// equator lands about 137 pixels right, at x 457.
double ProjectLon(const Station& st, double lon) {
  return (st.map.centre_lon - lon) * st.map.S * st.map.A + 320;
}

double ProjectLat(const Station& st, double lat) {
  return (st.map.centre_lat - lat) * st.map.S * K(st) + Yc(st);
}

// With K 1 and Yc 175, far rows crowd towards a horizon at y 175: y 350 stays 350, while y 0
// becomes 262.5. The x formula leaves a point at y 350 where it was and draws points nearer the
// horizon towards x 320.
void ProjectPerspective(const Station& st, double& x, double& y) {
  const double k = K(st), yc = Yc(st);
  // Keeps q - y positive in the division below; q is 700 or 400 for the two values of K.
  if (y > 360) y = 360;
  const double q = 700 * k;
  const double p = k * q * 350 / 4;
  const double yp = p / (q - y) + 175;
  x = 640 - yp * (320 / yc) + (yp - yc) * x / yc;
  y = yp;
}

bool InCursorWindow(const Station& st, double x, double y) {
  return x > 4 && x < 635 && y > 3 && y < 343 * K(st);
}

void SetScaleFactors(Station& st) {
  MapView& v = st.map;
  v.S = 10000 / v.range;
  v.A = kAspect * v.cos_lat;
  v.SK = v.S * K(st);
}

// Compares plain degrees, so it needs no scale factors. At range 550 a station more than 10
// degrees of latitude from the centre counts as off.
bool StationOffScreen(const Station& st, double lat, double lon) {
  return std::fabs(st.map.centre_lon - lon) > st.map.range / 38 ||
         std::fabs(st.map.centre_lat - lat) > st.map.range / 55;
}

void ClampRange(MapView& v) {
  if (v.range > 8192) v.range = 8192;
  // Depends on map_scale, so the map must be loaded first. A range of 0.05 rises to 0.125 at scale
  // 1200 but stays 0.05 at scale 2400.
  if (v.range < 0.125 && v.map_scale < 2400) v.range = 0.125;
  if (v.range < 0.03125) v.range = 0.03125;
}

void DrawScaleBar(Station& st) {
  MapText(st, R(st), 16, "|<--" + Left(NumText(st.map.range), 5) + " Statute Mi -->");
  // The closing mark has its own fixed column, so the bar ends in the same place however many
  // digits the range takes.
  MapText(st, R(st), 40, "|");
  Box(MapScreen(st), 120, static_cast<int>(348 * K(st)), 320, static_cast<int>(349 * K(st)), 14);
}

namespace {

// "###,###": digit groups separated by commas, right-aligned in 7 places.
std::string Thousands(long v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  if (v < 0) out = "-" + out;
  return out.size() < 7 ? Spaces(7 - static_cast<int>(out.size())) + out : out;
}

}  // namespace

void DrawAltitudeScale(Station& st) {
  FilledBox(MapScreen(st), 584, 14, 640, 340, 8);
  MapText(st, 21, 74, "   000");
  MapText(st, 3, 74, "ALT(ft)");
  const double h = H(st);
  for (int e = 0; e <= 4; ++e) {
    const double feet = e * st.map.range * 1000;
    // Stops before a number outgrows the seven columns. At range 512 the 512,000 mark is drawn and
    // 1,024,000 ends the loop.
    if (feet >= 999999) break;
    const int row = static_cast<int>(std::lround(294 / h - e * 56 / h));
    MapText(st, row, 74, Thousands(std::lround(feet)));
  }
}

void DrawFirstRunHint(Station& st) {
  if (!st.loop.own_position_defaulted) return;
  Framebuffer& fb = MapScreen(st);
  const int h = H(st), r = R(st);
  MapText(st, 3, 51, "Move cursor to your  QTH with");
  MapText(st, 4, 51, "(shift)arrows, NumLok off and");
  MapText(st, 5, 51, "(ctrl) PgDn. Then press I & M");
  Box(fb, 396, 2 * h, 639, 5 * h, 10);
  MapText(st, r - 6, 65, "Use F1 for HELP");
  Box(fb, 508, h * (r - 7), 639, h * (r - 6), 15);
  if (st.map.default_maplist) {
    MapText(st, r - 5, 3, "Using Default MAPLIST.usa");
    Box(fb, 12, h * (r - 6), 220, h * (r - 5), 14);
  }
}

void SelectMapAndRedraw(Station& st) {
  MapView& v = st.map;
  v.cos_lat = std::cos(v.centre_lat / 57.296);
  SelectMap(st);
  FindOrLoadMap(st);
  // Has to stand between loading, which sets the map_scale it tests, and the redraw, which derives
  // the scale factors from the range.
  ClampRange(v);
  RedrawMap(st);
  if (st.settings.dx_mode != 0 && st.dx.prefix_map) DxPrefixMap(st);
  v.cursor_lat = v.centre_lat;
  v.cursor_lon = v.centre_lon;
  PlotCur(st);
  RunDfSignalPlot(st);
  // A key waiting skips the station pass: the key's own redraw follows. A key typed during the
  // redraw is kept for the keyboard step.
  auto key_waiting = [&st] {
    return !st.maps.queued_key.empty() || !st.keys.queued_key.empty() || !st.keys.typed_ahead.empty();
  };
  // A key polled here is stored in the queue, so the second test sees it and skips the station
  // pass.
  if (!key_waiting()) st.maps.queued_key = st.platform->PollKey();
  if (!key_waiting()) StationPass(st);
  if (st.lists.hooked >= 0) PickStation(st);
  DrawFirstRunHint(st);
  if (st.settings.show_all == 0) FilterNotice(st);
  if (v.perspective) DrawAltitudeScale(st);
}

bool KeepInView(Station& st, bool force, double lat, double lon) {
  MapView& v = st.map;
  if (!force && (st.lists.current < 0 || st.lists.current != st.lists.tracked)) return false;
  const double u = v.range / (75 * v.cos_lat);
  const double w = 0.7 * v.range / 75;
  const double dlon = v.centre_lon - lon, dlat = v.centre_lat - lat;
  auto sign = [](double d) { return d > 0 ? 1.0 : (d < 0 ? -1.0 : 0.0); };
  if (std::fabs(dlon) > u) {
    v.centre_lat = lat;
    // Puts the centre beyond the station on the side it is moving out to. With range 75 and
    // cos_lat 1, u is 1: centre 100 and station 98.5 give a new centre of 97.7, leaving the
    // station room ahead.
    v.centre_lon = lon - 0.8 * u * sign(dlon);
    return true;
  }
  if (std::fabs(dlat) > w) {
    v.centre_lon = lon;
    v.centre_lat = lat - 0.8 * w * sign(dlat);
    return true;
  }
  return false;
}

void KeepRowInView(Station& st, int row) {
  // The bounds are tested first, so a negative tracked row can never index the list.
  if (row < 0 || row >= kListRows || row != st.lists.tracked) return;
  const RecordPosition pos = TextToPosition(st.lists.plist[row]);
  if (KeepInView(st, true, pos.lat, pos.lon)) SelectMapAndRedraw(st);
}

bool ZoomToFit(Station& st) {
  double max_lat = 0, min_lat = 60, max_lon = 0, min_lon = 99;
  bool any = false;
  for (int i = 1; i <= st.lists.plist_count && i < kListRows; ++i) {
    const std::string& rec = st.lists.plist[i];
    const double lat = Val(Mid(rec, 26, 2)) + Val(Mid(rec, 28, 5)) / 60;
    const double lon = Val(Mid(rec, 35, 3)) + Val(Mid(rec, 38, 5)) / 60;
    if (!(lat > 20 && lon > 63 && lon < 100)) continue;
    any = true;
    max_lat = std::max(max_lat, lat);
    min_lat = std::min(min_lat, lat);
    max_lon = std::max(max_lon, lon);
    min_lon = std::min(min_lon, lon);
  }
  // With no station inside the box there is nothing to fit: the view stays as it is.
  if (!any) return false;
  const double a = std::fabs(max_lat - min_lat) / 2, o = std::fabs(max_lon - min_lon) / 2;
  // The larger half-span decides, with latitude weighted by 1.3. Half-spans of 2 and 2 degrees
  // give b 121, which the next line raises to the power of two above it, 128. A single station
  // gives b 1 and range 2.
  const double b = 1.3 * a >= o ? 1 + 60 * a : 42 * o + 1;
  MapView& v = st.map;
  v.range = std::pow(2.0, static_cast<int>(std::log(b) / std::log(2.0)) + 1);
  // Only the centre and range change here; cos_lat and the drawn map stay as they were until the
  // caller selects the map and redraws.
  v.centre_lat = min_lat + a;
  v.centre_lon = min_lon + o;
  return true;
}

void CentreToCursor(const Station& st, int& bearing, int& distance) {
  const MapView& v = st.map;
  const double dx = (v.cursor_lon - v.centre_lon) * v.cos_lat;
  const double dy = v.cursor_lat - v.centre_lat;
  distance = static_cast<int>(std::sqrt(dx * dx + dy * dy) * 73);
  // Handled apart to avoid dividing by zero; a cursor exactly on the centre reads 0. Otherwise
  // positive dx is west, so equal dx and dy give 45 + 270 = 315, north-west.
  if (dx == 0) bearing = dy >= 0 ? 0 : 180;
  else bearing = static_cast<int>(std::atan(dy / dx) * 57.3) + (dx > 0 ? 270 : 90);
}

void RangeRings(Station& st) {
  Framebuffer& fb = MapScreen(st);
  const MapView& v = st.map;
  const int yc = static_cast<int>(Yc(st));
  // S times range is 10000, so the rings keep radii of about 196 and 98 pixels at every zoom,
  // provided S was set for the current range.
  Circle(fb, 320, yc, v.S * v.range / 51, 7);
  Circle(fb, 320, yc, v.S * v.range / 102, 7);
  if (v.range >= 512) return;
  int bearing = 0, distance = 0;
  CentreToCursor(st, bearing, distance);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", bearing);
  MapText(st, 4, 1, " B/R " + std::string(digits) + NumText(distance) + " mi");
  Box(fb, 0, 0, 123, 4 * H(st), 9);
  // Ends where the cursor was last drawn, perspective included, whereas the bearing above comes
  // from its latitude and longitude.
  Line(fb, 320, yc, static_cast<int>(v.cursor_x), static_cast<int>(v.cursor_y), 7, 0x00FF);
}

void SaveView(Station& st, int n) {
  // The number is used directly as the array index, so this test also keeps the writes inside the
  // ten entries.
  if (n != 3 && n != 5 && n != 7 && n != 9) return;
  st.map.saved_lat[n] = st.map.centre_lat;
  st.map.saved_lon[n] = st.map.centre_lon;
  st.map.saved_range[n] = st.map.range;
}

}  // namespace velk
