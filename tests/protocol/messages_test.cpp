// Messages, acknowledgements, duplicates, retries, bulletins, the MAIL ring and the full stores.
#include "protocol/messages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/lists.h"
#include "app/startup.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "protocol/intake.h"
#include "protocol/messages_screen.h"
#include "tests/core/fake_platform.h"
#include "tests/protocol/intake_fixture.h"

namespace velk {
namespace {

// The link test platform that also keeps the text screen seen at each key taken.
struct MessagePlatform : test::FakePlatform {
  std::vector<std::string> screens;
  std::string PollKey() override {
    std::string k = FakePlatform::PollKey();
    if (!k.empty()) screens.push_back(screen_at_key);
    return k;
  }
  // Whether some screen seen at a key held the text.
  bool Seen(const std::string& text) const {
    return std::any_of(screens.begin(), screens.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
};

// A station N3OWN with its TNC port open; what it sends is in pf.ports[kTncPort].written.
struct MessageFixture : ::testing::Test {
  MessagePlatform pf;
  Station st;

  MessageFixture() {
    st.platform = &pf;
    AllocateLists(st.lists);
    st.settings.tnc_port = "COM1:";
    EditRow(st.lists.plist, 0) = Fit("N3OWN     151200 @151200/3858.00N/07629.00W-", kPListWidth);
    EditRow(st.lists.latest, 0) = Fit("N3OWN     151200 >own", kLatestWidth);
    st.lists.heard_slots = 1;
    st.stamps.receive_stamp = "151200 ";
    pf.OpenPort(kTncPort, "COM1:", 9600);
  }

  void Feed(const std::string& line) {
    DoRcvPkt(st, line);
  }
  std::string Sent() {
    std::string s = pf.ports[kTncPort].written;
    pf.ports[kTncPort].written.clear();
    return s;
  }
  static int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  }
  std::string Screen() { return TextGrid(pf.fb); }
  OutgoingLine& Out(int i) { return st.lists.outgoing[i]; }
  // A line as its acknowledgement leaves it: "*ACK* " over characters 10-15.
  static std::string Acked(const std::string& line) { return Left(line, 9) + "*ACK* " + Mid(line, 16); }
};

TEST(MessageAddressee, EndsAtTheFirstBlankFromCharacterThree) {
  struct Case {
    const char* payload;
    const char* addressee;
  } cases[] = {
      {"n3own    :hi", "N3OWN"},
      {"QX3AA-12 :hi", "QX3AA-12"},
      {"A B C    :x", "A B"},        // a blank at character 2 is not looked at
      {"BLN1     :x", "BLN1"},
      {"ABCDEFGHIJ:x", "ABCDEFGHI"},  // no blank up to character 9
      {"ABCDEFGHI:x", "ABCDEFGHI"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageAddressee(c.payload), c.addressee) << c.payload;
}

TEST(BulletinKey, SenderNameAndMarker) {
  EXPECT_EQ(BulletinKey("N0CALL", "BLN1"), "N0CALL> BLN1");
  EXPECT_EQ(BulletinKey("N0CALL-12", "BLN1"), "N0CALL-12>B1");
  EXPECT_EQ(BulletinKey("AB1C", "BLNWXAB"), "AB1C> LNWXAB");
  EXPECT_EQ(BulletinKey("N0CALL-1  ", "BLN3"), "N0CALL-1>BN3");
}

TEST_F(MessageFixture, CopiesOfAMessageAreStoredOnceAndEachAcknowledged) {
  const std::string line = "QX3AA>VELK,RELAY*:N3OWN    :Meet at the club?{5";
  for (int i = 0; i < 3; ++i) Feed(line);
  ASSERT_EQ(st.lists.incoming_count, 1);
  EXPECT_EQ(st.lists.incoming[1].text, "QX3AA    :Meet at the club?{5");
  EXPECT_EQ(st.lists.incoming[1].dup_count, 2);
  EXPECT_EQ(st.lists.status_word, "DUPE[2] " + line);
  EXPECT_EQ(Count(Sent(), "QX3AA    :ack5\r"), 3);
  EXPECT_EQ(st.lists.all_count, 1);  // the ALL row notes the first copy only
  EXPECT_EQ(RTrim(st.lists.all[1]), "QX3AA     :Meet at the club?");
  const std::string warning = "Your ACKS to QX3AA    may not be routed correctly.";
  EXPECT_EQ(Screen().find(warning), std::string::npos);

  pf.tones.clear();
  Feed(line);
  EXPECT_EQ(st.lists.incoming[1].dup_count, 3);
  EXPECT_EQ(Count(Sent(), "QX3AA    :ack5\r"), 1);
  EXPECT_NE(Screen().find(warning), std::string::npos);
  // A beep before the warning and one after, then the message tone.
  EXPECT_EQ(pf.tones, (std::vector<std::string>{"500 2", "500 2", "1000 3"}));
}

TEST_F(MessageFixture, MessageWithoutNumberIsAckedPlainlyAndSlaveSendsNoAnswer) {
  Feed("QX3AA>VELK:N3OWN    :no number here");
  EXPECT_EQ(Sent(), "QX3AA    :ack\r");
  st.settings.role = 2;
  Feed("QX3BB>VELK:N3OWN    :from bb{2");
  EXPECT_EQ(st.lists.incoming_count, 2);
  EXPECT_EQ(Sent(), "");
}

TEST_F(MessageFixture, FullIncomingStoreRejects) {
  for (int i = 1; i <= 20; ++i) st.lists.incoming[i].text = "QX3ZZ    :old " + std::to_string(i);
  st.lists.incoming_count = 20;
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "one"));
  Sent();
  Feed("QX3AA>VELK:N3OWN    :twenty-two{1");  // 20 + 1 + 1 = 22 still fits
  EXPECT_EQ(Sent(), "QX3AA    :ack1\r");
  EXPECT_EQ(st.lists.incoming_count, 21);
  Feed("QX3AA>VELK:N3OWN    :one too many{2");
  EXPECT_EQ(Sent(), "QX3AA    :rej2\r");
  EXPECT_EQ(st.lists.incoming_count, 21);
}

TEST_F(MessageFixture, HiIsPaddedWithFourBlanksAndNumbered) {
  ASSERT_TRUE(QueueOutgoing(st, "qx3aa", "hi"));
  EXPECT_EQ(Out(1).text, "QX3AA    :hi    {1");
  EXPECT_EQ(Sent(), "QX3AA    :hi    {1\r");  // sent at once
  EXPECT_EQ(RTrim(st.lists.all[st.lists.all_count]), ">QX3AA    :hi    {1");
  EXPECT_EQ(st.screen, Screen::Messages);
  EXPECT_NE(Screen().find("To QX3AA    :hi"), std::string::npos);
  EXPECT_EQ(Screen().find("{1"), std::string::npos);
  ASSERT_TRUE(QueueOutgoing(st, "QX3BB", "a longer text"));
  EXPECT_EQ(Out(2).text, "QX3BB    :a longer text{2");
}

TEST_F(MessageFixture, LineCounterWrapsAfterNine) {
  st.messages.line_counter = 9;
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "wraps around"));
  EXPECT_EQ(Right(Out(1).text, 2), "{1");
}

