// End to end: velk headless as a client of the tests' network server: login, feed on the
// map, gating of radio packets, acknowledgements over the network.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"
#include "tests/net/test_net_server.h"

namespace velk {
namespace {

// Starts velk headless through ScriptRun, plays it a script of keys, waits and TNC lines, and
// judges the run by the files it wrote and, where TestNetServer takes part, by the lines that
// server received. The feed below goes out right after the login answer; among its good packets
// are a comment, an overlong line, binary bytes and a packet without a colon, which must not stop
// the packets behind them. Further tests cover a server that cannot be reached, the setup
// questions and the demo.
const std::vector<std::string> kFeed = {
    "# just a comment",
    "QX5AAA>VELK,TCPIP*,qAC,QX5SRV:!3957.00N/07509.60W-Far station",
    std::string(600, 'x'),
    "\x01\x02\xff binary",
    "QX5CCC>VELK no colon",
    "QX5BBB>VELK,WIDE1-1,qAR,QX5GW:!3909.60N/07531.20W-Another far station",
    "QX5AAA>VELK,TCPIP*,qAC,QX5SRV::QX3AB-9  :Hi there{7",
};

// The first wait gives the login time to be answered, since radio packets are gated only once it
// is verified. QX3BBB comes twice to show that a repeat is not gated again.
const char* kRadioScript =
    "wait 2\n"
    "tnc QX3BBB>VELK,RELAY*:!3858.50N/07628.20W-Radio station\n"
    "tnc QX3CCC>VELK,NOGATE:>not gated\n"
    "tnc QX3BBB>VELK,RELAY*:!3858.50N/07628.20W-Radio station\n"
    "wait 2\n"
    "lists lists.txt\ntncout tnc.txt\n";

struct NetRun {
  bool gate = false;
  std::string passcode;  // "" computes it
};

// Runs velk against a test server with the feed; the server is kept for the checks.
std::string RunAgainstServer(testing::ScriptRun& run, testing::TestNetServer& server, const NetRun& how) {
  auto st = testing::TncStation(run.home());
  st->net.settings.gate_to_net = how.gate;
  st->net.settings.passcode = how.passcode;
  // EXPECT is used here because ASSERT returns without a value, which does not compile in a
  // function that returns a string.
  EXPECT_EQ(WriteConfig(*st), 0);
  EXPECT_EQ(run.Run(kRadioScript, "--net " + server.address()), 0) << run.Read("stderr.txt");
  return run.Read("lists.txt");
}

TEST(NetClientRun, LogsInPutsTheFeedOnTheMapGatesRadioPacketsAndAcksOverTheNetwork) {
  testing::ScriptRun run;
  testing::TestNetServer server(kFeed);
  const std::string lists = RunAgainstServer(run, server, {true, ""});
  const auto received = server.Received();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received[0], "user QX3AB-9 pass 21499 vers velk 6.8a filter r/38.97/-76.48/26");
  EXPECT_EQ(server.Verified(), 1);

  // The feed's stations, marked as heard from the network; the broken lines are none.
  EXPECT_NE(lists.find("|QX5AAA    151200 !******/3957.00N/07509.60W-Far station"), std::string::npos) << lists;
  EXPECT_NE(lists.find("|QX5BBB    151200 !******/3909.60N/07531.20W-Another far station"), std::string::npos);
  EXPECT_NE(lists.find("|QX5BBB    151200NAnother far station"), std::string::npos) << lists;
  EXPECT_EQ(lists.find("QX5CCC"), std::string::npos);
  EXPECT_NE(lists.find("|QX5AAA   :Hi there{7"), std::string::npos);

