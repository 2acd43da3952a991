// The decaying schedule of the own position report and objects, seen on the TNC port.
#include "housekeeping/scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/lists.h"
#include "core/text.h"
#include "protocol/objects.h"
#include "tests/housekeeping/schedule_run.h"

namespace velk {
namespace {

using test::ScheduleRun;

// Gaps between consecutive sends must equal the intervals, each rounded up to the next pass.
void ExpectGaps(const std::vector<double>& sent, const std::vector<double>& intervals) {
  ASSERT_GE(sent.size(), intervals.size() + 1);
  for (size_t i = 0; i < intervals.size(); ++i) {
    double gap = sent[i + 1] - sent[i];
    EXPECT_GE(gap, intervals[i]) << "send " << i + 1;
    EXPECT_LT(gap, intervals[i] + 5.5) << "send " << i + 1;
  }
}

TEST(Scheduler, UnchangedPositionDecaysToTheMaximumPeriod) {
  ScheduleRun run;
  auto sent = run.Run(3200, "3858.20N/07629.00W-Demo");
  ExpectGaps(sent, {8, 18, 38, 78, 158, 318, 638, 750, 750});
  EXPECT_EQ(run.st.schedule.pending_tnc_command, "BT /150100/3858.20N/07629.00W-Demo station");
}

TEST(Scheduler, NoPositionReportBeforeThePositionIsSet) {
  ScheduleRun run;
  EditRow(run.st.lists.plist, 0) = Fit("N0DEMO-9  151200 @151200/0000.00N/00000.00W/NewUser", 80);
  EXPECT_TRUE(run.Run(1800, "0000.00N").empty());
  EXPECT_TRUE(run.Run(1800, "NewUser").empty());
  EXPECT_EQ(run.st.schedule.pending_tnc_command, "");  // no beacon text with it either
  // Once placed, the report goes out.
  EditRow(run.st.lists.plist, 0) = Fit("N0DEMO-9  151200 @151200/0000.00N/00030.00W/NewUser", 80);
  EXPECT_FALSE(run.Run(60, "00030.00W").empty());
}

TEST(Scheduler, LiveObjectDecaysFromEightSeconds) {
  ScheduleRun run;
  run.st.schedule.next_position_s = 1e9;
  Lists& l = run.st.lists;
  l.plist_count = 1;
  EditRow(l.plist, 1) = Fit("BUOY-1    151200 +151200/3857.00N/07628.00W/buoy", 80);
  l.object_interval_s[1] = 5;
  l.object_next_s[1] = 0;
  auto sent = run.Run(120, "BUOY-1   *");
  ExpectGaps(sent, {9.5, 16.25, 26.375});
}

// Killed, an own object keeps going out, now with "_", from the next pass on the usual decay.
TEST(Scheduler, KilledObjectGoesOutKilledWithTheUsualDecay) {
  ScheduleRun run;
  run.st.schedule.next_position_s = 1e9;
  run.st.settings.role = 2;  // a SLAVE sends no beacon or position, but its objects
  Lists& l = run.st.lists;
  l.plist_count = 1;
  EditRow(l.plist, 1) = Fit("BUOY-1    151200 +151200/3857.00N/07628.00W/buoy", 80);
  l.object_next_s[1] = 1e9;
  ASSERT_TRUE(KillObject(run.st, 1));
  auto sent = run.Run(100, "BUOY-1   _151200/3857.00N/07628.00W/buoy\r");
  ASSERT_FALSE(sent.empty());
  EXPECT_LT(sent[0], 6.5);  // the next pass after now
  ExpectGaps(sent, {14, 23, 36.5});
}

TEST(Scheduler, ForcedSendKeepsEveryInterval) {
  ScheduleRun run;
  run.Run(30, "Demo");  // two sends: interval now 18
  const double before = run.st.schedule.position_interval_s;
  const size_t out_before = run.platform->TncOutput().size();
  run.st.pending_command = "X";
  SchedulerPass(run.st);
  EXPECT_GT(run.platform->TncOutput().size(), out_before);
  EXPECT_EQ(run.st.schedule.position_interval_s, before);
  EXPECT_TRUE(run.st.pending_command.empty());
}

TEST(Scheduler, MidnightRestartsTimersFromTheirIntervals) {
  ScheduleRun run;
  run.st.schedule.last_pass_s = 86000;
  run.st.schedule.position_interval_s = 158;
  run.st.schedule.next_position_s = 86300;
  run.st.settings.transmit = 0;
  SchedulerPass(run.st);  // the clock reads 3600, below the last pass
  EXPECT_EQ(run.st.schedule.next_position_s, 158);
  EXPECT_EQ(run.st.schedule.next_beacon_s, run.st.schedule.beacon_interval_s);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The AMTOR form of the position report ends with Ctrl-C T and Ctrl-C E, four bytes.
TEST(AmtorPosition, EndsWithCtrlCTAndCtrlCE) {
  Station st;
  EditRow(st.lists.plist, 0) = test::kOwn;
  const std::string line = AmtorPositionLine(st);
  EXPECT_EQ(line.substr(0, 9), "\rVELK DE ");
  ASSERT_GE(line.size(), 4u);
  EXPECT_EQ(line.substr(line.size() - 4), std::string("\x03" "T" "\x03" "E"));
}

}  // namespace
}  // namespace velk
