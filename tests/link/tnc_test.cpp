// The TNC link on a test platform: waits, line assembly, the drain, set-up bytes, beacons, warnings.
#include "link/tnc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "core/station.h"
#include "core/status_line.h"
#include "core/text.h"
#include "link/tncsim.h"
#include "tests/core/fake_platform.h"
#include "app/drain.h"
#include "core/lists.h"
#include "core/limits.h"
#include "platform/framebuffer.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Fixture that wires a Station to a fake platform with its own clock and ports. Tests feed bytes
// in with pf.Arrive, run the link code, then check Written(), the screen and the tones. No TNC
// answers unless a test calls AttachSim.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name is part of the directory, so tests do not share set-up files and TearDown can
    // remove the whole tree.
    home = fs::temp_directory_path() /
           ("velk-link-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(home / "SYSTEM");
    // The two files differ so that the bytes sent show which one was read. The line starting with
    // * must not reach the TNC.
    std::ofstream(home / "SYSTEM" / "initTAPR.tnc") << "* for the test\r\nECHO OFF\r\nMONITOR ON\r\n";
    std::ofstream(home / "SYSTEM" / "initAEA.tnc") << "* aea\r\nMONITOR 4\r\n";
    st.platform = &pf;
    st.home = home;
    st.settings.tnc_port = "COM1:";
    // Row 0 of each list is the own station, with the call padded to ten columns. The text after
    // the time in the latest row is what the beacon tests expect on the air.
    EditRow(st.lists.plist, 0) = Fit("QX3AB-9   151200 @151200/3858.00N/07629.00W-", 80);
    EditRow(st.lists.latest, 0) = Fit("QX3AB-9   151200 >Demo station on the bay", 120);
    // The port is opened directly rather than through OpenPorts, so no set-up bytes are written
    // before a test asks for them.
    pf.OpenPort(kTncPort, "COM1:", 9600);
  }
  void TearDown() override { fs::remove_all(home); }
  // Returns a reference into the fake port, so clear() on it really empties the record of sent
  // bytes.
  std::string& Written() { return pf.ports[kTncPort].written; }
  // Puts the simulated TNC behind the port in converse mode with its echo off.
  void AttachSim() {
    pf.ports[kTncPort].sim = &tnc;
    // The literal is split after \x03 because a hex escape takes in each hex digit that follows,
    // and the E and C of ECHO would become part of it. The bytes go straight to the simulator and
    // so do not show up in Written().
    tnc.Receive("\x03" "ECHO OFF\rUN VELK VIA RELAY\rconv\r", pf.now);
    tnc.TakeOutput();
  }
  // Holds only within one day: the fake clock counts seconds since midnight and starts again at 0.
  double Elapsed(double since) { return pf.now - since; }

  fs::path home;
  test::FakePlatform pf;
  Station st;
  TncSim tnc;
};

TEST_F(LinkTest, TncWaitScalesShortWaitsByTheBaudRate) {
  struct Case {
    const char* baud;
    double p, want;
  };
  const Case cases[] = {
      {"1200", 0.02, 0.16}, {"9600", 0.02, 0.02}, {"4800", 0.02, 0.04}, {"2400", 0.02, 0.08},
      {"300", 0.02, 0.16},  {"1200", 0.2, 0.2},   {"19200", 0.05, 0.05}, {"1200", 0.099, 0.792},
  };
  for (const auto& c : cases) {
    st.settings.tnc_baud = c.baud;
    double start = pf.now;
    EXPECT_NEAR(TncWait(st, c.p), c.want, 1e-9) << c.baud << " " << c.p;
    EXPECT_NEAR(Elapsed(start), c.want, 1e-6) << c.baud << " " << c.p;
  }
  // The last case left the rate at 1200 baud, where a scaled 0.02 would take 0.16 s.
  double start = pf.now;
  Pause(st, 0.02);  // never scaled
  EXPECT_NEAR(Elapsed(start), 0.02, 1e-6);
}

