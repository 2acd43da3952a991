// Tests of the MAPLIST and map file reading, the map choice, the slot store and map drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "map/mapdraw_lines.h"
#include "map/mapfiles.h"
#include "map/view.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Gives each test its own station directory under the system's temporary folder, with helpers that
// write map lists and map files into it and set the view. The process id and the test name in the
// path keep tests that run at the same time from sharing files.
class MapFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("velk_mapfiles_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so files of an earlier run that was cut short could still be here.
    fs::remove_all(dir);
    fs::create_directories(dir / "MAPS");
    st.home = dir;
    st.platform = &platform;
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the \r\n line ends as given on each platform. The stream is a temporary,
    // so the file is closed and complete when the statement ends, before a test reads it.
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // A map file: reference point, scale, then the body lines as given.
  void WriteMap(const std::string& name, double lat, double lon, double scale,
                const std::string& body) {
    std::ostringstream s;
    // The words after the numbers check that only the leading number of a line is taken. Seven
    // number lines and one comment line come before the body; a body placed one line off would be
    // read as header.
    s << lat << " ref lat\r\n" << lon << " ref lon\r\n" << scale << " scale\r\n"
      << "0\r\n0\r\n0\r\n0\r\ncomment\r\n" << body;
    Write("MAPS/" + name, s.str());
  }
  // A MAPLIST with the given entry lines after "* BEGIN *".
  void WriteList(const std::string& entries, const std::string& first = "38.97") {
    Write("MAPLIST.VLK", first + "\r\n76.48\r\n16\r\n0\r\nfree text\r\n* BEGIN *\r\n" + entries);
  }
  // Centre and range of the view, with the factors a redraw sets.
  void View(double lat, double lon, double range) {
    st.map.centre_lat = lat;
    st.map.centre_lon = lon;
    st.map.range = range;
    st.map.cos_lat = std::cos(lat / 57.296);
    // Called last, when the range and the cosine of the latitude are in place. A test that changes
    // the view by hand without this step would project with the old factors.
    SetScaleFactors(st);
  }
  int CountColour(int colour) {
    int n = 0;
    for (uint8_t p : platform.fb.pixels) n += p == colour;
    return n;
  }

  fs::path dir;
  test::FakePlatform platform;
  // Declared after platform, so it is destroyed first and its pointer to the platform stays valid
  // for its whole life.
  Station st;
};

// The distributed maps are read from the share folder; a map of the same name in the station
// directory wins, and a name that gives its own place is read only there.
TEST_F(MapFilesTest, MapsAreReadFromTheShareFolderUnlessTheStationHasItsOwn) {
  // The share folder lies inside the test directory, so TearDown removes it too. Its maps have
  // scale 600 and the station's own has 1200, which is how the checks tell which copy was read.
  const fs::path share = dir / "share";
  fs::create_directories(share / "MAPS");
  std::ofstream(share / "MAPS" / "SHIPPED.MAP") << "38\r\n76\r\n600\r\n0\r\n0\r\n0\r\n0\r\nx\r\n0,-1,0\r\n";
  std::ofstream(share / "MAPS" / "MINE.MAP") << "38\r\n76\r\n600\r\n0\r\n0\r\n0\r\n0\r\nx\r\n0,-1,0\r\n";
  std::ofstream(share / "ROOT.MAP") << "38\r\n76\r\n600\r\n0\r\n0\r\n0\r\n0\r\nx\r\n0,-1,0\r\n";
  WriteMap("mine.map", 39, 77, 1200, "0,-1,0\r\n");
  st.share_dir = share;
  MapSlot slot;
  ASSERT_EQ(ReadMapFile(st, "SHIPPED.MAP", slot), 0);
  EXPECT_DOUBLE_EQ(slot.scale, 600);
  // The station's file is called mine.map in small letters, so this also checks that names match
  // without regard to case on file systems that do tell them apart.
  ASSERT_EQ(ReadMapFile(st, "MINE.MAP", slot), 0);
  EXPECT_DOUBLE_EQ(slot.scale, 1200);  // the station's own
  // The leading backslash names a place under the station directory. The share folder does hold a
  // ROOT.MAP, but it must not be used for such a name.
  EXPECT_EQ(ReadMapFile(st, "\\ROOT.MAP", slot), kErrNotFound);
  EXPECT_EQ(ReadMapFile(st, "NONE.MAP", slot), kErrNotFound);
  // For a map found nowhere the result is the path it would have in the station's own MAPS folder,
  // not an empty path.
  EXPECT_EQ(FindMapFile(st, "NONE.MAP"), dir / "MAPS" / "NONE.MAP");
}

