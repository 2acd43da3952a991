// The gates between radio and network, and network lines in the intake.
#include <gtest/gtest.h>

#include <string>

#include "net/gating.h"
#include "tests/protocol/intake_fixture.h"

namespace velk {
namespace {

using testing::IntakeFixture;

// Each test gets a new station that starts with the gate to the network open: a server is set,
// gating is on and the login counts as verified. A test closes one of these to see its effect. The
// gate to the radio stays at its default, so tests that need it switch it on themselves.
struct GateFixture : ::testing::Test, IntakeFixture {
  GateFixture() {
    st.net.settings.server = "127.0.0.1:1";
    st.net.settings.gate_to_net = true;
    st.net.client.verified = true;
  }
};

// An accepted packet keeps its path, used-digipeater star included, and gets "qAR" and the own
// call put in just before the colon; a leading "cmd:" prompt is cut off. The path words that bar a
// packet match in either case, as "rfonly" shows. In the third-party row the outer path is plain,
// so the refusal comes from the payload.
TEST_F(GateFixture, RadioPacketsGoWithQarAndTheOwnCallExceptThoseThatStayOff) {
  struct Case {
    const char* heard;
    const char* sent;  // "" for none
  } cases[] = {
      {"QX3AA-1>VELK,RELAY*:!3858.00N/07629.00W-Home", "QX3AA-1>VELK,RELAY*,qAR,N3OWN:!3858.00N/07629.00W-Home"},
      {"cmd:QX3AB>VELK:>status", "QX3AB>VELK,qAR,N3OWN:>status"},
      {"QX3AC>VELK,TCPIP*:>came from the net", ""},
      {"QX3AC>VELK,TCPXX*:>came from the net", ""},
      {"QX3AC>VELK,NOGATE:>stay off", ""},
      {"QX3AC>VELK,rfonly:>stay off", ""},
      {"QX3AC>VELK:}QX4ZZ>VELK,TCPIP,QX3AC*:>third party", ""},
      {"QX3AC>VELK:?VELK?", ""},
      {"N3OWN>VELK,RELAY*:>own packet heard back", ""},
      {"QX3AC>VELK:", ""},
      {"not a packet", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GateToNet(st, c.heard), c.sent) << c.heard;
}

TEST_F(GateFixture, NothingIsGatedWhenOffOrUnverified) {
  st.net.settings.gate_to_net = false;
  EXPECT_EQ(GateToNet(st, "QX3AA>VELK:>one"), "");
  st.net.settings.gate_to_net = true;
  st.net.client.verified = false;
  EXPECT_EQ(GateToNet(st, "QX3AA>VELK:>one"), "");
}

// Sender and payload decide what counts as a duplicate, not the path: "RELAY" and "RELAY*" give
// the same packet.
TEST_F(GateFixture, ADuplicateWithin30SecondsIsNotGatedAgain) {
  EXPECT_NE(GateToNet(st, "QX3AA>VELK,RELAY:>one"), "");
  platform.now += 10;
  EXPECT_EQ(GateToNet(st, "QX3AA>VELK,RELAY*:>one"), "");  // the digipeated copy
  EXPECT_NE(GateToNet(st, "QX3AA>VELK:>two"), "");
  platform.now += 21;
  // Now 31 seconds after the first copy went out but 21 after the refused one, so a refused copy
  // must not restart the 30 seconds.
  EXPECT_NE(GateToNet(st, "QX3AA>VELK:>one"), "");
  EXPECT_LE(st.net.gated.size(), static_cast<size_t>(kNetGatedMax));
  // The clock stands still here and each payload is new, so no entry ages out and the size limit
  // alone has to hold the list down.
  for (int i = 0; i < 3 * kNetGatedMax; ++i) GateToNet(st, "QX3AA>VELK:>n" + std::to_string(i));
  EXPECT_EQ(st.net.gated.size(), static_cast<size_t>(kNetGatedMax));
}

TEST_F(GateFixture, AMessageForAStationHeardDirectGoesOnTheRadioAtMostEveryFiveSeconds) {
  st.net.settings.gate_to_radio = true;
  NoteHeardDirect(st, "QX3AA-7>VELK:!3858.00N/07629.00W-Home");
  // The star in the path shows that this was heard through a digipeater, so QX3BB must not count
  // as heard direct.
  NoteHeardDirect(st, "QX3BB>VELK,RELAY*:>digipeated only");
  GateToRadio(st, "QX4ZZ>VELK,TCPIP*,qAC,QX4SRV::QX3AA-7  :Hello{12");
  GateToRadio(st, "QX4ZZ>VELK,TCPIP*,qAC,QX4SRV::QX3AA-7  :Again{13");
  GateToRadio(st, "QX4ZZ>VELK,TCPIP*,qAC,QX4SRV::QX3BB    :not heard direct");
  GateToRadio(st, "QX4ZZ>VELK,TCPIP*,qAC,QX4SRV::QX3CC    :never heard");
  GateToRadio(st, "QX4ZZ>VELK,TCPIP*,qAC,QX4SRV:>QX3AA-7 no message");
  std::string payload;
  ASSERT_TRUE(TakeRadioPayload(st, payload));
  // The network path (TCPIP*, qAC, QX4SRV) is replaced by "TCPIP" and the own call with a star,
  // and the whole goes out as third-party traffic after "}".
  EXPECT_EQ(payload, "}QX4ZZ>VELK,TCPIP,N3OWN*::QX3AA-7  :Hello{12");
  EXPECT_FALSE(TakeRadioPayload(st, payload));
  platform.now += 5.5;
  ASSERT_TRUE(TakeRadioPayload(st, payload));
  EXPECT_EQ(payload, "}QX4ZZ>VELK,TCPIP,N3OWN*::QX3AA-7  :Again{13");
  platform.now += 6;
  // The five seconds have passed again, so an empty result means that the last three lines were
  // not queued, rather than held back.
  EXPECT_FALSE(TakeRadioPayload(st, payload));
}

TEST_F(GateFixture, GatingToTheRadioIsOffByDefaultAndForgetsStationsAfter30Minutes) {
  NoteHeardDirect(st, "QX3AA>VELK:>here");
  GateToRadio(st, "QX4ZZ>VELK,TCPIP*::QX3AA    :Hello");
  EXPECT_TRUE(st.net.to_radio.empty());
  st.net.settings.gate_to_radio = true;
  // 31 minutes is 1860 seconds, past the 1800 for which a station counts as heard direct.
  platform.now += 31 * 60;
  GateToRadio(st, "QX4ZZ>VELK,TCPIP*::QX3AA    :Hello");
  EXPECT_TRUE(st.net.to_radio.empty());
  for (int i = 0; i < 3 * kNetDirectMax; ++i) NoteHeardDirect(st, "QX3A" + std::to_string(i) + ">VELK:>x");
  EXPECT_EQ(st.net.direct.size(), static_cast<size_t>(kNetDirectMax));
  // QX3A200 must have been noted by the loop above and still be in the capped list, so a change to
  // kNetDirectMax may need another call here.
  for (int i = 0; i < 3 * kNetToRadioMax; ++i) GateToRadio(st, "QX4ZZ>VELK::QX3A200  :m" + std::to_string(i));
  EXPECT_EQ(st.net.to_radio.size(), static_cast<size_t>(kNetToRadioMax));
}

TEST(NetworkIntake, ANetworkLineIsMarkedAndCountsNeitherInHeardNorAsHeardDirect) {
  IntakeFixture f;
  f.st.intake.from_network = true;
  f.Feed("QX4ZZ>VELK,TCPIP*,qAC,QX4SRV:!3957.00N/07509.60W-Far away");
  f.Feed("N3OWN>VELK,TCPIP*,qAC,QX4SRV:>own packet from the net");
  f.st.intake.from_network = false;
  f.Feed("QX3AA>VELK:!3858.00N/07629.00W-Near");
  const int net = f.LRow("QX4ZZ"), radio = f.LRow("QX3AA");
  ASSERT_GT(net, 0);
  ASSERT_GT(radio, 0);
  EXPECT_EQ(Mid(f.st.lists.latest[net], 17, 1), "N");
  EXPECT_EQ(Mid(f.st.lists.latest[radio], 17, 1), " ");
  EXPECT_EQ(Mid(f.st.lists.digis[net], 1, 1), " ");
  EXPECT_EQ(Mid(f.st.lists.digis[radio], 1, 1), "*");
  EXPECT_NE(f.PRecord("QX4ZZ"), "");
  int net_count = 0, radio_count = 0;
  // Summing over every time slot keeps the result independent of the slot in which the clock
  // happens to stand.
  for (const auto& slot : f.st.lists.heard) {
    net_count += slot[net];
    radio_count += slot[radio];
  }
  EXPECT_EQ(net_count, 0);
  EXPECT_GT(radio_count, 0);
  EXPECT_LT(f.st.intake.last_own_digipeat_s, 0);  // the own packet from the net is no digipeat
  // The same station heard on the radio later loses its mark.
  f.Feed("QX4ZZ>VELK:>now on the radio");
  // The row index found earlier is used again, so this also relies on the station keeping its row
  // when it is updated.
  EXPECT_EQ(Mid(f.st.lists.latest[net], 17, 1), " ");
}

TEST(NetworkIntake, AMessageFromTheNetworkIsAcknowledgedOverTheNetwork) {
  IntakeFixture f;
  // The TNC is made ready for use so that an acknowledgement could go out by radio; without this,
  // finding no "ack7" on its port would prove little.
  f.platform.ports[kTncPort].open = true;
  f.st.settings.tnc_port = "COM1:";
  f.st.settings.tnc_in_use = -1;
  f.st.intake.from_network = true;
  f.Feed("QX4ZZ>VELK,TCPIP*,qAC,QX4SRV::N3OWN    :Hello over the net{7");
  f.st.intake.from_network = false;
  ASSERT_EQ(f.st.net.outbox.size(), 1u);
  EXPECT_EQ(f.st.net.outbox.front(), ":QX4ZZ    :ack7");
  EXPECT_EQ(f.platform.ports[kTncPort].written.find("ack7"), std::string::npos);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST(NetworkIntake, TheViewScreenMarksANetworkLine) {
  testing::IntakeFixture f;
  f.st.screen = Screen::View;
  f.st.intake.from_network = true;
  f.Feed("QX4ZZ>VELK,TCPIP*,qAC,QX4SRV:>from the net");
  f.st.intake.from_network = false;
  f.Feed("QX3AA>VELK:>from the radio");
  const Framebuffer& fb = f.platform.fb;
  // The newest line stands one row above MonitorRow, and the line before it one row higher. Rows
  // count from 1, hence the r - 1 when indexing the text cells.
  const int row = MonitorRow(f.st) - 1;
  auto cells = [&](int r) { return std::string(fb.text_chars.begin() + (r - 1) * kTextColumns,
                                               fb.text_chars.begin() + r * kTextColumns); };
  EXPECT_EQ(cells(row - 1).substr(0, 12), "NQX4ZZ>VELK,");
  EXPECT_EQ(cells(row).substr(0, 12), " QX3AA>VELK:");
}

}  // namespace
}  // namespace velk
