// Tests of the start-up: display fall-backs, text rows and metrics, the sequence and the program run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdexcept>

#include "app/program.h"
#include "app/startup.h"
#include "core/status_line.h"
#include "platform/files.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "tests/core/fake_platform.h"
#include "core/trap.h"

namespace velk {
namespace {

// A fake platform stands in for the display and keyboard, so the start-up can be checked step by
// step: display detection, text rows and cursor image first, then the whole sequence and a
// complete run. The display tests make the fake refuse modes and read back what the station
// settled on. The sequence tests run in a temporary station directory made by MakeHome, with
// first-run answers queued where no configuration exists, and remove it at their end. Each test
// has its own fake and station, joined in SetUp before anything is called.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.platform = &fake;
    st.share_dir = DistributedDataDir();  // the distributed maps
  }
  // Rows count from 1 and are 80 cells wide, so row 15 starts at cell 14 * 80 = 1120. Trailing
  // blanks are cut, leading ones kept.
  std::string Row(int row) {
    return RTrim(std::string(reinterpret_cast<const char*>(&fake.fb.text_chars[(row - 1) * 80]), 80));
  }

  // Declared before the station, so it is destroyed after it and the station's platform pointer
  // never outlives its target.
  test::FakePlatform fake;
  Station st;
};

TEST_F(StartupTest, DisplayDetectionFallsBackStepByStep) {
  struct Case {
    std::string name;
    bool refuse350, refuse_palette;
    int refuse200_times;
    DisplayClass cls;
    GraphicsMode mode;
    int half, char_height;
    bool two_colour;
    int rows_setting, second_page;
  };
  // Each case falls further. A refused palette drops to 200 lines just as a refused 350-line mode
  // does; one refusal of the 200-line mode still ends in that mode but as class Cga; a second one
  // ends in two colours. The Cga cases get no row setting and no second page.
  const Case cases[] = {
      {"all accepted", false, false, 0, DisplayClass::Vga, GraphicsMode::Ega350, 175, 14, false, 43, 1},
      {"no palette 6", false, true, 0, DisplayClass::Ega, GraphicsMode::Ega200, 100, 8, false, 43, 1},
      {"no 640x350", true, false, 0, DisplayClass::Ega, GraphicsMode::Ega200, 100, 8, false, 43, 1},
      {"200 refused once", true, false, 1, DisplayClass::Cga, GraphicsMode::Ega200, 100, 8, false, 0, 0},
      {"no 16 colours", true, false, 2, DisplayClass::Cga, GraphicsMode::Cga2, 100, 8, true, 0, 0},
  };
  for (const Case& c : cases) {
    // Assigning a new station clears the platform pointer, so it is set again. The fake is shared
    // by the cases, and its refusals and mode list must be reset too.
    st = Station{};
    st.platform = &fake;
    fake.refused_modes.clear();
    if (c.refuse350) fake.refused_modes.insert(GraphicsMode::Ega350);
    fake.refuse_palette = c.refuse_palette;
    fake.refuse_ega200_times = c.refuse200_times;
    fake.modes_set.clear();
    DetectDisplay(st);
    const DisplayState& d = st.display;
    EXPECT_EQ(d.display_class, c.cls) << c.name;
    // Calling back() on an empty list is undefined, so the case must stop here.
    ASSERT_FALSE(fake.modes_set.empty()) << c.name;
    EXPECT_EQ(fake.modes_set.back(), c.mode) << c.name;
    EXPECT_EQ(d.map_half_height, c.half) << c.name;
    EXPECT_EQ(d.char_height, c.char_height) << c.name;
    // The scale is the ratio of the half heights, 100 / 175, rounded to seven places. The
    // comparison is exact, so a computed quotient would not match.
    EXPECT_EQ(d.vertical_scale, c.half == 100 ? 0.5714286 : 1) << c.name;
    EXPECT_EQ(d.two_colour, c.two_colour) << c.name;
    EXPECT_EQ(d.text_rows_detected, c.rows_setting) << c.name;
    EXPECT_EQ(d.second_page, c.second_page) << c.name;
    EXPECT_EQ(d.current_page, 0) << c.name;
  }
}

TEST_F(StartupTest, RefusedRowsAndPagesAreNoted) {
  fake.refuse_43 = true;
  fake.refuse_page = true;
  DetectDisplay(st);
  EXPECT_EQ(st.display.display_class, DisplayClass::Vga);
  // Losing 43 rows or the second page does not lower the display class; the rows simply fall back
  // to 25.
  EXPECT_EQ(st.display.text_rows_detected, 25);
  EXPECT_EQ(st.display.second_page, 0);
}

TEST_F(StartupTest, SetTextRowsRecomputesTheMetricsAndSaysTheMode) {
  fake.SetGraphicsMode(GraphicsMode::Ega350);
  // 43 rows of 8 pixels take 344 of the 350 lines; the 25 rows further down need 14 pixels each
  // and fill all 350.
  st.display.char_height = 8;
  SetTextRows(st, 43);
  EXPECT_EQ(st.display.bottom_row, 43);
  EXPECT_EQ(fake.fb.rows, 43);
  const ScreenLayout& m = st.layout;
  EXPECT_EQ(m.h1, 8);
  // Three rows plus four pixels: 3 * 8 + 4 = 28. The r values count rows up from the bottom, so r7
  // is 8 * (43 - 7) = 288 and r_less1 is the last pixel line of the text, 343.
  EXPECT_EQ(m.h3_plus4, 28);
  EXPECT_EQ(m.r7, 8 * 36);
  EXPECT_EQ(m.r3, 8 * 40);
  EXPECT_EQ(m.r1_less1, 8 * 42 - 1);
  EXPECT_EQ(m.r_less1, 8 * 43 - 1);
  EXPECT_EQ(Row(15), "         HIGH RESOLUTION 43 LINE MODE.  Hit any VELK command to continue...");

  st.display.char_height = 14;
  SetTextRows(st, 25);
  EXPECT_EQ(st.layout.r2, 14 * 23);
  EXPECT_EQ(Row(15), "         LOW res 25 line mode.  Hit any VELK command to continue...");
}

