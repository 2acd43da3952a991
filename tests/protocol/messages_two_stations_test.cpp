// Two stations on one simulated channel exchange messages: stored, acknowledged, retries stopped.
#include <gtest/gtest.h>

#include <memory>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "housekeeping/scheduler.h"
#include "link/tnc.h"
#include "link/tncsim.h"
#include "protocol/messages.h"
#include "tests/core/fake_platform.h"
#include "app/drain.h"

namespace velk {
namespace {

// One station with its own simulated TNC on the shared channel, in converse mode.
struct SimStation {
  test::FakePlatform pf;
  TncSim tnc;
  Station st;

  SimStation(SimChannel& channel, const std::string& call) : tnc(&channel) {
    tnc.Receive("\x03" "ECHO OFF\rMYCALL " + call + "\rUNPROTO VELK\rconv\r", pf.now);
    tnc.TakeOutput();
    pf.ports[kTncPort].sim = &tnc;
    st.platform = &pf;
    AllocateLists(st.lists);
    st.settings.tnc_port = "COM1:";
    st.lists.plist[0] = Fit(Fit(call, 10) + "151200 @151200/3858.00N/07629.00W-", kPListWidth);
    st.lists.latest[0] = Fit(Fit(call, 10) + "151200 >on the air", kLatestWidth);
    st.lists.heard_slots = 1;
    st.stamps.receive_stamp = "151200 ";
    // Only messages go out: the beacon and position report wait.
    st.schedule.next_beacon_s = 1e9;
    st.schedule.next_position_s = 1e9;
    pf.OpenPort(kTncPort, "COM1:", 9600);
  }

  // Packets this station's TNC sent whose payload holds the text.
  int SentWith(const std::string& text) const {
    int n = 0;
    for (const std::string& line : tnc.sent()) n += line.find(text) != std::string::npos;
    return n;
  }
};

struct TwoStations : ::testing::Test {
  SimChannel channel;
  std::unique_ptr<SimStation> a, b;
  double next_pass_s = 0;

  TwoStations() {
    a = std::make_unique<SimStation>(channel, "QX3AA");
    b = std::make_unique<SimStation>(channel, "QX3BB");
    next_pass_s = a->pf.now + 5;
  }

  // Both stations run their main-loop share for the seconds: drain, and every 5 s the scheduler.
  void Run(double seconds) {
    const double end = a->pf.now + seconds;
    while (a->pf.now < end) {
      const double t = a->pf.now + 0.05;
      for (SimStation* s : {a.get(), b.get()}) {
        s->pf.now = t;
        TncDrain(s->st);
        if (t >= next_pass_s) SchedulerPass(s->st);
        s->pf.now = t;  // the pauses of a send do not put one clock ahead of the other
      }
      if (t >= next_pass_s) next_pass_s += 5;
    }
  }
};

TEST_F(TwoStations, AMessageIsStoredAcknowledgedAndTheNextLineFollowsAtOnce) {
  ASSERT_TRUE(QueueOutgoing(a->st, "QX3BB", "hello bb"));
  ASSERT_TRUE(QueueOutgoing(a->st, "QX3BB", "second line"));
  ASSERT_TRUE(QueueOutgoing(a->st, "QX3CC", "nobody hears this"));
  EXPECT_EQ(a->SentWith("QX3BB    :hello bb{1"), 1);
  EXPECT_EQ(a->SentWith("second line"), 0);  // waits for the first to be acknowledged

  Run(1);
  // The receiver stored both lines and acknowledged each.
  Lists& bl = b->st.lists;
  ASSERT_EQ(bl.incoming_count, 2);
  EXPECT_EQ(bl.incoming[1].text, "QX3AA    :hello bb{1");
  EXPECT_EQ(bl.incoming[2].text, "QX3AA    :second line{2");
  EXPECT_EQ(b->SentWith(":QX3AA    :ack1"), 1);
  EXPECT_EQ(b->SentWith(":QX3AA    :ack2"), 1);
  // The sender marked both lines and sent the second within the second.
  Lists& al = a->st.lists;
  EXPECT_EQ(Mid(al.outgoing[1].text, 10, 6), "*ACK* ");
  EXPECT_EQ(Mid(al.outgoing[2].text, 10, 6), "*ACK* ");
  EXPECT_EQ(a->SentWith("second line"), 1);
  EXPECT_EQ(b->st.screen, Screen::Messages);

  // Acknowledged lines are never sent again; the unanswered one keeps its retries.
  Run(120);
  EXPECT_EQ(a->SentWith("hello bb"), 1);
  EXPECT_EQ(a->SentWith("second line"), 1);
  EXPECT_EQ(a->SentWith("nobody hears this"), 4);  // at once, then at the passes 15, 40 and 80 s on
  EXPECT_EQ(bl.incoming_count, 2);
  // QX3BB keeps the mail between QX3AA and QX3CC.
  EXPECT_EQ(RTrim(bl.mail[1]), "QX3AA>QX3CC:nobody hears this{3");
  EXPECT_EQ(bl.mail_index, 1);
}

TEST_F(TwoStations, ABulletinReachesTheOtherStationOnce) {
  ASSERT_TRUE(QueueOutgoing(a->st, "BLN1", "Net tonight"));
  Run(30);
  Lists& bl = b->st.lists;
  ASSERT_EQ(bl.bulletin_count, 1);
  EXPECT_EQ(RTrim(bl.bulletins[1]), "QX3AA> BLN1 :Net tonight");
  EXPECT_TRUE(b->st.messages.new_bulletin);
  EXPECT_EQ(b->SentWith(":ack"), 0);  // bulletins are not acknowledged
  EXPECT_GE(a->SentWith("BLN1     :Net tonight{1"), 2);
}

}  // namespace
}  // namespace velk
