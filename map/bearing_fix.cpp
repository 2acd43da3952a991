// Where the DF bearing lines of several stations cross: a least-squares fix on the map's flat
// projection, its mark on the map and its figures below the cursor readout.
#include "map/bearing_fix.h"

#include <cmath>
#include <cstdio>

#include "core/limits.h"
#include "core/station.h"
#include "core/text.h"
#include "map/df_plots_state.h"
#include "map/view.h"
#include "platform/framebuffer.h"
#include "protocol/position.h"

namespace velk {

namespace {

// Finds where direction-finding bearings meet and shows the spot on the map. Records that carry a
// usable bearing become lines, which are laid on a flat plane in miles around their mean position.
// Lines that cross no other are set aside, a least-squares point is fitted to the rest, and the
// fit is repeated while a line turns out to point away from it or lie too far off. Both the map
// mark and the cursor readout compute the fix afresh from the station list, so no result is
// stored; only the flag that the readout is on screen is kept.
constexpr double kMilesPerDegree = 69.05;   // statute miles per degree of latitude
constexpr double kParallel = 0.01745;       // sin 1 degree: lines closer than this never cross
constexpr double kNearPixels = 8;           // cursor distance at which the readout shows the fix
constexpr int kFixRow = 5;                  // first text row of the fix readout

bool ThreeDigits(const std::string& s) {
  if (s.size() != 3) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// A line on the flat projection: point (miles east, miles north) and unit direction.
struct Flat {
  double x, y, ux, uy;
};

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Where lines a and b cross ahead of both within the reach; false when they do not.
bool Crossing(const Flat& a, const Flat& b, double& x, double& y) {
  // The cross product of unit directions is the sine of the angle between them. For a from (0,0)
  // heading east and b from (10,-10) heading north, c is 1 and ta and tb are both 10, so they meet
  // at (10,0).
  const double c = Cross(a.ux, a.uy, b.ux, b.uy);
  if (std::fabs(c) < kParallel) return false;
  const double wx = b.x - a.x, wy = b.y - a.y;
  const double ta = Cross(wx, wy, b.ux, b.uy) / c, tb = Cross(wx, wy, a.ux, a.uy) / c;
  // A bearing points one way only, so a crossing behind either station does not count.
  if (ta <= 0 || tb <= 0 || ta > kBearingReach_mi || tb > kBearingReach_mi) return false;
  x = a.x + ta * a.ux;
  y = a.y + ta * a.uy;
  return true;
}

// Least-squares point of the lines flagged in use; false when they are (nearly) parallel.
bool LeastSquares(const std::vector<Flat>& f, const std::vector<bool>& use, double& x, double& y) {
  double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (!use[i]) continue;
    // With (nx, ny) a unit normal, nx*x + ny*y - d is the distance of a point from the line; the
    // sums are the normal equations that minimise its squares.
    const double nx = f[i].uy, ny = -f[i].ux;  // across the line
    const double d = nx * f[i].x + ny * f[i].y;
    a11 += nx * nx;
    a12 += nx * ny;
    a22 += ny * ny;
    b1 += nx * d;
    b2 += ny * d;
  }
  const double det = a11 * a22 - a12 * a12;
  // Written as a negated test so that a NaN determinant is refused as well.
  if (!(std::fabs(det) > 1e-9)) return false;
  x = (b1 * a22 - b2 * a12) / det;
  y = (a11 * b2 - a12 * b1) / det;
  return std::isfinite(x) && std::isfinite(y);
}

// Flags the lines in use that cross another line in use; returns how many.
int MarkCrossing(const std::vector<Flat>& f, std::vector<bool>& use) {
  // Kept apart from use so that the pairs are all judged by the flags as they came in.
  std::vector<bool> crossing(f.size(), false);
  for (size_t i = 0; i < f.size(); ++i) {
    for (size_t j = i + 1; j < f.size(); ++j) {
      double x = 0, y = 0;
      if (use[i] && use[j] && Crossing(f[i], f[j], x, y)) crossing[i] = crossing[j] = true;
    }
  }
  int n = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    use[i] = crossing[i];
    n += crossing[i];
  }
  return n;
}

bool FixPixel(const Station& st, const BearingFix& fix, double& x, double& y) {
  x = ProjectLon(st, fix.lon);
  y = ProjectLat(st, fix.lat);
  // The limit also keeps the later rounding to int in range.
  return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < kFarPixels && std::fabs(y) < kFarPixels;
}

std::string SpreadText(double mi) {
  char text[16];
  std::snprintf(text, sizeof text, mi < 10 ? "%.1f" : "%.0f", mi > 9999 ? 9999.0 : mi);
  return text;
}

}  // namespace

bool RecordBearing(const std::string& record, double& bearing_deg) {
  if (Mid(record, 44, 1) != "\\") return false;
  const std::string b = Mid(record, 53, 3), hq = Mid(record, 57, 3);
  if (!ThreeDigits(b) || !ThreeDigits(hq)) return false;
  const double bearing = Val(b), h = Val(hq);
  // Just the last two digits count, so "500" has quality 0 and is refused while "360" has 60.
  const int quality = static_cast<int>(h) % 100;  // the line's dash pattern: 0 draws nothing
  if (bearing < 1 || bearing > 360 || quality == 0) return false;
  const RecordPosition p = TextToPosition(record);
  // Exactly 0,0 is taken as no position.
  if (p.lat == 0 && p.lon == 0) return false;
  bearing_deg = bearing;
  return true;
}

