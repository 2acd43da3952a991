// KISS framing and AX.25 frames: the bytes of encoding, decoding, broken input, and the demo round trip.
#include "link/kiss.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/limits.h"
#include "link/ax25.h"
#include "platform/files.h"

namespace velk {
namespace {

// "C0 00 AB" -> the bytes.
std::string Bytes(const std::string& hex) {
  std::string out;
  std::istringstream in(hex);
  // Splits at white space and reads each piece as base 16, so "C0" becomes 192. stoi throws on a
  // piece that does not start with a hex digit.
  for (std::string b; in >> b;) out += static_cast<char>(std::stoi(b, nullptr, 16));
  return out;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  // Room for a space, two digits and the terminating null. The loop takes unsigned char because a
  // negative char would be widened and print as FFFFFFC0.
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%s%02X", out.empty() ? "" : " ", c);
    out += buf;
  }
  return out;
}

// Returns only the frames that this call completed or reported; an unfinished frame stays in d for
// the next call.
std::vector<KissFrame> Feed(KissDecoder& d, const std::string& bytes) {
  std::vector<KissFrame> out;
  KissFeed(d, bytes, out);
  return out;
}

TEST(Kiss, EncodeEscapesFendAndFescAndKeepsThePort) {
  // The command byte holds the port in its high four bits and the command in its low four: port 1
  // with a data frame gives 10, port 12 gives C0. Data is escaped byte by byte, so a DB DC already
  // in it becomes DB DD DC and cannot be read back as an escaped C0.
  struct Case {
    int port, command;
    std::string data, expected;
  } cases[] = {
      {0, kKissData, Bytes("01 02"), "C0 00 01 02 C0"},
      {0, kKissData, Bytes("C0"), "C0 00 DB DC C0"},
      {0, kKissData, Bytes("DB"), "C0 00 DB DD C0"},
      {0, kKissData, Bytes("DB DC C0 DD"), "C0 00 DB DD DC DB DC DD C0"},
      {1, kKissData, "", "C0 10 C0"},
      {0, kKissTxDelay, Bytes("1E"), "C0 01 1E C0"},
      {12, kKissData, Bytes("41"), "C0 DB DC 41 C0"},  // a command byte of C0 is escaped too
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(KissEncode(c.port, c.command, c.data)), c.expected);
}

TEST(Kiss, DecodesFramesAcrossReadsAndUndoesTheEscapes) {
  KissDecoder d;
  std::string stream = KissEncode(0, kKissData, Bytes("41 C0 DB 42")) + KissEncode(3, kKissData, "xyz");
  std::vector<KissFrame> got;
  // The C0 in the data travels as DB DC, and here those two bytes arrive in separate calls, so the
  // decoder has to remember an open escape between reads.
  for (char c : stream) {  // one byte a read
    for (auto& f : Feed(d, std::string(1, c))) got.push_back(f);
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(Hex(got[0].data), "41 C0 DB 42");
  EXPECT_EQ(got[0].port, 0);
  EXPECT_EQ(got[1].data, "xyz");
  EXPECT_EQ(got[1].port, 3);
  EXPECT_TRUE(got[1].why.empty());
  // FEND FEND between frames is nothing.
  EXPECT_TRUE(Feed(d, Bytes("C0 C0 C0")).empty());
}

TEST(Kiss, BrokenFramesAreDroppedOnceAndTheNextFrameIsRead) {
  const std::string good = KissEncode(0, kKissData, "good");
  // Each why is a part of the expected reason, not the whole text.
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"FESC then a wrong byte", Bytes("C0 00 41 DB 41 42 C0"), "FESC followed by 41"},
      {"FESC FESC", Bytes("C0 00 DB DB DC C0"), "FESC followed by DB"},
      {"FESC before FEND", Bytes("C0 00 41 DB C0"), "FESC at the end"},
      {"2000 bytes", Bytes("C0 00") + std::string(2000, 'x') + Bytes("C0"), "longer than 1024"},
      {"junk before the first FEND", "hello" + Bytes("C0"), "5 bytes before the first FEND"},
      {"100 kB with no FEND", std::string(100000, 'x') + Bytes("C0"), "no FEND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KissDecoder d;
    std::vector<KissFrame> got = Feed(d, c.bytes);
    // One byte past the limit is enough to know that a frame is too long, so the buffer must never
    // grow beyond that.
    EXPECT_LE(d.frame.size(), static_cast<size_t>(kKissMaxFrame + 1));
    for (auto& f : Feed(d, good)) got.push_back(f);
    // One report for the broken bytes and one good frame. The rest of a broken frame, such as the
    // 42 after the wrong escape, must not come out as a frame of its own, and the FEND that ends
    // it next to the FEND that opens the good one adds nothing.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].why.find(c.why), std::string::npos) << got[0].why;
    EXPECT_EQ(got[1].data, "good");
    EXPECT_TRUE(got[1].why.empty());
  }
}

TEST(Kiss, ALongStreamWithoutFendIsReportedAtOnceAndHeldInBoundedMemory) {
  KissDecoder d;
  // Opens a frame first, so that what follows is a frame that is too long and not junk before the
  // first FEND.
  Feed(d, Bytes("C0"));
  std::vector<KissFrame> got;
  // The first 1000 bytes are within the limit of 1024 and the second 1000 pass it. The other 98
  // rounds must add no further report.
  for (int i = 0; i < 100; ++i) {
    for (auto& f : Feed(d, std::string(1000, 'x'))) got.push_back(f);
    ASSERT_LE(d.frame.size(), static_cast<size_t>(kKissMaxFrame + 1));
  }
  ASSERT_EQ(got.size(), 1u);  // said once, while it streams
  EXPECT_FALSE(got[0].why.empty());
  EXPECT_TRUE(Feed(d, Bytes("C0")).empty());  // not said again at its end
}

// QX3AB-9>VELK,RELAY*:>hi
const char* const kFrameBytes =
    "AC 8A 98 96 40 40 E0 "  // VELK, command bit
    "A2 B0 66 82 84 40 72 "  // QX3AB-9
    "A4 8A 98 82 B2 40 E1 "  // RELAY, repeated, end bit
    "03 F0 3E 68 69";

TEST(Ax25, EncodesTheAddressesControlPidAndInformation) {
  Ax25Frame f;
  ASSERT_EQ(Ax25ParseMonitorLine("QX3AB-9>VELK,RELAY*:>hi", f), "");
  // The destination comes first in the bytes though second in the monitor line. Callsign
  // characters are shifted left by one bit: V is 56 hex and becomes AC, and the padding space
  // becomes 40. The seventh byte holds the SSID, here 60 | 9 << 1 = 72 for QX3AB-9.
  EXPECT_EQ(Hex(Ax25Encode(f)), kFrameBytes);
  Ax25Frame back;
  // Decodes the written-out bytes and not the encoder's result, so a mistake shared by both
  // directions cannot hide.
  ASSERT_EQ(Ax25Decode(Bytes(kFrameBytes), back), "");
  EXPECT_EQ(Ax25MonitorLine(back), "QX3AB-9>VELK,RELAY*:>hi");
}

TEST(Ax25, EverySsidAndTheRepeatedAndEndBits) {
  for (int ssid = 0; ssid <= 15; ++ssid) {
    SCOPED_TRACE(ssid);
    // SSID 0 is written without a suffix, as the monitor line must come back in exactly the same
    // form.
    const std::string call = "QX3AB" + (ssid ? "-" + std::to_string(ssid) : std::string());
    Ax25Frame f;
    ASSERT_EQ(Ax25ParseMonitorLine(call + ">VELK," + call + "*:x", f), "");
    const std::string bytes = Ax25Encode(f);
    const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    // The destination fills bytes 0 to 6, the source 7 to 13 and the digipeater 14 to 20. For SSID
    // 9 the source byte is 72 and the digipeater byte F3.
    EXPECT_EQ(byte(13), 0x60 | ssid << 1);         // source: not the last address
    EXPECT_EQ(byte(20), 0x60 | ssid << 1 | 0x81);  // digipeater: repeated, last
    Ax25Frame back;
    ASSERT_EQ(Ax25Decode(bytes, back), "");
    EXPECT_EQ(back.source.ssid, ssid);
    EXPECT_EQ(Ax25MonitorLine(back), call + ">VELK," + call + "*:x");
  }
}

TEST(Ax25, ZeroToEightDigipeatersAndTheRepeatedMark) {
  // The loops index this with every digipeater number, so it needs at least kAx25MaxDigis entries.
  const char* const names[] = {"D1", "D2-1", "D3", "D4-15", "D5", "D6", "D7", "WIDE7-7"};
  for (int n = 0; n <= kAx25MaxDigis; ++n) {
    // At -1 no digipeater is marked; otherwise the star moves through each position in turn.
    for (int repeated = -1; repeated < n; ++repeated) {
      std::string line = "QX3AB>VELK";
      for (int i = 0; i < n; ++i) line += std::string(",") + names[i] + (i == repeated ? "*" : "");
      line += ":!payload";
      SCOPED_TRACE(line);
      Ax25Frame f;
      ASSERT_EQ(Ax25ParseMonitorLine(line, f), "");
      const std::string bytes = Ax25Encode(f);
      // Seven bytes for each address, then control and PID, then the eight characters of
      // "!payload". With eight digipeaters that is 70 + 2 + 8 = 80.
      ASSERT_EQ(bytes.size(), 7u * (2 + n) + 2 + 8);
      for (int i = 0; i < 2 + n; ++i) {
        const auto ssid = static_cast<unsigned char>(bytes[7 * i + 6]);
        // Only the last address has the low bit set. With no digipeaters that is the source, at
        // index 1.
        EXPECT_EQ((ssid & 1) != 0, i == 1 + n) << "end bit of address " << i;
        if (i >= 2) {
          // The star stands only at the last digipeater that repeated the frame, but the bit is
          // set in all up to it: with repeated = 2, addresses 2, 3 and 4 carry it.
          EXPECT_EQ((ssid & 0x80) != 0, i - 2 <= repeated) << "repeated bit of " << i;
        }
      }
      Ax25Frame back;
      ASSERT_EQ(Ax25Decode(bytes, back), "");
      EXPECT_EQ(Ax25MonitorLine(back), line);
    }
  }
}

TEST(Ax25, BrokenFramesSayWhy) {
  const std::string frame = Bytes(kFrameBytes);
  std::string no_end = frame;
  no_end[20] = static_cast<char>(0xE0);  // RELAY without its end bit
  std::string nine;                      // VELK, QX3AB-9 and nine digipeaters
  // Takes six callsign bytes and adds an SSID byte of its own: the destination, the source, then
  // RELAY nine times. The last one has the end bit (61), so the number of digipeaters is the only
  // thing wrong.
  for (int i = 0; i < 11; ++i) nine += frame.substr(i < 2 ? 7 * i : 14, 6) + static_cast<char>(i == 10 ? 0x61 : 0x60);
  nine += Bytes("03 F0 41");
  std::string odd = frame;
  odd[8] = static_cast<char>(0xB1);  // a callsign byte with its low bit set
  std::string punct = frame;
  // The shift leaves the low bit clear, so this byte fails for its character and not for the
  // reason tested with odd.
  punct[9] = static_cast<char>(':' << 1);
  // The cuts follow the layout of the frame: 10 bytes end inside the second address, 21 are the
  // three whole addresses, and 22 add the control byte but no PID.
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty", "", "cut short"},
      {"half an address", frame.substr(0, 10), "cut short"},
      {"addresses only", frame.substr(0, 21), "control"},
      {"UI without PID", frame.substr(0, 22), "PID"},
      {"no end bit", no_end, "end bit"},
      {"nine digipeaters", nine, "more than 8"},
      {"odd callsign byte", odd, "inside a callsign"},
      {"punctuation in a callsign", punct, "not a letter or digit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ax25Frame f;
    const std::string why = Ax25Decode(c.bytes, f);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

TEST(Ax25, ReservedSsidBitsAreIgnoredAsReceiversMust) {
  std::string frame = Bytes(kFrameBytes);
  // 12 hex is 9 << 1 alone, where the encoder writes 72; the SSID must still read as 9.
  frame[13] = static_cast<char>(0x12);  // QX3AB-9 with the reserved bits clear
  Ax25Frame f;
  ASSERT_EQ(Ax25Decode(frame, f), "");
  EXPECT_EQ(Ax25MonitorLine(f), "QX3AB-9>VELK,RELAY*:>hi");
}

TEST(Ax25, PayloadEndsAtItsLineEndAndOtherFramesAreNamed) {
  Ax25Frame f;
  // The payload stops at the \r, so the text after the line end is lost too.
  ASSERT_EQ(Ax25ParseMonitorLine("QX3AB>VELK:!3858.50N/07628.20W-x\r\nrest", f), "");
  EXPECT_EQ(Ax25MonitorLine(f), "QX3AB>VELK:!3858.50N/07628.20W-x");
  struct Case {
    unsigned char control;
    int pid;
    const char* summary;
  } cases[] = {
      {0x03, 0xCF, "QX3AB>VELK <UI pid CF>"}, {0x46, 0xF0, "QX3AB>VELK <I R2 S3>"},
      {0x41, -1, "QX3AB>VELK <RR R2>"},       {0x3F, -1, "QX3AB>VELK <SABM>"},
      {0x73, -1, "QX3AB>VELK <UA>"},          {0x53, -1, "QX3AB>VELK <DISC>"},
  };
  for (const auto& c : cases) {
    // Only these three fields change, so every case keeps the addresses parsed above.
    f.control = c.control;
    f.pid = c.pid;
    f.info.clear();
    Ax25Frame back;
    ASSERT_EQ(Ax25Decode(Ax25Encode(f), back), "");
    EXPECT_FALSE(Ax25IsPacket(back));
    EXPECT_EQ(Ax25FrameSummary(back), c.summary);
  }
}

TEST(Ax25, AddressesAndPathsAsTheSettingsGiveThem) {
  // Commas and spaces both separate addresses, lower case is raised, and NONE means the same as an
  // empty path. SSIDs end at 15, so WIDE-16 fails, and nine addresses are one too many.
  struct Case {
    const char* path;
    const char* digis;  // joined, or the start of why it fails
    bool ok;
  } cases[] = {
      {"RELAY", "RELAY", true},
      {"relay,wide2-2", "RELAY,WIDE2-2", true},
      {"RELAY WIDE", "RELAY,WIDE", true},
      {" RELAY , WIDE ", "RELAY,WIDE", true},
      {"NONE", "", true},
      {"", "", true},
      {"WIDE-16", "SSID", false},
      {"WIDE-", "SSID", false},
      {"TOOLONG1", "callsign TOOLONG1 is longer", false},
      {"WI*DE", "callsign WI*DE holds", false},
      {"A,B,C,D,E,F,G,H,I", "more than 8", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<Ax25Address> digis;
    const std::string why = Ax25ParsePath(c.path, digis);
    if (c.ok) {
      ASSERT_EQ(why, "");
      std::string joined;
      for (const auto& a : digis) joined += (joined.empty() ? "" : ",") + Ax25AddressText(a);
      EXPECT_EQ(joined, c.digis);
    } else {
      // The reason must start with the given text, not merely contain it.
      EXPECT_EQ(why.rfind(c.digis, 0), 0u) << why;
    }
  }
}

// Every monitor line of the demo traffic goes through a KISS frame and comes back unchanged.
TEST(Ax25, DemoTrafficRoundTrip) {
  int lines = 0, fixed_column = 0;
  for (const auto& name : ListDir(DistributedDataDir() / "demo")) {
    std::ifstream in(DistributedDataDir() / "demo" / name);
    for (std::string raw; std::getline(in, raw);) {
      if (raw.empty() || raw[0] == '#' || raw.rfind("period ", 0) == 0) continue;
      const std::string line = raw.substr(raw.find(' ') + 1);
      if (line.rfind("VELK DE ", 0) == 0) {  // the fixed-column form is no AX.25 header
        ++fixed_column;
        continue;
      }
      SCOPED_TRACE(line);
      ++lines;
      Ax25Frame f;
      ASSERT_EQ(Ax25ParseMonitorLine(line, f), "");
      KissDecoder d;
      std::vector<KissFrame> frames;
      KissFeed(d, KissEncode(0, kKissData, Ax25Encode(f)), frames);
      // Exactly one result: a payload byte that was not escaped properly could split the frame or
      // get it dropped.
      ASSERT_EQ(frames.size(), 1u);
      Ax25Frame back;
      ASSERT_EQ(Ax25Decode(frames[0].data, back), "");
      ASSERT_TRUE(Ax25IsPacket(back));
      EXPECT_EQ(Ax25MonitorLine(back), line);
    }
  }
  // With a missing or empty demo directory the loop would check nothing and still pass; the two
  // counts prevent that. A second fixed-column line in the demo data means changing the 1 below.
  EXPECT_GT(lines, 200);
  EXPECT_EQ(fixed_column, 1);
}

}  // namespace
}  // namespace velk
