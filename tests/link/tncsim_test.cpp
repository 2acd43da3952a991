// The TNC simulator: command mode, converse mode, the digipeater, the play file, shared channel.
#include "link/tncsim.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(TncSim, CtrlCGivesPromptAndCommandsAreTaken) {
  TncSim tnc;
  tnc.Receive("\x03", 0);
  EXPECT_EQ(tnc.TakeOutput(), "\r\ncmd:");
  // TakeOutput empties the buffer, so this drops the reply to ECHO OFF. With echo off, the strings
  // expected below hold replies and prompts only.
  tnc.Receive("ECHO OFF\r", 0);
  tnc.TakeOutput();
  // One Receive may carry several commands; each CR ends one, and the replies come in order.
  // "MYALIAS was RELAY" shows the alias already had that value.
  tnc.Receive("MYCALL QX3AB-9\rMYA RELAY\rUN VELK VIA RELAY,WIDE\r", 0);
  EXPECT_EQ(tnc.TakeOutput(),
            "MYCALL was NOCALL\r\ncmd:MYALIAS was RELAY\r\ncmd:UNPROTO was CQ\r\ncmd:");
  EXPECT_EQ(tnc.mycall(), "QX3AB-9");
  EXPECT_EQ(tnc.unproto_dest(), "VELK");
  EXPECT_EQ(tnc.unproto_via(), "RELAY,WIDE");
  // Without an argument the command reports the setting instead of changing it.
  tnc.Receive("UN \r", 0);
  EXPECT_EQ(tnc.TakeOutput(), "UNPROTO VELK VIA RELAY,WIDE\r\ncmd:");
  tnc.Receive("bogus\r", 0);
  EXPECT_EQ(tnc.TakeOutput(), "?EH\r\ncmd:");
  tnc.Receive("conv\r", 0);
  EXPECT_TRUE(tnc.converse());
  EXPECT_EQ(tnc.TakeOutput(), "");
  // Seven lines count: ECHO OFF, MYCALL, MYA, UN twice, bogus and conv. The refused one is kept
  // too, while Ctrl-C is not.
  ASSERT_EQ(tnc.commands().size(), 7u);
  EXPECT_EQ(tnc.commands()[1], "MYCALL QX3AB-9");
}

TEST(TncSim, EchoesWhileEchoIsOnAndMarksADeletionWithABackslash) {
  TncSim tnc;
  tnc.Receive("\x03", 0);
  tnc.TakeOutput();
  tnc.Receive("MYCALL AB\x08", 0);
  EXPECT_EQ(tnc.TakeOutput(), "MYCALL AB\\");
  // The backspace took away the B, so the line ends as "MYCALL AC".
  tnc.Receive("C\r", 0);
  EXPECT_EQ(tnc.mycall(), "AC");
}

TEST(TncSim, ConverseLinesArePacketsHeardBackThroughTheDigipeater) {
  SimChannel channel;
  TncSim a(&channel), b(&channel);
  // The literal is split after \x03 because E and C are hex digits and would otherwise be read as
  // part of the escape.
  a.Receive("\x03" "ECHO OFF\rMYCALL QX3AA\rUN VELK VIA RELAY\rconv\r", 0);
  a.Receive(">hello\r", 1);
  ASSERT_EQ(a.sent().size(), 1u);
  EXPECT_EQ(a.sent()[0], "QX3AA>VELK,RELAY:>hello");
  a.TakeOutput();
  EXPECT_EQ(b.TakeOutput(), "QX3AA>VELK,RELAY:>hello\r\n");  // heard direct
  // Times are absolute: the packet went out at 1, is not yet repeated at 1.2 and has been by 1.5.
  channel.Advance(1.2);
  EXPECT_EQ(b.TakeOutput(), "");                             // the digipeater waits a moment
  channel.Advance(1.5);
  EXPECT_EQ(a.TakeOutput(), "QX3AA>VELK,RELAY*:>hello\r\n");  // the sender hears it repeated
  EXPECT_EQ(b.TakeOutput(), "QX3AA>VELK,RELAY*:>hello\r\n");
}

TEST(TncSim, DigipeaterAnswersItsAliasesOnly) {
  SimChannel ch;
  struct Case {
    const char* line;
    const char* want;
  };
  // Only the first hop without an asterisk is looked at. An alias there gains the asterisk, with
  // WIDE2-2 not counted down; otherwise the result is empty.
  const Case cases[] = {
      {"A>VELK,WIDE:x", "A>VELK,WIDE*:x"},
      {"A>VELK,WIDE2-2,RELAY:x", "A>VELK,WIDE2-2*,RELAY:x"},
      {"A>VELK,RELAY*,WIDE:x", "A>VELK,RELAY*,WIDE*:x"},
      {"A>VELK,QX3DIG:x", "A>VELK,QX3DIG*:x"},
      {"A>VELK,KX9ZZ:x", ""},
      {"A>VELK:x", ""},
      {"garbage", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ch.Digipeat(c.line), c.want) << c.line;
}

TEST(TncSim, PlayFileIsHeardOnTimeAndLoops) {
  SimChannel channel;
  TncSim tnc(&channel);
  std::string message;
  ASSERT_TRUE(channel.LoadPlay("# demo\nperiod 10\n0 A>VELK:one\n2.5 B>VELK:two\n", message));
  // The first Advance starts the play clock, so the 2.5 entry falls due at 102.5 and, with period
  // 10, the next round at 110.
  channel.Advance(100);
  EXPECT_EQ(tnc.TakeOutput(), "A>VELK:one\r\n");
  channel.Advance(102.4);
  EXPECT_EQ(tnc.TakeOutput(), "");
  channel.Advance(102.5);
  EXPECT_EQ(tnc.TakeOutput(), "B>VELK:two\r\n");
  channel.Advance(110);
  EXPECT_EQ(tnc.TakeOutput(), "A>VELK:one\r\n");  // the second round
  EXPECT_FALSE(channel.LoadPlay("x A>VELK:bad\n", message));
  EXPECT_EQ(message, "play file line 1: expected SECONDS TEXT");
}

TEST(TncSim, MonitorOffAndAutoLfOffChangeWhatIsShown) {
  SimChannel channel;
  TncSim tnc(&channel);
  tnc.Receive("\x03" "ECHO OFF\rAUTOLF OFF\r", 0);
  tnc.TakeOutput();
  tnc.Hear("A>VELK:x");
  EXPECT_EQ(tnc.TakeOutput(), "A>VELK:x\r");
  // The reply must be taken before Hear, or the empty output expected below would fail.
  tnc.Receive("MONITOR OFF\r", 0);
  tnc.TakeOutput();
  tnc.Hear("A>VELK:y");
  EXPECT_EQ(tnc.TakeOutput(), "");
}

TEST(TncSim, BeaconTextGoesOutEveryGivenMinutes) {
  TncSim tnc;
  // The interval is one minute: nothing is sent at 30 seconds, one beacon by 61, even in converse
  // mode.
  tnc.Receive("\x03" "MYCALL QX3AA\rBT /status\rB E 1\rconv\r", 0);
  tnc.Advance(30);
  EXPECT_TRUE(tnc.sent().empty());
  tnc.Advance(61);
  ASSERT_EQ(tnc.sent().size(), 1u);
  EXPECT_EQ(tnc.sent()[0], "QX3AA>CQ:/status");
}

}  // namespace
}  // namespace velk
