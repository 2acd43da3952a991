// Tests of the main loop: the drain threshold, the pending fix, timers at midnight, HSP, idling.
#include <gtest/gtest.h>

#include "app/mainloop.h"
#include "core/station.h"
#include "core/text.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.platform = &fake;
    AllocateLists(st.lists);
    st.settings.tnc_port = "COM1:";
  }
  std::string Row(int row) {
    return RTrim(std::string(reinterpret_cast<const char*>(&fake.fb.text_chars[(row - 1) * 80]), 80));
  }

  test::FakePlatform fake;
  Station st;
};

TEST_F(MainLoopTest, TheTncIsDrainedOnceMoreThanNineCharactersWait) {
  struct Case {
    int waiting;
    std::string port, device;
    bool drained;
  };
  const Case cases[] = {{9, "COM1:", "TNC", false},
                        {10, "COM1:", "TNC", true},
                        {10, "NONE", "TNC", false},
                        {10, "COM1:", "GPS", false}};
  for (const Case& c : cases) {
    int drains = 0;
    st.hooks.tnc_drain = [&](Station&) { ++drains; };
    fake.waiting[kTncPort] = c.waiting;
    st.settings.tnc_port = c.port;
    st.settings.tnc_device = c.device;
    EXPECT_EQ(LoopPass(st), c.drained) << c.waiting << c.port << c.device;
    EXPECT_EQ(drains, c.drained ? 1 : 0);
  }
}

TEST_F(MainLoopTest, APendingFixIsCommittedOnlyWhenOlderThan2point3Seconds) {
  st.lists.plist_count = 1;
  st.lists.plist[1] = Fit("K1ABC", 80);
  const std::string fix = Fit("K1ABC     151200 @151200/3859.12N/09512.34W>000/000 GPS", 80);
  st.loop.pending_fix = fix;
  st.loop.pending_fix_time_s = 100;
  st.lists.pending_fix_station = 1;
  st.loop.position_taken = true;

  fake.now = 102.3;
  LoopPass(st);
  EXPECT_EQ(RTrim(st.lists.plist[1]), "K1ABC");
  EXPECT_EQ(st.lists.pending_fix_station, 1);

  fake.now = 102.31;
  LoopPass(st);
  EXPECT_EQ(st.lists.plist[1], fix);
  EXPECT_EQ(st.lists.pending_fix_station, -1);
  EXPECT_EQ(st.loop.pending_fix_time_s, 0);
  EXPECT_FALSE(st.loop.position_taken);
  EXPECT_EQ(Row(24), RTrim(" Pos:" + Left(fix, 74)));  // shown in the foot band on the map
}

TEST_F(MainLoopTest, TimersFireAtOnceAcrossMidnight) {
  EXPECT_TRUE(TimerElapsed(5, 86390, 30));
  EXPECT_FALSE(TimerElapsed(86400 - 1, 86390, 30));
  EXPECT_FALSE(TimerElapsed(86420, 86390, 30));

  int outputs = 0;
  st.settings.streets_mode = -1;
  st.hooks.streets_output = [&](Station&) { ++outputs; };
  st.loop.last_nmea_poll_s = 86390;
  fake.now = 5;
  LoopPass(st);
  EXPECT_EQ(outputs, 1);
  EXPECT_EQ(st.loop.last_nmea_poll_s, 5);
  fake.now = 30;
  LoopPass(st);
  EXPECT_EQ(outputs, 1);
}