// A missing or damaged map list gives way to the distributed one, with a notice naming the
// file and the line; without a distributed one a damaged list is read as it is.
TEST_F(MapFilesTest, AMissingOrDamagedMapListFallsBackToTheDistributedOne) {
  const fs::path share = dir / "share";
  fs::create_directories(share);
  // The single entry usa.map marks the distributed list; the station's lists name mine.map, so the
  // name of entry 1 shows which list was taken.
  std::ofstream(share / "MAPLIST.VLK") << "38.5\r\n76.5\r\n64\r\n0\r\n* BEGIN *\r\nusa.map, 39, 96, 1500\r\n";
  st.share_dir = share;
  const struct {
    const char* list;  // nullptr: no file
    const char* notice;
  } cases[] = {
      {nullptr, " MAPLIST.VLK not found: the distributed MAPLIST.VLK is used"},
      {"38.97\r\nnorth\r\n16\r\n0\r\n* BEGIN *\r\nmine.map, 39, 76, 20\r\n", " MAPLIST.VLK line 2 does not read"},
      {"38.97\r\n76.48\r\n16\r\n0\r\nmine.map, 39, 76, 20\r\n", " MAPLIST.VLK line 6 does not read"},
      {"38.97\r\n76.48\r\n16\r\n0\r\n* BEGIN *\r\nmine.map, 39, 76, 20\r\nbad.map, 39\r\n", " MAPLIST.VLK line 7 does not read"},
      {"38.97\r\n76.48\r\n16\r\n0\r\n* BEGIN *\r\n\x01\x02\xff", " MAPLIST.VLK line 6 does not read"},
  };
  for (const auto& c : cases) {
    // Each case starts without a list, so the nullptr case does not find the file of an earlier
    // one.
    fs::remove(dir / "MAPLIST.VLK");
    if (c.list) Write("MAPLIST.VLK", c.list);
    ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0) << c.notice;
    EXPECT_EQ(st.maps.map_count, 1) << c.notice;
    EXPECT_EQ(Trim(st.maps.list[1].name), "usa.map") << c.notice;
    EXPECT_NE(TextGrid(platform.fb).find(c.notice), std::string::npos) << c.notice;
  }
  // A good list is read as it is; with no distributed list a damaged one is too.
  WriteList("mine.map, 39, 76, 20\r\n");
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  EXPECT_EQ(Trim(st.maps.list[1].name), "mine.map");
  st.share_dir.clear();
  Write("MAPLIST.VLK", "38.97\r\nnorth\r\n16\r\n0\r\n* BEGIN *\r\nmine.map, 39, 76, 20\r\n");
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  EXPECT_EQ(Trim(st.maps.list[1].name), "mine.map");
  fs::remove(dir / "MAPLIST.VLK");
  EXPECT_EQ(ReadMapList(st, "MAPLIST.VLK"), kErrNotFound);
}

// A new station directory holds no copies of the distributed maps.
TEST(StationDir, ANewStationDirectoryTakesUnderOneMegabyte) {
  const fs::path home = fs::temp_directory_path() / ("velk_newhome_" + std::to_string(::getpid()));
  fs::remove_all(home);
  std::string message;
  ASSERT_TRUE(PrepareStationDir(home, DistributedDataDir(), message)) << message;
  std::uintmax_t bytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(home))
    if (e.is_regular_file()) bytes += e.file_size();
  // The bound catches a change that starts copying the maps into each station directory. The map
  // list itself is still copied, as the next check requires.
  EXPECT_LT(bytes, 1000000u);
  EXPECT_TRUE(fs::is_regular_file(home / "MAPLIST.VLK"));
  fs::remove_all(home);
}

TEST_F(MapFilesTest, TheLastCoveringEntryIsChosenAndTheOneItDisplacedIsTheAlternate) {
  WriteList(
      "WORLD.MAP, 0, 0, 10800\r\n"
      "*OLD.MAP, 39, 76.5, 5000\r\n"
      "WIDE.MAP, 39, 76.5, 100\r\n"
      "NARROW.MAP, 39, 76.5, 30\r\n"
      "FAR.MAP, 45, 100, 60\r\n");
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  // Entries are numbered from 1 in file order with the starred one left out: WORLD is 1, WIDE 2,
  // NARROW 3 and FAR 4. The choice below uses these numbers.
  EXPECT_EQ(st.maps.map_count, 4);  // the "*" entry is not counted
  EXPECT_EQ(st.maps.list[2].name, "WIDE.MAP");

  View(39, 76.5, 16);
  SelectMap(st);
  // WORLD, WIDE and NARROW all cover this view. The later entry wins and the one it pushed aside
  // becomes the alternate, so the order of the list decides, and small maps have to come after
  // large ones.
  EXPECT_EQ(st.maps.chosen, 3);
  EXPECT_EQ(st.maps.alternate, 2);
  EXPECT_EQ(st.screen, Screen::Map);

  View(39, 76.5, 64);  // too wide for NARROW: WIDE wins, the world is its alternate
  SelectMap(st);
  EXPECT_EQ(st.maps.chosen, 2);
  EXPECT_EQ(st.maps.alternate, 1);

  View(-40, -170, 16000);  // covered by nothing: entry 1, the alternate keeps its value
  SelectMap(st);
  EXPECT_EQ(st.maps.chosen, 1);
  EXPECT_EQ(st.maps.alternate, 1);
}