TEST_F(LinkTest, AWaitAcrossMidnightRunsItsLengthAfterMidnight) {
  // Starts 0.05 s before midnight. The wait begins afresh when the clock wraps, so about 0.25 s
  // pass in total and the clock ends near 0.2, not 0.15.
  pf.now = 86399.95;
  TncWait(st, 0.2);
  EXPECT_GT(pf.waited, 0.2 + 0.04);
  EXPECT_NEAR(pf.now, 0.2, 0.011);
  pf.now = 86399.95;
  Pause(st, 0.2);
  EXPECT_NEAR(pf.now, 0.2, 0.011);
}

TEST_F(LinkTest, ALineInThreePiecesIsHandedOnOnceWhole) {
  // The gaps of 0.3 s stay below the one second after which an unfinished line is handed over as
  // it is.
  pf.Arrive(kTncPort, 0, "QX3AA>VEL");
  pf.Arrive(kTncPort, 0.3, "K:>hel");
  pf.Arrive(kTncPort, 0.6, "lo\r\nQX3");
  TncDrain(st);
  EXPECT_EQ(st.link.received_lines, 1);
  EXPECT_EQ(st.link.raw_lines[0], "QX3AA>VELK:>hello");
  EXPECT_EQ(PartialLine(st), "\nQX3");  // the rest waits for the next drain
  // The line feed left over from the previous line heads the partial text, yet must be gone from
  // the stored line.
  pf.Arrive(kTncPort, 0, "BB>VELK:x\r");
  TncDrain(st);
  EXPECT_EQ(st.link.received_lines, 2);
  EXPECT_EQ(st.link.raw_lines[1], "QX3BB>VELK:x");
}

// Text without a return must not wait for ever. The leading control characters are dropped, and
// the partial line is emptied so that the same text is not handed out twice.
TEST_F(LinkTest, ALineWithoutCarriageReturnIsHandedOverAfterOneSecond) {
  pf.Arrive(kTncPort, 0, "\x01\nQX3AA>VELK:no end");
  double start = pf.now;
  ReadTncLine(st);
  EXPECT_EQ(st.input, "QX3AA>VELK:no end");
  EXPECT_NEAR(Elapsed(start), 1.0, 0.011);
  EXPECT_EQ(PartialLine(st), "");
}

TEST_F(LinkTest, TheRingKeepsThirteenLinesAndEveryLineReadIsHandled) {
  std::string burst;
  for (int i = 1; i <= 14; ++i) burst += "QX3AA>VELK:line " + std::to_string(i) + "\r\n";
  pf.Arrive(kTncPort, 0, burst);
  TncDrain(st);
  EXPECT_EQ(st.link.received_lines, 14);
  EXPECT_EQ(st.link.raw_lines[0], "QX3AA>VELK:line 14");
  EXPECT_EQ(st.link.raw_lines[12], "QX3AA>VELK:line 13");
  EXPECT_EQ(st.link.raw_index, 1);
}

// Pins the exact order of the set-up: three Ctrl-C, the command file, path, call, device extras,
// alias, and conv last so that the TNC ends in converse mode.
TEST_F(LinkTest, InitTncSendsTheCommandFileThenPathCallAliasAndConv) {
  struct Case {
    const char* name;
    double hf, kam, aea, spcl;
    const char* path;
    const char* want;
    const char* alias_after;
  };
  // Yes is -1 in these settings. HF with a KAM adds its own commands and replaces the alias RELAY
  // by ECHO in the settings too; the last case reads the AEA file and addresses SPCL instead of
  // VELK.
  const Case cases[] = {
      {"TAPR VHF", 0, 0, 0, 0, "RELAY",
       "\x03\x03\x03" "ECHO OFF\rMONITOR ON\rUN VELK VIA RELAY\rMYCALL QX3AB-9\rMYA RELAY\rconv\r",
       "RELAY"},
      {"KAM HF", -1, -1, 0, 0, "NONE",
       "\x03\x03\x03" "ECHO OFF\rMONITOR ON\rUN VELK VIA NONE\rMYCALL QX3AB-9\r~a\rMAX 1\r"
       "AX25 off\rTXD 50\rMYA ECHO\rconv\r",
       "ECHO"},
      {"KAM VHF", 0, -1, 0, 0, "WIDE",
       "\x03\x03\x03" "ECHO OFF\rMONITOR ON\rUN VELK VIA WIDE\rMYCALL QX3AB-9\r|a\rMYA RELAY\rconv\r",
       "RELAY"},
      {"AEA special", 0, 0, -1, -1, "RELAY",
       "\x03\x03\x03" "MONITOR 4\rUN SPCL VIA RELAY\rMYCALL QX3AB-9\rMYA RELAY\rconv\r", "RELAY"},
  };
  for (const auto& c : cases) {
    Written().clear();
    st.settings.hf = c.hf;
    st.settings.kam = c.kam;
    st.settings.aea = c.aea;
    st.settings.ignore_mode = c.spcl;
    st.settings.unproto_path = c.path;
    // Set again for each case, because the KAM HF case leaves ECHO behind and the next one expects
    // RELAY.
    st.settings.digi_alias = "RELAY";
    InitTnc(st);
    EXPECT_EQ(Written(), c.want) << c.name;
    EXPECT_EQ(st.settings.digi_alias, c.alias_after) << c.name;
  }
}