TEST_F(MainLoopTest, HspReconnectsTheTncAfter2point2SecondsAndSwitchesAgainAPeriodLater) {
  st.settings.hsp = -1;
  st.settings.device_refresh_s = 30;
  st.loop.last_nmea_poll_s = 0;
  fake.modem = 3;
  struct Step {
    double now;
    int modem;
    std::string notice;
  };
  const Step steps[] = {
      {100, 2, "Toggling for NMEA.."},    // DTR dropped: the GPS is connected (notice cut to 20)
      {102.2, 2, ""},                     // not yet timed out
      {102.21, 3, "HSP PORT TIME OUT.."}, // DTR and RTS raised again
      {132.2, 3, ""},                     // one refresh period not yet passed
      {132.22, 2, "Toggling for NMEA.."},
  };
  for (const Step& s : steps) {
    ClearScreen(fake.fb);
    fake.now = s.now;
    LoopPass(st);
    EXPECT_EQ(fake.modem, s.modem) << s.now;
    EXPECT_EQ(Trim(Mid(Row(1), 60)), s.notice) << s.now;
  }
}

TEST_F(MainLoopTest, StepsRunInTheirOrder) {
  std::vector<std::string> calls;
  st.settings.serial_mouse = -1;
  st.settings.gps_mode = -1;
  fake.waiting[kTncPort] = 20;
  fake.waiting[kSecondPort] = 5;
  st.input = "stale";
  st.hooks.housekeeping = [&](Station&) { calls.push_back("housekeeping"); };
  st.hooks.tnc_drain = [&](Station& s) {
    calls.push_back("drain");
    s.input = "line";
  };
  st.hooks.mouse_reader = [&](Station& s) {
    calls.push_back("mouse:" + s.input);
    s.input = "K";
  };
  st.hooks.key_step = [&](Station& s) { calls.push_back("key:" + s.input); };
  st.hooks.nmea_poll = [&](Station&) {
    calls.push_back("nmea");
    return true;
  };
  st.last_error = 53;
  LoopPass(st);
  EXPECT_EQ(st.last_error, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"housekeeping", "drain", "mouse:", "key:K", "nmea"}));
}

TEST_F(MainLoopTest, OnlyTheFirstDeviceModeThatIsOnRuns) {
  std::vector<std::string> calls;
  st.hooks.nmea_poll = [&](Station&) {
    calls.push_back("nmea");
    return false;
  };
  st.hooks.streets_output = [&](Station&) { calls.push_back("streets"); };
  st.settings.gps_mode = -1;
  st.settings.streets_mode = -1;
  fake.now = 1000;
  LoopPass(st);
  EXPECT_EQ(calls, std::vector<std::string>{"nmea"});
}

TEST_F(MainLoopTest, AWeatherStationReadingIsCommittedAsTheOwnPosition) {
  st.settings.wx_mode = -1;
  st.settings.device_refresh_s = 30;
  const std::string own = Fit("OWN       151200 @151200/3859.12N/09512.34W_ weather", 80);
  double seen_elapsed = -1;
  st.hooks.wx_reader = [&](Station&, const std::string&) { return own; };
  st.hooks.df_reader = [&](Station&, const std::string&, double e) {
    seen_elapsed = e;
    return own;
  };
  fake.waiting[kSecondPort] = 1;
  fake.now = 100;
  LoopPass(st);
  EXPECT_EQ(RTrim(st.lists.plist[0]), "");  // one character is not enough
  fake.waiting[kSecondPort] = 2;
  EXPECT_TRUE(LoopPass(st));
  EXPECT_EQ(st.lists.plist[0], own);
  EXPECT_EQ(st.loop.device_read_s, 100);
  EXPECT_EQ(seen_elapsed, -1);
}

TEST_F(MainLoopTest, AnIdlePassWaitsAndTheLoopEndsOnQuit) {
  int keys = 0;
  st.hooks.key_step = [&](Station& s) {
    if (s.input.empty()) return;
    ++keys;
    if (s.input == "Q") s.loop.quit = true;
  };
  fake.keys = {"a", "", "", "Q"};
  MainLoop(st);
  EXPECT_EQ(keys, 2);
  EXPECT_EQ(fake.waits, 2);  // the two passes without a key
  EXPECT_EQ(st.loop.passes, 4);
}

}  // namespace
}  // namespace velk
