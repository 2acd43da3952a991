// Tests of the FEATURES switches, the map lock of the map commands and ChgMpLst.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/station.h"
#include "map/mapmenus.h"
#include "map/view.h"
#include "platform/files.h"
#include "tests/core/fake_platform.h"
#include "map/mapfiles.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Drives the map commands on a station backed by a fake platform, and checks them through the
// station's state and through text read back from the framebuffer. FeatureCommand and MapCommand
// get their letter as an argument, while FeaturesMenu and ChangeMapList read keys that must be
// queued in platform.keys before the call. Both fixtures load a map list in SetUp first, because
// the lock and the list change work on what is already loaded.
class MapMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.platform = &platform;
    st.home = DistributedDataDir();
    ASSERT_EQ(LoadMapList(st, "MAPLIST.VLK", true), 0);
  }
  test::FakePlatform platform;
  Station st;
};

TEST_F(MapMenusTest, AllOffTakesWaterRoadsAndLabelsWithItAndAllOnRestoresEverything) {
  MapFeatures& f = st.map.features;
  // Both switches start opposite to what the second command must leave, so it is seen to reset
  // them. The calls switch being off is also why C appears in the OFF list below.
  f.dim = true;
  f.calls = false;
  FeatureCommand(st, "A");
  EXPECT_FALSE(f.all);
  EXPECT_FALSE(f.water);
  EXPECT_FALSE(f.roads);
  EXPECT_FALSE(f.labels);
  EXPECT_TRUE(f.borders);
  EXPECT_NE(TextGrid(platform.fb).find(" Features OFF = A C L R W"), std::string::npos);
  FeatureCommand(st, "a");
  EXPECT_TRUE(f.all && f.water && f.roads && f.labels && f.calls && f.borders && f.headings);
  EXPECT_FALSE(f.dim);
  EXPECT_EQ(TextGrid(platform.fb).find("Features OFF"), std::string::npos);
}

TEST_F(MapMenusTest, TintSwapsTheTextColoursExceptOnCga) {
  FeatureCommand(st, "T");
  EXPECT_EQ(st.settings.text_fg, 8);
  EXPECT_EQ(st.settings.text_bg, 15);
  FeatureCommand(st, "T");
  EXPECT_EQ(st.settings.text_fg, 15);
  // The text colour is 15 here, so a swap would make it 8 and fail the check.
  st.display.display_class = DisplayClass::Cga;
  FeatureCommand(st, "T");
  EXPECT_EQ(st.settings.text_fg, 15);
}

TEST_F(MapMenusTest, LockKeepsTheMapWhateverTheView) {
  const std::string locked = st.maps.slots[st.maps.current_slot].name;
  MapCommand(st, "L");
  EXPECT_EQ(st.map.locked_slot, st.maps.current_slot);
  st.map.range = 2048;  // a view the locked map does not cover
  SelectMapAndRedraw(st);
  EXPECT_EQ(DrawnSlot(st).name, locked);
  // The same letter releases the lock, and -1 stands for no lock. The range is still 2048, so the
  // next selection is free to leave the old map.
  MapCommand(st, "L");
  EXPECT_EQ(st.map.locked_slot, -1);
  SelectMapAndRedraw(st);
  EXPECT_NE(DrawnSlot(st).name, locked);
}

TEST_F(MapMenusTest, FeaturesMenuTakesItsAnswerFromTheKeyboard) {
  platform.keys = {"w"};
  FeaturesMenu(st);
  EXPECT_FALSE(st.map.features.water);
  EXPECT_NE(TextGrid(platform.fb).find(" Features OFF = W"), std::string::npos);
}

// ChgMpLst in a station directory of its own with two lists.
class ChangeMapListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("velk_chgmplst_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "MAPS");
    std::ofstream(dir / "MAPS" / "A.MAP") << "39\r\n76\r\n1200\r\n0\r\n0\r\n0\r\n0\r\nx\r\n0,-1,0\r\n";
    std::ofstream(dir / "MAPLIST.VLK") << "39\r\n76\r\n64\r\n0\r\n* BEGIN *\r\nA.MAP,39,76,600\r\n";
    // This list differs from the default one in its centre and range, which shows which of the two
    // was loaded. Its range of 20 is no power of two and must come out as 16.
    std::ofstream(dir / "MAPLIST.TST") << "38.5\r\n76.5\r\n20\r\n0\r\n* BEGIN *\r\nA.MAP,39,76,600\r\n";
    st.platform = &platform;
    st.home = dir;
    ASSERT_EQ(LoadMapList(st, "MAPLIST.VLK", true), 0);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  test::FakePlatform platform;
  Station st;
};

TEST_F(ChangeMapListTest, AnotherExtensionLoadsThatListWithItsView) {
  platform.keys = {"t", "s", "t", "\r"};
  ChangeMapList(st);
  EXPECT_EQ(st.settings.maplist_name, "MAPLIST.TST");
  EXPECT_DOUBLE_EQ(st.map.centre_lat, 38.5);
  EXPECT_DOUBLE_EQ(st.map.range, 16);  // rounded down to a power of two
}

TEST_F(ChangeMapListTest, MissingListWithAViewSetGoesBackToTheDefaultName) {
  // The typed extension names a list that SetUp did not write, so the load has to fail.
  platform.keys = {"n", "o", "\r"};
  ChangeMapList(st);
  EXPECT_EQ(st.settings.maplist_name, "MAPLIST.VLK");
  EXPECT_DOUBLE_EQ(st.map.centre_lat, 39);
  EXPECT_EQ(st.maps.map_count, 1);
}

}  // namespace
}  // namespace velk
