// End to end: a headless station with a configured TNC port sends exactly the set-up bytes,
// takes monitor lines from the script and beacons through the simulator-free script port.
#include <gtest/gtest.h>

#include <memory>

#include "persist/config.h"
#include "core/station.h"
#include "core/text.h"
#include "app/demo.h"
#include "platform/files.h"
#include "core/lists.h"
#include "app/startup.h"
#include "link/tnc.h"
#include "platform/serial.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"
#include "tests/core/fake_platform.h"
#include "app/drain.h"

namespace velk {
namespace {

using testing::WriteTncConfig;

std::string CommandFileBytes(const std::filesystem::path& home) {
  std::vector<std::string> lines;
  ReadLines(ResolveName(home, "SYSTEM\\initTAPR.tnc"), lines);
  std::string out;
  for (const auto& l : lines)
    if (Left(l, 1) != "*") out += l + "\r";
  return out;
}

TEST(LinkEndToEnd, TheTncGetsExactlyTheSetUpBytesAndHeardLinesAreDecoded) {
  testing::ScriptRun run;
  std::string message;
  ASSERT_TRUE(PrepareStationDir(run.home(), DistributedDataDir(), message));
  WriteTncConfig(run.home());
  // Start-up sets the TNC up and flushes its input; the first beacon waits for a
  // housekeeping pass after it is due.
  ASSERT_EQ(run.Run("wait 2\n"
                    "tncout start.bin\n"
                    "tnc QX3CC>VELK,RELAY*:!3859.11N/07629.15W>Mobile on the bay\n"
                    "wait 15\n"
                    "tncout later.bin\n"
                    "lists lists.txt\n"),
            0)
      << run.Read("stderr.txt");
  const std::string setup = "\x03\x03\x03" + CommandFileBytes(run.home()) +
                            "UN VELK VIA RELAY\rMYCALL QX3AB-9\rMYA RELAY\rconv\r";
  EXPECT_EQ(run.Read("start.bin"), setup);
  const std::string later = run.Read("later.bin");
  ASSERT_EQ(later.substr(0, setup.size()), setup);
  // The first beacon: command mode, call, disconnect, converse, the beacon text.
  EXPECT_NE(later.find("\x03\rMYCALL QX3AB-9\rD\r"), std::string::npos);
  EXPECT_NE(later.find("conv\r@000000/On the air\r"), std::string::npos) << later;
  EXPECT_NE(run.Read("lists.txt").find("|QX3CC     "), std::string::npos);
}

TEST(LinkEndToEnd, TheDemoStationIsReadyWithoutQuestions) {
  testing::ScriptRun run;
  std::string message;
  std::filesystem::path dir = DemoStationDir(run.home().string());
  ASSERT_TRUE(PrepareDemoStation(dir, message)) << message;
  EXPECT_TRUE(std::filesystem::exists(ResolveName(dir, "DEMO\\traffic.ply")));
  auto st = std::make_unique<Station>();
  st->home = dir;
  ApplyDefaults(*st);
  ASSERT_TRUE(ReadConfig(*st));
  EXPECT_EQ(st->settings.tnc_port, "SIM");
  EXPECT_EQ(RTrim(Left(st->lists.plist[0], 9)), kDemoCall);
  EXPECT_EQ(Mid(st->lists.plist[0], 26, 18), "3858.20N/07628.80W");
  // A second preparation keeps what is there.
  std::string before;
  ReadFile(ConfigPath(*st), before);
  ASSERT_TRUE(PrepareDemoStation(dir, message));
  std::string after;
  ReadFile(ConfigPath(*st), after);
  EXPECT_EQ(before, after);
  // The headless run of the demo station starts without a question.
  EXPECT_EQ(run.Run("wait 3\ntext screen.txt\n"), 0) << run.Read("stderr.txt");
  EXPECT_EQ(run.Read("screen.txt").find("CALLSIGN"), std::string::npos);
}

// Ports through the platform's port set (the in-process simulator registers there), virtual time.
class RegistryPlatform : public test::FakePlatform {
 public:
  PortSet ports;
  void RegisterPort(const std::string& name, PortFactory factory) override {
    velk::RegisterPort(ports.registry, name, std::move(factory));
  }
  int OpenPort(int port, const std::string& name, int baud) override {
    return PortSetOpen(ports, port, name, baud);
  }
  bool PortOpen(int port) override { return PortSetIsOpen(ports, port); }
  int PortWaiting(int port) override { return PortSetWaiting(ports, port); }
  int PortRead(int port, std::string& out, int max) override {
    return PortSetRead(ports, port, out, max);
  }
  int PortWrite(int port, std::string_view bytes) override {
    return PortSetWrite(ports, port, bytes);
  }
  int PortError(int port) override { return PortSetTakeError(ports, port); }
};

TEST(LinkEndToEnd, TheDemoStationHearsItsTrafficThroughTheSimulatedTnc) {
  testing::ScriptRun run;
  std::string message;
  ASSERT_TRUE(PrepareDemoStation(run.home(), message)) << message;
  RegistryPlatform pf;
  auto st = std::make_unique<Station>();
  st->platform = &pf;
  st->home = run.home();
  AllocateLists(st->lists);
  ApplyDefaults(*st);
  ASSERT_TRUE(ReadConfig(*st));
  OpenPorts(*st);
  ASSERT_FALSE(st->link.tnc_down);
  for (int i = 0; i < 12000; ++i) {  // two minutes
    if (pf.PortWaiting(kTncPort) > 9) TncDrain(*st);
    pf.Wait(0.01);
  }
  EXPECT_GT(st->link.received_lines, 40);
  EXPECT_GT(st->lists.plist_count, 20);
  EXPECT_GT(st->lists.latest_count, 20);
}

// The first beacon's command exchange runs from about 5 s to 7 s on a TNC that never answers.
TEST(LinkEndToEnd, PacketsHeardDuringTheBeaconExchangeAreAllDecoded) {
  testing::ScriptRun run;
  std::string message;
  ASSERT_TRUE(PrepareStationDir(run.home(), DistributedDataDir(), message));
  WriteTncConfig(run.home());
  std::string script = "wait 3\ntnc QX3BB>VELK:QX3AB-9  :hello{5\nwait 4\n";
  for (int i = 1; i <= 6; ++i)
    script += "tnc QX3C" + std::to_string(i) + ">VELK:!3859.1" + std::to_string(i) + "N/07629.15W>car\n";
  script += "tnc QX3BB>VELK:QX3AB-9  :hello{5\nwait 10\nlists l.txt\ntncout o.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  const std::string lists = run.Read("l.txt");
  for (int i = 1; i <= 6; ++i)
    EXPECT_NE(lists.find("|QX3C" + std::to_string(i) + "     "), std::string::npos) << i << lists;
  // Both copies of the message are acknowledged.
  EXPECT_EQ(testing::Count(run.Read("o.txt"), "QX3BB    :ack5\r"), 2);
}

}  // namespace
}  // namespace velk