TEST_F(LinkTest, InitTncGoesOnWithoutItsCommandFile) {
  fs::remove(home / "SYSTEM" / "initTAPR.tnc");
  st.settings.tnc_baud = "1200";
  double start = pf.now;
  InitTnc(st);
  EXPECT_EQ(st.last_error, kErrNotFound);
  EXPECT_EQ(Written(), "\x03\x03\x03UN VELK VIA RELAY\rMYCALL QX3AB-9\rMYA RELAY\rconv\r");
  // At 1200 baud a 0.02 s wait becomes 0.16 s. Four command lines at 0.16 s each on top of 1.2 s
  // make 1.84 s.
  EXPECT_NEAR(Elapsed(start), 1.2 + 4 * 0.16, 1e-6);
}

TEST_F(LinkTest, ACommandFileOverOneMegabyteIsRefusedWithANotice) {
  {
    // The inner block closes the stream, so the whole file is on disk before InitTnc looks at it.
    // Binary mode keeps each line at its 12 bytes.
    std::ofstream big(home / "SYSTEM" / "initTAPR.tnc", std::ios::binary);
    const std::string line = "MONITOR ON\r\n";
    // The <= writes one line more than fits in the limit, which puts the file just over it.
    for (std::size_t n = 0; n <= kMaxSystemFileBytes / line.size(); ++n) big << line;
  }
  InitTnc(st);
  // An oversized file is skipped as a whole: not even its first lines are sent, and the set-up
  // goes on with the path.
  EXPECT_EQ(Written(), "\x03\x03\x03UN VELK VIA RELAY\rMYCALL QX3AB-9\rMYA RELAY\rconv\r");
  EXPECT_NE(TextGrid(pf.fb).find("SYSTEM\\initTAPR.tnc is larger than 1 MB: not read"), std::string::npos);
}

TEST_F(LinkTest, ANonWideAliasTakesWideOutOfTheOwnRecord) {
  struct Case {
    const char* alias;
    const char* at45;
    const char* at53;
    const char* want45;
    const char* want53;
  };
  const Case cases[] = {
      {"RELAY", "wide", "WIDE", "....", "...."},
      {"ECHO", "WiDe", "PHG2", "....", "PHG2"},
      {"WIDE", "WIDE", "WIDE", "WIDE", "WIDE"},
  };
  for (const auto& c : cases) {
    std::string& own = EditRow(st.lists.plist, 0);
    // Four characters at column 45, four digits, then four at column 53. The match ignores case,
    // each place is judged by itself (PHG2 stays), and dots keep the record's columns in place.
    WriteAt(own, 45, std::string(c.at45) + "1234" + c.at53);
    st.settings.digi_alias = c.alias;
    InitTnc(st);
    EXPECT_EQ(Mid(own, 45, 4), c.want45) << c.alias;
    EXPECT_EQ(Mid(own, 53, 4), c.want53) << c.alias;
  }
}