TEST_F(StartupTest, CursorImageIsTheRingCapturedAtTheCorner) {
  fake.SetGraphicsMode(GraphicsMode::Ega350);
  CaptureCursorImage(st);
  ASSERT_TRUE(st.map.cursor_image_ready);
  EXPECT_EQ(st.map.cursor_image.width, 9);
  EXPECT_EQ(st.map.cursor_image.height, 7);
  int ring = 0;
  // Adds one for each pixel of colour 14.
  for (uint8_t p : st.map.cursor_image.pixels) ring += p == 14;
  EXPECT_GT(ring, 8);
  // In a 9 by 7 image at the corner this is the middle of the right edge.
  EXPECT_EQ(Point(fake.fb, 8, 3), 0);  // nothing is left on the screen
}

// A fresh station directory holding, when asked, the distributed map list and a configuration.
std::filesystem::path MakeHome(const std::string& name, bool maplist, bool config) {
  // The process id keeps test runs going on at the same time out of each other's directories.
  const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                     ("velk-startup-" + name + "-" + std::to_string(getpid()));
  // Clears what an earlier run may have left under the same name.
  std::filesystem::remove_all(home);
  std::string message;
  // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with a
  // result.
  EXPECT_TRUE(PrepareStationDir(home, DistributedDataDir(), message)) << message;
  if (!maplist) std::filesystem::remove(home / "MAPLIST.VLK");
  if (config) {
    // The golden station, its map centred on Annapolis.
    std::ifstream in(VELK_SOURCE_DIR "/tests/persist/golden/CFIG68.VLK", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string file = text.str();
    const std::string unset = " 0 , 0 , 8192 ";
    // If the golden file no longer holds this text, find returns npos and replace throws, so the
    // test cannot go on with an unset map centre.
    file.replace(file.find(unset), unset.size(), " 38.98 , 76.49 , 64 ");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Startup reads it.
    std::ofstream(home / "CFIG68.VLK", std::ios::binary) << file;
  }
  return home;
}

// The first-run answers: callsign, no TNC, clock, zone, no position, no GPS.
const std::deque<std::string> kFirstRunKeys = {"n", "0", "c", "a", "l", "l", "\r", "n", "\r",
                                               "\r", "\r", "\r", "\r"};

TEST_F(StartupTest, TheSequenceRunsInItsOrder) {
  st.home = MakeHome("sequence", true, false);
  fake.keys = kFirstRunKeys;
  RunOptions options;
  options.config_switch = "/ABC";
  Startup(st, options);
  // The configuration's name came first, the first-run questions answered its absence.
  EXPECT_EQ(st.settings.config_name, "CFIG68.ABC");
  EXPECT_EQ(RTrim(st.settings.own_call), "N0CALL");
  EXPECT_TRUE(fake.keys.empty());
  // The first map is drawn (its scale bar on the bottom row, over the suspended line).
  EXPECT_NE(Row(25).find("Statute Mi -->"), std::string::npos);
  // Without a position the status line says how to set it.
  EXPECT_EQ(Row(23).rfind(kNoPositionField, 0), 0u) << Row(23);
  EXPECT_TRUE(st.loop.map_centre_unset);
  EXPECT_EQ(RTrim(st.lists.plist[1]), "");
  EXPECT_EQ(st.lists.plist[80].size(), 80u);  // every row allocated at its width
  std::filesystem::remove_all(st.home);
}

TEST_F(StartupTest, AMissingMapListEndsTheProgramOnlyWithoutAMapCentre) {
  // Without the distributed list either: nothing to draw.
  const std::filesystem::path empty_share = MakeHome("nomaps-share", false, false);
  st.share_dir = empty_share;
  // Neither this directory nor the share keeps a map list, and the first-run answers give no
  // position, so both conditions for ending the program hold.
  st.home = MakeHome("nomaps", false, false);
  fake.keys = kFirstRunKeys;
  RunOptions options;
  EXPECT_THROW(Startup(st, options), ProgramEnd);
  EXPECT_EQ(Row(1), "Can't run without MAPLIST.VLK file!");
  std::filesystem::remove_all(st.home);
  std::filesystem::remove_all(empty_share);

  // A configured station has its map centre and runs on; the distributed list stands in.
  Station set;
  // A separate station, so nothing from the start that was broken off carries over; only the fake
  // is shared.
  set.platform = &fake;
  set.share_dir = DistributedDataDir();
  set.home = MakeHome("nomaps-configured", false, true);
  Startup(set, options);
  // The whole screen is searched, so the row of the message does not matter.
  EXPECT_NE(TextGrid(fake.fb).find("MAPLIST.VLK not found: the distributed MAPLIST.VLK is used"), std::string::npos);
  EXPECT_EQ(set.settings.maplist_name, "MAPLIST.VLK");
  EXPECT_GT(set.maps.map_count, 0);
  std::filesystem::remove_all(set.home);
}

TEST_F(StartupTest, TheRunEndsOnQuitWithTheExitCode) {
  st.home = MakeHome("quit", true, true);
  fake.quit_after_keys = true;
  fake.loop_passes = &st.loop.passes;
  EXPECT_EQ(RunProgram(st, RunOptions{}), 0);
  // Exit code 0 alone could come from a run that never entered the loop.
  EXPECT_GE(st.loop.passes, 1);
  std::filesystem::remove_all(st.home);
}

}  // namespace
}  // namespace velk