TEST_F(MessageFixture, RetriesDecayUntilAcknowledged) {
  st.settings.max_period_s = 50;
  const double start = pf.now;
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "are you there"));
  ASSERT_EQ(Count(Sent(), "are you there"), 1);
  // Each retry goes out at the first pass after it is due, and the interval decays.
  std::vector<double> intervals;
  double due = Out(1).next_send_s;
  for (int step = 0; step < 1200 && intervals.size() < 5; ++step) {
    const double t = start + 0.25 * step;
    pf.now = t;
    SendMessages(st, "");
    const bool sent = Count(Sent(), "are you there") > 0;
    EXPECT_EQ(sent, t >= due) << t - start;
    if (sent) {
      intervals.push_back(Out(1).interval_s);
      EXPECT_DOUBLE_EQ(Out(1).next_send_s - t, Out(1).interval_s);
      due = Out(1).next_send_s;
    }
  }
  ASSERT_EQ(intervals.size(), 5u);
  EXPECT_DOUBLE_EQ(intervals[0], 23);
  EXPECT_DOUBLE_EQ(intervals[1], 36.5);
  EXPECT_DOUBLE_EQ(intervals[2], 50);  // 56.75, capped at the maximum period
  EXPECT_DOUBLE_EQ(intervals[3], 50);

  Feed("QX3AA>VELK:N3OWN    :ack1");
  EXPECT_EQ(Out(1).text, Acked("QX3AA    :are you there{1"));
  pf.now += 1000;
  SendMessages(st, "");
  EXPECT_EQ(Sent(), "");
}

