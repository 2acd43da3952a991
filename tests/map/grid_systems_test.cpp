// Grid systems: national grid references, locators, the grid-square and CAP plots, Find by square.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "map/capgrid.h"
#include "map/dx_map.h"
#include "map/grid_plots.h"
#include "map/mapdraw_lines.h"
#include "protocol/gridsquare.h"
#include "map/ngr.h"
#include "protocol/dx.h"
#include "protocol/position.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

using maptest::MapStation;

// Longitudes count positive to the west here, so the survey's point at 1 43' 4.5177" E is passed
// with a minus sign, while London, the Highlands and Cornwall have plain positive values.
TEST(Ngr, GridReferencesByTheOrdnanceSurveySeries) {
  // The survey's own worked example (52 39' 27.2531" N, 1 43' 4.5177" E): 651409.903 E,
  // 313177.270 N; and central London.
  const NgrRef norfolk = NationalGrid(52 + 39 / 60.0 + 27.2531 / 3600, -(1 + 43 / 60.0 + 4.5177 / 3600));
  // Eastings and northings are in units of 100 m with the remainder cut off, not rounded:
  // 313177.270 m is 3131.77 units and must give 3131, not 3132.
  EXPECT_EQ(norfolk.easting, 6514);
  EXPECT_EQ(norfolk.northing, 3131);
  // The two letters replace the hundreds of kilometres, so the leading digit goes: 6514 becomes
  // 514 and 3131 becomes 131.
  EXPECT_EQ(NgrText(norfolk), "TG 514 131");
  EXPECT_EQ(Left(NgrText(NationalGrid(51.5, 0.1)), 2), "TQ");
  EXPECT_EQ(Left(NgrText(NationalGrid(57.1, 4.2)), 2), "NH");   // the Highlands
  EXPECT_EQ(Left(NgrText(NationalGrid(50.1, 5.5)), 2), "SW");   // Cornwall
}

TEST(Ngr, CursorReadoutOnlyOverGreatBritain) {
  MapStation m(51.5, 0.1, 64);
  ShowNgr(*m.st);
  EXPECT_EQ(Left(m.Row(4), 8), " NGR TQ ");
  EXPECT_EQ(m.st->trace, "in NGR");
  // Only the latitude moves, to a point south of the area. The second call has to wipe the readout
  // that the first one left in row 4.
  m.st->map.cursor_lat = 48.9;
  ShowNgr(*m.st);
  EXPECT_EQ(m.Row(4), "");
  // With west positive, 9 lies too far west and -2.5 (2.5 E) too far east, while 2 E at 60 N is
  // still inside.
  EXPECT_FALSE(InNgrArea(51, 9));
  EXPECT_FALSE(InNgrArea(51, -2.5));
  EXPECT_TRUE(InNgrArea(60, -2));
}

TEST(Locator, SixCharactersOfAnyPoint) {
  const struct {
    double lat, lon;
    const char* locator;
  } cases[] = {
      {38.9, 77.0, "FM18mv"},  {51.5, 0.1, "IO91wm"},   {-33.5, -151.25, "QF56pm"},
      {38.5, 76.0, "FM28am"},  {0, 0, "JJ00aa"},       {-90, 180, "AA00aa"},  {89.999, -179.99, "RR99xx"},
  };
  // Worked for 38.9 N, 77 W: 103 degrees east of 180 W is field F (5 x 20), square 1 and 1 degree
  // over, which is 12 steps of 5 minutes, m. 128.9 degrees from the south pole is M, 8, and 0.9 x
  // 24 = 21, v. The poles and the date line must stay within A to R and a to x.
  for (const auto& c : cases) EXPECT_EQ(Locator(c.lat, c.lon), c.locator) << c.lat << " " << c.lon;
}