std::vector<BearingLine> BearingLines(const Station& st) {
  std::vector<BearingLine> lines;
  // The count is used as the last row's index, so the loop includes it; the limit keeps it inside
  // the list.
  const int last = std::min(st.lists.plist_count, kListRows - 1);
  for (int i = 0; i <= last; ++i) {
    BearingLine line;
    if (!RecordBearing(st.lists.plist[i], line.bearing_deg)) continue;
    const RecordPosition p = TextToPosition(st.lists.plist[i]);
    line.row = i;
    line.lat = p.lat;
    line.lon = p.lon;
    lines.push_back(line);
  }
  return lines;
}

BearingFix FixFromLines(const std::vector<BearingLine>& lines) {
  BearingFix fix;
  if (lines.size() < 2) return fix;
  double lat0 = 0, lon0 = 0;
  for (const BearingLine& l : lines) {
    lat0 += l.lat;
    lon0 += l.lon;
  }
  lat0 /= lines.size();
  lon0 /= lines.size();
  // A degree of longitude shrinks with latitude; one factor, taken at the mean latitude, serves
  // all the lines.
  const double c = std::cos(lat0 / 57.29578);
  std::vector<Flat> f;
  for (const BearingLine& l : lines) {
    const double b = l.bearing_deg / 57.29578;
    // Longitude counts positive to the west, hence the minus sign for miles east. Bearings run
    // clockwise from north, so the sine is the east part.
    f.push_back({-(l.lon - lon0) * c * kMilesPerDegree, (l.lat - lat0) * kMilesPerDegree,
                 std::sin(b), std::cos(b)});
  }
  std::vector<bool> use(f.size(), true);
  double x = 0, y = 0;
  // Dropping a line moves the point and can leave another line without a crossing, so both steps
  // are repeated. Each further round has lost at least one line, which bounds the loop.
  for (size_t round = 0; round <= f.size(); ++round) {
    if (MarkCrossing(f, use) < 2 || !LeastSquares(f, use, x, y)) return fix;
    bool dropped = false;
    for (size_t i = 0; i < f.size(); ++i) {
      if (!use[i]) continue;
      // Distance along the bearing to the point nearest the fix; zero or less means the fix lies
      // behind the station.
      const double t = (x - f[i].x) * f[i].ux + (y - f[i].y) * f[i].uy;
      if (t <= 0 || t > kBearingReach_mi) {
        use[i] = false;
        dropped = true;
      }
    }
    if (!dropped) break;
    if (round == f.size()) return fix;
  }
  double sum = 0;
  int crossings = 0, n = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (!use[i]) continue;
    ++n;
    for (size_t j = i + 1; j < f.size(); ++j) {
      double cx = 0, cy = 0;
      if (use[j] && Crossing(f[i], f[j], cx, cy)) {
        // The spread is the root mean square distance of the pair crossings from the fix:
        // crossings 3 and 4 miles off give about 3.5. Two lines alone meet at the fix itself, so
        // their spread is practically 0.
        sum += (cx - x) * (cx - x) + (cy - y) * (cy - y);
        ++crossings;
      }
    }
  }
  if (n < 2) return fix;
  fix.found = true;
  fix.lines = n;
  fix.spread_mi = crossings > 0 ? std::sqrt(sum / crossings) : 0;
  fix.lat = lat0 + y / kMilesPerDegree;
  // Undoes the projection above with the same factor and sign.
  fix.lon = lon0 - x / (c * kMilesPerDegree);
  return fix;
}

BearingFix CurrentFix(const Station& st) { return FixFromLines(BearingLines(st)); }

void DrawFixMark(Station& st) {
  const MapView& v = st.map;
  if (!v.features.headings || v.perspective) return;
  const BearingFix fix = CurrentFix(st);
  double x = 0, y = 0;
  if (!fix.found || !FixPixel(st, fix, x, y)) return;
  Framebuffer& fb = MapScreen(st);
  const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
  Circle(fb, ix, iy, 5, kLightMagenta);
  Circle(fb, ix, iy, 2, kLightMagenta);
  const double spread_px = fix.spread_mi * v.S / 51;
  // Drawn only when it would stand clear of the fixed circles of radius 5 and 2.
  if (spread_px > 8 && spread_px < kFarPixels) Circle(fb, ix, iy, spread_px, kMagenta);
}

void FixReadout(Station& st) {
  DfPlotsState& df = st.df;
  const MapView& v = st.map;
  const BearingFix fix = CurrentFix(st);
  double x = 0, y = 0;
  // The order matters: FixPixel sets x and y, which the distance test then reads.
  const bool near = fix.found && !v.perspective && st.screen == Screen::Map &&
                    FixPixel(st, fix, x, y) && std::hypot(x - v.cursor_x, y - v.cursor_y) <= kNearPixels;
  Framebuffer& fb = MapScreen(st);
  const int h = H(st);
  if (near) {
    const std::string lat = LatitudeText(fix.lat), lon = LongitudeText(fix.lon);
    MapText(st, kFixRow, 1, " Fix  " + Left(lat, 2) + " " + Right(lat, 6));
    MapText(st, kFixRow + 1, 1, " Fix " + Left(lon, 3) + " " + Right(lon, 6));
    MapText(st, kFixRow + 2, 1,
            Fit(" " + IntText(fix.lines) + " brgs \xF1" + SpreadText(fix.spread_mi) + "mi", 15));
    Box(fb, 0, (kFixRow - 1) * h, 123, (kFixRow + 2) * h, kLightMagenta);
    df.fix_readout_shown = true;
  } else if (df.fix_readout_shown) {
    for (int r = kFixRow; r <= kFixRow + 2; ++r) MapText(st, r, 1, Spaces(16));
    Box(fb, 0, (kFixRow - 1) * h, 123, (kFixRow + 2) * h, kBlack);
    df.fix_readout_shown = false;
  }
}

}  // namespace velk