TEST_F(MessageFixture, RetryIntervalsGrowFromEight) {
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "counting"));
  std::vector<double> got = {Out(1).interval_s};
  for (int i = 0; i < 3; ++i) {
    pf.now = Out(1).next_send_s + 0.1;
    SendMessages(st, "");
    got.push_back(Out(1).interval_s);
  }
  EXPECT_EQ(got, (std::vector<double>{14, 23, 36.5, 56.75}));
}

TEST_F(MessageFixture, NothingGoesOutWhileTransmitIsOffUnlessForced) {
  st.settings.transmit = 0;
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "held back"));
  EXPECT_EQ(Sent(), "");
  st.pending_command = "X";
  SendMessages(st, "M");
  EXPECT_EQ(Sent(), "QX3AA    :held back{1\r");
  EXPECT_DOUBLE_EQ(Out(1).interval_s, 8);  // a forced send leaves the interval alone
}

TEST_F(MessageFixture, KeyMSendsOnlyMessagesAndKeyUOnlyBulletins) {
  st.settings.transmit = 0;
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "a message"));
  ASSERT_TRUE(QueueOutgoing(st, "BLN1", "a bulletin"));
  st.pending_command = "X";
  SendMessages(st, "U");
  EXPECT_EQ(Sent(), "BLN1     :a bulletin{2\r");
  SendMessages(st, "M");
  EXPECT_EQ(Sent(), "QX3AA    :a message{1\r");
  // The own bulletin is in the BULLETINS list too.
  ASSERT_EQ(st.lists.bulletin_count, 1);
  EXPECT_EQ(RTrim(st.lists.bulletins[1]), "N3OWN> BLN1 :a bulletin");
}

TEST_F(MessageFixture, OnlyTheFirstLineToAStationGoesOutUntilAcknowledged) {
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "first line"));
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "second line"));
  ASSERT_TRUE(QueueOutgoing(st, "QX3BB", "to another"));
  std::string sent = Sent();
  EXPECT_EQ(Count(sent, "first line"), 1);
  EXPECT_EQ(Count(sent, "second line"), 0);
  EXPECT_EQ(Count(sent, "to another"), 1);

  // A non-matching acknowledgement changes nothing.
  Feed("QX3AA>VELK:N3OWN    :ack3");
  Feed("QX3BB>VELK:N3OWN    :ack1");
  EXPECT_EQ(Out(1).text, "QX3AA    :first line{1");
  EXPECT_EQ(Out(2).text, "QX3AA    :second line{2");
  EXPECT_EQ(Sent(), "");

  pf.now += 2;
  Feed("QX3AA>VELK,RELAY*:N3OWN    :ACK1");
  EXPECT_EQ(Out(1).text, Acked("QX3AA    :first line{1"));
  EXPECT_EQ(Sent(), "QX3AA    :second line{2\r");  // at once
  EXPECT_DOUBLE_EQ(Out(2).interval_s, 14);
  EXPECT_EQ(st.lists.incoming_count, 0);

  // A second acknowledgement of the same line marks nothing else.
  Feed("QX3AA>VELK:N3OWN    :ack1");
  EXPECT_EQ(Out(2).text, "QX3AA    :second line{2");
}