TEST(GridSquare, LettersOutOfRangeAndJitterThatWouldLeaveTheSquare) {
  Station st;
  // Each text breaks one place of the pattern: field letters end at R, the last pair at X, and the
  // fourth character must be a digit. Refusal shows as an empty position.
  for (const char* text : {"[SA00]", "[AS00]", "[FM18ZZ]", "[FM18L!]", "[fm1x]"}) {
    const GridSquare g = parseGdSq(st, text, 0, "ABCD");
    EXPECT_EQ(g.position, "") << text;
  }
  // The keys mix letters, digits, punctuation and 0xff bytes, which are negative where char is
  // signed. An offset worked out from any of them must still land inside the square.
  for (const char* key : {"ZZZZ", "0000", "\xff\xff\xff\xff", "!!!!"}) {
    for (const char* square : {"[FM18]", "[FM18LV]"}) {
      const GridSquare g = parseGdSq(st, square, 0, key);
      ASSERT_FALSE(g.position.empty()) << square << " " << key;
      double lat, lon, north, south, west, east;
      // The position text starts at the second character: 8 for the latitude, a slash and 9 for
      // the longitude make 18.
      PositionTextToDegrees(Mid(g.position, 2, 18), lat, lon);
      ASSERT_TRUE(SquareBounds(Mid(square, 2, static_cast<int>(strlen(square)) - 2), north, south, west, east));
      // The text drops the minutes' decimals, so allow that much below the edges.
      EXPECT_TRUE(lat >= south - 0.02 && lat < north) << square << " " << key << " " << lat;
      // West is the larger number, so the comparison runs the other way from latitude. A lost
      // fraction of a minute is under 0.0167 degrees, which the 0.02 covers.
      EXPECT_TRUE(lon <= west && lon > east - 0.02) << square << " " << key << " " << lon;
    }
  }
  st.settings.cw_enabled = -1;
  EXPECT_EQ(parseGdSq(st, "[fm18]", 0, "ABCD").cw, "FM18");
}

TEST(GridSqPlot, SquareLinesAndTheLocator) {
  MapStation m(38.5, 77.0, 512);  // squares: 2 degrees by 1
  ASSERT_LT(m.st->map.range, 600);
  GridSqPlot(*m.st);
  const MapView& v = m.st->map;
  // The meridian 76 W and the parallel 38 N are square edges.
  const int x = static_cast<int>(std::lround(ProjectLon(*m.st, 76)));
  const int y = static_cast<int>(std::lround(ProjectLat(*m.st, 38)));
  EXPECT_EQ(Point(m.fb(), x, 200), 1);
  EXPECT_EQ(Point(m.fb(), 300, y), 1);
  // Squares are 2 degrees wide counted from 180 W, so their edges fall on even meridians and 77 W
  // runs through the middle of one.
  const int odd = static_cast<int>(std::lround(ProjectLon(*m.st, 77)));
  EXPECT_NE(Point(m.fb(), odd, 200), 1);
  EXPECT_EQ(m.Row(4), " Grid-SQ " + Locator(v.cursor_lat, v.cursor_lon));
  // The cursor's first moves keep the locator up to date; a redraw ends it.
  for (double lat : {38.2, 37.6}) {
    // Moving to 38.2 stays in square FM18 and 37.6 crosses into FM17, so both the small letters
    // and the square digits have to follow the cursor.
    m.st->map.cursor_lat = lat;
    PlotCur(*m.st);
    EXPECT_EQ(m.Row(4), " Grid-SQ " + Locator(lat, v.cursor_lon)) << lat;
  }
  RedrawMap(*m.st);
  PlotCur(*m.st);
  EXPECT_EQ(m.Row(4), "");
  // Fields at long ranges: 20 by 10 degrees.
  MapStation w(15, 0, 8192);
  GridSqPlot(*w.st);
  EXPECT_EQ(Point(w.fb(), static_cast<int>(std::lround(ProjectLon(*w.st, 20))), 100), 1);
  EXPECT_EQ(Point(w.fb(), 300, static_cast<int>(std::lround(ProjectLat(*w.st, 10)))), 1);
}

TEST(CapGrid, ChartFileRecordsAndBrokenLines) {
  CapGridState grid;
  const std::vector<std::string> lines = {
      "ALBUQU 36    109   28 16", "WASHIN 40    79    28 16", "BROKEN 4x    79    28 16",
      "NOCOLS 40    79       16", "", "SOUTH  -89   10    04 08",
  };
  // Two lines are good and three are counted as skipped; the blank line counts as neither. One bad
  // line does not stop the lines after it from being read.
  EXPECT_EQ(ParseCapCharts(grid, lines), 2);
  EXPECT_EQ(grid.lines_skipped, 3);
  EXPECT_EQ(grid.charts[1].name, "WASHIN");
  EXPECT_EQ(grid.charts[1].columns, 28);
  EXPECT_EQ(CapChartAt(grid, 38.9, 77.0), 1);
  EXPECT_EQ(CapChartAt(grid, 40.0, 77.0), -1);  // the edge is outside
  std::vector<std::string> many(50, "ALBUQU 36    109   28 16");
  // Fifty valid lines are more than the table holds; reading stops at its size.
  EXPECT_EQ(ParseCapCharts(grid, many), kCapCharts);
}

