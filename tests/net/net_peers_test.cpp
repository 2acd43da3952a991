// End to end with real peers on velk's server port: direwolf's gateway uploading what it hears
// from gen_packets audio, and a second velk as a client of the first.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/app/run_script.h"
#include "core/lists.h"
#include "tests/app/tnc_station.h"
#include "tests/link/direwolf_peer.h"
#include "tests/net/test_net_server.h"

namespace velk {
namespace {

// Waits until a loopback port takes connections; false after timeout_s.
bool WaitForListening(int port, double timeout_s) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The audio of monitor lines for the peer's packets.wav, one gen_packets run per line: a line
// of a file of several would carry its line feed into the packet.
bool MakeAudioOfLines(const std::filesystem::path& dir, const std::vector<std::string>& lines,
                      std::string& error) {
  std::ofstream wav(dir / "packets.wav", std::ios::binary);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::filesystem::path text = dir / ("packet" + std::to_string(i) + ".txt");
    const std::filesystem::path one = dir / ("packet" + std::to_string(i) + ".wav");
    std::ofstream(text) << lines[i];
    const std::string cmd = "/usr/bin/gen_packets -o '" + one.string() + "' '" + text.string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(one)) {
      error = "gen_packets failed for " + lines[i];
      return false;
    }
    wav << std::ifstream(one, std::ios::binary).rdbuf();
  }
  return true;
}

// Writes a station with its own callsign (a second station beside QX3AB-9) and no TNC, so
// that it starts at once.
void WriteStation(const std::filesystem::path& home, const std::string& call) {
  auto st = testing::TncStation(home, '-', "NONE");
  st->settings.own_call = Fit(call, 9);
  WriteAt(EditRow(st->lists.plist, 0), 1, Fit(call, 10));
  WriteAt(EditRow(st->lists.latest, 0), 1, Fit(call, 10));
  ASSERT_EQ(WriteConfig(*st), 0);
}

TEST(NetPeers, ASecondVelkAsClientOfTheFirstHoldsWhatTheFirstHears) {
  testing::ScriptRun first, second;
  testing::WriteTncConfig(first.home());
  WriteStation(second.home(), "QX3XY");
  const int port = testing::FreeLoopbackPort();
  int first_rc = -1;
  std::thread first_run([&] {
    // The line comes before the first's own beacon, whose paced TNC commands hold its loop.
    first_rc = first.Run("wait 3\n"
                         "tnc QX3RAD>VELK,RELAY*:!3858.50N/07628.20W-Heard by the first\n"
                         "wait 5\nlists lists.txt\n",
                         "--net-listen " + std::to_string(port));
  });
  ASSERT_TRUE(WaitForListening(port, 10)) << "the first velk does not listen";
  const int second_rc = second.Run("wait 6\nlists lists.txt\n", "--net 127.0.0.1:" + std::to_string(port));
  first_run.join();
  ASSERT_EQ(first_rc, 0) << first.Read("stderr.txt");
  ASSERT_EQ(second_rc, 0) << second.Read("stderr.txt");

  const std::string lists = second.Read("lists.txt");
  EXPECT_NE(lists.find("|QX3RAD    151200 !******/3858.50N/07628.20W-Heard by the first"), std::string::npos) << lists;
  EXPECT_NE(lists.find("|QX3RAD    151200NHeard by the first"), std::string::npos) << lists;
  EXPECT_NE(lists.find("| QX3RAD>VELK,RELAY*,qAR,QX3AB-9:"), std::string::npos) << lists;
}

TEST(NetPeers, DirewolfsGatewayUploadsWhatItHearsToTheServerPort) {
  const std::string missing = testing::DirewolfMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::ScriptRun run;
  WriteStation(run.home(), "QX3AB-9");
  const int port = testing::FreeLoopbackPort();
  int rc = -1;
  std::thread velk([&] { rc = run.Run("wait 28\nlists lists.txt\n", "--net-listen " + std::to_string(port)); });
  ASSERT_TRUE(WaitForListening(port, 10)) << "velk does not listen";

  testing::DirewolfPeer peer(run.file(""));
  peer.extra_config = "IGSERVER 127.0.0.1:" + std::to_string(port) + "\nIGLOGIN QX3DW " +
                      std::to_string(testing::ExpectedPasscodeOf("QX3DW")) + "\n";
  std::string error;
  const std::vector<std::string> heard = {"QX3ABC>VELK,WIDE1-1:!3858.50N/07628.20W-Gated by direwolf",
                                          "QX3DEF-7>VELK:>Status through the gateway"};
  ASSERT_TRUE(MakeAudioOfLines(run.file(""), heard, error)) << error;
  ASSERT_TRUE(peer.Start(error)) << error;
  // Its gateway passes on what it hears only some seconds after it logged in.
  peer.FeedAudioWhenAttached("[ig] # logresp", 14);
  velk.join();
  peer.Stop();
  ASSERT_EQ(rc, 0) << run.Read("stderr.txt");

  const std::string lists = run.Read("lists.txt");
  EXPECT_NE(lists.find("|QX3ABC    151200 !******/3858.50N/07628.20W-Gated by direwolf"), std::string::npos)
      << lists << peer.Log();
  EXPECT_NE(lists.find("|QX3ABC    151200N"), std::string::npos) << lists;
  // Its gateway marks what it passes on as received only (qAO); packets are taken from a
  // verified client only, so its login was verified.
  EXPECT_NE(lists.find("| QX3ABC>VELK,WIDE1-1,qAO,QX3DW:"), std::string::npos) << lists;
  EXPECT_NE(lists.find("|QX3DEF-7  151200N>Status through the gateway"), std::string::npos) << lists;
}

}  // namespace
}  // namespace velk