TEST_F(MessageFixture, RejectOnlyBeeps) {
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "first line"));
  pf.tones.clear();
  Feed("QX3AA>VELK:N3OWN    :rej1");
  EXPECT_EQ(Out(1).text, "QX3AA    :first line{1");
  EXPECT_EQ(pf.tones, (std::vector<std::string>{"800 2", "1900 2", "500 2"}));
}

TEST_F(MessageFixture, FullOutgoingStoreRefusesUntilALineIsAcknowledged) {
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(QueueOutgoing(st, "QX3A" + std::to_string(i), "line"));
  EXPECT_FALSE(QueueOutgoing(st, "QX3AB", "tenth"));
  EXPECT_EQ(st.lists.outgoing_count, 9);
  EXPECT_NE(Screen().find("*** Outgoing MSG buffer full!"), std::string::npos);
  EXPECT_EQ(pf.tones.back(), "BEEP");

  Feed("QX3A4>VELK:N3OWN    :ack5");
  ASSERT_TRUE(QueueOutgoing(st, "QX3AB", "tenth"));
  EXPECT_EQ(st.lists.outgoing_count, 9);
  EXPECT_EQ(Left(Out(5).text, 9), "QX3A5    ");  // the acknowledged line made room
  EXPECT_EQ(Left(Out(9).text, 9), "QX3AB    ");

  // Incoming and outgoing lines share the store.
  Lists& l = st.lists;
  for (int i = 1; i <= 14; ++i) l.incoming[i].text = "QX3ZZ    :old " + std::to_string(i);
  l.incoming_count = 14;
  Feed("QX3AB>VELK:N3OWN    :ack1");
  EXPECT_FALSE(QueueOutgoing(st, "QX3AC", "no room"));  // 14 + 8 exceeds 21 after erasing one
}

TEST_F(MessageFixture, EraseTakesAcknowledgedLinesFirstThenMessagesThenLineOne) {
  ASSERT_TRUE(QueueOutgoing(st, "BLN1", "bulletin one"));
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "message"));
  ASSERT_TRUE(QueueOutgoing(st, "BLN2", "bulletin two"));
  ASSERT_TRUE(QueueOutgoing(st, "QX3BB", "acked"));
  Feed("QX3BB>VELK:N3OWN    :ack4");
  Sent();
  EraseOutgoing(st);  // the acknowledged line
  ASSERT_EQ(st.lists.outgoing_count, 3);
  EXPECT_EQ(Left(Out(3).text, 4), "BLN2");
  EraseOutgoing(st);  // the first non-bulletin
  ASSERT_EQ(st.lists.outgoing_count, 2);
  EXPECT_EQ(Left(Out(2).text, 4), "BLN2");
  const double next = Out(2).next_send_s;
  pf.now += 3;
  EraseOutgoing(st);  // line 1; the new line 1 goes out now
  ASSERT_EQ(st.lists.outgoing_count, 1);
  EXPECT_EQ(Left(Out(1).text, 4), "BLN2");
  EXPECT_NE(Out(1).next_send_s, next);
  EXPECT_DOUBLE_EQ(Out(1).interval_s, 14);
  EXPECT_EQ(Sent(), "BLN2     :bulletin two{3\r");
}

