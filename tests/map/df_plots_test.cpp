// Tests of the DF plots: signal-strength circles in their order, fade points and their
// bisectors, and the expiry of the own temporary bearing.
#include "map/df_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/lists.h"
#include "map/df_plots_state.h"
#include "map/mapfiles.h"
#include "map/phg.h"
#include "map/plot.h"
#include "protocol/position.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using maptest::MapStation;
using maptest::Record;

// A station directory with one small map around the test area.
struct MapDir {
  fs::path root;
  MapDir() {
    root = fs::temp_directory_path() / ("velk_dfplots_" + std::to_string(getpid()));
    fs::create_directories(root / "MAPS");
    std::ofstream(root / "MAPLIST.VLK") << " 38.97\r\n 76.48\r\n 16\r\n 0\r\n* BEGIN *\r\n"
                                        << "area.map, 38.97, 76.48, 9000\r\n";
    std::ofstream(root / "MAPS" / "area.map")
        << " 38.97\r\n 76.48\r\n 100\r\n 0\r\n 0\r\n 0\r\n 0\r\n-\r\n 0, 1, 3\r\n 10, 10\r\n 20, 20\r\n 0, -1, 0\r\n";
  }
  ~MapDir() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// A station at range 64 with that map read and no call labels.
struct MappedStation {
  MapDir dir;
  MapStation s{38.97, 76.48, 64};
  Station& st = *s.st;
  MappedStation() {
    st.home = dir.root;
    EXPECT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
    st.map.features.calls = false;
  }
};

int Px(const Station& st, double lon) { return static_cast<int>(std::lround(ProjectLon(st, lon))); }
int Py(const Station& st, double lat) { return static_cast<int>(std::lround(ProjectLat(st, lat))); }

TEST(DfPlots, SignalPlotPaintsWeakFirstAndNotHeardLast) {
  MappedStation m;
  MapStation& s = m.s;
  Station& st = m.st;
  // Two reports from one place, weak (radius 15 mi) and strong (radius 5.3 mi); a station that
  // did not hear the transmitter east of them, and a station without a DF signal report.
  EditRow(st.lists.plist, 1) = Record("DF1", "3858.20N", "07628.80W", '\\', "DFS1360/");
  EditRow(st.lists.plist, 2) = Record("DF2", "3858.20N", "07628.80W", '\\', "DFS8360/");
  EditRow(st.lists.plist, 3) = Record("DF3", "3858.20N", "07550.00W", '\\', "DFS0360/");
  EditRow(st.lists.plist, 4) = Record("N3ABC", "3858.20N", "07700.00W", '-', "PHG7462/");
  st.lists.plist_count = 4;

  DfSignalPlot(st, 'H');
  EXPECT_EQ(st.map.plot.plots_mode, kPlotsDfOutline);
  const double lat = 38.97, lon = 76.48;
  const int x = Px(st, lon), y = Py(st, lat);
  EXPECT_EQ(Point(s.fb(), x + 8, y), DfFillColour(8));       // strong, painted over weak
  EXPECT_EQ(Point(s.fb(), x + 25, y), DfFillColour(1));      // weak only
  EXPECT_EQ(Point(s.fb(), Px(st, 75.8333) + 8, y), 0);      // "Heard" leaves strength 0 out
  EXPECT_EQ(Point(s.fb(), Px(st, 77.0) + 8, y), 0);      // no DF report: no circle

  DfSignalPlot(st, 'D');
  EXPECT_EQ(Point(s.fb(), Px(st, 75.8333) + 8, y), DfFillColour(0));
  // The plot stays asked for: a later redraw paints it again, until Space.
  s.SetView(38.97, 76.48, 64);
  SelectMapAndRedraw(st);
  EXPECT_EQ(Point(s.fb(), x + 25, y), DfFillColour(1));
  PlotsOff(st);
  SelectMapAndRedraw(st);
  EXPECT_EQ(Point(s.fb(), x + 25, y), 0);
  EXPECT_EQ(st.map.plot.plots_mode, kPlotsOff);
}

TEST(DfPlots, CoveragePlotGivesEveryStationItsCircle) {
  MappedStation m;
  MapStation& s = m.s;
  Station& st = m.st;
  EditRow(st.lists.plist, 0) = Record("N3OWN", "3858.20N", "07628.80W", '-', "PHG2130/Home");
  EditRow(st.lists.plist, 1) = Record("W3XYZ", "3858.20N", "07628.80W", '-', "Nothing reported");
  st.lists.plist_count = 1;
  CoveragePlot(st);
  const int x = Px(st, 76.48), y = Py(st, 38.97);
  for (const char* field : {"PHG2130", "PHG3130"}) {
    const int r = static_cast<int>(std::lround(PhgFiguresOf(field, false).radius_mi * st.map.S / 51));
    EXPECT_EQ(Point(s.fb(), x + r, y), 15) << field;
  }
}

TEST(DfPlots, FadePointNames) {
  struct Case { const char* call; char pass; int point; const char* name; };
  const Case cases[] = {
      {"N3ABC", 'A', 1, "(ABC)A1   "},
      {"QX3AB-9", 'B', 0, "(3AB)B0   "},
      {"W1A", 'C', 5, "(W1A)C5   "},
      {"K1AB", 'Z', 9, "(1AB)Z9   "},
      {"QX3ABC-15", 'A', 2, "(ABC)A2   "},
  };
  for (const Case& c : cases) EXPECT_EQ(FadePointName(c.call, c.pass, c.point), c.name) << c.call;
}

TEST(DfPlots, NewFadePointsCountPointsAndPasses) {
  MapStation s;
  Station& st = *s.st;
  EditRow(st.lists.plist, 0) = Record("N3ABC", "3858.20N", "07628.80W", '-');
  st.stamps.receive_stamp = "151200 ";
  st.stamps.time_field = "@151200/";
  st.map.cursor_lat = 38.9;
  st.map.cursor_lon = 76.5;
  auto point = [&](const char* answer) {
    s.platform.keys.push_back(answer);
    return NewFadePoint(st);
  };
  const std::string first = point("N");
  EXPECT_EQ(Left(first, 10), "(ABC)A1   ");
  EXPECT_EQ(Mid(first, 18, 1), "+");
  EXPECT_EQ(Mid(first, 26, 18), LatitudeText(38.9) + "/" + LongitudeText(76.5));
  EXPECT_EQ(RTrim(Mid(first, 44)), "oFade point");
  EXPECT_EQ(first.size(), 80u);
  EXPECT_EQ(Left(point("\r"), 7), "(ABC)A2");
  EXPECT_EQ(Left(point("Y"), 7), "(ABC)B1");
  st.df.fade_pass = 'Z';
  EXPECT_EQ(Left(point("Y"), 7), "(ABC)A1");
  st.df.fade_point = 9;
  EXPECT_EQ(Left(point("N"), 7), "(ABC)A0");
}

TEST(DfPlots, FadePlotDrawsTheBisectorOfEachPairOfOnePass) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  // Two points of pass A on one parallel, one of pass B.
  EditRow(st.lists.plist, 1) = Record("(ABC)A1", "3858.20N", "07630.00W", 'o', "Fade point", "+151200/");
  EditRow(st.lists.plist, 2) = Record("(ABC)A2", "3858.20N", "07627.00W", 'o', "Fade point", "+151200/");
  EditRow(st.lists.plist, 3) = Record("(ABC)B1", "3900.00N", "07628.00W", 'o', "Fade point", "+151200/");
  EditRow(st.lists.plist, 4) = Record("W3XYZ", "3859.00N", "07628.00W", '-');
  st.lists.plist_count = 4;
  FadeDfPlot(st);
  const int ax = Px(st, 76.5), bx = Px(st, 76.45), y = Py(st, 38.97);
  const int mx = (ax + bx) / 2;
  EXPECT_EQ(Point(s.fb(), mx, y), 9);        // the line between the points
  EXPECT_EQ(Point(s.fb(), ax - 8, y), 15);    // ring of a point
  EXPECT_EQ(Point(s.fb(), mx + 4, y), 10);    // ring of the midpoint
  // The bisector runs north and south of the midpoint, dashed.
  int up = 0, down = 0;
  for (int d = 10; d < 150; ++d) {
    up += Point(s.fb(), mx, y - d) == 15;
    down += Point(s.fb(), mx, y + d) == 15;
  }
  EXPECT_GT(up, 50);
  EXPECT_GT(down, 50);
  // Pass B has one point: no line from it.
  const int by = Py(st, 39.0);
  EXPECT_NE(Point(s.fb(), Px(st, 76.4667), by + 20), 9);
}