TEST(CapGrid, PlotNumbersTheChartUnderTheCursorAndNamesChartsFarOut) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "velk-capgrid-test";
  std::filesystem::create_directories(home / "SYSTEM");
  std::ofstream(home / "SYSTEM" / "CAPGRID.dat") << "WASHIN 40    79    28 16\r\nNEWYOR 44    77    32 16\r\n";
  MapStation m(38.93, 76.6, 16);
  m.st->home = home;
  CapGridPlot(*m.st);
  EXPECT_EQ(m.st->capgrid.count, 2);
  // Cell 1 of WASHIN ends at 39.75 N, 78.75 W; the cursor's cell is near the middle.
  std::string grid = TextGrid(m.fb());
  // Cells are a quarter degree and numbered row by row from the north-west corner. The cursor is
  // 1.07 degrees south of 40 N (row 4 from 0) and 2.4 degrees east of 79 W (column 10 from 1), so
  // the number is 4 x 28 + 10 = 122.
  EXPECT_NE(grid.find(Right("  " + IntText(4 * 28 + 10), 3)), std::string::npos);
  EXPECT_GT(m.Count(13), 0);
  // At range 64 the cell numbers fill the screen, but never the cursor readout.
  MapStation near(38.93, 76.6, 64);
  near.st->home = home;
  PlotCur(*near.st);
  std::vector<std::string> readout;
  for (int r = 1; r <= 4; ++r) readout.push_back(Fit(near.Row(r), 16));
  CapGridPlot(*near.st);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(Fit(near.Row(r), 16), readout[r - 1]) << r;
  MapStation far(40, 77, 512);
  far.st->home = home;
  CapGridPlot(*far.st);
  grid = TextGrid(far.fb());
  EXPECT_NE(grid.find("WASHIN"), std::string::npos);
  EXPECT_NE(grid.find("NEWYOR"), std::string::npos);
  EXPECT_EQ(far.Count(13), 0);  // no grid lines above range 64
  EXPECT_GT(far.Count(14), 0);
  std::filesystem::remove_all(home);
  MapStation missing(40, 77, 512);
  missing.st->home = home;
  CapGridPlot(*missing.st);
  // The directory is gone by now, so the chart file cannot be opened. The plot returns normally,
  // with the error in last_error and an empty table.
  EXPECT_NE(missing.st->last_error, 0);
  EXPECT_EQ(missing.st->capgrid.count, 0);
}

TEST(DxPrefixMap, PrefixesAtTheirPlacesInsideTheMapOnly) {
  MapStation m(36, -138, 1024);  // Japan
  m.st->dx.table_read = true;
  // Tokyo and Seoul inside; Cape Town far outside, an unplaced entry left out.
  ParseDxPrefixes(m.st->dx, {"JA,36,-140", "HL,37,-127", "ZS,-34,-18", "#:,0,0"});
  DxPrefixMap(*m.st);
  EXPECT_EQ(m.st->trace, "In DxPrefixMap");
  for (const char* shown : {"JA", "HL"}) {
    const DxPrefix* e = FindDxPrefix(m.st->dx, shown);
    ASSERT_NE(e, nullptr);
    const double x = ProjectLon(*m.st, e->lon), y = ProjectLat(*m.st, e->lat);
    ASSERT_TRUE(x > 8 && x < 616 && y > H(*m.st) && y < 349) << shown;
    // Cells are 8 pixels wide and H high, and Row and Mid count from 1. The label therefore starts
    // two cells to the right of the cell that holds the point.
    EXPECT_EQ(Mid(m.Row(static_cast<int>(y / H(*m.st)) + 1), static_cast<int>(x / 8) + 3, 2), shown);
  }
  const std::string grid = TextGrid(m.fb());
  for (const char* hidden : {"#:", "ZS"}) EXPECT_EQ(grid.find(hidden), std::string::npos) << hidden;
}

}  // namespace
}  // namespace velk
