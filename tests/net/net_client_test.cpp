// The connection to a server on an in-memory port: login, the server's answer, reconnects
// every 30 seconds, own packets sent to the network.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/net_feed.h"
#include "link/tnc.h"
#include "net/net_client.h"
#include "net/passcode.h"
#include "tests/protocol/intake_fixture.h"

namespace velk {
namespace {

// Runs a station's network client against a port that lives in memory, so no test needs a socket
// or has to wait in real time. Text put in port->incoming is what the server sent, port->written
// is what the client wrote, and port->fail breaks the link. Each test sets its input, runs
// NetFeedStep to let the client act on it, and then looks at the client's state, the lists or the
// screen.
struct ClientFixture : ::testing::Test, testing::IntakeFixture {
  std::shared_ptr<MemoryPort> port = std::make_shared<MemoryPort>();
  ClientFixture() {
    st.net.settings.server = "feed.test:14580";
    st.net.connect = MemoryPortFactory(port);
  }
  std::string Band() { return TextGrid(platform.fb); }
};

TEST_F(ClientFixture, LogsInShowsTheAnswerAndTakesPacketsButNotComments) {
  st.map.range = 16;
  NetFeedStep(st);
  EXPECT_EQ(port->written, "user N3OWN pass " + std::to_string(NetPasscode("N3OWN")) +
                               " vers velk 6.8a filter r/38.97/-76.48/26\r\n");
  port->incoming = "# server banner\r\n# logresp N3OWN verified, server TEST\r\n";
  NetFeedStep(st);
  EXPECT_TRUE(st.net.client.verified);
  EXPECT_NE(Band().find("Net: logresp N3OWN verified, server TEST"), std::string::npos) << Band();
  port->incoming = "QX5AAA>VELK,TCPIP*,qAC,QX5SRV:!3957.00N/07509.60W-Far\r\n";
  NetFeedStep(st);
  EXPECT_GT(LRow("QX5AAA"), 0);
  EXPECT_EQ(LRow("# server"), -1);
}

TEST_F(ClientFixture, TheConfiguredPasscodeAndFilterAreSentAndAnUnverifiedAnswerNoted) {
  st.net.settings.passcode = "123";
  st.net.settings.filter = "r/1/2/3 t/m";
  NetFeedStep(st);
  EXPECT_EQ(port->written, "user N3OWN pass 123 vers velk 6.8a filter r/1/2/3 t/m\r\n");
  // The word "unverified" contains "verified", so a plain search for the latter would take this
  // answer for a good login.
  port->incoming = "# logresp N3OWN unverified, server TEST\r\n";
  NetFeedStep(st);
  EXPECT_TRUE(st.net.client.logged_in);
  EXPECT_FALSE(st.net.client.verified);
}

TEST_F(ClientFixture, AServerThatGoesAwayIsTriedAgainEvery30Seconds) {
  NetFeedStep(st);
  ASSERT_EQ(port->opens, 1);
  port->fail = true;
  NetFeedStep(st);
  EXPECT_FALSE(st.net.client.up);
  EXPECT_NE(Band().find("Net server went away: trying again every 30 seconds (feed.test:14580)"), std::string::npos);
  // The clock stands 10 seconds after the loss, then 31, when a try is refused, and 62 at the last
  // try. The open count stays at 1 until that one succeeds.
  platform.now += 10;
  NetFeedStep(st);
  EXPECT_EQ(port->opens, 1);
  platform.now += 21;
  NetFeedStep(st);  // refused: still away
  EXPECT_EQ(port->opens, 1);
  port->fail = false;
  platform.now += 31;
  NetFeedStep(st);
  EXPECT_EQ(port->opens, 2);
  EXPECT_TRUE(st.net.client.up);
  EXPECT_NE(Band().find("Net server reconnected (feed.test:14580)"), std::string::npos) << Band();
}

TEST_F(ClientFixture, AFloodingServerGivesEachLoopPassAtMost40Lines) {
  NetFeedStep(st);
  for (int i = 0; i < 5000; ++i)
    port->incoming += "QX5" + std::to_string(i % 100) + ">VELK,TCPIP*:>flood " + std::to_string(i) + "\r\n";
  const size_t before = port->incoming.size();
  NetFeedStep(st);
  const size_t taken = before - port->incoming.size();
  EXPECT_GT(taken, 0u);
  EXPECT_LE(taken, static_cast<size_t>(kNetLinesPerPass) * (kNetLineMax + 2));
  EXPECT_LE(st.net.client.link.partial.size(), static_cast<size_t>(kNetLineMax + 2));
  // At 40 lines a pass the 5000 lines take 125 steps, so the limit of 200 leaves room and still
  // ends the loop if the feed stalls.
  for (int pass = 0; pass < 200 && !port->incoming.empty(); ++pass) NetFeedStep(st);
  EXPECT_TRUE(port->incoming.empty());
  EXPECT_LE(st.lists.latest_count, kListMaxEntries);
}

TEST_F(ClientFixture, OwnPacketsGoToTheNetworkOnceTheLoginIsVerified) {
  st.settings.tnc_port = "NONE";
  SendTnc(st, "!3858.20N/07629.00W-before the login\r");
  NetFeedStep(st);
  port->incoming = "# logresp N3OWN verified, server TEST\r\n";
  NetFeedStep(st);
  // Drops the login line, so that the comparison below sees the output of the last step alone.
  port->written.clear();
  // Of this stream only the plain text line goes out, with the own call and a path put before it;
  // the commands and the line starting with } do not.
  SendTnc(st, "\x03MYCALL N3OWN\rconv\r!3858.20N/07629.00W-own\r}QX4ZZ>VELK,TCPIP,N3OWN*:>passed on\r");
  NetFeedStep(st);
  EXPECT_EQ(port->written, "N3OWN>VELK,TCPIP*:!3858.20N/07629.00W-own\r\n");
}

}  // namespace
}  // namespace velk
