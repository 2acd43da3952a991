// The shipped region maps: ten places around the world drawn with map lines at three ranges.
#include <gtest/gtest.h>

#include <string>

#include "map/mapdraw_lines.h"
#include "map/mapfiles.h"
#include "platform/files.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

// A place of the world (degrees, west positive) and the list that holds its maps.
struct Place {
  const char* name;
  double lat, lon;
  const char* list;
  const char* city_map;  // drawn at 16 miles
  const char* area_map;  // drawn at 64 miles
};

const Place kPlaces[] = {
    {"London", 51.5, 0.12, "MAPLIST.EU", "LONDON.MAP", "LONDON2.MAP"},
    {"Berlin", 52.52, -13.4, "MAPLIST.EU", "BERLIN.MAP", "BERLIN2.MAP"},
    {"Tokyo", 35.68, -139.75, "MAPLIST.AS", "TOKYO.MAP", "TOKYO2.MAP"},
    {"Sydney", -33.87, -151.2, "MAPLIST.OC", "SYDNEY.MAP", "SYDNEY2.MAP"},
    {"Sao Paulo", -23.55, 46.63, "MAPLIST.SA", "SAOPAULO.MAP", "SAOPAUL2.MAP"},
    {"Cape Town", -33.93, -18.42, "MAPLIST.AF", "CAPETOWN.MAP", "CAPETOW2.MAP"},
    {"Mumbai", 19.07, -72.88, "MAPLIST.AS", "MUMBAI.MAP", "MUMBAI2.MAP"},
    {"Vancouver", 49.25, 123.1, "MAPLIST.VLK", "VANCOUVR.MAP", "VANCOUV2.MAP"},
    {"Honolulu", 21.35, 157.9, "MAPLIST.VLK", "HONOLULU.MAP", "HONOLUL2.MAP"},
    {"Reykjavik", 64.13, 21.9, "MAPLIST.EU", "REYKJAVK.MAP", "REYKJAV2.MAP"},
};

// Pixels of map lines: coast, lakes and rivers, borders.
int LinePixels(const maptest::MapStation& s) { return s.Count(11) + s.Count(3) + s.Count(6); }

TEST(ShippedMaps, TenPlacesDrawMapLinesAtThreeRanges) {
  for (const Place& p : kPlaces) {
    for (double range : {512.0, 64.0, 16.0}) {
      maptest::MapStation s(p.lat, p.lon, range);
      Station& st = *s.st;
      st.home = DistributedDataDir();
      ASSERT_EQ(ReadMapList(st, p.list), 0) << p.list;
      // The region list is the one the first run offers for the place.
      EXPECT_EQ(MapListForPosition(st, p.lat, p.lon).name, p.list) << p.name;
      SelectMap(st);
      const std::string chosen = st.maps.list[st.maps.chosen].name;
      if (range == 16) {
        EXPECT_EQ(chosen, p.city_map) << p.name;
      }
      if (range == 64) {
        EXPECT_EQ(chosen, p.area_map) << p.name;
      }
      EXPECT_NE(chosen, "WORLD.MAP") << p.name << " at " << range;
      ASSERT_EQ(FindOrLoadMap(st), 0) << chosen;
      RedrawMap(st);
      EXPECT_GT(LinePixels(s), 150) << p.name << " at " << range << " on " << chosen;
    }
  }
}

}  // namespace
}  // namespace velk