// With a TNC that answers, the order is prompt, call, pending command, conv, then the text. The
// text must follow conv, since in command mode it would be taken for a command. The pending
// command is cleared once sent.
TEST_F(LinkTest, BeaconGoesOutThroughCommandModeAndItsIntervalDecays) {
  AttachSim();
  Written().clear();
  st.schedule.pending_tnc_command = "BT /!3858.00N/07629.00W-";
  st.schedule.next_beacon_s = pf.now - 1;
  SendBeaconText(st);
  EXPECT_EQ(Written(),
            "\x03\rMYCALL QX3AB-9\rD\rBT /!3858.00N/07629.00W-\rconv\r>Demo station on the bay\r");
  ASSERT_EQ(tnc.sent().size(), 1u);
  EXPECT_EQ(tnc.sent()[0], "QX3AB-9>VELK,RELAY:>Demo station on the bay");
  EXPECT_EQ(tnc.beacon_text(), "/!3858.00N/07629.00W-");
  EXPECT_TRUE(tnc.converse());
  EXPECT_EQ(st.schedule.pending_tnc_command, "");
  EXPECT_EQ(st.schedule.beacon_interval_s, 242);
  EXPECT_NEAR(st.schedule.next_beacon_s, pf.now + 242, 1e-6);
  EXPECT_EQ(TextGrid(pf.fb).find("TNC not respondng"), std::string::npos);
  ASSERT_FALSE(pf.tones.empty());
  EXPECT_EQ(pf.tones[0].substr(0, 4), "3000");

  // Not yet due: nothing is sent. Forced: sent, and the schedule stays as it was.
  Written().clear();
  SendBeaconText(st);
  EXPECT_EQ(Written(), "");
  // A command waiting here is what forces a beacon before its time.
  st.pending_command = "X";
  double next = st.schedule.next_beacon_s;
  SendBeaconText(st);
  EXPECT_EQ(tnc.sent().size(), 2u);
  EXPECT_EQ(st.schedule.beacon_interval_s, 242);
  EXPECT_EQ(st.schedule.next_beacon_s, next);
}

TEST_F(LinkTest, BeaconIntervalIsCappedAndASlaveDoesNotBeacon) {
  AttachSim();
  st.schedule.beacon_interval_s = 500;
  st.settings.max_period_s = 750;
  // The fake clock starts at noon, 43200, so a due time of 0 has long passed.
  st.schedule.next_beacon_s = 0;
  st.settings.role = 2;
  SendBeaconText(st);
  EXPECT_TRUE(tnc.sent().empty());
  // The interval grows on a slave too, although nothing is sent; from 500 it stops at the 750
  // maximum.
  EXPECT_EQ(st.schedule.beacon_interval_s, 750);
}

TEST_F(LinkTest, ABeaconToASilentTncSaysSoAndStillGoesOut) {
  st.schedule.next_beacon_s = 0;
  SendBeaconText(st);
  EXPECT_TRUE(st.link.tnc_not_answering);
  // rfind with position 0 succeeds only if the text starts the status line.
  EXPECT_EQ(StatusLineText(st).rfind("| TNC NOT ANSWERING |", 0), 0u) << StatusLineText(st);
  EXPECT_EQ(Right(Written(), 30), "conv\r>Demo station on the bay\r");
}