TEST_F(MessageFixture, KillRemovesTheOldestIncomingLineOnTheMessagesScreen) {
  Feed("QX3AA>VELK:N3OWN    :first{1");
  Feed("QX3BB>VELK:N3OWN    :second{1");
  Feed("QX3BB>VELK:N3OWN    :second{1");
  st.screen = Screen::Map;
  KillIncoming(st);  // not on the messages screen: only shows it
  EXPECT_EQ(st.lists.incoming_count, 2);
  KillIncoming(st);
  ASSERT_EQ(st.lists.incoming_count, 1);
  EXPECT_EQ(st.lists.incoming[1].text, "QX3BB    :second{1");
  EXPECT_EQ(st.lists.incoming[1].dup_count, 1);
  EXPECT_NE(Screen().find("Fm QX3BB    :second"), std::string::npos);
}

TEST_F(MessageFixture, MessagesScreenShowsTitleAndLines) {
  Feed("QX3AA>VELK:N3OWN    :hello{1");
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "hello back"));
  const std::string screen = Screen();
  for (const char* text : {" ALL MESSAGES TO/FROM YOU", "CALLS     MESSAGE",
                           " Then msgs will be REJected.   Use E to erase your lines or  K to kill old msgs.",
                           "To QX3AA    :hello back", "Fm QX3AA    :hello"})
    EXPECT_NE(screen.find(text), std::string::npos) << text;
  EXPECT_LT(screen.find("To QX3AA"), screen.find("Fm QX3AA"));
  // On the VIEW screen a refresh draws only the frame.
  st.screen = Screen::View;
  ClearScreen(pf.fb);
  Feed("QX3BB>VELK:N3OWN    :quiet{1");
  EXPECT_EQ(st.screen, Screen::View);
  EXPECT_EQ(Screen().find("ALL MESSAGES"), std::string::npos);
}

TEST_F(MessageFixture, BulletinsAreSortedReplacedAndAnnounced) {
  Feed("N0CALL>VELK:BLN2     :Second bulletin{7");
  EXPECT_TRUE(st.messages.new_bulletin);
  Feed("N0CALL>VELK:BLN1     :Net tonight at 8");
  Feed("QX3AA>VELK:BLN1     :Club meeting");
  ASSERT_EQ(st.lists.bulletin_count, 3);
  EXPECT_EQ(RTrim(st.lists.bulletins[1]), "N0CALL> BLN1:Net tonight at 8");
  EXPECT_EQ(RTrim(st.lists.bulletins[2]), "N0CALL> BLN2:Second bulletin");
  EXPECT_EQ(RTrim(st.lists.bulletins[3]), "QX3AA> BLN1 :Club meeting");
  EXPECT_EQ(st.lists.incoming_count + st.lists.mail_index, 0);

  ShowBulletinsScreen(st);
  EXPECT_FALSE(st.messages.new_bulletin);
  st.screen = Screen::Map;
  Feed("N0CALL>VELK:BLN1     :Net tonight at 8");  // identical: nothing, no alert
  EXPECT_FALSE(st.messages.new_bulletin);
  Feed("N0CALL>VELK:BLN1     :Net moved to 9{3");  // same key: replaced in place
  EXPECT_TRUE(st.messages.new_bulletin);
  ASSERT_EQ(st.lists.bulletin_count, 3);
  EXPECT_EQ(RTrim(st.lists.bulletins[1]), "N0CALL> BLN1:Net moved to 9");

  ShowBulletinsScreen(st);
  const std::string screen = Screen();
  EXPECT_NE(screen.find(" BULLETINS OF GENERAL INTEREST "), std::string::npos);
  EXPECT_NE(screen.find(" alt-E to ERASE Bltns"), std::string::npos);
  // An empty line parts rows whose first four characters differ.
  EXPECT_NE(screen.find("N0CALL> BLN2:Second bulletin\n\nQX3AA> BLN1 :Club meeting"), std::string::npos);
  EraseBulletins(st);
  EXPECT_EQ(st.lists.bulletin_count, 0);
}