  // The radio packet once, with qAR and the own call; the NOGATE one not; the ack over the net.
  EXPECT_EQ(server.CountReceived("QX3BBB>VELK,RELAY*,qAR,QX3AB-9:!3858.50N/07628.20W-Radio station"), 1);
  EXPECT_EQ(server.CountReceived("QX3CCC"), 0);
  // The 7 comes from the {7 at the end of the message. As the message arrived over the network,
  // its acknowledgement goes back there and, as checked next, not to the TNC.
  EXPECT_EQ(server.CountReceived("QX3AB-9>VELK,TCPIP*::QX5AAA   :ack7"), 1);
  EXPECT_EQ(run.Read("tnc.txt").find("ack7"), std::string::npos);
}

TEST(NetClientRun, NothingIsGatedWhenGatingIsOffOrTheLoginUnverified) {
  // The first run has a good passcode but gating off, the second has gating on but 12345 in place
  // of 21499. Either one is enough to stop the gating, while the feed is still taken in.
  for (const NetRun& how : {NetRun{false, ""}, NetRun{true, "12345"}}) {
    testing::ScriptRun run;
    testing::TestNetServer server(kFeed);
    const std::string lists = RunAgainstServer(run, server, how);
    // Without this check, a run that never logged in would pass the next one too.
    EXPECT_EQ(server.Logins(), 1);
    EXPECT_EQ(server.CountReceived(",qAR,"), 0) << how.passcode;
    EXPECT_NE(lists.find("|QX5AAA    151200 !"), std::string::npos) << lists;
  }
}

TEST(NetClientRun, AServerThatIsAwayIsSaidInTheBand) {
  testing::ScriptRun run;
  testing::WriteTncConfig(run.home());
  // Nothing is expected to listen on loopback port 1, so the connection is refused at once.
  ASSERT_EQ(run.Run("wait 4\ntext screen.txt\n", "--net 127.0.0.1:1"), 0) << run.Read("stderr.txt");
  EXPECT_NE(run.Read("screen.txt").find("Net server 127.0.0.1:1: connection refused (trying again every 30 seconds)"), std::string::npos)
      << run.Read("screen.txt");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST(NetSetupRun, TheNetItemIsSavedOnLine46AndThePasscodeNeverShown) {
  testing::ScriptRun run;
  testing::WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("key Alt-S\nkey N\n"
                    "line 127.0.0.1:9\nline 21499\nline r/38.9/-76.5/80\nline Y\nline N\nline 14580\n"
                    "wait 1\ntext after.txt\n"
                    "key Alt-S\nkey N\nline\nwait 0.5\ntext asked.txt\nline\nline\nline\nline\nline\n"
                    "key Alt-S\nkey S\nline\nwait 1\n"),
            0)
      << run.Read("stderr.txt");
  std::ifstream in(run.home() / "CFIG68.VLK");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find('\r')));
  ASSERT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[45], "127.0.0.1:9,21499,-1 , 0 ,14580,r/38.9/-76.5/80");
  EXPECT_EQ(run.Read("after.txt").find("21499"), std::string::npos);
  EXPECT_NE(run.Read("asked.txt").find("Net passcode (C computes it from the callsign) [set]"), std::string::npos)
      << run.Read("asked.txt");
  EXPECT_EQ(run.Read("asked.txt").find("21499"), std::string::npos);
}

TEST(NetDemoRun, TheDemosSimulatedServerPutsStationsBeyondRadioRangeOnTheMap) {
  testing::ScriptRun run;
  ASSERT_EQ(run.Run("wait 20\nlists lists.txt\n", "--demo --net-demo"), 0) << run.Read("stderr.txt");
  const std::string lists = run.Read("lists.txt");
  // Fit pads the call to ten columns, so the time follows it directly, as in "|QX4DCA    151200".
  for (const char* call : {"QX4DCA", "QX4BAL-9", "QX5PHL", "QX4RIC-1", "QX5DOV", "QX4FRD-7"})
    EXPECT_NE(lists.find(std::string("|") + Fit(call, 10) + "151200 !******/"), std::string::npos) << call << lists;
  EXPECT_NE(lists.find("|QX4DCA   :Hello over the network{N1"), std::string::npos);
}

}  // namespace
}  // namespace velk
