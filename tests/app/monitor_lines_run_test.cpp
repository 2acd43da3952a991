// End to end: every monitor line heard after the TNC port opens reaches the lists, whatever the program is doing meanwhile.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "link/ax25.h"
#include "link/kiss.h"

#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk::testing {
namespace {

// A position report of station n.
std::string Heard(int n) {
  return "QX3H" + std::string(1, static_cast<char>('A' + n)) + ">VELK:!3858.0" + std::to_string(n % 10) +
         "N/07629.00W-Heard " + std::to_string(n);
}

// A script line putting the UI frame of a monitor line on a KISS TNC's port.
std::string Frame(const std::string& line) {
  Ax25Frame f;
  EXPECT_EQ(Ax25ParseMonitorLine(line, f), "") << line;
  std::string script = "tncraw ";
  char buf[8];
  for (unsigned char c : KissEncode(0, kKissData, Ax25Encode(f))) {
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    script += buf;
  }
  return script + "\n";
}

// Which of the first n stations have their header in the lists (each is one DIGIS row).
std::vector<int> Missing(const std::string& lists, int n) {
  std::vector<int> missing;
  for (int i = 0; i < n; ++i) {
    const std::string line = Heard(i);
    if (lists.find(line.substr(0, line.find(':') + 1) + "\n") == std::string::npos) missing.push_back(i);
  }
  return missing;
}

TEST(MonitorLines, LinesDuringTheTncSetUpAtStartAreAllKept) {
  ScriptRun run;
  WriteTncConfig(run.home());
  // The TNC echoes what it is told and prompts, as a text TNC does, among the packets heard.
  ASSERT_EQ(run.Run("wait 0.3\ntnc " + Heard(0) + "\ntnc cmd:\n"
                    "wait 0.7\ntnc " + Heard(1) + "\ntnc cmd:MYCALL QX3AB-9\n"
                    "wait 4\ntnc " + Heard(2) + "\nwait 3\nlists l.txt\n"),
            0)
      << run.Read("stderr.txt");
  EXPECT_EQ(Missing(run.Read("l.txt"), 3), std::vector<int>{}) << run.Read("l.txt");
}

// Packets heard while a command exchange runs: the digipeater path asked for and set, and
// the quit with its TNC restore (the backup holds them).
TEST(MonitorLines, LinesDuringCommandExchangesAreAllKept) {
  ScriptRun run;
  WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 8\nkey O\ntnc " + Heard(0) + "\nkey U\ntnc cmd:UNPROTO VELK VIA RELAY\ntnc " +
                    Heard(1) + "\nline WIDE2-2\ntnc " + Heard(2) + "\nwait 3\nlists l.txt\n"
                    "key Q\ntnc " + Heard(3) + "\nkey Q\ntnc " + Heard(4) + "\nline 120\ntnc " + Heard(5) +
                    "\nkey Enter\nwait 1\n"),
            0)
      << run.Read("stderr.txt");
  EXPECT_EQ(Missing(run.Read("l.txt"), 3), std::vector<int>{}) << run.Read("l.txt");
  const std::string backup = run.Read("home/BAKS/BACKUP.BK");
  for (int i = 0; i < 6; ++i) EXPECT_NE(backup.find("QX3H" + std::string(1, static_cast<char>('A' + i))), std::string::npos) << i;
}

// While a prompt is open the packets wait, their count shown; all are taken once it closes.
TEST(MonitorLines, LinesWhileAPromptIsOpenWaitAndAreAllTakenAfterwards) {
  for (const bool kiss : {false, true}) {
    SCOPED_TRACE(kiss ? "KISS" : "text TNC");
    ScriptRun run;
    WriteTncConfig(run.home(), '-', "COM1:", kiss);
    std::string feed;
    for (int i = 0; i < 4; ++i) feed += kiss ? Frame(Heard(i)) : "tnc " + Heard(i) + "\n";
    ASSERT_EQ(run.Run("wait 8\nkey S\n" + feed + "wait 1\ntext open.txt\nline qx3car-9\nline \nwait 2\nlists l.txt\n"),
              0)
        << run.Read("stderr.txt");
    EXPECT_EQ(Missing(run.Read("l.txt"), 4), std::vector<int>{}) << run.Read("l.txt");
    EXPECT_NE(run.Read("open.txt").find(" characters wait for the PROMPT"), std::string::npos)
        << run.Read("open.txt");
  }
}

// A flood of 5,000 KISS frames a second while a prompt is open, broken frames among them:
// the port keeps at most its receive ring on our side (the rest waits with the sender), and
// once the prompt closes every well-formed frame is taken.
TEST(MonitorLines, AFloodWhileAPromptIsOpenIsAllTakenAfterwards) {
  ScriptRun run;
  WriteTncConfig(run.home(), '-', "COM1:", true);
  std::string frames[10];
  for (int i = 0; i < 10; ++i) frames[i] = Frame(Heard(i)).substr(7);  // without "tncraw "
  std::string feed;
  for (int second = 0; second < 2; ++second) {
    for (int burst = 0; burst < 5; ++burst) {
      feed += "tncraw ";
      for (int n = 0; n < 500; ++n) {
        std::string f = frames[n % 10];
        f.pop_back();  // the line end
        feed += f;
        if (n % 100 == 0) feed += "\\xC0\\x00\\xDB\\x41\\xC0";  // a bad escape
      }
      feed += "\nwait 0.1\n";
    }
  }
  ASSERT_EQ(run.Run("wait 8\nkey S\n" + feed + "text open.txt\nline qx3car-9\nline \nwait 5\nlists l.txt\n"), 0)
      << run.Read("stderr.txt");
  const std::string lists = run.Read("l.txt");
  EXPECT_EQ(Missing(lists, 10), std::vector<int>{}) << lists;
  EXPECT_NE(lists.find("KISS PACKETS 5000 OTHERS 0 DROPPED 50 "), std::string::npos) << lists;
  const std::string open = run.Read("open.txt");
  const size_t count = open.find("SUSPENDED: ");
  ASSERT_NE(count, std::string::npos) << open;
  EXPECT_LE(std::stoi(open.substr(count + 11)), 16384) << open;
}

// An ARNAV burst over several lines with a packet in the middle of it: the packet is
// handled after the burst, and the burst still gives its station.
TEST(MonitorLines, APacketInsideAnArnavBurstIsKept) {
  ScriptRun run;
  {
    auto st = TncStation(run.home());
    st->settings.arnav = -1;
    ASSERT_EQ(WriteConfig(*st), 0);
  }
  ASSERT_EQ(run.Run("wait 20\ntncraw QX3AR-5>VELK:\\x02AN 38 5820\\x0D"
                    "BW 076 2900\\x0D" + Heard(0) + "\\x0DC123\\x0DD045\\x0D\nwait 3\nlists l.txt\n"),
            0)
      << run.Read("stderr.txt");
  const std::string lists = run.Read("l.txt");
  EXPECT_EQ(Missing(lists, 1), std::vector<int>{}) << lists;
  EXPECT_NE(lists.find("QX3AR-5   "), std::string::npos) << lists;
  EXPECT_NE(lists.find("/3858.20N/07629.00WY123/045/ARNAV data"), std::string::npos) << lists;
}

}  // namespace
}  // namespace velk::testing
