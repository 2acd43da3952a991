// The shipped region maps: places around the world drawn with map lines at three ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
  const char* area_map;  // drawn at 64 miles, when the place has one
};

const Place kPlaces[] = {
    {"London", 51.5, 0.12, "MAPLIST.EU", "LONDON.MAP", "LONDON2.MAP"},
    {"Berlin", 52.52, -13.4, "MAPLIST.EU", "BERLIN.MAP", "BERLIN2.MAP"},
    {"Tokyo", 35.68, -139.75, "MAPLIST.JK", "TOKYO.MAP", "TOKYO2.MAP"},
    {"Sydney", -33.87, -151.2, "MAPLIST.OC", "SYDNEY.MAP", "SYDNEY2.MAP"},
    {"Sao Paulo", -23.55, 46.63, "MAPLIST.SA", "SAOPAULO.MAP", "SAOPAUL2.MAP"},
    {"Cape Town", -33.93, -18.42, "MAPLIST.AF", "CAPETOWN.MAP", "CAPETOW2.MAP"},
    {"Mumbai", 19.07, -72.88, "MAPLIST.IND", "MUMBAI.MAP", "MUMBAI2.MAP"},
    {"Vancouver", 49.25, 123.1, "MAPLIST.CAN", "VANCOUVR.MAP", "VANCOUV2.MAP"},
    {"Honolulu", 21.35, 157.9, "MAPLIST.USW", "HONOLULU.MAP", "HONOLUL2.MAP"},
    {"Reykjavik", 64.13, 21.9, "MAPLIST.EU", "REYKJAVK.MAP", "REYKJAV2.MAP"},
    {"Chicago", 41.85, 87.65, "MAPLIST.USM", "CHICAGO.MAP", "CHICAGO2.MAP"},
    {"Seattle", 47.606, 122.332, "MAPLIST.USW", "SEATTLE.MAP", "SEATTLE2.MAP"},
    {"Houston", 29.763, 95.363, "MAPLIST.VLK", "HOUSTON.MAP", "HOUSTON2.MAP"},
    {"Denver", 39.739, 104.985, "MAPLIST.USW", "DENVER.MAP", "DENVER2.MAP"},
    {"Anchorage", 61.218, 149.9, "MAPLIST.USW", "ANCHORAG.MAP", "ANCHORA2.MAP"},
    {"Atlanta", 33.749, 84.388, "MAPLIST.VLK", "ATLANTA.MAP", "ATLANTA2.MAP"},
    {"Montreal", 45.5, 73.6, "MAPLIST.CAN", "MONTREAL.MAP", "MONTREA2.MAP"},
    {"Oslo", 59.913, -10.746, "MAPLIST.EU", "OSLO.MAP", nullptr},
    {"Perth", -31.952, -115.861, "MAPLIST.OC", "PERTH.MAP", nullptr},
};

// Pixels of map lines: coast, lakes and rivers, borders.
int LinePixels(const maptest::MapStation& s) { return s.Count(11) + s.Count(3) + s.Count(6); }

TEST(ShippedMaps, PlacesDrawMapLinesAtThreeRanges) {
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
      if (range == 64 && p.area_map) {
        EXPECT_EQ(chosen, p.area_map) << p.name;
      }
      EXPECT_NE(chosen, "WORLD.MAP") << p.name << " at " << range;
      ASSERT_EQ(FindOrLoadMap(st), 0) << chosen;
      RedrawMap(st);
      EXPECT_GT(LinePixels(s), 150) << p.name << " at " << range << " on " << chosen;
    }
  }
}

// The list a first run offers for each place holds a map of it at city detail: the most
// detailed map covering the place has a half-extent of at most 60 minutes of arc.
TEST(ShippedMaps, TheOfferedListHoldsACityMapOfEachPlace) {
  for (const Place& p : kPlaces) {
    maptest::MapStation s(p.lat, p.lon, 16);
    Station& st = *s.st;
    st.home = DistributedDataDir();
    const MapListChoice choice = MapListForPosition(st, p.lat, p.lon);
    EXPECT_EQ(choice.name, p.list) << p.name;
    ASSERT_EQ(ReadMapList(st, choice.name), 0) << choice.name;
    double smallest = 1e9;
    const double cos_lat = std::cos(p.lat / 57.296);
    for (int i = 1; i <= st.maps.map_count; ++i) {
      const MapListEntry& e = st.maps.list[i];
      if (std::fabs(p.lon - e.lon) * 60 * cos_lat < e.size && std::fabs(p.lat - e.lat) * 60 < e.size)
        smallest = std::min(smallest, e.size);
    }
    EXPECT_LE(smallest, 60) << p.name << " in " << choice.name;
  }
}

// The text rows of a shipped map drawn around a place at a range.
std::string DrawnText(double lat, double lon, double range, const char* list, double spread = -1) {
  maptest::MapStation s(lat, lon, range);
  Station& st = *s.st;
  st.home = DistributedDataDir();
  st.settings.labels_spread = spread;
  EXPECT_EQ(ReadMapList(st, list), 0) << list;
  SelectMap(st);
  EXPECT_EQ(FindOrLoadMap(st), 0);
  RedrawMap(st);
  std::string rows;
  for (int r = 2; r < 25; ++r) rows += s.Row(r) + "\n";
  return rows;
}

// A map label that would run into a more important one goes to another side of its point,
// so the larger cities near each other all show.
TEST(ShippedMaps, NearbyCitiesAllShowTheirLabels) {
  struct Case {
    double lat, lon, range;
    const char* list;
    std::vector<const char*> names;
  };
  const Case cases[] = {
      {35.68, -139.69, 512, "MAPLIST.JK", {"Tokyo", "Osaka", "Nagoya", "Sapporo"}},
      {-34.61, 58.38, 512, "MAPLIST.SA", {"Buenos Aires", "Montevideo"}},
  };
  for (const Case& c : cases) {
    const std::string text = DrawnText(c.lat, c.lon, c.range, c.list);
    for (const char* name : c.names) EXPECT_NE(text.find(name), std::string::npos) << name << " in\n" << text;
  }
}

}  // namespace
}  // namespace velk
