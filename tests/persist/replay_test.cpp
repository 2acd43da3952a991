// Track replay: the callsign filter, the replay keys, the end of the replay and the file source.
#include <map>
#include <string>
#include <vector>

#include "map/mapfiles.h"
#include "persist/day_archive.h"
#include "persist/replay.h"
#include "platform/civil_time.h"
#include "tests/persist/persist_fixture.h"

namespace velk::test {
namespace {

// Records the bottom row each time it changes, and gives keys by the number of the poll
// made once the typed keys are used up (the replay polls once per record shown).
class ReplayPlatform : public PersistPlatform {
 public:
  std::map<int, std::string> at_poll;
  std::vector<std::string> shown;
  bool pause_seen = false;  // the pause banner was on the top row
  int polls = 0;
  std::string PollKey() override {
    if (!keys.empty()) return PersistPlatform::PollKey();
    Note();
    // Counted only while a record is shown on the bottom row (the map drawing polls too).
    const std::string bottom(fb.text_chars.begin() + 24 * 80, fb.text_chars.begin() + 25 * 80);
    if (bottom.find("201530 @201530/") == std::string::npos) return "";
    auto it = at_poll.find(polls++);
    return it == at_poll.end() ? "" : it->second;
  }
  void Wait(double max_s) override {
    Note();
    PersistPlatform::Wait(std::max(max_s, 1e-4));  // as the headless clock: a sliver still moves it
  }
  void Note() {
    std::string row(fb.text_chars.begin() + 24 * 80, fb.text_chars.begin() + 25 * 80);
    row = RTrim(row);
    if (!row.empty() && (shown.empty() || shown.back() != row)) shown.push_back(row);
    const std::string top(fb.text_chars.begin(), fb.text_chars.begin() + 80);
    if (top.find(" PAUSE!  Hit (P) to continue ") != std::string::npos) pause_seen = true;
    if (top.find("REPLAYING") != std::string::npos) banners.push_back(RTrim(top.substr(50)));
  }
  std::vector<std::string> banners;  // the top row from column 51 whenever it held the replay banner
};

class ReplayTest : public PersistTest {
 protected:
  void SetUp() override {
    PersistTest::SetUp();
    st.platform = &rp;
    rp.SetGraphicsMode(GraphicsMode::Ega350);
    SetTextLayout(rp.fb, 25, 14);
    // One small map around the area.
    std::filesystem::create_directories(Path("MAPS"));
    Write("MAPLIST.VLK", " 39\r\n 76.5\r\n 64\r\n 0\r\n* BEGIN *\r\narea.map, 39, 76.5, 9000\r\n");
    Write("MAPS/area.map", " 39\r\n 76.5\r\n 100\r\n 0\r\n 0\r\n 0\r\n 0\r\n-\r\n 0, 1, 3\r\n 10, 10\r\n 20, 20\r\n 0, -1, 0\r\n");
    ASSERT_EQ(ReadMapList(st, "MAPLIST.VLK"), 0);
    st.map.centre_lat = 39;
    st.map.centre_lon = 76.5;
    st.map.range = 64;
  }
  void Type(const std::string& text) {
    for (char c : text) rp.keys.push_back(std::string(1, c));
    rp.keys.push_back("\r");
  }
  static std::string Rec(const std::string& call, const std::string& lat = "3900.00N") {
    return Fit(Fit(call, 10) + "201530 @201530/" + lat + "/07630.00W>", 80);
  }
  bool Shown(const std::string& call) const {
    for (const std::string& s : rp.shown)
      if (Left(s, static_cast<int>(call.size()) + 1) == call + " ") return true;
    return false;
  }
  bool OnScreen(const std::string& text) const { return TextGrid(rp.fb).find(text) != std::string::npos; }
  ReplayPlatform rp;
};

TEST_F(ReplayTest, TheFilterTakesTheCallsignsThatStartWithIt) {
  st.lists.track_count = 4;
  st.lists.track[1] = Rec("W3ABC");
  st.lists.track[2] = Rec("K1XX");
  st.lists.track[3] = Rec("w3xyz");
  st.lists.track[4] = Rec("W3ABC", "3901.00N");
  Type("w3");
  ReplayFromMemory(st);
  EXPECT_TRUE(Shown("W3ABC"));
  EXPECT_TRUE(Shown("w3xyz"));
  EXPECT_FALSE(Shown("K1XX"));
  EXPECT_EQ(rp.polls, 3);  // one key poll per record shown
  EXPECT_EQ(st.screen, Screen::Map);
}

TEST_F(ReplayTest, KeysChangeTheSpeedPauseAndQuit) {
  st.lists.track_count = 5;
  for (int i = 1; i <= 5; ++i) st.lists.track[i] = Rec("K" + IntText(i));
  st.settings.dead_reckoning = -1;
  rp.at_poll = {{0, "f"}, {1, "p"}, {3, "P"}, {4, "q"}};
  Type("");
  const double start = rp.now;
  ReplayFromMemory(st);
  // K1 at 0.1 s; K2 paused, shown again at the next turn; resumed; K3 ends it with Q.
  EXPECT_TRUE(Shown("K3"));
  EXPECT_FALSE(Shown("K4"));
  EXPECT_EQ(rp.polls, 5);
  EXPECT_NEAR(rp.now - start, 4 * 0.1, 0.05);
  EXPECT_TRUE(rp.pause_seen);
  ASSERT_FALSE(rp.banners.empty());
  for (const std::string& b : rp.banners) EXPECT_EQ(b, " **** REPLAYING TRACKS ***");  // nothing of the pause
  EXPECT_NE(rp.screen_at_key.find("REPLAY: one callsign to AUTOTRACK"), std::string::npos);
  // The view and the dead-reckoning control come back as they were.
  EXPECT_EQ(st.map.centre_lat, 39);
  EXPECT_EQ(st.map.centre_lon, 76.5);
  EXPECT_EQ(st.settings.dead_reckoning, -1);
  EXPECT_FALSE(st.persist.replay.paused);
}

TEST_F(ReplayTest, GDrawsTheCapGrid) {
  Write("SYSTEM/CAPGRID.dat", "WASHIN 40    79    28 16\r\n");
  st.lists.track_count = 2;
  for (int i = 1; i <= 2; ++i) st.lists.track[i] = Rec("K" + IntText(i));
  rp.at_poll = {{0, "g"}};
  Type("");
  ReplayFromMemory(st);
  EXPECT_TRUE(st.capgrid.loaded);
  EXPECT_EQ(st.capgrid.count, 1);
}

TEST_F(ReplayTest, AFileReplaysItsRecordsAndCountsBrokenLines) {
  Write("HSTS/TK201530.HST", RTrim(Rec("K1")) + "\r\nbroken line\r\n" + RTrim(Rec("K2")) + "\r\n");
  Type("tk201530");
  Type("");
  ReplayFromFile(st);
  EXPECT_TRUE(Shown("K1"));
  EXPECT_TRUE(Shown("K2"));
  EXPECT_TRUE(OnScreen("HSTS\\TK201530.HST: 1 broken lines passed over"));

  Type("nothere");
  ReplayFromFile(st);
  EXPECT_TRUE(OnScreen("FILE ERROR!"));
}

// A past day's histories, gathered into the day's archive, are listed and replayed from it.
TEST_F(ReplayTest, ADayArchiveIsListedAndReplayed) {
  Write("HSTS/TK140930.HST", RTrim(Rec("K1")) + "\r\n");
  Write("HSTS/TK141000.HST", RTrim(Rec("K2")) + "\r\n");
  Write("HSTS/TK151200.HST", RTrim(Rec("K3")) + "\r\n");
  KeepFolderBounded(Path("HSTS"), DayFiles::Histories, DaysFromCivil(2026, 1, 15), 30);
  Type("nothere");
  ReplayFromFile(st);
  EXPECT_TRUE(OnScreen("TK20260114.HGZ"));
  EXPECT_TRUE(OnScreen("TK151200.HST"));

  Type("tk20260114.hgz");
  Type("");
  ReplayFromFile(st);
  EXPECT_TRUE(Shown("K1"));
  EXPECT_TRUE(Shown("K2"));
  EXPECT_FALSE(Shown("K3"));
}

}  // namespace
}  // namespace velk::test