// Packets and command replies share one port, so a packet read while waiting for the prompt has to
// be put aside or it would be lost.
TEST_F(LinkTest, MonitorLinesHeardDuringTheBeaconExchangeAreHeldForTheDrain) {
  AttachSim();
  st.schedule.next_beacon_s = 0;
  // Two packets arrive while the TNC is asked for its prompt.
  pf.Arrive(kTncPort, 0, "QX3CA>VELK:!3859.11N/07629.15W>one\r\n");
  pf.Arrive(kTncPort, 0.1, "QX3CB>VELK:>two\r\n");
  SendBeaconText(st);
  // The second came right after the prompt: the prompt answers, the line is kept.
  ASSERT_EQ(st.link.held_lines.size(), 2u);
  EXPECT_EQ(st.link.held_lines[0], "QX3CA>VELK:!3859.11N/07629.15W>one");
  // The prompt ends without a return, so the packet that follows it joins the same line.
  EXPECT_EQ(st.link.held_lines[1], "cmd:QX3CB>VELK:>two");
  EXPECT_EQ(tnc.sent().size(), 1u);
  EXPECT_EQ(TextGrid(pf.fb).find("respondng"), std::string::npos);
  // Held lines count as waiting input even though they are no longer in the port; the drain then
  // handles them in the order heard.
  EXPECT_TRUE(TncLineBuffered(st));
  TncDrain(st);
  EXPECT_TRUE(st.link.held_lines.empty());
  EXPECT_EQ(st.link.raw_lines[0], "QX3CA>VELK:!3859.11N/07629.15W>one");
  EXPECT_EQ(st.link.raw_lines[1], "cmd:QX3CB>VELK:>two");
  EXPECT_EQ(RTrim(Left(st.lists.plist[1], 10)), "QX3CA");
}

TEST_F(LinkTest, ASilentTncIsWaitedForOnceThenOnlyBriefly) {
  st.schedule.next_beacon_s = 0;
  double start = pf.now;
  SendBeaconText(st);
  EXPECT_LT(Elapsed(start), 2.5);  // Ctrl-C and a return, 1 second each
  EXPECT_TRUE(st.link.tnc_silent);
  // The first beacon has just gone out, so the second one has to be forced.
  st.pending_command = "X";
  start = pf.now;
  SendBeaconText(st);
  // With tnc_silent set, the full one-second waits are skipped, so a dead TNC does not hold up the
  // program at each beacon.
  EXPECT_LT(Elapsed(start), 1);
  // A TNC that answers again is waited for as before.
  AttachSim();
  SendBeaconText(st);
  EXPECT_FALSE(st.link.tnc_silent);
}

// A header needs a call-like word before the > and a colon after it; a leading prompt is passed
// over. Replies such as the MYCALL one must fail, or they would be treated as packets.
TEST_F(LinkTest, OnlyPacketHeadersCountAsMonitorLines) {
  struct Case {
    const char* line;
    bool monitor;
  };
  const Case cases[] = {{"QX3CA>VELK:>hi", true},       {"cmd:QX3CA>VELK,RELAY*:>hi", true},
                        {"cmd:", false},                {"MYCALL was QX3AB-9", false},
                        {"UNPROTO VELK VIA RELAY", false}, {"QX3CA>VELK no payload", false},
                        {">VELK:x", false},             {"A very long text>VELK:x", false}};
  for (const Case& c : cases) EXPECT_EQ(IsMonitorLine(c.line), c.monitor) << c.line;
}

TEST_F(LinkTest, ABeaconWhenTheTncIsAlreadyInCommandModeGetsItsPrompt) {
  AttachSim();
  // Puts the simulator in command mode behind the program's back; the beacon code must still get a
  // prompt and bring it back to converse.
  tnc.Receive("\x03", pf.now);
  tnc.TakeOutput();
  st.schedule.next_beacon_s = 0;
  SendBeaconText(st);
  EXPECT_EQ(TextGrid(pf.fb).find("respondng"), std::string::npos);
  EXPECT_EQ(tnc.sent().size(), 1u);
}

TEST_F(LinkTest, PathWarningsShowForHfEchoAndALateGate) {
  struct Case {
    double hf;
    const char* path;
    const char* shown;  // "" for no warning
  };
  const Case cases[] = {
      {-1, "ECHO", "You have  ECHO  included in your HF path!"},
      {0, "ECHO", ""},
      {0, "WIDE,GATE", ""},
      {0, "RELAY,WIDE,WIDE,GATE", ""},    // GATE at character 17
      {0, "RELAY,WIDE,WIDE1,GATE", "You have GATE included in your VHF path!"},  // at 18
  };
  for (const auto& c : cases) {
    // The checks search the whole screen and tone list, so a warning left from the case before
    // would spoil the next one.
    ClearScreen(pf.fb);
    pf.tones.clear();
    st.settings.hf = c.hf;
    st.settings.unproto_path = c.path;
    TxNotice(st);
    std::string grid = TextGrid(pf.fb);
    if (*c.shown) {
      EXPECT_NE(grid.find(c.shown), std::string::npos) << c.path;
      EXPECT_EQ(std::count(pf.tones.begin(), pf.tones.end(), "BEEP"), 2) << c.path;
    } else {
      EXPECT_EQ(grid.find("You have"), std::string::npos) << c.path;
    }
  }
  st.settings.quiet = -1;
  pf.tones.clear();
  st.settings.unproto_path = "RELAY";
  TxNotice(st);
  EXPECT_TRUE(pf.tones.empty());
  EXPECT_EQ(st.schedule.last_transmit_s, pf.now - 0.2);
}

