// Two stations on one simulated channel exchange messages: stored, acknowledged, retries stopped.
#include <gtest/gtest.h>

#include "protocol/messages.h"
#include "tests/protocol/two_stations.h"

namespace velk {
namespace {

using test::TwoStations;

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