TEST_F(MapFilesTest, ListHeaderGivesViewOneDefaultFlagAndSymbolTable) {
  Write("MAPLIST.VLK",
        "38.97              DEFAULT\r\n76.48\r\n 16 miles\r\n0 !VELK1<abcdefghijklmnopq\r\n"
        "* BEGIN *\r\nA.MAP,1,2,3\r\n");
  ASSERT_EQ(ReadMapList(st, "maplist.vlk"), 0);
  // The header fills saved view 1. Array index 0 is not the one to look at. The range line shows
  // that a leading blank and a word after the number do no harm.
  EXPECT_DOUBLE_EQ(st.map.saved_lat[1], 38.97);
  EXPECT_DOUBLE_EQ(st.map.saved_lon[1], 76.48);
  EXPECT_DOUBLE_EQ(st.map.saved_range[1], 16);
  EXPECT_TRUE(st.map.default_maplist);
  // The table is the 17 characters after the "<" on the fourth line.
  EXPECT_EQ(st.map.ssid_symbols, "abcdefghijklmnopq");

  Write("MAPLIST.VLK", "38.97 DEFAULT\r\n76.48\r\n16\r\n0\r\n* BEGIN *\r\n");
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  EXPECT_FALSE(st.map.default_maplist);  // "DEFAULT" too early on the line
  // A list with nothing after the marker is valid. The count must drop to 0 and not keep the entry
  // of the list read before.
  EXPECT_EQ(st.maps.map_count, 0);
}

TEST_F(MapFilesTest, AtMost170EntriesAreRead) {
  std::string entries;
  for (int i = 1; i <= 175; ++i) entries += "M" + std::to_string(i) + ".MAP,1,1,1\r\n";
  WriteList(entries);
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  // The five entries over the limit are dropped, and the call still returns 0 with a notice on the
  // screen. The first 170 are kept, so maps at the end of a long list, often the most detailed,
  // are the ones lost.
  EXPECT_EQ(st.maps.map_count, 170);
  EXPECT_EQ(st.maps.list[170].name, "M170.MAP");
  EXPECT_NE(TextGrid(platform.fb).find("Too many MAPS in MAPLIST.map file"), std::string::npos);
}

TEST_F(MapFilesTest, MapFileRecordsAndLabels) {
  st.display.vertical_scale = 0.5714286;  // y is stored multiplied by the vertical factor
  WriteMap("T.MAP", 39, 76.5, 1200,
           "0, 1, 11\r\n10, 20\r\n-5, 7\r\n0,-1,0\r\n"
           "Annapolis, 38.97, 76.49, 64\r\n\"Quoted, name\", 39, 76, 8\r\n");
  MapSlot slot;
  ASSERT_EQ(ReadMapFile(st, "T.MAP", slot), 0);
  EXPECT_DOUBLE_EQ(slot.ref_lat, 39);
  EXPECT_DOUBLE_EQ(slot.scale, 1200);
  // A polyline is stored as a header record followed by its vertices: 1 + 2 = 3 here. The closing
  // 0,-1,0 is not stored.
  ASSERT_EQ(slot.point_count, 3);
  EXPECT_EQ(slot.points[1].x, 0);
  // The header has x = 0 and the colour in y. The colour must not be scaled: 11 x 0.571 would make
  // it 6. The next vertex also has y = 11, but there it comes from 20.
  EXPECT_EQ(slot.points[1].y, 11);
  EXPECT_EQ(slot.points[2].x, 10);
  EXPECT_EQ(slot.points[2].y, 11);  // 20 x 0.571 rounded
  // 7 x 0.5714286 is 4.0, so 4 is stored.
  EXPECT_EQ(slot.points[3].y, 4);
  ASSERT_EQ(slot.label_count, 2);
  EXPECT_EQ(slot.labels[1].text, "Annapolis");
  EXPECT_DOUBLE_EQ(slot.labels[1].min_view, 64);
  // Quotes let a label contain a comma; the quotes themselves are not kept.
  EXPECT_EQ(slot.labels[2].text, "Quoted, name");
}