TEST_F(MessageFixture, TwentyThreeBulletinsAtMost) {
  for (int i = 0; i < 23; ++i) {
    const std::string call = "QX3" + std::string(1, static_cast<char>('B' + i));
    Feed(call + ">VELK:BLN1     :from " + call);
  }
  ASSERT_EQ(st.lists.bulletin_count, 23);
  EXPECT_EQ(Left(st.lists.bulletins[23], 4), "QX3X");
  Feed("QX3Z>VELK:BLN1     :sorts after all");  // not kept
  EXPECT_EQ(st.lists.bulletin_count, 23);
  EXPECT_EQ(Left(st.lists.bulletins[23], 4), "QX3X");
  Feed("QX3A>VELK:BLN1     :sorts first");  // pushes the last out
  EXPECT_EQ(st.lists.bulletin_count, 23);
  EXPECT_EQ(Left(st.lists.bulletins[1], 4), "QX3A");
  EXPECT_EQ(Left(st.lists.bulletins[2], 4), "QX3B");
  EXPECT_EQ(Left(st.lists.bulletins[23], 4), "QX3W");
}

TEST_F(MessageFixture, MailBetweenOtherStationsIsStoredOnce) {
  const std::string line = "QX3AA>VELK,RELAY*:QX3BB-7  :See you at the hamfest{4";
  Feed(line);
  Feed(line);
  EXPECT_EQ(st.lists.mail_index, 1);
  EXPECT_EQ(RTrim(st.lists.mail[1]), "QX3AA>3BB-7:See you at the hamfest{4");
  EXPECT_EQ(st.lists.incoming_count, 0);
  EXPECT_EQ(Sent(), "");
  // Acknowledgements between others are not kept.
  Feed("QX3BB-7>VELK:QX3AA    :ack4");
  EXPECT_EQ(st.lists.mail_index, 1);
  // A long text is kept once too, though the row holds only part of it.
  const std::string long_line = "QX3AA>VELK:QX3CC    :" + std::string(70, 'x') + "{1";
  Feed(long_line);
  Feed(long_line);
  EXPECT_EQ(st.lists.mail_index, 2);
  // The ring wraps from 23 to 1.
  st.lists.mail_index = 23;
  Feed("QX3DD>VELK:QX3EE    :wraps");
  EXPECT_EQ(st.lists.mail_index, 1);
  EXPECT_EQ(RTrim(st.lists.mail[1]), "QX3DD>QX3EE:wraps");
}

TEST_F(MessageFixture, MailScreenShowsTheRingAndTheBanner) {
  Feed("QX3AA>VELK:QX3BB    :first");
  ShowMailScreen(st);
  EXPECT_EQ(st.screen, Screen::Mail);
  Feed("QX3AA>VELK:QX3BB    :second");
  const std::string screen = Screen();
  EXPECT_NE(screen.find("QX3AA>QX3BB:first"), std::string::npos);
  EXPECT_NE(screen.find("QX3AA>QX3BB:second"), std::string::npos);
  EXPECT_NE(screen.find("READING THE MAIL ...    (VELK processing continues)"), std::string::npos);
}

// Keys typed at the prompts of the message entry, each answer ended by Enter.
void Type(test::FakePlatform& pf, const std::string& answers) {
  for (char c : answers) pf.keys.push_back(c == '\n' ? std::string("\r") : std::string(1, c));
}