TEST_F(LinkTest, TheUnprotoPathIsReadFromAndSetInTheTnc) {
  AttachSim();
  // Gives the TNC a path that differs from the one typed below, so the final checks can only pass
  // if the command really arrived.
  tnc.Receive("\x03UN VELK VIA RELAY,WIDE\rconv\r", pf.now);
  tnc.TakeOutput();
  pf.keys = {"W", "I", "D", "E", "2", "-", "2", "\r"};
  SetUnprotoPath(st);
  EXPECT_EQ(st.settings.unproto_path, "WIDE2-2");
  EXPECT_EQ(tnc.unproto_via(), "WIDE2-2");
  EXPECT_TRUE(tnc.converse());
  EXPECT_NE(Written().find("UNPROTO VELK VIA WIDE2-2\r"), std::string::npos);

  // NONE is accepted in small letters and sends the command with no VIA part, which clears the
  // path in the TNC.
  pf.keys = {"n", "o", "n", "e", "\r"};
  SetUnprotoPath(st);
  EXPECT_EQ(tnc.unproto_via(), "");
  EXPECT_NE(Written().find("UNPROTO VELK\r"), std::string::npos);
  EXPECT_EQ(Right(Written(), 5), "conv\r");
}

TEST_F(LinkTest, AnUnpluggedDeviceIsReportedAndOpenedAgainWhenItComesBack) {
  // SetUp opened the port as COM1:, so this name first takes effect in the message and when the
  // port is opened again.
  st.settings.tnc_port = "/dev/ttyUSB0";
  pf.Arrive(kTncPort, 0, "QX3AA>VELK:one\r\n");
  TncDrain(st);
  EXPECT_EQ(st.link.received_lines, 1);
  pf.Unplug(kTncPort);
  pf.Arrive(kTncPort, 0, "QX3AA>VELK:lost\r\n");
  TncDrain(st);
  EXPECT_TRUE(st.link.tnc_down);
  EXPECT_EQ(st.last_error, kErrDeviceIo);
  EXPECT_EQ(st.error_count, 1);
  // The foot band's message is held over the redraws, until the TNC is back.
  EXPECT_EQ(st.display.held.text.rfind(" TNC went away: trying again every 2 seconds (/dev/ttyUSB0)", 0), 0u);
  // The status line says so for as long as it lasts.
  auto status_line = [this] {
    const std::string grid = TextGrid(pf.fb);
    const size_t at = grid.find("| ScrnSvr");
    // Cuts out the part of the status row left of the ScrnSvr field. If that is the top row, rfind
    // gives npos, and the unsigned sums wrap to start 0 and length at.
    return at == std::string::npos ? std::string() : grid.substr(grid.rfind('\n', at) + 1, at - grid.rfind('\n', at) - 1);
  };
  EXPECT_EQ(status_line(), "| TNC DOWN ");
  SendTnc(st, "x");  // while down: dropped, not an error again
  TncDrain(st);
  EXPECT_EQ(st.error_count, 1);
  // Past the 2-second retry time, so an attempt is made and fails. That attempt starts a new
  // interval, which is why the call right after Plug is too soon and 2.5 s more are needed.
  pf.now += 5;
  KeepPortsOpen(st);
  EXPECT_TRUE(st.link.tnc_down);  // still away
  EXPECT_EQ(status_line(), "| TNC DOWN ");
  pf.Plug(kTncPort);
  KeepPortsOpen(st);               // tried again too soon
  EXPECT_TRUE(st.link.tnc_down);
  pf.now += 2.5;
  KeepPortsOpen(st);
  EXPECT_FALSE(st.link.tnc_down);
  EXPECT_TRUE(st.display.held.text.empty());
  EXPECT_EQ(status_line(), "| TNC ");
  EXPECT_EQ(Right(Written(), 5), "conv\r");  // set up again
  // One opening in SetUp and one now; failed attempts are not counted.
  EXPECT_EQ(pf.ports[kTncPort].opens, 2);
  EXPECT_EQ(pf.ports[kTncPort].name, "/dev/ttyUSB0");
  pf.Arrive(kTncPort, 0, "QX3AA>VELK:two\r\n");
  TncDrain(st);
  EXPECT_EQ(st.link.received_lines, 2);
  EXPECT_EQ(st.link.raw_lines[1], "QX3AA>VELK:two");
}