TEST_F(MapFilesTest, OversizeFileKeepsTheFirst3000PointsAnd99LabelsAndSaysSo) {
  std::string body = "0,1,3\r\n";
  for (int i = 1; i <= 3004; ++i) body += std::to_string(i) + ",1\r\n";
  body += "0,-1,0\r\n";
  for (int i = 1; i <= 101; ++i) body += "L" + std::to_string(i) + ",39,76,8\r\n";
  WriteMap("BIG.MAP", 39, 76, 100, body);
  WriteList("BIG.MAP,39,76,100\r\n");
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  // Set by hand in place of SelectMap, since only loading is tested; FindOrLoadMap reads whichever
  // entry is chosen here.
  st.maps.chosen = 1;
  ASSERT_EQ(FindOrLoadMap(st), 0);
  const MapSlot& slot = st.maps.slots[st.maps.current_slot];
  EXPECT_EQ(slot.point_count, 3000);
  // The header takes record 1, so vertex n sits in record n + 1 and record 3000 holds vertex 2999.
  // Of 3005 records in all, 5 are dropped.
  EXPECT_EQ(slot.points[3000].x, 2999);
  EXPECT_EQ(slot.points_dropped, 5);
  EXPECT_EQ(slot.label_count, 99);
  EXPECT_EQ(slot.labels[99].text, "L99");
  EXPECT_EQ(slot.labels_dropped, 2);
  std::string grid = TextGrid(platform.fb);
  EXPECT_NE(grid.find("BIG.MAP is too big: only its first 3000 points and 99 labels"),
            std::string::npos);
}

TEST_F(MapFilesTest, MissingMapFiles) {
  WriteMap("HERE.MAP", 39, 76, 1200, "0,1,3\r\n5,5\r\n0,-1,0\r\n");
  WriteList("GONE.MAP,0,0,10800\r\nHERE.MAP,39,76,60\r\n");
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);

  st.maps.chosen = 1;  // nothing loaded yet: the program cannot go on
  // With no map held there is nothing to draw, so a missing file ends the program by exception.
  // Once a map is loaded, the same fault is only an error code, as the last part checks.
  EXPECT_THROW(FindOrLoadMap(st), ProgramEnd);
  EXPECT_NE(TextGrid(platform.fb).find("Can't find MAPS!"), std::string::npos);
  EXPECT_GE(platform.now, 43201);  // waited a second

  st.maps.chosen = 2;
  ASSERT_EQ(FindOrLoadMap(st), 0);
  // The failed load took no slot: the first map that is read goes into slot 0.
  EXPECT_EQ(st.maps.current_slot, 0);
  st.maps.chosen = 1;  // missing after a map was loaded: slot 0 stays, the run goes on
  EXPECT_EQ(FindOrLoadMap(st), kErrNotFound);
  EXPECT_EQ(st.maps.current_slot, 0);
  EXPECT_EQ(st.maps.slots[0].name, "HERE.MAP");
}

TEST_F(MapFilesTest, FifthMapEvictsTheLeastUsedSlot) {
  std::string entries;
  for (int i = 1; i <= 5; ++i) {
    WriteMap("M" + std::to_string(i) + ".MAP", 39, 76, 1200, "0,-1,0\r\n");
    entries += "M" + std::to_string(i) + ".MAP,39,76,60\r\n";
  }
  WriteList(entries);
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  const int uses[4] = {3, 1, 2, 5};
  for (int i = 1; i <= 4; ++i) {
    st.maps.chosen = i;
    ASSERT_EQ(FindOrLoadMap(st), 0);
    EXPECT_EQ(st.maps.current_slot, i - 1);
    // Set after the load, since loading changes the count. Slot 1 is left with the lowest, 1.
    st.maps.slots[i - 1].use_count = uses[i - 1];
  }
  st.maps.chosen = 3;  // already held: no load
  ASSERT_EQ(FindOrLoadMap(st), 0);
  EXPECT_EQ(st.maps.current_slot, 2);
  st.maps.chosen = 5;
  ASSERT_EQ(FindOrLoadMap(st), 0);
  // M5 replaces M2 in slot 1, although slot 0 was filled earlier: use decides, not age.
  EXPECT_EQ(st.maps.current_slot, 1);
  EXPECT_EQ(st.maps.slots[1].name, "M5.MAP");
  EXPECT_EQ(st.maps.next_slot, 2);
  // After an eviction the remaining maps start again at 1, so a map that was popular long ago does
  // not hold its slot for good.
  for (int s : {0, 2, 3}) EXPECT_EQ(st.maps.slots[s].use_count, 1);
}

