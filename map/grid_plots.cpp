// Grid-square overlays: the PLOTS "GridSq" lines, the cursor's locator and Find by grid square.
#include "map/grid_plots.h"

#include <algorithm>
#include <cmath>

#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "protocol/gridsquare.h"
#include "map/view.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "protocol/position.h"

namespace velk {

namespace {

constexpr int kGridColour = 1;
constexpr int kLocatorRow = 4;

// Clamping the floored value to 0..count-1 means rounding at the top edge of a step cannot produce
// a character past the last one of its range.
char Pick(char base, double v, int count) {
  return static_cast<char>(base + std::clamp(static_cast<int>(std::floor(v)), 0, count - 1));
}

}  // namespace

std::string Locator(double lat, double lon_west) {
  // Turns west-positive longitude into degrees eastward from the 180 degree meridian. std::fmod
  // keeps the sign of its argument, so a negative remainder is lifted by 360.
  double l = std::fmod(180 - lon_west, 360);
  if (l < 0) l += 360;
  // The cap keeps the pole in the topmost square: a full 180 would leave remainder 0 in the digit
  // step and name the bottom of the field.
  const double p = std::clamp(lat + 90, 0.0, 179.999999);
  std::string s;
  // Latitude 38.9 and longitude 77.05 give l = 102.95 and p = 128.9, so the steps pick 5, 12, 1,
  // 8, 11 and 21, which is "FM18lv".
  s += Pick('A', l / 20, 18);
  s += Pick('A', p / 10, 18);
  s += Pick('0', std::fmod(l, 20) / 2, 10);
  s += Pick('0', std::fmod(p, 10), 10);
  s += Pick('a', std::fmod(l, 2) * 12, 24);
  s += Pick('a', std::fmod(p, 1) * 24, 24);
  return s;
}

bool SquareBounds(const std::string& square, double& north, double& south, double& west,
                  double& east) {
  const std::string s = Upper(square);
  if (s.size() != 4 && s.size() != 6) return false;
  auto in = [](char c, char lo, char hi) { return c >= lo && c <= hi; };
  if (!in(s[0], 'A', 'R') || !in(s[1], 'A', 'R') || !in(s[2], '0', '9') || !in(s[3], '0', '9'))
    return false;
  // w is the west edge and so the south edge. "FM18" gives w = 180 - 100 - 2 = 78 and so = -90 +
  // 120 + 8 = 38.
  double w = 180 - 20.0 * (s[0] - 'A') - 2.0 * (s[2] - '0');
  double so = -90 + 10.0 * (s[1] - 'A') + (s[3] - '0');
  double width = 2, height = 1;
  if (s.size() == 6) {
    if (!in(s[4], 'A', 'X') || !in(s[5], 'A', 'X')) return false;
    width = 5.0 / 60;
    height = 2.5 / 60;
    w -= width * (s[4] - 'A');
    so += height * (s[5] - 'A');
  }
  west = w;
  // Longitude grows westward, so the east edge is the smaller number.
  east = w - width;
  south = so;
  north = so + height;
  return true;
}

void GridSqPlot(Station& st) {
  if (!st.platform) return;
  const MapView& v = st.map;
  Framebuffer& fb = MapScreen(st);
  const double k = K(st), yc = Yc(st), sa = v.S * v.A, sk = v.S * k;
  if (!(sa > 0) || !(sk > 0)) return;
  const double u = v.range >= 600 ? 10 : 1;
  const double c = v.centre_lat - u * std::floor(v.centre_lat / u);
  const double d = v.centre_lon - u * std::floor(v.centre_lon / u);
  // Vertical lines belong on multiples of 2u. An odd count of u below the centre shifts the start
  // by u: at 77.05 with u = 1, floor gives 38 against 38.5, so the first pair falls on 76 and 78.
  const double e0 = std::floor(v.centre_lon / (2 * u)) != std::floor(v.centre_lon / u) / 2 ? u : 0;
  const int bottom = Px(350 * k);
  for (int i = 0; i < kMaxGridLines; ++i) {
    const double e = e0 + 2 * u * i;
    const double x1 = 320 + sa * (d + e), x2 = 320 + sa * (d - e);
    if (x1 >= kGridReach) break;
    for (double x : {x1, x2})
      if (x >= 0 && x < fb.width) Line(fb, Px(x), 0, Px(x), bottom, kGridColour);
  }
  for (int i = 0; i < kMaxGridLines; ++i) {
    const double b = u * i;
    const double y1 = k * v.S * (c + b) + yc, y2 = k * v.S * (c - b) + yc;
    if (y1 >= kGridReach * k) break;
    for (double y : {y1, y2})
      if (y >= 0 && y < fb.height) Line(fb, 0, Px(y), 639, Px(y), kGridColour);
  }
  // This flag lasts until RedrawMap clears it.
  st.map.grid_locator = true;
  ShowLocator(st);
}

void ShowLocator(Station& st) {
  if (!st.platform) return;
  const int h = H(st);
  MapText(st, kLocatorRow, 1, " Grid-SQ " + Locator(st.map.cursor_lat, st.map.cursor_lon));
  Box(MapScreen(st), 0, 3 * h, 123, 4 * h, 10);
}

bool FindGridSquare(Station& st, const std::string& answer) {
  std::string square = Trim(answer);
  // With the bracket closed, the later Mid calls can strip one character from each end.
  if (Right(square, 1) != "]") square += "]";
  const GridSquare g = parseGdSq(st, square, 0, "ABCD");
  if (g.position.empty()) {
    PromptFailure(st, Mid(square, 2, static_cast<int>(square.size()) - 2) + " IS NOT A GRID SQUARE!");
    return false;
  }
  MapView& v = st.map;
  PositionTextToDegrees(Mid(g.position, 2, 18), v.centre_lat, v.centre_lon);
  if (v.range < 128) v.range = 64;
  if (v.range > 512) v.range = 512;
  v.cursor_lat = v.centre_lat;
  v.cursor_lon = v.centre_lon;
  SelectMapAndRedraw(st);
  // The outline has to follow the redraw, which would otherwise wipe it.
  double north, south, west, east;
  if (st.platform && SquareBounds(Mid(square, 2, static_cast<int>(square.size()) - 2), north, south, west, east)) {
    Box(MapScreen(st), Px(ProjectLon(st, west)), Px(ProjectLat(st, north)), Px(ProjectLon(st, east)),
        Px(ProjectLat(st, south)), 14);
  }
  return true;
}

}  // namespace velk
