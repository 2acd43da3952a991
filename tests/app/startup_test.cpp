// Tests of the start-up: display fall-backs, text rows and metrics, the sequence and the program run.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/program.h"
#include "app/startup.h"
#include "core/station.h"
#include "core/text.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { st.platform = &fake; }
  std::string Row(int row) {
    return RTrim(std::string(reinterpret_cast<const char*>(&fake.fb.text_chars[(row - 1) * 80]), 80));
  }

  test::FakePlatform fake;
  Station st;
};

TEST_F(StartupTest, DisplayDetectionFallsBackStepByStep) {
  struct Case {
    std::string name;
    bool refuse350, refuse_palette;
    int refuse200_times;
    std::string cls;
    GraphicsMode mode;
    int half, char_height;
    bool two_colour;
    int rows_setting, second_page;
  };
  const Case cases[] = {
      {"all accepted", false, false, 0, "VGA", GraphicsMode::Ega350, 175, 14, false, 43, 1},
      {"no palette 6", false, true, 0, "EGA", GraphicsMode::Ega200, 100, 8, false, 43, 1},
      {"no 640x350", true, false, 0, "EGA", GraphicsMode::Ega200, 100, 8, false, 43, 1},
      {"200 refused once", true, false, 1, "CGA", GraphicsMode::Ega200, 100, 8, false, 0, 0},
      {"no 16 colours", true, false, 2, "CGA", GraphicsMode::Cga2, 100, 8, true, 0, 0},
  };
  for (const Case& c : cases) {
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
    ASSERT_FALSE(fake.modes_set.empty()) << c.name;
    EXPECT_EQ(fake.modes_set.back(), c.mode) << c.name;
    EXPECT_EQ(d.map_half_height, c.half) << c.name;
    EXPECT_EQ(d.char_height, c.char_height) << c.name;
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
  EXPECT_EQ(st.display.display_class, "VGA");
  EXPECT_EQ(st.display.text_rows_detected, 25);
  EXPECT_EQ(st.display.second_page, 0);
}

TEST_F(StartupTest, SetTextRowsRecomputesTheMetricsAndSaysTheMode) {
  fake.SetGraphicsMode(GraphicsMode::Ega350);
  st.display.char_height = 8;
  SetTextRows(st, 43);
  EXPECT_EQ(st.display.bottom_row, 43);
  EXPECT_EQ(fake.fb.rows, 43);
  const ScreenLayout& m = st.layout;
  EXPECT_EQ(m.h1, 8);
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
  for (uint8_t p : st.map.cursor_image.pixels) ring += p == 14;
  EXPECT_GT(ring, 8);
  EXPECT_EQ(Point(fake.fb, 8, 3), 0);  // nothing is left on the screen
}

TEST_F(StartupTest, TheSequenceRunsInItsOrder) {
  std::vector<std::string> calls;
  Hooks& h = st.hooks;
  h.config_name = [&](Station&, const std::string& sw) { calls.push_back("name" + sw); };
  h.apply_defaults = [&](Station&) { calls.push_back("defaults"); };
  h.make_stamps = [&](Station&) { calls.push_back("stamps"); };
  h.load_glyphs = [&](Station&) { calls.push_back("glyphs"); };
  h.read_config = [&](Station& s) {
    calls.push_back("read");
    s.last_error = 53;
  };
  h.first_run_setup = [&](Station& s) {
    calls.push_back("first run");
    s.loop.own_position_defaulted = true;
  };
  h.load_map_list = [&](Station&) {
    calls.push_back("maps");
    return 0;
  };
  h.open_ports = [&](Station&) { calls.push_back("ports"); };
  h.draw_mode_status = [&](Station&) { calls.push_back("status"); };
  h.flush_tnc = [&](Station&) { calls.push_back("flush"); };
  RunOptions options;
  options.config_switch = "/ABC";
  Startup(st, options);
  EXPECT_EQ(calls, (std::vector<std::string>{"name/ABC", "defaults", "stamps", "glyphs", "read",
                                             "first run", "maps", "ports", "flush"}));
  EXPECT_EQ(Row(25), " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**");
  // The two hints run on from column 1 of row R - 2.
  EXPECT_EQ(Row(23) + Row(24), std::string(kMapDefaultedLine) + kNonUsLine);
  EXPECT_TRUE(st.loop.map_centre_unset);
  EXPECT_EQ(RTrim(st.lists.plist[1]), "");
  EXPECT_EQ(st.lists.plist[80].size(), 80u);  // every row allocated at its width
}

TEST_F(StartupTest, AMissingMapListEndsTheProgramOnlyWithoutAMapCentre) {
  st.hooks.load_map_list = [](Station&) { return 53; };
  st.settings.maplist_name = "OTHER.VLK";
  RunOptions options;
  EXPECT_THROW(Startup(st, options), ProgramEnd);
  EXPECT_EQ(Row(1), "Can't run without MAPLIST.VLK file!");

  Station set;
  set.platform = &fake;
  set.hooks.load_map_list = [](Station& s) {
    s.settings.maplist_name = "OTHER.VLK";
    return 53;
  };
  set.hooks.read_config = [](Station& s) { s.map.centre_lat = 38.98; };
  Startup(set, options);
  EXPECT_NE(TextGrid(fake.fb).find("FILE NOT FOUND"), std::string::npos);
  EXPECT_EQ(set.settings.maplist_name, "MAPLIST.VLK");
}

TEST_F(StartupTest, TheRunEndsOnQuitWithTheExitCode) {
  st.hooks.key_step = [](Station& s) {
    if (s.input == "Q") {
      s.loop.quit = true;
      s.loop.exit_code = 0;
    }
  };
  fake.keys = {"", "Q"};
  EXPECT_EQ(RunWired(st, RunOptions{}), 0);
  EXPECT_EQ(st.loop.passes, 2);
}

TEST_F(StartupTest, AnUnexpectedExceptionEndsInTheFinalReport) {
  st.hooks.key_step = [](Station& s) {
    s.trace = "In DoRcvPkt";
    throw std::logic_error("broken invariant");
  };
  fake.keys = {"x", "\r"};
  EXPECT_EQ(RunWired(st, RunOptions{}), 1);
  EXPECT_NE(st.trap.report.find("ES$In DoRcvPkt"), std::string::npos);
  EXPECT_NE(st.trap.report.find("OOOPS! ERR number 51"), std::string::npos);
  EXPECT_TRUE(fake.keys.empty());
}

}  // namespace
}  // namespace velk
