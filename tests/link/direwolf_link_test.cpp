// The KISS link against direwolf as the TNC: what it hears from gen_packets audio, and what it is given to send.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "link/kiss_link.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/serial.h"
#include "tests/link/direwolf_peer.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// The monitor lines of the demo traffic that an AX.25 frame can carry, at most n of them.
std::vector<std::string> DemoLines(size_t n) {
  std::vector<std::string> out;
  for (const auto& name : ListDir(DistributedDataDir() / "demo")) {
    std::ifstream in(DistributedDataDir() / "demo" / name);
    for (std::string raw; std::getline(in, raw) && out.size() < n;) {
      // Blank lines, # comments and period lines carry no packet.
      if (raw.empty() || raw[0] == '#' || raw.rfind("period ", 0) == 0) continue;
      // Drops the text up to the first space. Without a space, find gives npos, and npos + 1 wraps
      // to 0, so the whole line stays.
      std::string line = raw.substr(raw.find(' ') + 1);
      if (line.rfind("VELK DE ", 0) != 0) out.push_back(line);
    }
  }
  return out;
}

TEST(DirewolfLink, HearsEveryPacketOfTheAudioAndSendsOwnPacketsAsUiFrames) {
  const std::string missing = testing::DirewolfMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  // mkdtemp writes the final name over the XXXXXX, so this must be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/velk-dw-XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  const std::vector<std::string> heard = DemoLines(24);
  testing::DirewolfPeer peer(dir);
  std::string error;
  ASSERT_TRUE(peer.MakeAudio(heard, error)) << error;
  ASSERT_TRUE(peer.Start(error)) << error;

  PortSet ports;
  // It says it is ready a moment before it listens.
  for (int i = 0; i < 100 && PortSetOpen(ports, kTncPort, peer.address(), 9600) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(PortSetIsOpen(ports, kTncPort)) << ports.open_errors[kTncPort];
  // The feeder waits for the attach message in the log, so no packet is decoded while there is no
  // client to receive it.
  peer.FeedAudioWhenAttached();
  std::vector<std::string> errors;
  // The parameters go in front of the packets in the same byte string, so the TNC has them before
  // it gets its first frame to send.
  std::string out = KissParameters({"TXDELAY 30", "PERSIST 63", "SLOTTIME 10", "FULLDUP 0"}, errors);
  const KissRoute route{"QX3AB-9", "VELK", "RELAY,WIDE2-2"};
  for (const char* payload : {">On the air", "!3858.00N/07629.00W-Home", ":QX3CAR-9 :Hello there{1"}) {
    std::string why;
    out += KissPacket(route, payload, why);
    ASSERT_EQ(why, "");
  }
  ASSERT_EQ(PortSetWrite(ports, kTncPort, out), 0);

  KissState k;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Only packets count towards the end of the loop. If one is lost or arrives broken, the loop
  // runs to the deadline and the comparison below shows the difference.
  while (k.packets < static_cast<long>(heard.size()) && std::chrono::steady_clock::now() < deadline) {
    PortSetFlush(ports);
    std::string got;
    if (PortSetWaiting(ports, kTncPort) > 0) PortSetRead(ports, kTncPort, got, 4096);
    // A read may end in the middle of a frame; k keeps the partial frame until the next round.
    // With nothing waiting, got is empty.
    KissReceive(k, got);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> lines;
  // The question mark keeps a dropped or other frame from matching a heard line, and shows it in
  // the failure message.
  for (const auto& item : k.items) lines.push_back(item.kind == KissItem::Packet ? item.text : "? " + item.text);
  EXPECT_EQ(lines, heard) << peer.Log();
  EXPECT_EQ(k.dropped, 0);

  // This is the payload of the last frame written, so the earlier two should be in the log once it
  // appears.
  ASSERT_TRUE(peer.WaitForLog("Hello there", 10)) << peer.Log();
  EXPECT_EQ(peer.Transmitted(), (std::vector<std::string>{
                                    "QX3AB-9>VELK,RELAY,WIDE2-2:>On the air",
                                    "QX3AB-9>VELK,RELAY,WIDE2-2:!3858.00N/07629.00W-Home",
                                    "QX3AB-9>VELK,RELAY,WIDE2-2::QX3CAR-9 :Hello there{1",
                                }));
  EXPECT_NE(peer.Log().find("KISS protocol set TXDELAY = 30"), std::string::npos);
  PortSetClose(ports, kTncPort);
  // The feeder reads from dir and direwolf logs into it, so both must have ended before it is
  // removed. The destructor's second Stop() then finds nothing left to do.
  peer.Stop();
  // A failed ASSERT returns before this line, so the directory with the logs also stays after such
  // a failure.
  if (!std::getenv("VELK_KEEP_E2E")) fs::remove_all(dir);
}

}  // namespace
}  // namespace velk