TEST(PolylineColourTest, FeatureSwitchesAndDimming) {
  struct Case {
    int colour;
    bool roads, water, borders, dim;
    int drawn;
  };
  // A result of -1 means the polyline is not drawn. Roads switch colours 4, 7 and 12, water 3 and
  // 11, borders 6. Dim takes 8 off the bright colours, 14 to 6 and 9 to 1, but leaves 8 alone,
  // since 8 - 8 = 0 is the colour of an empty screen.
  const Case cases[] = {
      {12, false, true, true, false, -1}, {4, false, true, true, false, -1},
      {7, false, true, true, false, -1},  {12, true, true, true, false, 12},
      {3, true, false, true, false, -1},  {11, true, false, true, false, 11},
      {6, true, true, false, false, -1},  {14, true, true, true, true, 6},
      {12, true, true, true, true, 4},    {8, true, true, true, true, 8},
      {9, true, true, true, true, 1},     {15, true, true, true, false, 15},
  };
  for (const Case& c : cases) {
    Station st;
    st.map.features.roads = c.roads;
    st.map.features.water = c.water;
    st.map.features.borders = c.borders;
    st.map.features.dim = c.dim;
    EXPECT_EQ(PolylineColour(st, c.colour), c.drawn) << "colour " << c.colour;
  }
  Station st;
  st.maps.borders_mode = true;  // borders mode dims like Dim
  EXPECT_EQ(PolylineColour(st, 13), 5);
}

// Draws a horizontal polyline across the centre of a scale-1200 map at (39 N, 76 W).
class MapDrawTest : public MapFilesTest {
 protected:
  // Writes a one-line map, makes it the only entry of the list, then chooses and loads it; drawing
  // is left to the test. The colour is part of the file name, so a second call with another colour
  // is read from disk and not taken from a slot that already holds the name.
  void LoadLine(int colour, double scale = 1200, const std::string& labels = "") {
    const std::string name = "L" + std::to_string(colour) + ".MAP";
    WriteMap(name, 39, 76, scale,
             "0,1," + std::to_string(colour) + "\r\n-30,0\r\n30,0\r\n0,-1,0\r\n" + labels);
    WriteList(name + ",39,76,600\r\n");
    ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
    View(39, 76, 1);
    SelectMap(st);
    ASSERT_EQ(FindOrLoadMap(st), 0);
  }
  // Pixels of a colour along the map's centre row.
  int RowCount(int colour) {
    int n = 0;
    // Row 175 is the middle of the 350 rows, where the view's centre at 39 N falls, and the line
    // lies on the map's reference latitude.
    for (int x = 0; x < 640; ++x) n += Point(platform.fb, x, 175) == colour;
    return n;
  }
};

TEST_F(MapDrawTest, RoadsOffDrawsNothingOfTheRoadNotEvenItsFirstVertex) {
  LoadLine(12);
  // The switch works when the map is drawn, not when it is loaded. The slot keeps the road, so
  // switching it on again needs a redraw and no reading.
  st.map.features.roads = false;
  RedrawMap(st);
  EXPECT_EQ(RowCount(12), 0);
  st.map.features.roads = true;
  RedrawMap(st);
  EXPECT_GT(RowCount(12), 100);
}

TEST_F(MapDrawTest, DimDrawsBrightColoursDarkAndColourEightDashed) {
  LoadLine(14);
  st.map.features.dim = true;
  RedrawMap(st);
  EXPECT_EQ(RowCount(14), 0);
  EXPECT_GT(RowCount(6), 100);

  LoadLine(8);
  // Dim is still on here and colour 8 must come out as 8.
  RedrawMap(st);
  int on = RowCount(8);
  EXPECT_GT(on, 60);
  // dashed: gaps between the line's ends
  int first = -1, last = -1;
  for (int x = 0; x < 640; ++x)
    if (Point(platform.fb, x, 175) == 8) {
      if (first < 0) first = x;
      last = x;
    }
  // A solid line would light each pixel between its ends. Less than three quarters is required: a
  // span of 200 pixels may have at most 149 lit.
  EXPECT_LT(on, (last - first + 1) * 3 / 4);
}

