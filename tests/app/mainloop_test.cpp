// Tests of the main loop: the drain threshold, the pending fix, timers at midnight, HSP, idling.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/mainloop.h"
#include "core/clock.h"
#include "core/station.h"
#include "core/text.h"
#include "tests/core/fake_platform.h"
#include "core/lists.h"
#include "link/tnc.h"

namespace velk {
namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.platform = &fake;
    AllocateLists(st.lists);
    st.settings.tnc_port = "COM1:";
    st.settings.transmit = 0;  // the passes send nothing, so no TNC exchange moves the clock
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
    std::vector<std::string> steps;
    st.loop.step_log = &steps;
    fake.ports[kTncPort].incoming = std::string(c.waiting, 'x');
    st.settings.tnc_port = c.port;
    st.settings.tnc_device = c.device;
    EXPECT_EQ(LoopPass(st), c.drained) << c.waiting << c.port << c.device;
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "drain"), c.drained ? 1 : 0);
    fake.ports[kTncPort].incoming.clear();
  }
}

TEST_F(MainLoopTest, AWholeLineAlreadyBufferedIsDrainedWithoutNewTraffic) {
  for (const char* held : {"", "QX3CB>VELK:>held during a command"}) {
    std::vector<std::string> steps;
    st.loop.step_log = &steps;
    ClearPartialLine(st);
    st.link.partial = *held ? "" : "QX3CA>VELK:>in the partial line\r\nQX3";
    if (*held) st.link.held_lines.push_back(held);
    EXPECT_TRUE(LoopPass(st)) << held;
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "drain"), 1) << held;
    EXPECT_EQ(st.link.received_lines, *held ? 2 : 1);
    EXPECT_FALSE(TncLineBuffered(st));
  }
}

TEST_F(MainLoopTest, APendingFixIsCommittedOnlyWhenOlderThan2point3Seconds) {
  st.lists.plist_count = 1;
  EditRow(st.lists.plist, 1) = Fit("K1ABC", 80);
  const std::string fix = Fit("K1ABC     151200 @151200/3859.12N/09512.34W>000/000 GPS", 80);
  st.nav.pending_fix = fix;
  st.nav.pending_fix_time_s = 100;
  st.lists.pending_fix_station = 1;
  st.nav.position_taken = true;
  st.housekeeping.last_s = 100;  // the five-second step is not due

  fake.now = 102.3;
  LoopPass(st);
  EXPECT_EQ(RTrim(st.lists.plist[1]), "K1ABC");
  EXPECT_EQ(st.lists.pending_fix_station, 1);

  fake.now = 102.31;
  LoopPass(st);
  EXPECT_EQ(st.lists.plist[1], fix);
  EXPECT_EQ(st.lists.pending_fix_station, -1);
  EXPECT_EQ(st.nav.pending_fix_time_s, 0);
  EXPECT_FALSE(st.nav.position_taken);
  EXPECT_EQ(Row(24), RTrim(" Pos:" + Left(fix, 74)));  // shown in the foot band on the map
}

TEST_F(MainLoopTest, TimersFireAtOnceAcrossMidnight) {
  EXPECT_TRUE(TimerElapsed(5, 86390, 30));
  EXPECT_FALSE(TimerElapsed(86400 - 1, 86390, 30));
  EXPECT_FALSE(TimerElapsed(86420, 86390, 30));

  std::vector<std::string> steps;
  st.loop.step_log = &steps;
  st.settings.streets_mode = -1;
  st.loop.last_nmea_poll_s = 86390;
  fake.now = 5;
  LoopPass(st);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "streets"), 1);
  EXPECT_EQ(st.loop.last_nmea_poll_s, 5);
  fake.now = 30;
  LoopPass(st);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "streets"), 1);
}

TEST_F(MainLoopTest, HspReconnectsTheTncAfter2point2SecondsAndSwitchesAgainAPeriodLater) {
  st.settings.hsp = -1;
  st.settings.device_refresh_s = 30;
  st.loop.last_nmea_poll_s = 0;
  fake.ports[kTncPort].modem = 3;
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
    st.housekeeping.last_s = s.now;  // its notices would cover the switch's
    LoopPass(st);
    EXPECT_EQ(fake.ports[kTncPort].modem, s.modem) << s.now;
    EXPECT_EQ(Trim(Mid(Row(1), 60)), s.notice) << s.now;
  }
}

TEST_F(MainLoopTest, StepsRunInTheirOrder) {
  std::vector<std::string> steps;
  st.loop.step_log = &steps;
  st.settings.serial_mouse = -1;
  st.settings.gps_mode = -1;
  fake.ports[kTncPort].incoming = std::string(20, 'x');
  fake.ports[kSecondPort].incoming = std::string(5, 'x');
  fake.keys = {"K"};
  st.input = "stale";
  st.housekeeping.last_s = fake.now - 10;  // the five-second step is due
  st.last_error = 53;
  LoopPass(st);
  EXPECT_EQ(st.last_error, 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"housekeeping", "drain", "mouse", "key:K", "gps"}));
}

TEST_F(MainLoopTest, OnlyTheFirstDeviceModeThatIsOnRuns) {
  std::vector<std::string> steps;
  st.loop.step_log = &steps;
  st.settings.gps_mode = -1;
  st.settings.streets_mode = -1;
  fake.now = 1000;
  LoopPass(st);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "gps"), 1);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "streets"), 0);
}

TEST_F(MainLoopTest, AnIdlePassWaitsAndTheLoopEndsOnQuit) {
  // The pass with a key does not wait; each pass without one does (the third wait ends it).
  fake.keys = {"a", "", ""};
  fake.max_waits = 2;
  EXPECT_THROW(MainLoop(st), test::FakePlatform::NoMoreInput);
  EXPECT_EQ(fake.waits, 2);
  EXPECT_EQ(st.loop.passes, 4);  // the fourth pass found nothing and ended in the third wait

  st.loop.passes = 0;
  st.loop.quit = true;
  MainLoop(st);
  EXPECT_EQ(st.loop.passes, 0);
}

}  // namespace
}  // namespace velk
