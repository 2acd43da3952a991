// End to end: the headless station stores, acknowledges and sends messages; the message keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "persist/config.h"
#include "core/station.h"
#include "core/text.h"
#include "app/demo.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk {
namespace {

// Runs a whole station from a script with no display and checks it only through the files the
// script writes: screen texts, the message lists and the bytes sent to the TNC. One run plays a
// prepared demo; the other types keys and injects received packets between timed waits, so script
// order and wait lengths decide what each file holds.
TEST(MessagesEndToEnd, TheDemoStationAcknowledgesItsMessagesAndKeepsBulletins) {
  testing::ScriptRun run;
  std::string message;
  ASSERT_TRUE(PrepareDemoStation(run.home(), message)) << message;
  ASSERT_EQ(run.Run("wait 80\nlists lists.txt\ntncout tnc.txt\ntext screen.txt\n"), 0)
      << run.Read("stderr.txt");
  const std::string lists = run.Read("lists.txt");
  const std::string tnc = run.Read("tnc.txt");
  EXPECT_NE(lists.find("IN 1 0|QX3AAA   :Welcome to the bay! Your position looks good here{1"),
            std::string::npos)
      << lists;
  // The number is echoed from the "{1" that closes the stored message, and the addressee is padded
  // to nine characters before the colon.
  EXPECT_NE(tnc.find("QX3AAA   :ack1\r"), std::string::npos);
  EXPECT_NE(lists.find("B 1|QX3ARN> BLN1:Arnold net tonight 8pm on 146.52, all welcome"),
            std::string::npos);
  EXPECT_NE(lists.find("B 2|QX3OEC> BLN2:County EOC drill"), std::string::npos);
  EXPECT_NE(run.Read("screen.txt").find("ALL MESSAGES TO/FROM YOU"), std::string::npos);
}

using testing::Count;
using testing::WriteTncConfig;

TEST(MessagesEndToEnd, TheOperatorSendsAMessageThatIsAcknowledgedAndUsesTheMessageKeys) {
  testing::ScriptRun run;
  WriteTncConfig(run.home());
  // Each text command must come before the step that changes its screen; bulletins.txt, for one,
  // is taken before Alt-E empties the list.
  ASSERT_EQ(run.Run("wait 2\n"
                    "key S\nline qx3bb\nline hello there\n"
                    "wait 1\n"
                    "tnc QX3BB>VELK,RELAY*:QX3AB-9  :ack1\n"
                    "tnc QX3BB>VELK:QX3AB-9  :Got it, thanks{7\n"
                    "wait 30\n"
                    "key R\ntext msgs.txt\n"
                    "key S\nline QX3CC\nline second\n"
                    "wait 10\nkey X\nkey M\n"
                    "tnc QX3CC>VELK:BLN1     :Net at 8{1\n"
                    "wait 11\nkey Tab\ntext notice.txt\n"
                    "key B\ntext bulletins.txt\n"
                    "key Alt-E\nkey y\nkey T\ntext mail.txt\n"
                    "lists lists.txt\ntncout tnc.txt\n"),
            0)
      << run.Read("stderr.txt");
  const std::string tnc = run.Read("tnc.txt");
  EXPECT_EQ(Count(tnc, "QX3BB    :hello there{1\r"), 1) << tnc;  // acknowledged: no retry
  EXPECT_EQ(Count(tnc, "QX3BB    :ack7\r"), 1);
  // At once, forced from the XMT menu 10 s later, and its first retry 14 s after the first.
  EXPECT_EQ(Count(tnc, "QX3CC    :second{2\r"), 3);
  const std::string msgs = run.Read("msgs.txt");
  EXPECT_NE(msgs.find("ALL MESSAGES TO/FROM YOU"), std::string::npos) << msgs;
  // The mark overwrites characters 10-15, here ":hello", and the blank before "there" stays, hence
  // two blanks.
  EXPECT_NE(msgs.find("To QX3BB    *ACK*  there"), std::string::npos) << msgs;
  EXPECT_NE(msgs.find("Fm QX3BB    :Got it, thanks"), std::string::npos);
  EXPECT_NE(run.Read("notice.txt").find("NEW BULLETIN! CK B-PAGE"), std::string::npos);
  // Sender and name fill 12 characters, so the 11 of "QX3CC> BLN1" gain a blank before the colon.
  EXPECT_NE(run.Read("bulletins.txt").find("QX3CC> BLN1 :Net at 8"), std::string::npos);
  EXPECT_NE(run.Read("mail.txt").find("READING THE MAIL"), std::string::npos);
  const std::string lists = run.Read("lists.txt");
  EXPECT_NE(lists.find(" B 0 "), std::string::npos) << lists;  // Alt-E emptied the bulletins
  // The acknowledgement itself is not stored as incoming, while the acknowledged line still counts
  // as outgoing beside the unanswered one.
  EXPECT_NE(lists.find(" IN 1 OUT 2 "), std::string::npos);
}

}  // namespace
}  // namespace velk
