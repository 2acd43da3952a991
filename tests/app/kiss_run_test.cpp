// End to end with a KISS TNC: headless runs on scripted frames, the demo on the simulator in KISS mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/demo.h"
#include "link/ax25.h"
#include "link/kiss.h"
#include "link/kiss_link.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk {
namespace {

// Bytes as script text ("\xC0\x00...").
std::string Escaped(const std::string& bytes) {
  std::string out;
  char buf[8];
  // The loop variable is unsigned so that a byte of 0x80 or more is not sign-extended when passed
  // to %X: 0xC0 gives the four characters \xC0, which with the terminating NUL fit in buf.
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
  }
  return out;
}

// A script line putting the UI frame of a monitor line on the TNC port.
std::string Frame(const std::string& line) {
  Ax25Frame f;
  // The parser returns an empty string on success and otherwise the error. EXPECT only records a
  // failure, so a bad line still yields a script line and the test goes on.
  EXPECT_EQ(Ax25ParseMonitorLine(line, f), "") << line;
  // Escaping keeps the binary frame on one script line even if it holds a newline byte.
  return "tncraw " + Escaped(KissEncode(0, kKissData, Ax25Encode(f))) + "\n";
}

// What a capture of the TNC port holds, decoded as a KISS TNC decodes it.
KissState Decoded(const std::string& tncout) {
  // Each call starts from a fresh state, so the dropped and others counts cover this capture
  // alone.
  KissState k;
  KissReceive(k, tncout);
  return k;
}

std::vector<std::string> Packets(const KissState& k) {
  std::vector<std::string> out;
  for (const auto& item : k.items)
    if (item.kind == KissItem::Packet) out.push_back(item.text);
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& what) {
  for (const auto& l : lines)
    if (l.find(what) != std::string::npos) return true;
  return false;
}

TEST(KissEndToEnd, FramesInPacketsOutAndNothingOfTheCommandExchange) {
  testing::ScriptRun run;
  testing::WriteTncConfig(run.home());
  Ax25Frame sabm;
  // The monitor line only supplies the addresses; the control byte is then replaced by 0x3F, SABM
  // with the poll bit set, a frame type that carries no PID.
  ASSERT_EQ(Ax25ParseMonitorLine("QX3CC>QX3AB-9:", sabm), "");
  sabm.control = 0x3F;
  sabm.pid = -1;
  // The malformed and connected-mode frames sit between two good ones, so QX3BAY is listed only if
  // the decoder finds its place again after them. The reply from QX3BB comes after the operator's
  // message, and the dumps come last so that they hold the whole exchange.
  const std::string script =
      Frame("QX3FOX>VELK,RELAY*:!3858.20N/07629.00W>Mobile on Route 50") +
      "tncraw \\xC0\\x00\\xDB\\x41\\xC0\n" +                                   // a bad escape
      "tncraw " + Escaped(KissEncode(0, kKissData, Ax25Encode(sabm))) + "\n" +  // connected mode
      "tncraw \\xC0\\x00" + std::string(2000, 'x') + "\\xC0\n" +              // 2000 bytes
      Frame("QX3BAY>VELK:!3857.40N/07628.90W-Home station on the Severn") +
      "wait 8\n"
      "key S\nline qx3bb\nline hello there\n"
      "wait 2\n" +
      Frame("QX3BB>VELK:QX3AB-9  :Got it, thanks{7") +
      "wait 5\n"
      "key V\ntext view.txt\n"
      "key O\nkey C\nkey T\ntext terminal.txt\n"
      "lists lists.txt\ntncout tnc.bin\n";
  ASSERT_EQ(run.Run(script, "--kiss"), 0) << run.Read("stderr.txt");

  const std::string lists = run.Read("lists.txt");
  EXPECT_NE(lists.find("|QX3FOX    "), std::string::npos) << lists;
  EXPECT_NE(lists.find("|QX3BAY    "), std::string::npos);
  EXPECT_NE(lists.find("IN 1 0|QX3BB    :Got it, thanks{7"), std::string::npos);
  // Three UI frames (QX3FOX, QX3BAY, QX3BB) are packets, the SABM is the other one, and the bad
  // escape and the 2000-byte frame are the two dropped.
  EXPECT_NE(lists.find("KISS PACKETS 3 OTHERS 1 DROPPED 2 "), std::string::npos);

  const std::string view = run.Read("view.txt");
  EXPECT_NE(view.find("KISS frame dropped (1): FESC followed by 41"), std::string::npos) << view;
  EXPECT_NE(view.find("frame longer than 1024 bytes"), std::string::npos);
  EXPECT_NE(view.find("QX3CC>QX3AB-9 <SABM> skipped"), std::string::npos);
  EXPECT_NE(run.Read("terminal.txt").find("Terminal mode has no meaning for a KISS TNC"), std::string::npos);

  // Everything sent is KISS frames: the parameters, then one UI frame per packet.
  const std::string tnc = run.Read("tnc.bin");
  const KissState sent = Decoded(tnc);
  EXPECT_EQ(sent.dropped, 0);
  EXPECT_EQ(sent.others, 4);  // TXDELAY, PERSIST, SLOTTIME, FULLDUP
  // The raw capture is searched, not the decoded packets, so command text outside a data frame
  // would be found too.
  EXPECT_EQ(tnc.find("MYCALL"), std::string::npos);
  EXPECT_EQ(tnc.find("conv"), std::string::npos);
  const std::vector<std::string> packets = Packets(sent);
  EXPECT_TRUE(Has(packets, "QX3AB-9>VELK,RELAY:@")) << ::testing::PrintToString(packets);  // beacon
  EXPECT_TRUE(Has(packets, "3858.00N/07629.00W-Home"));                                   // position
  EXPECT_TRUE(Has(packets, "QX3AB-9>VELK,RELAY:QX3BB    :hello there{1"));                // message
  // The 7 is the number after the brace in the message received from QX3BB.
  EXPECT_TRUE(Has(packets, "QX3AB-9>VELK,RELAY:QX3BB    :ack7"));                         // its ack
  // With a start position of 0, rfind can match only at the beginning, so this tests the prefix of
  // each packet.
  for (const auto& p : packets) EXPECT_EQ(p.rfind("QX3AB-9>VELK,RELAY:", 0), 0u) << p;
}

TEST(KissEndToEnd, TheDemoRunsOnTheSimulatorInKissMode) {
  testing::ScriptRun run;
  std::string message;
  // The station must be in the home directory before the program starts there; on failure the
  // message holds the reason.
  ASSERT_TRUE(PrepareDemoStation(run.home(), message)) << message;
  ASSERT_EQ(run.Run("wait 80\nlists lists.txt\ntncout tnc.bin\n", "--kiss"), 0) << run.Read("stderr.txt");
  const std::string lists = run.Read("lists.txt");
  EXPECT_NE(lists.find("IN 1 0|QX3AAA   :Welcome to the bay! Your position looks good here{1"),
            std::string::npos)
      << lists;
  EXPECT_NE(lists.find("B 1|QX3ARN> BLN1:Arnold net tonight"), std::string::npos);
  // The number of packets is left open; only a count of zero fails.
  EXPECT_EQ(lists.find("KISS PACKETS 0 "), std::string::npos);
  const KissState sent = Decoded(run.Read("tnc.bin"));
  EXPECT_EQ(sent.dropped, 0);
  // The simulator's message ends in {1, so the acknowledgement sent back must be ack1.
  EXPECT_TRUE(Has(Packets(sent), "QX3AB-9>VELK,RELAY:QX3AAA   :ack1"));
}

}  // namespace
}  // namespace velk