TEST_F(MapDrawTest, ScaleHundredMapDrawsNoLinesBelowRange3Point2ButKeepsLabels) {
  LoadLine(11, 100, "Town,39.01,75.99,64\r\n");
  // The limit itself still draws the lines; one step closer, at 1.6, only the labels remain. The
  // slot is unchanged, so a new view and a redraw are enough.
  View(39, 76, 3.2);
  RedrawMap(st);
  EXPECT_GT(RowCount(11), 0);
  EXPECT_NE(TextGrid(platform.fb).find("Town"), std::string::npos);
  View(39, 76, 1.6);
  RedrawMap(st);
  EXPECT_EQ(RowCount(11), 0);
  EXPECT_NE(TextGrid(platform.fb).find("Town"), std::string::npos);
}

TEST_F(MapDrawTest, LabelsShowUpToTheirMinimumView) {
  LoadLine(11, 1200, "Near,39.01,75.99,4\r\nFar,39.02,75.98,1\r\n");
  // A label is shown while the range is not above its last number: at range 2 the 4 of Near allows
  // it and the 1 of Far does not.
  View(39, 76, 2);
  RedrawMap(st);
  std::string grid = TextGrid(platform.fb);
  EXPECT_NE(grid.find("Near"), std::string::npos);
  EXPECT_EQ(grid.find("Far"), std::string::npos);
}

TEST_F(MapDrawTest, DollarLabelPaintsItsSymbolAndWritesTheWordEndingThere) {
  LoadLine(11, 1200, "$H9Hospital,39,76,64\r\n");
  RedrawMap(st);
  // The point is the centre (320, 175): the word ends in the cell before column 40.
  std::string grid = TextGrid(platform.fb);
  std::istringstream lines(grid);
  std::string line;
  // The 13th text row is the one that holds pixel row 175, the centre.
  for (int row = 1; row <= 13; ++row) std::getline(lines, line);
  EXPECT_EQ(Mid(line, 32, 8), "Hospital");
  EXPECT_EQ(grid.find("$H9"), std::string::npos);
  // The symbol is looked for in a box of 30 by 30 pixels about the centre, by its colour 9; the
  // line has colour 11 and cannot be counted by mistake.
  int nine = 0;
  for (int y = 160; y < 190; ++y)
    for (int x = 305; x < 335; ++x) nine += Point(platform.fb, x, y) == 9;
  EXPECT_GT(nine, 0);
}

TEST_F(MapDrawTest, AKeyStopsTheLinesAtTheNextPolylineAndIsKept) {
  WriteMap("K.MAP", 39, 76, 1200,
           "0,1,11\r\n-30,0\r\n30,0\r\n0,1,12\r\n-30,-10\r\n30,-10\r\n0,-1,0\r\n");
  WriteList("K.MAP,39,76,600\r\n");
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  View(39, 76, 1);
  SelectMap(st);
  ASSERT_EQ(FindOrLoadMap(st), 0);
  platform.keys = {"", "Q"};  // nothing at the first polyline, a key at the second
  RedrawMap(st);
  // The key that stopped the drawing is stored for whoever reads keys next; without this the
  // operator's command would be lost.
  EXPECT_EQ(st.maps.queued_key, "Q");
  EXPECT_GT(RowCount(11), 100);
  EXPECT_EQ(CountColour(12), 1);  // the second polyline got only its first vertex
}

TEST_F(MapFilesTest, ListViewRangeIsRoundedDownToAPowerOfTwo) {
  WriteMap("A.MAP", 39, 76, 1200, "0,-1,0\r\n");
  // 20 lies between 16 and 32 and gives 16, and .3 gives 0.25. A range of 0 has no power of two
  // below it, so it becomes 8192 and not a view without width.
  for (auto [given, taken] : {std::pair{"20", 16.0}, {"16", 16.0}, {".3", 0.25}, {"0", 8192.0}}) {
    Write("MAPLIST.VLK", std::string("39\r\n76\r\n") + given + "\r\n0\r\n* BEGIN *\r\nA.MAP,39,76,60\r\n");
    ASSERT_EQ(LoadMapList(st, "MAPLIST.VLK", true), 0);
    EXPECT_DOUBLE_EQ(st.map.range, taken) << given;
  }
  EXPECT_EQ(LoadMapList(st, "MAPLIST.XYZ", true), kErrNotFound);
}