TEST_F(LinkTest, OpenPortsOpensTheConfiguredPortsAndSchedulesTheFirstPackets) {
  pf.ClosePort(kTncPort);
  st.settings.tnc_port = "COM2:";
  st.settings.tnc_baud = "4800";
  // The second port belongs to devices such as this one and is opened only with such a setting on.
  st.settings.gps_mode = -1;
  st.settings.second_port = "COM3:";
  st.settings.second_baud = "4800";
  st.map.centre_lat = 38.97;
  OpenPorts(st);
  EXPECT_TRUE(pf.ports[kTncPort].open);
  EXPECT_EQ(pf.ports[kTncPort].name, "COM2:");
  EXPECT_EQ(pf.ports[kTncPort].baud, 4800);
  EXPECT_EQ(pf.ports[kSecondPort].name, "COM3:");
  EXPECT_EQ(Right(Written(), 5), "conv\r");
  EXPECT_NEAR(st.schedule.next_beacon_s, pf.now + 2, 1e-6);
  EXPECT_NEAR(st.schedule.next_position_s, pf.now + 2, 1e-6);
  EXPECT_EQ(st.map.home_lat, 38.97);

  // A 600-baud device opens the second port at 600; a missing device is reported.
  pf.ClosePort(kSecondPort);
  st.settings.baud600_device = -1;
  pf.ports[kSecondPort].present = false;
  OpenPorts(st);
  EXPECT_TRUE(st.link.second_down);
  EXPECT_EQ(st.last_error, kErrNotFound);
  pf.ports[kSecondPort].present = true;
  // Three seconds pass the retry interval, so KeepPortsOpen makes the attempt, at 600 baud despite
  // the 4800 still in second_baud.
  pf.now += 3;
  KeepPortsOpen(st);
  EXPECT_EQ(pf.ports[kSecondPort].baud, 600);
}

