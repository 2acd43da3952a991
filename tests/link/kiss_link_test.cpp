// The KISS link: converse-mode text framed as UI frames, received frames as items, parameters, the simulator.
#include "link/kiss_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "link/ax25.h"
#include "link/kiss.h"
#include "link/tnc.h"
#include "link/tncsim.h"
#include "platform/serial.h"
#include "tests/core/fake_platform.h"
#include "tests/platform/loopback.h"

namespace velk {
namespace {

const KissRoute kRoute{"QX3AB-9", "VELK", "RELAY,WIDE"};

// The monitor lines of the UI frames in a KISS byte stream.
std::vector<std::string> Lines(const std::string& kiss) {
  KissState k;
  KissReceive(k, kiss);
  std::vector<std::string> out;
  for (const auto& item : k.items) out.push_back(item.kind == KissItem::Packet ? item.text : "? " + item.text);
  return out;
}

TEST(KissLink, ConverseLinesArePacketsAndCommandsNeverReachTheTnc) {
  KissState k;
  // What the program writes for a status beacon to a text TNC, then a position and an object.
  const std::string beacon =
      "\x03" "MYCALL QX3AB-9\rD\rBT /3858.00N/07629.00W-\rconv\r" ">On the air\r";
  KissOut out = KissConverse(k, kRoute, beacon);
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.packets, 1);
  out.bytes += KissConverse(k, kRoute, "!3858.00N/07629.00W-Home\r").bytes;
  out.bytes += KissConverse(k, kRoute, "OBJ1     *").bytes;  // a line in two writes
  out.bytes += KissConverse(k, kRoute, "3858.00N/07629.00W-\r\n").bytes;
  EXPECT_EQ(Lines(out.bytes), (std::vector<std::string>{
                                  "QX3AB-9>VELK,RELAY,WIDE:>On the air",
                                  "QX3AB-9>VELK,RELAY,WIDE:!3858.00N/07629.00W-Home",
                                  "QX3AB-9>VELK,RELAY,WIDE:OBJ1     *3858.00N/07629.00W-",
                              }));
  EXPECT_EQ(k.sent, 3);
  // A command left open takes what follows as commands until "k".
  EXPECT_EQ(KissConverse(k, kRoute, "\x03UNPROTO VELK VIA WIDE\r>lost?\rk\r").packets, 0);
  EXPECT_EQ(KissConverse(k, kRoute, "\rafter\r").packets, 1);  // an empty line is no packet
}

TEST(KissLink, RouteChangesAndLongLinesAndUnsendableCalls) {
  KissState k;
  KissOut out = KissConverse(k, {"QX3AB", "SPCL", "NONE"}, std::string(300, 'x') + "\r");
  ASSERT_EQ(out.packets, 2);  // 256 and 44 bytes, as a text TNC splits a long line
  std::vector<std::string> lines = Lines(out.bytes);
  EXPECT_EQ(lines[0], "QX3AB>SPCL:" + std::string(256, 'x'));
  EXPECT_EQ(lines[1], "QX3AB>SPCL:" + std::string(44, 'x'));

  out = KissConverse(k, {"QX3ABCDE", "VELK", "RELAY"}, ">x\r");
  EXPECT_EQ(out.packets, 0);
  EXPECT_EQ(out.bytes, "");
  EXPECT_NE(out.error.find("MYCALL"), std::string::npos);
  out = KissConverse(k, {"QX3AB", "VELK", "RELAY,WIDE-99"}, ">x\r");
  EXPECT_NE(out.error.find("UNPROTO path"), std::string::npos);
}

TEST(KissLink, ReceivedFramesBecomeLinesOthersAndDrops) {
  KissState k;
  Ax25Frame ui, connected;
  ASSERT_EQ(Ax25ParseMonitorLine("QX3FOX>VELK,WIDE*:!3858.20N/07629.00W>", ui), "");
  connected = ui;
  connected.control = 0x3F;  // SABM
  connected.pid = -1;
  std::string stream = KissEncode(0, kKissData, Ax25Encode(ui)) +
                       KissEncode(1, kKissData, Ax25Encode(ui)) +         // another TNC port
                       KissEncode(0, kKissData, Ax25Encode(connected)) +
                       KissEncode(0, kKissData, "\x01\x02") +            // no AX.25 frame
                       KissEncode(0, 0x0C, "\x01") +                     // a KISS command
                       std::string("\xC0\x00\xDB\x41\xC0", 5);           // bad escape
  KissReceive(k, stream);
  ASSERT_EQ(k.items.size(), 6u);
  EXPECT_EQ(k.items[0].kind, KissItem::Packet);
  EXPECT_EQ(k.items[0].text, "QX3FOX>VELK,WIDE*:!3858.20N/07629.00W>");
  EXPECT_EQ(k.items[1].port, 1);
  EXPECT_EQ(k.items[2].kind, KissItem::Other);
  EXPECT_EQ(k.items[2].text, "QX3FOX>VELK,WIDE* <SABM> skipped");
  EXPECT_EQ(k.items[3].kind, KissItem::Dropped);
  EXPECT_EQ(k.items[4].kind, KissItem::Other);
  EXPECT_EQ(k.items[5].kind, KissItem::Dropped);
  EXPECT_EQ(k.items[5].text, "KISS frame dropped (2): FESC followed by 41");
  EXPECT_EQ(k.packets, 2);
  EXPECT_EQ(k.others, 2);
  EXPECT_EQ(k.dropped, 2);
}

TEST(KissLink, ParametersFromTheCommandFile) {
  std::vector<std::string> errors;
  const std::string bytes = KissParameters(
      {"* comment", "TXDELAY 30", "", "persist 63", "SLOTTIME\t10", "FULLDUP 0", "TXTAIL 300",
       "MYCALL QX3AB", "PERSIST", "SLOTTIME -1"},
      errors);
  EXPECT_EQ(bytes, KissEncode(0, kKissTxDelay, "\x1E") + KissEncode(0, kKissPersistence, "\x3F") +
                       KissEncode(0, kKissSlotTime, "\x0A") + KissEncode(0, kKissFullDuplex, std::string(1, '\0')));
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "line 7: TXTAIL needs a value from 0 to 255",
                        "line 8: unknown KISS parameter \"MYCALL\"",
                        "line 9: PERSIST needs a value from 0 to 255",
                        "line 10: SLOTTIME needs a value from 0 to 255",
                    }));
}