TEST_F(MapDrawTest, AltmapDrawsTheMapTheChoiceDisplaced) {
  // Both maps have the same line in the same place, in colours 3 and 11, so the colour on the
  // centre row shows which one was drawn.
  WriteMap("WIDE.MAP", 39, 76, 1200, "0,1,3\r\n-30,0\r\n30,0\r\n0,-1,0\r\n");
  WriteMap("NEAR.MAP", 39, 76, 1200, "0,1,11\r\n-30,0\r\n30,0\r\n0,-1,0\r\n");
  WriteList("WIDE.MAP,39,76,600\r\nNEAR.MAP,39,76,60\r\n");
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  View(39, 76, 1);
  // This step has to come before ShowAlternateMap: the choice of NEAR.MAP is what records WIDE.MAP
  // as the alternate.
  SelectMapAndRedraw(st);
  EXPECT_EQ(DrawnSlot(st).name, "NEAR.MAP");
  EXPECT_GT(RowCount(11), 100);
  ShowAlternateMap(st, RedrawKind::Full);
  EXPECT_EQ(DrawnSlot(st).name, "WIDE.MAP");
  EXPECT_EQ(RowCount(11), 0);
  EXPECT_GT(RowCount(3), 100);
  SelectMapAndRedraw(st);  // the next redraw chooses again
  EXPECT_EQ(DrawnSlot(st).name, "NEAR.MAP");
}

TEST_F(MapDrawTest, BordersModeBoxesTheMapsAboveTheThresholdUntilSpace) {
  LoadLine(11);
  // MID.MAP and SMALL.MAP have no files. The boxes come from the centre and size in the list
  // alone, so no map has to be loaded to be outlined.
  WriteList("L11.MAP,39,76,600\r\nMID.MAP,39,76,60\r\nSMALL.MAP,39,76,10\r\n");
  ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
  View(39, 76, 64);
  st.maps.borders_mode = true;  // the map menu's Brdrs
  ShowBorders(st, false);
  // Half of range 64 is 32, so the box of the 60-minute map is drawn and that of the 10-minute one
  // is not.
  EXPECT_DOUBLE_EQ(st.settings.border_threshold, 32);  // at most half the range
  EXPECT_NE(TextGrid(platform.fb).find("with ranges greater than 32"), std::string::npos);
  int yellow_left = 0;  // the 60-minute map's box, colour 14, crosses the centre row
  for (int x = 0; x < 200; ++x) yellow_left += Point(platform.fb, x, 175) == 14;
  EXPECT_GT(yellow_left, 0);
  EXPECT_TRUE(BordersKey(st, ExtendedKey(scan::kF1 + 2)));  // F3: smaller maps too
  EXPECT_DOUBLE_EQ(st.settings.border_threshold, 16);
  // Space is not taken by BordersKey; false hands it back to the caller, which then has to call
  // LeaveBordersMode itself.
  EXPECT_FALSE(BordersKey(st, " "));
  LeaveBordersMode(st);  // Space
  EXPECT_FALSE(st.maps.borders_mode);
  // Outside borders mode F3 and F4 still halve and double the threshold.
  EXPECT_TRUE(BordersKey(st, ExtendedKey(scan::kF1 + 2)));
  EXPECT_DOUBLE_EQ(st.settings.border_threshold, 8);
  EXPECT_TRUE(BordersKey(st, ExtendedKey(scan::kF1 + 3)));
  EXPECT_DOUBLE_EQ(st.settings.border_threshold, 16);
  EXPECT_FALSE(st.maps.borders_mode);
}