TEST_F(MessageFixture, EntryAsksAddresseeAndTextAndOffersTheLastAddressee) {
  Type(pf, "qx3bb\nhi\n");
  SendAMessage(st);
  EXPECT_TRUE(pf.Seen("To:"));
  EXPECT_TRUE(pf.Seen("Entr MsgText:"));
  ASSERT_EQ(st.lists.outgoing_count, 1);
  EXPECT_EQ(Out(1).text, "QX3BB    :hi    {1");
  EXPECT_EQ(Sent(), "QX3BB    :hi    {1\r");

  Type(pf, "\nagain please\n");  // Enter takes the offered addressee
  SendAMessage(st);
  EXPECT_EQ(Out(2).text, "QX3BB    :again please{2");
  EXPECT_TRUE(pf.Seen("To:QX3BB"));

  Type(pf, "BLN1\nnet tonight\n\n\n");  // a bulletin; then an entry left empty
  SendAMessage(st);
  SendAMessage(st);
  EXPECT_TRUE(pf.Seen("To:BLN2"));  // the next bulletin name
  EXPECT_EQ(st.lists.outgoing_count, 3);

  Type(pf, "log\nworked QX3CC on 2m\n");  // a note for the ALL list only
  SendAMessage(st);
  EXPECT_EQ(st.lists.outgoing_count, 3);
  EXPECT_EQ(RTrim(st.lists.all[st.lists.all_count]), ">LOG      :worked QX3CC on 2m");
  EXPECT_EQ(st.screen, Screen::Messages);
}

TEST_F(MessageFixture, EntryOffersTheHookedStationThenTheLastSender) {
  Feed("QX3AA>VELK:N3OWN    :hello{1");
  Type(pf, "\nhello yourself\n");
  SendAMessage(st);
  EXPECT_EQ(Out(1).text, "QX3AA    :hello yourself{1");
  EditRow(st.lists.plist, 1) = Fit("QX3DD     151200 @151200/3858.00N/07629.00W-", kPListWidth);
  st.lists.plist_count = 1;
  st.lists.hooked = 1;
  Type(pf, "\nfound you\n");
  SendAMessage(st);
  EXPECT_EQ(Out(2).text, "QX3DD    :found you{2");
  EXPECT_EQ(st.lists.hooked, -1);
  // A SLAVE station queues bulletins only.
  st.settings.role = 2;
  Type(pf, "QX3AA\nnot from a slave\nBLN5\nslave bulletin\n");
  SendAMessage(st);
  SendAMessage(st);
  EXPECT_EQ(st.lists.outgoing_count, 3);
  EXPECT_EQ(Left(Out(3).text, 4), "BLN5");
}

// The demo's message traffic, played once in time order to the demo station QX3AB-9.
TEST_F(MessageFixture, DemoTrafficHasMessagesBulletinsAndMail) {
  const auto play = testing::DemoPlay("messages.ply");
  ASSERT_FALSE(play.empty());
  EditRow(st.lists.plist, 0) = Fit("QX3AB-9   151200 @151200/3858.00N/07629.00W-", kPListWidth);
  for (const auto& [at, line] : play) Feed(line);
  const Lists& l = st.lists;
  EXPECT_EQ(l.incoming_count, 3);
  const std::string sent = Sent();
  for (const char* ack : {"QX3AAA   :ack1\r", "QX3HEL-1 :ack7\r", "QX3SEV   :ack5\r"})
    EXPECT_EQ(Count(sent, ack), 1) << ack;
  ASSERT_EQ(l.bulletin_count, 3);
  EXPECT_EQ(RTrim(l.bulletins[1]), "QX3ARN> BLN1:Arnold net moved to 8:30pm tonight, same frequency");
  EXPECT_EQ(Left(l.bulletins[2], 12), "QX3OEC> BLN2");
  EXPECT_EQ(Left(l.bulletins[3], 12), "QX3SEV> BLNA");
  EXPECT_EQ(l.mail_index, 3);  // the twice-heard line once, acknowledgements not at all
  EXPECT_EQ(RTrim(l.mail[1]), "QX3CAR-9>AA:On Route 50 near the bridge, ETA 20 minutes{3");
}