TEST(KissLink, SimulatorInKissModeSendsFramesItIsGivenAndFramesWhatItHears) {
  SimChannel channel;
  TncSim station(&channel), other(&channel);
  station.SetKiss(true);
  KissState k;
  std::vector<std::string> errors;
  station.Receive(KissParameters({"TXDELAY 25", "FULLDUP 0"}, errors), 0);
  station.Receive(KissConverse(k, kRoute, ">hello\r").bytes, 1);
  EXPECT_EQ(station.kiss_parameters(), (std::vector<std::string>{"TXDELAY 25", "FULLDUP 0"}));
  ASSERT_EQ(station.sent().size(), 1u);
  EXPECT_EQ(station.sent()[0], "QX3AB-9>VELK,RELAY,WIDE:>hello");
  EXPECT_EQ(other.TakeOutput(), "QX3AB-9>VELK,RELAY,WIDE:>hello\r\n");  // a text TNC hears it
  channel.Advance(2);                                                  // and the digipeater repeats it
  EXPECT_EQ(Lines(station.TakeOutput()), (std::vector<std::string>{"QX3AB-9>VELK,RELAY*,WIDE:>hello"}));
  // Text TNC commands are no KISS frames: rejected, never sent.
  TncSim fresh(&channel);
  fresh.SetKiss(true);
  fresh.Receive("\x03MYCALL QX3AB\rconv\r>hello\r", 3);
  fresh.Receive(KissEncode(0, kKissTxDelay, "\x03MYCALL QX3AB\r"), 3);  // no one-byte value
  EXPECT_TRUE(fresh.sent().empty());
  EXPECT_TRUE(fresh.kiss_parameters().empty());
  ASSERT_EQ(fresh.kiss_rejected().size(), 2u);
  EXPECT_NE(fresh.kiss_rejected()[0].find("before the first FEND"), std::string::npos);
  // What cannot be an AX.25 frame is not heard; a connect notice means nothing to it.
  station.Hear("VELK DE QX3VDE5/151210 3856.90'07628.40(>Fixed");
  station.Notice("*** CONNECTED to QX3AA");
  EXPECT_EQ(station.TakeOutput(), "");
}


// A test platform whose ports are real devices (a loopback TCP peer here).
class DevicePlatform : public test::FakePlatform {
 public:
  PortSet set;
  int OpenPort(int port, const std::string& name, int baud) override { return PortSetOpen(set, port, name, baud); }
  void ClosePort(int port) override { PortSetClose(set, port); }
  bool PortOpen(int port) override { return PortSetIsOpen(set, port); }
  int PortWaiting(int port) override { return PortSetWaiting(set, port); }
  int PortRead(int port, std::string& out, int max) override { return PortSetRead(set, port, out, max); }
  int PortWrite(int port, std::string_view bytes) override { return PortSetWrite(set, port, bytes); }
  int PortError(int port) override { return PortSetTakeError(set, port); }
};

// What reaches a peer, up to frames frames or a second, while the station's port is kept going.
std::string Received(int fd, DevicePlatform& pf, int frames) {
  std::string got;
  for (int i = 0; i < 100 && std::count(got.begin(), got.end(), '\xC0') < 2 * frames; ++i) {
    pf.PortWaiting(kTncPort);  // sends what is queued
    char buf[512];
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) got.append(buf, n);
    ::usleep(10000);
  }
  return got;
}

// The TNC closes the connection in the middle of a frame: the frame its failing link refused
// goes out once the link is back, once; nothing goes twice.
TEST(KissLink, AFrameTheFailingLinkRefusedGoesOutOnceWhenItIsBack) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("velk-kiss-refused-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);
  test::Listener tnc;
  DevicePlatform pf;
  Station st;
  st.platform = &pf;
  st.home = home;
  st.settings.tnc_port = tnc.Name();
  st.settings.kiss = -1;
  EditRow(st.lists.plist, 0) = Fit("QX3AB-9   151200 @151200/3858.00N/07629.00W-", 80);
  ReopenTnc(st);
  int peer = tnc.Accept();
  ASSERT_GE(peer, 0);
  SendTnc(st, ">one\r");
  char part[5];
  ASSERT_EQ(::recv(peer, part, sizeof part, 0), 5);
  ::close(peer);  // the rest unread: the connection is reset
  ::usleep(50000);
  SendTnc(st, ">two\r");
  EXPECT_TRUE(st.link.tnc_down);
  pf.now += 3;
  KeepPortsOpen(st);
  ASSERT_FALSE(st.link.tnc_down);
  peer = tnc.Accept();
  ASSERT_GE(peer, 0);
  SendTnc(st, ">three\r");
  EXPECT_EQ(Lines(Received(peer, pf, 2)), (std::vector<std::string>{"QX3AB-9>VELK,RELAY:>two", "QX3AB-9>VELK,RELAY:>three"}));
  ::close(peer);
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace velk
