// End to end with direwolf as the KISS TNC: velk on its TCP port hears gen_packets audio and transmits through it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/files.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"
#include "tests/link/direwolf_peer.h"

namespace velk {
namespace {

// Position reports of the demo traffic, one per station, as many as n.
std::vector<std::string> OnePacketPerStation(size_t n) {
  std::vector<std::string> out;
  std::set<std::string> sources;
  std::ifstream in(DistributedDataDir() / "demo" / "traffic.ply");
  for (std::string raw; std::getline(in, raw) && out.size() < n;) {
    if (raw.empty() || raw[0] == '#' || raw.rfind("period ", 0) == 0) continue;
    const std::string line = raw.substr(raw.find(' ') + 1);
    if (line.find(":!") == std::string::npos) continue;
    if (sources.insert(line.substr(0, line.find('>'))).second) out.push_back(line);
  }
  return out;
}

TEST(DirewolfEndToEnd, VelkHearsEveryPacketAndItsBeaconPositionAndMessageAreTransmitted) {
  const std::string missing = testing::DirewolfMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::ScriptRun run;
  testing::DirewolfPeer peer(run.file(""));
  const std::vector<std::string> heard = OnePacketPerStation(20);
  ASSERT_EQ(heard.size(), 20u);
  std::string error;
  ASSERT_TRUE(peer.MakeAudio(heard, error)) << error;
  ASSERT_TRUE(peer.Start(error)) << error;
  testing::WriteTncConfig(run.home(), '-', peer.address(), true);
  peer.FeedAudioWhenAttached();
  ASSERT_EQ(run.Run("wait 3\n"
                    "key S\nline qx3car-9\nline Hello from velk\n"
                    "wait 4\n"
                    "lists lists.txt\ntncout tnc.bin\n",
                    "--real-ports"),
            0)
      << run.Read("stderr.txt");
  // The position goes at the first five-second step; direwolf may still be sending it.
  ASSERT_TRUE(peer.WaitForLog("Hello from velk", 10)) << peer.Log();
  peer.WaitForLog("/3858.00N/07629.00W-Home", 5);
  peer.Stop();

  // Every packet of the audio reached the lists: each station's DIGIS row holds its header.
  const std::string lists = run.Read("lists.txt");
  for (const auto& line : heard) {
    const std::string header = line.substr(0, line.find(':') + 1);
    EXPECT_NE(lists.find(header + "\n"), std::string::npos) << header << "\n" << lists;
  }
  EXPECT_NE(lists.find("KISS PACKETS 20 OTHERS 0 DROPPED 0 "), std::string::npos) << lists;

  // What velk sent, as direwolf transmitted it.
  const std::vector<std::string> sent = peer.Transmitted();
  auto transmitted = [&](const std::string& what) {
    for (const auto& s : sent)
      if (s.rfind("QX3AB-9>VELK,RELAY:", 0) == 0 && s.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(transmitted("/On the air")) << peer.Log();           // the beacon
  EXPECT_TRUE(transmitted("/3858.00N/07629.00W-Home")) << peer.Log();  // the position
  EXPECT_TRUE(transmitted(":QX3CAR-9 :Hello from velk{1"));        // the message
  EXPECT_NE(peer.Log().find("KISS protocol set TXDELAY = 30"), std::string::npos);
}

}  // namespace
}  // namespace velk