// Odd message packets are taken without harm; counts restored out of range are kept in bounds.
TEST_F(MessageFixture, OddPacketsAndCountsAreHarmless) {
  const std::string long_text(100, 'y');  // the line stays within 128 characters
  for (const std::string& line : std::vector<std::string>{"QX3AA>VELK:N3OWN    :", "QX3AA>VELK:N3OWN    :{", "QX3AA>VELK:N3OWN    :ack",
                                 "QX3AA>VELK:N3OWN    :ACK", "QX3AA>VELK:N3OWN    :rej", "QX3AA>VELK:BLN      :{",
                                 "QX3AA>VELK:BLN{{{{{{:x", "QX3AA>VELK:QX3BB    :", "QX3AA>VELK:N3OWN    :?VELK?",
                                 "QX3AA>VELK:N3OWN    :" + long_text + "{1",
                                 "QX3AAAAAA>VELK:BLNZZZZZZ:" + long_text}) {
    Feed(line);
  }
  EXPECT_EQ(st.lists.incoming_count, 4);  // the empty, "{", "?VELK?" and long texts
  EXPECT_EQ(static_cast<int>(st.lists.incoming[4].text.size()), 9 + 67);
  st.lists.outgoing_count = 40;
  st.lists.incoming_count = -3;
  SendMessages(st, "");
  EraseOutgoing(st);
  EXPECT_EQ(st.lists.outgoing_count, kOutgoingMax - 1);
  EXPECT_EQ(st.lists.incoming_count, 0);
}

// Today's form: a ":" before the addressee and an id of up to 5 letters or digits.
TEST_F(MessageFixture, TodaysMessagesAreAnsweredInTheirFormWithTheWholeId) {
  const std::string line = "QX3AA>VELK::N3OWN    :Meet at the club?{AB12C";
  HandleMessage(st, line, Instr(line, ":"), "QX3AA");
  ASSERT_EQ(st.lists.incoming_count, 1);
  EXPECT_EQ(st.lists.incoming[1].text, "QX3AA    :Meet at the club?{AB12C");
  EXPECT_EQ(RTrim(st.lists.all[1]), "QX3AA     :Meet at the club?");
  EXPECT_EQ(Sent(), ":QX3AA    :ackAB12C\r");
  // "{id}" with a free acknowledgement part is an id as well; the station's own form is
  // answered in its own form while the setting is "as written", in today's when "current".
  Feed("QX3BB>VELK:N3OWN    :two{7}");
  EXPECT_EQ(Sent(), "QX3BB    :ack7\r");
  st.settings.current_forms = -1;
  Feed("QX3CC>VELK:N3OWN    :three{4");
  EXPECT_EQ(Sent(), ":QX3CC    :ack4\r");
  // Bulletins and mail in today's form are stored as the station's own.
  const std::string bln = "QX3DD>VELK::BLN1     :Net tonight{1";
  HandleMessage(st, bln, Instr(bln, ":"), "QX3DD");
  EXPECT_EQ(RTrim(st.lists.bulletins[1]), "QX3DD> BLN1 :Net tonight");
}

TEST_F(MessageFixture, AcknowledgementsMatchTheWholeIdAndGoOutInTheSetForm) {
  ASSERT_TRUE(QueueOutgoing(st, "QX3AA", "first line"));
  EXPECT_EQ(Sent(), "QX3AA    :first line{1\r");
  // "ack12" is not the acknowledgement of line 1.
  const std::string wrong = "QX3AA>VELK::N3OWN    :ack12";
  HandleMessage(st, wrong, Instr(wrong, ":"), "QX3AA");
  EXPECT_FALSE(OutgoingLineDone(Out(1).text));
  const std::string right = "QX3AA>VELK::N3OWN    :ack1";
  HandleMessage(st, right, Instr(right, ":"), "QX3AA");
  EXPECT_TRUE(OutgoingLineDone(Out(1).text));
  st.settings.current_forms = -1;
  ASSERT_TRUE(QueueOutgoing(st, "QX3BB", "second line"));
  EXPECT_EQ(Sent(), ":QX3BB    :second line{2\r");
}

}  // namespace
}  // namespace velk