TEST_F(LinkTest, TerminalModePassesKeysAndTextBothWays) {
  pf.keys = {"a", "\b"};
  pf.Arrive(kTncPort, 0.2, "\\");
  pf.Arrive(kTncPort, 0.3, "hello there");
  TerminalMode(st, "T", "");
  // No key for the idle limit ends it with the exit sequence.
  EXPECT_EQ(Written(), "a\b\x03" "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
  // The terminal gives up after 240 seconds without a key, counted on the fake clock.
  EXPECT_NEAR(pf.now, 43200 + 240, 0.5);
  EXPECT_EQ(pf.ports[kTncPort].modem & 3, 3);
  std::string grid = TextGrid(pf.fb);
  EXPECT_NE(grid.find("VELK HAS RESUMED PROCESSING... Enter next VELK command..."),
            std::string::npos);
}

TEST_F(LinkTest, TerminalModeHidesTheEchoedBackslashOfADeletion) {
  // An empty key stands for one poll without a key (0.01 s).
  pf.keys = {"a"};
  for (int i = 0; i < 10; ++i) pf.keys.push_back("");
  pf.keys.push_back("\b");
  // Ten empty polls put the deletion at about 0.1 s and thirty more put Alt-X at about 0.4 s, so
  // the backslash arriving at 0.2 s has been handled before the screen is captured.
  for (int i = 0; i < 30; ++i) pf.keys.push_back("");
  // The length is given because the key starts with a zero byte; without it the string would be
  // empty and count as no key.
  pf.keys.push_back(std::string("\0-", 2));  // Alt-X: no exit sequence
  pf.Arrive(kTncPort, 0.02, "a");            // the TNC's echo of the key
  pf.Arrive(kTncPort, 0.2, "\\");           // its echo of the deletion
  TerminalMode(st, "T", "");
  EXPECT_EQ(Written(), "a\b");
  // When Alt-X was typed: the bar stands where "a" was, the lone backslash is not shown.
  EXPECT_EQ(pf.screen_at_key.substr(0, 2), "\x16\n");
  EXPECT_EQ(pf.ports[kTncPort].written.find("CONV"), std::string::npos);
}

TEST_F(LinkTest, AConnectOpensTheTerminalWithBeepsAndConverse) {
  pf.keys = {"\x1b"};
  TerminalMode(st, "T", "*** CONNECTED to QX3ZZ");
  // The connect text brings the commands up to K, and Escape brings the exit sequence after them.
  EXPECT_EQ(Written(), "\x03" "FLOW on\rBK off\rEcho ON\rK\r"
                       "\x03" "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
  ASSERT_EQ(pf.tones.size(), 9u);  // three times 200, 700, 1500 Hz
  EXPECT_EQ(pf.tones[0].substr(0, 3), "200");
  EXPECT_EQ(pf.tones[8].substr(0, 4), "1500");
}

TEST_F(LinkTest, PortTerminalSendsKeysWithLineFeedsAfterReturns) {
  Port2Terminal(st);
  EXPECT_NE(TextGrid(pf.fb).find("COMM port not activated for that device..."), std::string::npos);
  st.settings.gps_mode = -1;
  pf.OpenPort(kSecondPort, "COM2:", 4800);
  // Return goes out with a line feed added; Escape ends the terminal and is not sent.
  pf.keys = {"A", "\r", "\x1b"};
  pf.Arrive(kSecondPort, 0, "$GPGGA");
  Port2Terminal(st);
  EXPECT_EQ(pf.ports[kSecondPort].written, "A\r\n");
  EXPECT_NE(TextGrid(pf.fb).find("Enter next VELK command..."), std::string::npos);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(LinkTest, ADrainedPositionIsDecodedAndCommittedToThePList) {
  AllocateLists(st.lists);
  // The own record goes in after AllocateLists, so the test does not depend on what that call does
  // to the rows from SetUp.
  EditRow(st.lists.plist, 0) = Fit("QX3AB-9   151200 @151200/3858.00N/07629.00W-", 80);
  pf.Arrive(kTncPort, 0, "QX3CC>VELK,RELAY*:!3859.11N/07629.15W>Mobile\r\n");
  TncDrain(st);
  // The count leaves out the own station in row 0, so the first station heard is row 1.
  ASSERT_EQ(st.lists.plist_count, 1);
  EXPECT_EQ(Left(st.lists.plist[1], 10), "QX3CC     ");
  // Latitude of 8, a slash and longitude of 9 make the 18 characters from column 26.
  EXPECT_EQ(Mid(st.lists.plist[1], 26, 18), "3859.11N/07629.15W");
}

TEST_F(LinkTest, AConnectLineInTheDrainOpensTheTerminal) {
  AllocateLists(st.lists);
  // The drain runs the terminal itself and returns only when it ends, so Escape must be queued
  // beforehand.
  pf.keys = {"\x1b"};
  pf.Arrive(kTncPort, 0, "*** CONNECTED to QX3ZZ\r\n");
  TncDrain(st);
  // The connect commands take 26 characters; the 27th is the Ctrl-C that opens the exit sequence.
  EXPECT_EQ(Left(Written(), 27), "\x03" "FLOW on\rBK off\rEcho ON\rK\r\x03");
  ASSERT_FALSE(pf.tones.empty());
  EXPECT_EQ(pf.tones[0].substr(0, 3), "200");
}

}  // namespace
}  // namespace velk
