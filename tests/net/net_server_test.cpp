// The station's own server port, with real loopback clients: logins, their packets, the lines
// sent to them, and clients that misbehave.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/net_feed.h"
#include "net/net_server.h"
#include "tests/link/direwolf_peer.h"
#include "tests/net/test_net_server.h"
#include "tests/platform/loopback.h"
#include "tests/protocol/intake_fixture.h"

namespace velk {
namespace {

// Drives the station's server port with real loopback sockets, with server and clients in a single
// thread. Connections are accepted and lines read only when NetFeedStep runs, so Pump and
// ReadUntil keep calling it while they wait. Those waits are limited by real time, whereas the
// login timeout follows platform.now, which a test moves by hand. The constructor's step opens the
// listener, so Connect can be used from then on, and the destructor closes the clients' sockets.
struct ServerFixture : ::testing::Test, testing::IntakeFixture {
  int port = testing::FreeLoopbackPort();
  std::vector<int> clients;

  ServerFixture() {
    ::signal(SIGPIPE, SIG_IGN);
    st.net.settings.listen = std::to_string(port);
    NetFeedStep(st);
  }
  ~ServerFixture() override {
    for (int fd : clients) ::close(fd);
  }
  int Connect() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    // The kernel completes the connection from the listen queue, so this returns before the server
    // has accepted it; a step has to follow.
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    clients.push_back(fd);
    return fd;
  }
  void Send(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
  // Runs the feed's step until done() or two seconds passed.
  bool Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      NetFeedStep(st);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Reads until the text came (or three seconds passed).
  std::string ReadUntil(int fd, const std::string& text) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (got.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      NetFeedStep(st);
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0) continue;
      char buf[1024];
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
};

TEST_F(ServerFixture, ListensOnTheLoopbackAddressOnlyByDefault) {
  ASSERT_TRUE(st.net.server.listener);
  // The address is asked from the socket itself, so the check covers what was really bound and not
  // just what the setting says.
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ASSERT_EQ(::getsockname(st.net.server.listener->Fd(), reinterpret_cast<sockaddr*>(&a), &len), 0);
  EXPECT_EQ(ntohl(a.sin_addr.s_addr), INADDR_LOOPBACK);
}

TEST_F(ServerFixture, AVerifiedClientsPacketsReachTheListsAndAnUnverifiedOnesDoNot) {
  const int good = Connect(), bad = Connect();
  Send(good, "user QX3GW pass " + std::to_string(testing::ExpectedPasscodeOf("QX3GW")) + " vers test 1\r\n");
  Send(bad, "user QX3XX pass 12345 vers test 1\r\n");
  EXPECT_NE(ReadUntil(good, "\n# logresp").find("# logresp QX3GW verified, server VELK\r\n"), std::string::npos);
  EXPECT_NE(ReadUntil(bad, "\n# logresp").find("# logresp QX3XX unverified, server VELK\r\n"), std::string::npos);
  Send(good, "QX5AAA>VELK,qAR,QX3GW:!3957.00N/07509.60W-From the gateway\r\n");
  Send(bad, "QX5BBB>VELK,qAR,QX3XX:!3909.60N/07531.20W-From the unverified one\r\n");
  ASSERT_TRUE(Pump([&] { return LRow("QX5AAA") > 0; }));
  // A row holds the call in columns 1 to 10 and the time in 11 to 16, so column 17 is the mark, N
  // for heard from the network.
  EXPECT_EQ(Mid(st.lists.latest[LRow("QX5AAA")], 17, 1), "N");
  EXPECT_EQ(LRow("QX5BBB"), -1);
  // The verified client's packet goes on to the other clients; a radio line to all of them.
  EXPECT_NE(ReadUntil(bad, "From the gateway").find("QX5AAA>VELK,qAR,QX3GW:!3957.00N"), std::string::npos);
  // On the way out qAR and the own call are added at the end of the path, before the colon, and so
  // name the station that brought the packet in.
  NetRadioLine(st, "QX3RF>VELK,RELAY*:>heard on the radio");
  EXPECT_NE(ReadUntil(good, "radio\r\n").find("QX3RF>VELK,RELAY*,qAR,N3OWN:>heard on the radio\r\n"),
            std::string::npos);
}

TEST_F(ServerFixture, ClientsAreBoundedSilentOnesDroppedAndLongLinesSkipped) {
  for (int i = 0; i < 50; ++i) {
    Connect();
    NetFeedStep(st);  // takes them as they come, as the main loop does
  }
  ASSERT_TRUE(Pump([&] { return st.net.server.peers.size() == static_cast<size_t>(kNetClientsMax); }));
  EXPECT_NE(ReadUntil(clients.back(), "full").find("# server full"), std::string::npos);
  EXPECT_EQ(st.net.server.peers.size(), static_cast<size_t>(kNetClientsMax));
  // One logs in and sends an overlong line, then a good one; the rest never log in.
  const int talker = clients.front();
  Send(talker, "user QX3GW pass " + std::to_string(testing::ExpectedPasscodeOf("QX3GW")) + " vers t 1\r\n");
  // Both lines arrive in one stream, so the server must skip the overlong one up to its line end
  // and no further, or QX5OK would be lost with it.
  Send(talker, "QX5LNG>VELK:>" + std::string(2000, 'x') + "\r\nQX5OK>VELK:>fine\r\n");
  ASSERT_TRUE(Pump([&] { return LRow("QX5OK") > 0; }));
  EXPECT_EQ(LRow("QX5LNG"), -1);
  // Only the test's clock moves past the login limit. The talker has logged in and stays, while
  // the silent clients are dropped in the next step.
  platform.now += kNetLoginTimeout_s + 1;
  NetFeedStep(st);
  ASSERT_EQ(st.net.server.peers.size(), 1u);
  EXPECT_EQ(st.net.server.peers[0].call, "QX3GW");
}

}  // namespace
}  // namespace velk
