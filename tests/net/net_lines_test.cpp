// The network feed's pieces: the passcode, line framing, packet parts, logins, listen settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/net_lines.h"
#include "net/net_server.h"
#include "net/passcode.h"
#include "platform/serial.h"

namespace velk {
namespace {

// Tests the parts that the client and the server port build on, each on its own: the passcode
// hash, the cutting of a byte stream into lines, the splitting of a packet, and the reading of
// logins and listen settings. The line tests put bytes into a MemoryPort and drain them through a
// NetLink, whose partial buffer carries an unfinished line from one call to the next. The others
// call a function on plain text.
TEST(NetPasscode, HashOfTheCallsignWithoutSsidInCapitals) {
  // Characters are XORed into 0x73e2, the first into the high byte, the second into the low byte,
  // and so on in turn. For QX3AB, in hex, the high byte becomes 73^51^33^42 = 53 and the low one
  // e2^58^41 = fb; 0x53fb is 21499. An empty call leaves the start value as it is.
  EXPECT_EQ(NetPasscode("QX3AB-9"), 21499);
  EXPECT_EQ(NetPasscode("qx3ab"), 21499);
  EXPECT_EQ(NetPasscode("QX5GATE"), 5033);
  EXPECT_EQ(NetPasscode(""), 0x73e2);
}

// A link on an in-memory port the test feeds.
struct MemoryLink {
  std::shared_ptr<MemoryPort> port = std::make_shared<MemoryPort>();
  NetLink link;
  MemoryLink() { link.device = std::make_unique<MemoryPortDevice>(port); }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    std::string line;
    while (TakeNetLine(link, line)) out.push_back(line);
    return out;
  }
};

TEST(NetLines, TakesCrLfAndLfLinesSkipsEmptyOnesAndWaitsForTheEnd) {
  MemoryLink m;
  m.port->incoming = "one\r\ntwo\n\r\nthr";
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"one", "two"}));
  // The "thr" from before is still held in the link, so these bytes complete it to "three".
  m.port->incoming = "ee\r\n";
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"three"}));
}

TEST(NetLines, DropsALineLongerThanTheLimitWholeAndKeepsTheNext) {
  MemoryLink m;
  // The limit counts the text without its line end: kNetLineMax characters pass, one more does
  // not.
  m.port->incoming = std::string(kNetLineMax, 'a') + "\r\n" + std::string(kNetLineMax + 1, 'b') +
                     "\r\n" + std::string(5000, 'c') + "\r\nafter\r\n";
  const auto lines = m.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(kNetLineMax, 'a'));
  EXPECT_EQ(lines[1], "after");
  EXPECT_LE(m.link.partial.size(), static_cast<size_t>(kNetLineMax + 2));
}

TEST(NetLines, BinaryBytesAreKeptAndAFailedLinkIsReportedAfterItsLines) {
  MemoryLink m;
  m.port->incoming = std::string("a\0\x01\xff", 4) + "\r\n";
  m.port->fail = true;
  std::string line;
  bool failed = false;
  ASSERT_TRUE(TakeNetLine(m.link, line, &failed));
  EXPECT_EQ(line, std::string("a\0\x01\xff", 4));
  EXPECT_FALSE(failed);
  EXPECT_FALSE(TakeNetLine(m.link, line, &failed));
  EXPECT_TRUE(failed);
}

TEST(NetLines, SplitsAPacketAndFindsPathElements) {
  PacketParts p;
  ASSERT_TRUE(SplitPacket("QX3AA-1>VELK,RELAY*,qAR,QX3GW:!payload:with colon", p));
  EXPECT_EQ(p.source, "QX3AA-1");
  EXPECT_EQ(p.path, "VELK,RELAY*,qAR,QX3GW");
  EXPECT_EQ(p.payload, "!payload:with colon");
  // An element is compared as a whole, without regard to case or to the * after it, so "relay"
  // finds RELAY* while "RELA" finds nothing.
  EXPECT_TRUE(PathHolds(p.path, "relay"));
  EXPECT_TRUE(PathHolds(p.path, "QAR"));
  EXPECT_FALSE(PathHolds(p.path, "RELA"));
  EXPECT_FALSE(SplitPacket("no header here", p));
  EXPECT_FALSE(SplitPacket("QX3AA>VELK no colon", p));
  EXPECT_FALSE(SplitPacket("TOOLONGCALL>VELK:x", p));
  EXPECT_FALSE(SplitPacket(">VELK:x", p));
}

TEST(NetLogin, VerifiedOnlyWithTheCallsignsPasscode) {
  // The call is filled in even when the passcode is wrong, cut to ten characters and with a
  // control byte turned into ?. In the table "\x01" and "AB" are separate literals, since \x01AB
  // would be read as one escape.
  struct Case {
    const char* line;
    bool login, verified;
    const char* call;
  } cases[] = {
      {"user QX3AB-9 pass 21499 vers test 1.0", true, true, "QX3AB-9"},
      {"user qx3ab pass 21499 vers test 1.0 filter r/1/2/3", true, true, "QX3AB"},
      {"user QX3AB-9 pass 21498 vers test 1.0", true, false, "QX3AB-9"},
      {"user QX3AB-9 pass -1 vers test 1.0", true, false, "QX3AB-9"},
      {"user QX3AB-9", true, false, "QX3AB-9"},
      {"user TOOLONGCALL1 pass 1 vers x", true, false, "TOOLONGCAL"},
      {"user QX3\x01" "AB pass 1", true, false, "QX3?AB"},
      {"QX3AB>VELK:!payload", false, false, ""},
      {"", false, false, ""},
  };
  for (const Case& c : cases) {
    const NetLogin l = ReadLoginLine(c.line);
    EXPECT_EQ(l.login, c.login) << c.line;
    EXPECT_EQ(l.verified, c.verified) << c.line;
    EXPECT_EQ(l.call, c.call) << c.line;
  }
}

// A port alone leaves the address empty, which the server takes as loopback. Once there is a colon
// an address must stand before it, so ":14580" is refused, and 70000 is above 65535, the highest
// port.
TEST(NetListenSetting, PortAloneIsLoopbackAndAnAddressIsTaken) {
  struct Case {
    const char* setting;
    bool ok;
    const char* address;
    int port;
  } cases[] = {
      {"14580", true, "", 14580},       {"0.0.0.0:14580", true, "0.0.0.0", 14580},
      {"[::1]:2000", true, "::1", 2000}, {"127.0.0.2:1", true, "127.0.0.2", 1},
      {"", false, "", 0},               {"70000", false, "", 0},
      {"abc", false, "", 0},            {":14580", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string address;
    int port = 0;
    EXPECT_EQ(ParseListenSetting(c.setting, address, port), c.ok) << c.setting;
    if (!c.ok) continue;
    EXPECT_EQ(address, c.address) << c.setting;
    EXPECT_EQ(port, c.port) << c.setting;
  }
}

}  // namespace
}  // namespace velk
