// The map keys through a whole redraw: the chosen map's scale limits the zoom, stations are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "map/mapfiles.h"
#include "core/lists.h"
#include "platform/keys.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// A station directory with one map of the given scale around the demo area.
struct MapDir {
  fs::path root;
  explicit MapDir(int scale, const std::string& labels = "") {
    root = fs::temp_directory_path() /
           ("velk_view_" + std::to_string(getpid()) + "_" + std::to_string(scale));
    fs::create_directories(root / "MAPS");
    std::ofstream(root / "MAPLIST.VLK") << " 38.97\r\n 76.48\r\n 16\r\n 0\r\n* BEGIN *\r\n"
                                        << "area.map, 38.97, 76.48, 9000\r\n";
    std::ofstream(root / "MAPS" / "area.map")
        << " 38.97\r\n 76.48\r\n " << scale << "\r\n 0\r\n 0\r\n 0\r\n 0\r\n-\r\n"
        << " 0, 1, 3\r\n 10, 10\r\n 20, 20\r\n 0, -1, 0\r\n" << labels;
  }
  ~MapDir() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

double ZoomTo(int scale, double range, const std::string& key, int presses) {
  MapDir dir(scale);
  maptest::MapStation s(38.97, 76.48, range);
  Station& st = *s.st;
  st.home = dir.root;
  EXPECT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  for (int i = 0; i < presses; ++i) MapKey(st, key);
  // The scale stands on the third line of area.map, so this equality shows that the key's redraw
  // really loaded the map; without that the range limits below would prove nothing.
  EXPECT_EQ(st.map.map_scale, scale);
  return st.map.range;
}

TEST(ViewRedraw, RangeLimitsFollowTheMapScale) {
  const std::string pgdn = ExtendedKey(scan::kPgDn), pgup = ExtendedKey(scan::kPgUp);
  // At scale 100 the range stays at 0.125. At 2400 it halves to 0.0625 and then 0.03125, where the
  // third press changes nothing.
  EXPECT_EQ(ZoomTo(100, 0.125, pgdn, 1), 0.125);
  EXPECT_EQ(ZoomTo(2400, 0.125, pgdn, 1), 0.0625);
  EXPECT_EQ(ZoomTo(2400, 0.125, pgdn, 3), 0.03125);
  EXPECT_EQ(ZoomTo(100, 8192, pgup, 1), 8192);
}

// Two map labels whose written places run into each other: spread, the less important
// (later) one goes right of its point; as written, it is written over the first as before.
TEST(ViewRedraw, AMapLabelInTheWayOfAMoreImportantOneGoesRightOfItsPoint) {
  MapDir dir(100, "Big,38.97,76.48,16\r\nSmall,38.97,76.47,16\r\n");
  for (double spread : {-1.0, 0.0}) {
    maptest::MapStation s(38.97, 76.48, 16);
    Station& st = *s.st;
    st.home = dir.root;
    st.settings.labels_spread = spread;
    ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
    SelectMapAndRedraw(st);
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += s.Row(r) + "\n";
    if (spread != 0) {
      EXPECT_NE(screen.find("Big   Small"), std::string::npos) << screen;
    } else {
      EXPECT_EQ(screen.find("Big"), std::string::npos) << screen;
      EXPECT_NE(screen.find("Small"), std::string::npos) << screen;
    }
  }
}

TEST(ViewRedraw, RedrawPutsTheCursorAtTheCentreAndDrawsTheStations) {
  MapDir dir(100);
  maptest::MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  st.home = dir.root;
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  EditRow(st.lists.plist, 1) = maptest::Record("W3XYZ", "3857.00N", "07627.00W", '>');
  st.lists.plist_count = 1;
  st.map.cursor_lat = 39;
  MapKey(st, ExtendedKey(scan::kHome));  // re-centre at the cursor and redraw
  EXPECT_EQ(st.map.centre_lat, 39);
  EXPECT_EQ(st.map.cursor_lat, 39);
  EXPECT_NEAR(st.map.cursor_y, 175, 1e-9);
  EXPECT_NE(TextGrid(s.fb()).find("W3XYZ"), std::string::npos);
  EXPECT_NE(TextGrid(s.fb()).find("|<-- 16 Statute Mi -->"), std::string::npos);
}

}  // namespace
}  // namespace velk
