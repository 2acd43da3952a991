// Time stamps, countdown figures and the channel load of the housekeeping step.
#include "housekeeping/housekeeping.h"

#include <gtest/gtest.h>

#include "core/station.h"
#include "housekeeping/scheduler.h"
#include "platform/headless.h"
#include "core/lists.h"

namespace velk {
namespace {

// The Station keeps only a raw pointer to this platform, so the caller must hold the returned
// unique_ptr for as long as the Station uses it. The one long wait is the whole script, so no keys
// or other commands disturb the clock.
std::unique_ptr<HeadlessPlatform> PlatformAt(const std::string& start) {
  std::vector<ScriptCommand> script;
  std::string error;
  ParseScript("wait 100000\n", script, error);
  long days;
  double secs;
  EXPECT_TRUE(ParseStartTime(start, days, secs));
  return std::make_unique<HeadlessPlatform>(script, days, secs);
}

TEST(MakeStamps, LocalZuluAndHfClocks) {
  struct Case { const char* start; double hf, zulu; const char* ddhhmm; const char* field; };
  // With HF on a local clock the zone is subtracted: 19:30 less -5 hours is 00:30 on the next day,
  // hence 210030. The day is simply raised by one, so 21:00 on the 31st gives day 32. The other
  // two rows keep the clock's own time and differ only in the suffix, "/" for local and "z" for
  // Zulu.
  const Case cases[] = {
      {"2026-03-20 19:30:00", -1, 0, "210030", "@210030z"},  // HF, local clock, zone -5
      {"2026-03-20 21:00:00", -1, 0, "210200", "@210200z"},
      {"2026-03-31 21:00:00", -1, 0, "320200", "@320200z"},  // the month is not considered
      {"2026-03-01 02:00:00", -1, 0, "010700", "@010700z"},
      {"2026-03-20 19:30:00", 0, 0, "201930", "@201930/"},   // VHF, local clock
      {"2026-03-20 19:30:00", 0, -1, "201930", "@201930z"},  // clock in Zulu: no conversion
  };
  for (const auto& c : cases) {
    Station st;
    auto p = PlatformAt(c.start);
    st.platform = p.get();
    st.settings.hf = c.hf;
    st.settings.pc_clock_utc = c.zulu;
    st.settings.time_zone = -5;
    MakeStamps(st);
    EXPECT_EQ(st.stamps.ddhhmm, c.ddhhmm) << c.start;
    EXPECT_EQ(st.stamps.receive_stamp, std::string(c.ddhhmm) + " ");
    EXPECT_EQ(st.stamps.time_field, c.field) << c.start;
  }
}

TEST(MakeStamps, DayZeroWhenUtcIsTheDayBefore) {
  Station st;
  auto p = PlatformAt("2026-03-01 01:00:00");
  st.platform = p.get();
  st.settings.hf = -1;
  st.settings.time_zone = 3;  // local is ahead of UTC
  // 01:00 less 3 hours is 22:00 on the day before, and day 1 less one is 0, with no step back to
  // the last day of February.
  MakeStamps(st);
  EXPECT_EQ(st.stamps.ddhhmm, "002200");
}

// The HEARD log's hour labels follow the stamps' hour, so two minutes of steps open one slot,
// also on an HF station whose clock runs on local time.
TEST(HourlyRoll, OneSlotAnHourWhateverTheClock) {
  // At 19:30 in zone -5 the HF stamps read 00:30, so the label is 0; the VHF stamps stay on local
  // time, so it is 19.
  struct Case { double hf; int label; };
  for (const Case c : {Case{-1, 0}, Case{0, 19}}) {
    Station st;
    auto p = PlatformAt("2026-03-20 19:30:00");
    st.platform = p.get();
    AllocateLists(st.lists);
    st.settings.hf = c.hf;
    st.settings.pc_clock_utc = 0;
    st.settings.time_zone = -5;
    // 24 steps of 5.1 seconds cover about 122 seconds, from 19:30 to just past 19:32, so the hour
    // never changes and a second slot would be an error.
    for (int step = 0; step < 24; ++step) {
      Housekeeping(st);
      p->Wait(5.1);
    }
    EXPECT_EQ(st.lists.heard_slots, 1) << c.hf;
    EXPECT_EQ(st.lists.heard[1][0], c.label) << c.hf;
    EXPECT_EQ(st.lists.mail_index, 1) << c.hf;  // one time tick in the MAIL ring
  }
}

TEST(ScreenSaver, BlanksAfterFiveMinutesWithoutAKey) {
  struct Case { double idle_s; bool saved; };
  for (const Case c : {Case{299, false}, Case{305, true}}) {
    Station st;
    auto p = PlatformAt("2026-03-20 19:30:00");
    st.platform = p.get();
    AllocateLists(st.lists);
    st.settings.screen_saver = -1;
    // The last key is set back in time instead of letting the clock run, which puts the two cases
    // on either side of 300 seconds.
    st.housekeeping.last_key_s = p->Seconds() - c.idle_s;
    Housekeeping(st);
    EXPECT_EQ(st.housekeeping.screen_saved, c.saved) << c.idle_s;
    // rfind with position 0 matches only at the start of the grid, so the text must stand in the
    // top left corner when saved and be absent there otherwise.
    EXPECT_EQ(TextGrid(p->Screen()).rfind("ScrnSaved...", 0) == 0, c.saved) << c.idle_s;
  }
}

TEST(Countdown, Figures) {
  struct Case { double s; const char* text; };
  // Seconds become minutes rounded up, in two right-aligned characters: 61 gives 2, and 750 is
  // 12.5 minutes and gives 13. The 150 minutes of 9000 seconds are held at 99, and negative time
  // shows 0.
  const Case cases[] = {{0, " 0"},  {5, " 1"},  {60, " 1"},  {61, " 2"},      {599, "10"},
                        {750, "13"}, {3600, "60"}, {9000, "99"}, {-3, " 0"}};
  for (const auto& c : cases) EXPECT_EQ(CountdownFigure(c.s), c.text) << c.s;
}

TEST(ChannelLoad, FiguresAndColours) {
  struct Case { int packets; int load; int colour; };
  // The loads equal packets * 200 / 15 with the fraction dropped: 5 packets give 66.7, so 66. Each
  // row falls in a different colour band.
  const Case cases[] = {{2, 26, 0}, {3, 40, 10}, {5, 66, 14}, {7, 93, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChannelLoad(c.packets, 15), c.load);
    EXPECT_EQ(ChannelLoadColour(ChannelLoad(c.packets, 15)), c.colour);
  }
}

TEST(Scheduler, ReportChangeRule) {
  const std::string base = "@201930/3858.20N/07629.00W-000/000 comment text here and more text";
  std::string time_only = base;
  // Replaces the six time digits after the "@"; a new time alone must not count as a changed
  // report.
  time_only.replace(1, 6, "211200");
  EXPECT_FALSE(ReportChanged(time_only, base));
  std::string mid = base;
  mid[44] = 'x';  // character 45, inside 42-52
  EXPECT_FALSE(ReportChanged(mid, base));
  std::string moved = base;
  // Index 10 is a latitude digit, so 3858.20N becomes 3898.20N.
  moved[10] = '9';
  EXPECT_TRUE(ReportChanged(moved, base));
  std::string comment = base;
  // Index 54 is character 55, just past the ignored stretch, so the same kind of edit now counts.
  comment[54] = 'X';
  EXPECT_TRUE(ReportChanged(comment, base));
}

}  // namespace
}  // namespace velk