TEST_F(MapDrawTest, FeaturesOffNoticeNamesTheSwitches) {
  LoadLine(11);
  st.map.features.roads = false;
  st.map.features.water = false;
  RedrawMap(st);
  // The letters stand for the switches that are off, here roads and water. Borders are still on
  // and add no letter.
  EXPECT_NE(TextGrid(platform.fb).find(" Features OFF = R W"), std::string::npos);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The maps shipped in data/: each list within its store, the world first and the others from
// the largest to the smallest; each map fits the store whole; the demo view draws the
// Annapolis map.
TEST(ShippedMapsTest, EveryListedMapFitsTheStore) {
  for (const char* list :
       {"MAPLIST.VLK", "MAPLIST.USN", "MAPLIST.USM", "MAPLIST.USW", "MAPLIST.CAN", "MAPLIST.MCA",
        "MAPLIST.EU", "MAPLIST.EUE", "MAPLIST.AS", "MAPLIST.CNN", "MAPLIST.CNS", "MAPLIST.IND",
        "MAPLIST.JK", "MAPLIST.SEA", "MAPLIST.OC", "MAPLIST.SA", "MAPLIST.AF", "MAPLIST.AFS"}) {
    test::FakePlatform platform;
    Station st;
    st.platform = &platform;
    // The shipped data serves directly as the station directory, so the lists and maps are read
    // without copies and no share folder is involved.
    st.home = DistributedDataDir();
    ASSERT_EQ(ReadMapList(st, list), 0) << list;
    ASSERT_GE(st.maps.map_count, 40) << list;
    EXPECT_LT(st.maps.map_count, kMapListWarn) << list;
    EXPECT_EQ(st.maps.list[1].name, "WORLD.MAP");
    if (std::string(list) == "MAPLIST.VLK") {
      EXPECT_TRUE(st.map.default_maplist);
    }
    for (int i = 1; i <= st.maps.map_count; ++i) {
      const std::string& name = st.maps.list[i].name;
      if (i > 1) {
        // The last entry that covers a view wins, so sizes must not grow down the list. A large
        // map placed after a small one would hide it in views that both cover.
        EXPECT_LE(st.maps.list[i].size, st.maps.list[i - 1].size) << list << " " << name;
      }
      MapSlot slot;
      ASSERT_EQ(ReadMapFile(st, name, slot), 0) << name;
      EXPECT_GT(slot.point_count + slot.label_count, 2) << name;  // a desert may hold only towns
      EXPECT_EQ(slot.points_dropped, 0) << name;
      EXPECT_EQ(slot.labels_dropped, 0) << name;
      EXPECT_GT(slot.scale, 0) << name;
      EXPECT_GT(slot.label_count, 0) << name;
      for (int k = 1; k <= slot.point_count; ++k) {
        if (slot.points[k].x != 0) continue;
        // A header as the last record would be a polyline without a point. This check also has to
        // come first, because the next one reads record k + 1.
        ASSERT_LT(k, slot.point_count) << name;  // every polyline has its first vertex
        EXPECT_NE(slot.points[k + 1].x, 0) << name;
        const int c = slot.points[k].y;
        // These are the water colours 3 and 11 and the border colour 6. A record with x = 0 counts
        // as a header, so a vertex stored with x = 0 would have its y taken for a colour and
        // normally fail here.
        EXPECT_TRUE(c == 3 || c == 6 || c == 11) << name << " colour " << c;
      }
    }
  }
}

TEST(ShippedMapsTest, DefaultViewIsAnnapolisAtRange16) {
  test::FakePlatform platform;
  Station st;
  st.platform = &platform;
  st.home = DistributedDataDir();
  // One call reads the list, makes its header the current view, and chooses, loads and draws the
  // map; the checks below need no further step.
  ASSERT_EQ(LoadMapList(st, "MAPLIST.VLK", true), 0);
  EXPECT_DOUBLE_EQ(st.map.centre_lat, 38.97);
  EXPECT_DOUBLE_EQ(st.map.centre_lon, 76.48);
  EXPECT_DOUBLE_EQ(st.map.range, 16);
  EXPECT_EQ(DrawnSlot(st).name, "ANNAPOL.MAP");
  EXPECT_NE(TextGrid(platform.fb).find("Annapolis"), std::string::npos);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST(StartMapListTest, MissingListWithAViewSetFallsBackToTheDefaultList) {
  const fs::path dir = fs::temp_directory_path() / ("velk_startlist_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "MAPS");
  std::ofstream(dir / "MAPS" / "A.MAP") << "39\r\n76\r\n1200\r\n0\r\n0\r\n0\r\n0\r\nx\r\n0,-1,0\r\n";
  std::ofstream(dir / "MAPLIST.VLK") << "38\r\n75\r\n64\r\n0\r\n* BEGIN *\r\nA.MAP,39,76,600\r\n";
  test::FakePlatform platform;
  Station st;
  st.platform = &platform;
  st.home = dir;
  st.settings.maplist_name = "MAPLIST.XYZ";
  // False says that the configuration gave a view. This flag, not the coordinates, decides whether
  // a missing list may be replaced by the default one.
  st.loop.map_centre_unset = false;
  st.map.centre_lat = 39;
  st.map.centre_lon = 76;
  st.map.range = 32;
  EXPECT_EQ(StartMapList(st), 0);
  // The setting itself is changed to the list that was really read.
  EXPECT_EQ(st.settings.maplist_name, "MAPLIST.VLK");
  EXPECT_EQ(DrawnSlot(st).name, "A.MAP");
  EXPECT_DOUBLE_EQ(st.map.centre_lat, 39);  // the configured view stays

  // The name has to be set again because the first call replaced it. MAPLIST.VLK is still in the
  // directory, so the error comes from the unset view alone.
  st.settings.maplist_name = "MAPLIST.XYZ";  // without a view there is nothing to fall back on
  st.loop.map_centre_unset = true;
  EXPECT_EQ(StartMapList(st), kErrNotFound);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velk
