// End to end with direwolf as the KISS TNC: velk on its TCP port hears gen_packets audio and transmits through it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <thread>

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

// The first-run answers of a new station on direwolf's KISS port: callsign, port, band and
// type (KISS for a network TNC), clock, time zone, position, no second port.
std::string FirstRun(const std::string& address) {
  return "line qx3ab-9\nline " + address + "\nline\nline\nline\nline -5\nline 38.97N 76.48W\nline\n";
}

// A station set up through the first run, on direwolf: it hears every packet of the audio,
// and each kind of own packet goes through direwolf as a UI frame, none of them twice.
TEST(DirewolfEndToEnd, EachKindOfOwnPacketGoesOnTheAirAndEveryPacketHeardReachesTheLists) {
  const std::string missing = testing::DirewolfMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::ScriptRun run;
  testing::DirewolfPeer peer(run.file(""));
  const std::vector<std::string> heard = OnePacketPerStation(20);
  ASSERT_EQ(heard.size(), 20u);
  std::string error;
  ASSERT_TRUE(peer.MakeAudio(heard, error)) << error;
  ASSERT_TRUE(peer.Start(error)) << error;
  peer.FeedAudioWhenAttached();
  // Once the message is on the air, its addressee acknowledges it, sends one of its own and
  // asks who is there.
  const std::vector<std::string> answers = {"QX3ZZ-7>VELK::QX3AB-9  :ack1",
                                            "QX3ZZ-7>VELK::QX3AB-9  :Are you there{7",
                                            "QX3QQ-2>VELK:?VELK?"};
  std::thread answerer([&] {
    if (peer.WaitForLog("Hello from velk", 40)) peer.Play(answers, error);
  });
  const int rc = run.Run(FirstRun(peer.address()) + "wait 6\n"
                         "key I\nkey A\nline 3858.50N\nline 07628.50W\nline EVENT\nkey Enter\n"
                         "line\nline\nline Field day\nline\nkey Y\n"          // an object
                         "key S\nline qx3zz-7\nline Hello from velk\n"       // a message
                         "wait 14\n"
                         "key I\nkey D\nline 090\nline 8\nline T\nline 146.52\n"  // a DF bearing
                         "wait 7\n"
                         "key W\nkey E\nline 270\nline 8\nline 45\nline\nline\nline\nline Breezy\n"  // weather
                         "wait 7\nlists lists.txt\n",
                         "--real-ports");
  answerer.join();
  ASSERT_EQ(rc, 0) << run.Read("stderr.txt");
  peer.WaitForLog("Breezy", 5);
  peer.WaitForLog("_270/008/T045", 5);
  peer.Stop();

  // Every packet heard reached the lists: each station's DIGIS row holds its header, and the
  // message to the station is in its incoming lines.
  const std::string lists = run.Read("lists.txt");
  for (const auto& line : heard) {
    const std::string header = line.substr(0, line.find(':') + 1);
    EXPECT_NE(lists.find(header + "\n"), std::string::npos) << header << "\n" << lists;
  }
  EXPECT_NE(lists.find("Are you there"), std::string::npos) << lists;
  EXPECT_NE(lists.find("KISS PACKETS 23 OTHERS 0 DROPPED 0 "), std::string::npos) << lists;

  // What velk sent, as direwolf transmitted it.
  std::vector<std::string> sent;
  for (const auto& s : peer.Transmitted())
    if (s.rfind("QX3AB-9>VELK,WIDE1-1,WIDE2-1:", 0) == 0) sent.push_back(s.substr(s.find(':') + 1));
  auto count = [&](const std::string& what) {
    int n = 0;
    for (const auto& s : sent) n += s.find(what) != std::string::npos;
    return n;
  };
  const std::string log = peer.Log();
  EXPECT_EQ(count("/VELK 6.8a on line."), 2) << log;       // the status beacon, and again as the query answer
  EXPECT_GE(count("/3858.20N/07628.80W/NewUser"), 2) << log;  // the position, and again as the answer
  EXPECT_GE(count("EVENT    *"), 1) << log;                   // the object
  EXPECT_EQ(count("QX3ZZ-7  :Hello from velk{1"), 1) << log;  // the message, acknowledged before a retry
  EXPECT_EQ(count(":QX3ZZ-7  :ack7"), 1) << log;              // the acknowledgement
  EXPECT_EQ(count("/DF-BRG/"), 1) << log;                     // the DF report
  EXPECT_EQ(count("_270/008/T045"), 1) << log;                // the weather report
  EXPECT_EQ(count("/Breezy"), 1) << log;                      // and its status
  // Nothing went out twice in a row (a frame sent again by the link).
  for (size_t i = 1; i < sent.size(); ++i) EXPECT_NE(sent[i], sent[i - 1]) << log;
  EXPECT_NE(log.find("KISS protocol set TXDELAY = 30"), std::string::npos);
}

}  // namespace
}  // namespace velk