TEST(DfPlots, TemporaryBearingExpiresAfterThreeHoursAcrossMidnight) {
  MapStation s;
  Station& st = *s.st;
  const std::string own = Record("N3ABC", "3858.20N", "07628.80W", '\\', "000/000/090/908/DF-BRG/QAL");
  EditRow(st.lists.plist, 0) = own;
  s.platform.now = 82800;  // 23:00
  SetBearingTimer(st, true);
  for (double t : {85000.0, 1800.0, 7140.0}) {  // 23:36, 00:30, 01:59
    s.platform.now = t;
    EXPECT_FALSE(ExpireBearing(st)) << t;
  }
  s.platform.now = 7260;  // 02:01
  EXPECT_TRUE(ExpireBearing(st));
  EXPECT_EQ(RTrim(Mid(st.lists.plist[0], 44)), "\\Beam heading canceled after 3 hours");
  EXPECT_EQ(Left(st.lists.plist[0], 43), Left(own, 43));
  EXPECT_FALSE(st.df.bearing_timer);
  // Three hours to the second is not yet more than three hours.
  EditRow(st.lists.plist, 0) = own;
  s.platform.now = 1000;
  SetBearingTimer(st, true);
  s.platform.now = 1000 + kTemporaryBearing_s;
  EXPECT_FALSE(ExpireBearing(st));
  s.platform.now += 1;
  EXPECT_TRUE(ExpireBearing(st));
  // A permanent bearing never expires.
  EditRow(st.lists.plist, 0) = own;
  SetBearingTimer(st, false);
  s.platform.now = 80000;
  EXPECT_FALSE(ExpireBearing(st));
  EXPECT_EQ(st.lists.plist[0], own);
}

}  // namespace
}  // namespace velk
