// The CAP grid plot: sectional chart outlines, their quarter-degree grid and cell numbers.
#include "map/capgrid.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "map/view.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

namespace {

// Draws the quarter-degree search grid and chart outlines over the map, labelling charts or cells
// according to the range. CapGridPlot has the chart table loaded when needed, then projects
// corners held in degrees with west longitude positive, so an east edge comes from subtracting
// cell widths. The table lives in st.capgrid; a failed read leaves it empty, and the grid lines
// are still drawn. CapChartAt picks the chart whose cells get numbers.
constexpr double kCell = 0.25;         // degrees per cell each way
constexpr double kEighth = 0.125;      // the quartered cells' lines
constexpr int kGridColour = 13;
constexpr int kChartColour = 14;
constexpr int kReadoutRows = 4;        // the cursor readout's text rows and columns
constexpr int kReadoutColumns = 16;

// Text ending at a point, one text row higher, as the map's border names are written; never
// over the cursor readout (rows 1-4, columns 1-16).
void TextEndingAt(Station& st, double x, double y, const std::string& text) {
  const int h = H(st), r = R(st);
  const int len = static_cast<int>(text.size());
  // These bounds keep row and column at 1 or more and the text short of the right edge. Three
  // characters at x = 320 start at column 40 - 3 = 37 and fill columns 37 to 39.
  if (len == 0 || !(2 * h < y && y < h * (r - 1) && 8 * len + 8 < x && x < 632)) return;
  const int row = static_cast<int>(std::lround(y / h)) - 1;
  const int col = static_cast<int>(std::lround(x / 8 - len));
  if (row <= kReadoutRows && col <= kReadoutColumns) return;
  MapText(st, row, col, text);
}

}  // namespace

int ParseCapCharts(CapGridState& grid, const std::vector<std::string>& lines) {
  grid.count = 0;
  grid.lines_skipped = 0;
  for (const std::string& line : lines) {
    if (Trim(line).empty()) continue;
    CapChart c;
    c.name = RTrim(Left(line, 6));
    double cols = 0, rows = 0;
    // Whole, positive cell counts are required before the casts to int below. The last test keeps
    // the south edge on the globe: north 49 with 16 rows gives 49 - 4 = 45.
    const bool ok = !Trim(c.name).empty() && ReadPlainNumber(Mid(line, 8, 5), c.north) &&
                    ReadPlainNumber(Mid(line, 14, 5), c.west) && ReadPlainNumber(Mid(line, 20, 2), cols) &&
                    ReadPlainNumber(Mid(line, 23, 2), rows) && std::fabs(c.north) <= 90 &&
                    std::fabs(c.west) <= 180 && cols >= 1 && rows >= 1 &&
                    cols == std::floor(cols) && rows == std::floor(rows) &&
                    c.north - rows * kCell >= -90;
    if (!ok || grid.count >= kCapCharts) {
      ++grid.lines_skipped;
      continue;
    }
    c.columns = static_cast<int>(cols);
    c.rows = static_cast<int>(rows);
    grid.charts[grid.count++] = c;
  }
  return grid.count;
}

int LoadCapCharts(Station& st) {
  CapGridState& grid = st.capgrid;
  if (grid.loaded) return 0;
  std::vector<std::string> lines;
  const int err = ReadStationFile(st, kCapGridFile, lines);
  if (err != 0) {
    grid.count = 0;
    return err;
  }
  ParseCapCharts(grid, lines);
  grid.loaded = true;
  return 0;
}

// Where areas overlap the later chart wins, since the loop runs on after a match. A point exactly
// on a shared edge belongs to neither chart.
int CapChartAt(const CapGridState& grid, double lat, double lon_west) {
  int found = -1;
  for (int i = 0; i < grid.count; ++i) {
    const CapChart& c = grid.charts[i];
    const double south = c.north - c.rows * kCell, east = c.west - c.columns * kCell;
    if (c.north > lat && lat > south && c.west > lon_west && lon_west > east) found = i;
  }
  return found;
}

void CapGridPlot(Station& st) {
  if (!st.platform) return;
  LoadCapCharts(st);
  const MapView& v = st.map;
  Framebuffer& fb = MapScreen(st);
  const double k = K(st), yc = Yc(st), sa = v.S * v.A, sk = v.S * k;
  if (!(sa > 0) || !(sk > 0)) return;
  const int bottom = Px(350 * k);

  if (v.range <= 64) {
    // Lines are counted outward from the whole degree east and south of the centre. At longitude
    // 84.3, f is 0.3, and i = 2 puts x1 on 83.75 and x2 on 84.25.
    const double f = v.centre_lon - std::floor(v.centre_lon);
    const double g = v.centre_lat - std::floor(v.centre_lat);
    for (int i = 0; i < kMaxGridLines; ++i) {
      const double p = i * kEighth;
      const double x1 = (f + p) * sa + 320, x2 = (f - p) * sa + 320;
      const double y1 = (g + p) * sk + yc, y2 = (g - p) * sk + yc;
      // x1 and y1 grow with i, so the loop ends once both are past the reach; until then the tests
      // below can stop one axis alone.
      if (x1 >= kGridReach && y1 >= kGridReach * k) break;
      const bool quarter = i % 2 == 0;
      if (!quarter && v.range > 16) continue;
      const uint16_t pattern = quarter ? 0xFFFF : 0x1111;
      for (double x : {x1, x2})
        if (x1 < kGridReach && x >= 0 && x < fb.width) Line(fb, Px(x), 0, Px(x), bottom, kGridColour, pattern);
      for (double y : {y1, y2})
        if (y1 < kGridReach * k && y >= 0 && y < fb.height) Line(fb, 0, Px(y), 639, Px(y), kGridColour, pattern);
    }
  }

  if (st.screen != Screen::Map) return;
  const CapGridState& grid = st.capgrid;
  for (int i = 0; i < grid.count; ++i) {
    const CapChart& c = grid.charts[i];
    const double south = c.north - c.rows * kCell, east = c.west - c.columns * kCell;
    const double x1 = ProjectLon(st, c.west), y1 = ProjectLat(st, c.north);
    const double x2 = ProjectLon(st, east), y2 = ProjectLat(st, south);
    Box(fb, Px(x1), Px(y1), Px(x2), Px(y2), kChartColour);
    if (v.range > 64) TextEndingAt(st, x2, y2, RTrim(Left(c.name, 6)));
  }
  const int chart = CapChartAt(grid, v.cursor_lat, v.cursor_lon);
  if (v.range > 64 || chart < 0) return;
  const CapChart& c = grid.charts[chart];
  int n = 1;
  // Numbers run west to east, then down: with 28 columns the second row starts at 29. n advances
  // in the loop header, so cells skipped as off screen still use up their number.
  for (int r = 1; r <= c.rows; ++r) {
    for (int col = 1; col <= c.columns; ++col, ++n) {
      const double x = ProjectLon(st, c.west - kCell * col), y = ProjectLat(st, c.north - kCell * r);
      if (x < -8 || x > 700 || y < -14 || y > 400) continue;
      TextEndingAt(st, x, y, Right("  " + IntText(n), 3));
    }
  }
}

}  // namespace velk
