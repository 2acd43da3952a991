// The TNC link through a pseudo-terminal to the standalone simulator, on the real serial code.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "core/station.h"
#include "core/lists.h"
#include "core/text.h"
#include "link/tnc.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/serial.h"
#include "tests/core/real_time_platform.h"
#include "app/drain.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

using test::SteadyNow;

// The real-time platform with keys given at their times.
class PtyPlatform : public test::RealTimePlatform {
 public:
  std::deque<std::pair<double, std::string>> timed_keys;  // (seconds from now, key)

  std::string PollKey() override {
    if (timed_keys.empty() || Seconds() - 43200 < timed_keys.front().first) return {};
    std::string k = timed_keys.front().second;
    timed_keys.pop_front();
    screen_at_key = TextGrid(fb);
    return k;
  }
};

// The standalone simulator as a child process: its log lines and its command input.
class SimProcess {
 public:
  bool Start(const std::string& link, bool kiss = false) {
    std::vector<std::string> args = {"--pty", "1", "--link", link};
    if (kiss) args.insert(args.begin(), "--kiss");
    return Run(args, "pty 1 ");
  }
  // Starts the simulator with args and waits for the first log line starting with ready.
  bool Run(const std::vector<std::string>& args, const std::string& ready) {
    std::string tool = (fs::path(VELK_BINARY).parent_path() / "velk-tncsim").string();
    if (!fs::exists(tool)) return false;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(tool.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(tool.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    fcntl(from_, F_SETFL, O_NONBLOCK);
    return WaitFor(ready, 5);
  }
  ~SimProcess() {
    if (pid_ > 0) {
      Say("quit");
      close(to_);
      int status = 0;
      for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      close(from_);
    }
  }
  void Say(const std::string& command) {
    std::string line = command + "\n";
    (void)!write(to_, line.data(), line.size());
  }
  // Every log line so far.
  const std::vector<std::string>& Lines() {
    char buf[4096];
    for (ssize_t n; (n = read(from_, buf, sizeof buf)) > 0;) partial_.append(buf, n);
    for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
      lines_.push_back(partial_.substr(0, nl));
      partial_.erase(0, nl + 1);
    }
    return lines_;
  }
  // Waits until a log line starts with prefix (seen after the first `from` lines).
  bool WaitFor(const std::string& prefix, double seconds, size_t from = 0) {
    double end = SteadyNow() + seconds;
    while (SteadyNow() < end) {
      const auto& l = Lines();
      for (size_t i = from; i < l.size(); ++i)
        if (l[i].rfind(prefix, 0) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // The log lines of one kind ("cmd 1 ", "tx 1 ") without that prefix.
  std::vector<std::string> Of(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : Lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    return out;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string partial_;
  std::vector<std::string> lines_;
};

class PtyLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() /
           ("velk-pty-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    std::string message;
    ASSERT_TRUE(PrepareStationDir(home, DistributedDataDir(), message)) << message;
    link = (home / "tnc").string();
    if (!sim.Start(link, Kiss())) GTEST_SKIP() << "velk-tncsim is not built";
    st.settings.kiss = Kiss() ? -1 : 0;
    st.platform = &pf;
    st.home = home;
    st.settings.tnc_port = link;
    EditRow(st.lists.plist, 0) = Fit("QX3AB-9   151200 @151200/3858.00N/07629.00W-", 80);
    EditRow(st.lists.latest, 0) = Fit("QX3AB-9   151200 >Demo station on the bay", 120);
  }
  void TearDown() override { fs::remove_all(home); }
  // A KISS TNC (the simulator with --kiss) instead of a text-command TNC.
  virtual bool Kiss() const { return false; }
  // Runs the drain as the main loop does, for a while.
  void RunLoop(double seconds) {
    double end = pf.Seconds() + seconds;
    while (pf.Seconds() < end) {
      KeepPortsOpen(st);
      if (pf.PortWaiting(kTncPort) > 9) TncDrain(st);
      pf.Wait(0.01);
    }
  }
  // Pulls the simulated TNC's device out and lets the station notice.
  void Unplug() {
    sim.Say("unplug 1");
    ASSERT_TRUE(sim.WaitFor("unplugged 1", 5));
    RunLoop(0.5);
    EXPECT_TRUE(st.link.tnc_down);
  }
  // Puts it back and lets the station open it again; the log lines from then on start at
  // the number returned.
  size_t Replug() {
    const size_t lines = sim.Lines().size();
    sim.Say("plug 1");
    EXPECT_TRUE(sim.WaitFor("pty 1 ", 5, lines));
    RunLoop(3);
    EXPECT_FALSE(st.link.tnc_down);
    return lines;
  }
  // The command lines of the distributed TAPR command file.
  std::vector<std::string> CommandFileLines() {
    std::vector<std::string> lines, out;
    ReadLines(ResolveName(home, "SYSTEM\\initTAPR.tnc"), lines);
    for (const auto& l : lines)
      if (Left(l, 1) != "*") out.push_back(l);
    return out;
  }

  fs::path home;
  std::string link;
  SimProcess sim;
  PtyPlatform pf;
  Station st;
};

TEST_F(PtyLinkTest, InitTncSendsTheCommandFileThenUnprotoMycallMyaAndConv) {
  OpenPorts(st);
  ASSERT_FALSE(st.link.tnc_down);
  ASSERT_TRUE(sim.WaitFor("cmd 1 conv", 5));
  std::vector<std::string> want = CommandFileLines();
  ASSERT_GE(want.size(), 5u);
  for (const char* c : {"UN VELK VIA RELAY", "MYCALL QX3AB-9", "MYA RELAY", "conv"}) want.push_back(c);
  EXPECT_EQ(sim.Of("cmd 1 "), want);
}

TEST_F(PtyLinkTest, ABeaconGoesOutInConverseModeAfterItsCommandSequence) {
  OpenPorts(st);
  ASSERT_TRUE(sim.WaitFor("cmd 1 conv", 5));
  FlushTnc(st);
  size_t before = sim.Of("cmd 1 ").size();
  st.schedule.pending_tnc_command = "BT /!3858.00N/07629.00W-";
  st.schedule.next_beacon_s = 0;
  SendBeaconText(st);
  ASSERT_TRUE(sim.WaitFor("tx 1 ", 5));
  std::vector<std::string> cmds = sim.Of("cmd 1 ");
  std::vector<std::string> seq(cmds.begin() + before, cmds.end());
  EXPECT_EQ(seq, (std::vector<std::string>{"MYCALL QX3AB-9", "D", "BT /!3858.00N/07629.00W-",
                                           "conv"}));
  EXPECT_EQ(sim.Of("tx 1 "), std::vector<std::string>{"QX3AB-9>VELK,RELAY:>Demo station on the bay"});
  EXPECT_EQ(TextGrid(pf.fb).find("respondng"), std::string::npos);
  // The copy repeated by the simulated digipeater comes back as a monitor line.
  RunLoop(1.5);
  // The TNC's prompt left before "conv" leads the next line; the intake takes it off.
  EXPECT_EQ(st.link.raw_lines[0], "cmd:QX3AB-9>VELK,RELAY*:>Demo station on the bay");
}

TEST_F(PtyLinkTest, ALineSplitOverThreeReadsArrivesOnceWhole) {
  OpenPorts(st);
  ASSERT_TRUE(sim.WaitFor("cmd 1 conv", 5));
  FlushTnc(st);
  st.link.received_lines = 0;
  std::thread talker([&] {
    sim.Say("raw QX3AA>VELK:!3858.");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sim.Say("raw 00N/07629.00W");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sim.Say("raw -split line\\r\\n");
  });
  RunLoop(1.5);
  talker.join();
  EXPECT_EQ(st.link.received_lines, 1);
  EXPECT_EQ(st.link.raw_lines[0], "QX3AA>VELK:!3858.00N/07629.00W-split line");
}

TEST_F(PtyLinkTest, ALineWithoutCarriageReturnArrivesAfterOneSecond) {
  OpenPorts(st);
  ASSERT_TRUE(sim.WaitFor("cmd 1 conv", 5));
  FlushTnc(st);
  sim.Say("raw QX3AA>VELK:no carriage return");
  while (pf.PortWaiting(kTncPort) == 0) pf.Wait(0.01);
  double start = pf.Seconds();
  ReadTncLine(st);
  double took = pf.Seconds() - start;
  EXPECT_EQ(st.input, "QX3AA>VELK:no carriage return");
  EXPECT_GE(took, 1.0);
  EXPECT_LT(took, 2.0);
}

TEST_F(PtyLinkTest, TncWaitAt1200WaitsEightTimesLonger) {
  st.settings.tnc_baud = "1200";
  double start = pf.Seconds();
  EXPECT_DOUBLE_EQ(TncWait(st, 0.02), 0.16);
  double took = pf.Seconds() - start;
  EXPECT_GE(took, 0.16);
  EXPECT_LT(took, 0.5);
}

TEST_F(PtyLinkTest, AnUnpluggedAndReplugedDeviceKeepsTheStationRunning) {
  OpenPorts(st);
  ASSERT_TRUE(sim.WaitFor("cmd 1 conv", 5));
  FlushTnc(st);
  Unplug();
  EXPECT_EQ(st.last_error, kErrDeviceIo);
  EXPECT_NE(TextGrid(pf.fb).find("I/O-glitch-"), std::string::npos);
  SendTnc(st, "lost\r");  // dropped while the device is away
  const size_t lines = Replug();
  EXPECT_TRUE(sim.WaitFor("cmd 1 conv", 1, lines));  // the TNC is set up again
  sim.Say("hear QX3ZZ>VELK:>back on the air");
  RunLoop(1);
  // (after the prompt the set-up left, which the intake takes off)
  EXPECT_EQ(st.link.raw_lines[st.link.raw_index == 0 ? 12 : st.link.raw_index - 1],
            "cmd:QX3ZZ>VELK:>back on the air");
}

TEST_F(PtyLinkTest, TerminalModePassesKeysAndTextBothWays) {
  OpenPorts(st);
  ASSERT_TRUE(sim.WaitFor("cmd 1 conv", 5));
  FlushTnc(st);
  double t = pf.Seconds() - 43200;
  pf.timed_keys = {{t + 0.3, "h"}, {t + 0.35, "i"}, {t + 0.4, "\r"}, {t + 1.5, "\x1b"}};
  std::thread talker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    sim.Say("hear QX3ZZ>VELK:>hello to you");
  });
  TerminalMode(st, "T", "");
  talker.join();
  EXPECT_NE(pf.screen_at_key.find("QX3ZZ>VELK:>hello to you"), std::string::npos);
  ASSERT_TRUE(sim.WaitFor("cmd 1 CONV", 5));
  EXPECT_EQ(sim.Of("tx 1 "), std::vector<std::string>{"QX3AB-9>VELK,RELAY:hi"});
  std::vector<std::string> cmds = sim.Of("cmd 1 ");
  std::vector<std::string> tail(cmds.end() - 5, cmds.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Echo OFF", "FLOW off", "MCON off", "D", "CONV"}));
}

class KissPtyLinkTest : public PtyLinkTest {
 protected:
  bool Kiss() const override { return true; }
  // The last line the drain handed to the intake (or noted).
  std::string LastLine() const { return st.link.raw_lines[st.link.raw_index == 0 ? 12 : st.link.raw_index - 1]; }
  bool Heard(const std::string& line) const {
    return std::find(st.link.raw_lines.begin(), st.link.raw_lines.end(), line) != st.link.raw_lines.end();
  }
};

TEST_F(KissPtyLinkTest, ParametersOwnPacketsAndHeardFramesWithNoCommandExchange) {
  OpenPorts(st);
  ASSERT_FALSE(st.link.tnc_down);
  ASSERT_TRUE(sim.WaitFor("kiss 1 FULLDUP 0", 5));
  EXPECT_EQ(sim.Of("kiss 1 "), (std::vector<std::string>{"TXDELAY 30", "PERSIST 63", "SLOTTIME 10", "FULLDUP 0"}));
  st.schedule.pending_tnc_command = "BT /!3858.00N/07629.00W-";
  st.schedule.next_beacon_s = 0;
  SendBeaconText(st);
  SendTnc(st, "!3858.00N/07629.00W-Home\r");
  ASSERT_TRUE(sim.WaitFor("tx 1 QX3AB-9>VELK,RELAY:!", 5));
  EXPECT_EQ(sim.Of("tx 1 "), (std::vector<std::string>{"QX3AB-9>VELK,RELAY:>Demo station on the bay",
                                                       "QX3AB-9>VELK,RELAY:!3858.00N/07629.00W-Home"}));
  EXPECT_TRUE(st.schedule.pending_tnc_command.empty());  // the TNC's own beacon is never used
  // Its copies repeated by the simulated digipeater come back as monitor lines, no prompt before.
  RunLoop(1.5);
  EXPECT_EQ(LastLine(), "QX3AB-9>VELK,RELAY*:!3858.00N/07629.00W-Home");
  // A broken frame is dropped and the next one read.
  sim.Say("raw \\xC0\\x00\\xDB\\x41\\xC0");
  sim.Say("hear QX3ZZ>VELK:>after the bad one");
  RunLoop(1);
  EXPECT_EQ(LastLine(), "QX3ZZ>VELK:>after the bad one");
  EXPECT_EQ(st.kiss.dropped, 1);
  EXPECT_TRUE(sim.Of("cmd 1 ").empty());
  EXPECT_TRUE(sim.Of("bad 1 ").empty());
}

TEST_F(KissPtyLinkTest, AnUnpluggedAndReplugedKissTncIsSetUpAgain) {
  OpenPorts(st);
  ASSERT_TRUE(sim.WaitFor("kiss 1 FULLDUP 0", 5));
  Unplug();
  EXPECT_NE(TextGrid(pf.fb).find("went away: trying again every 2 seconds"), std::string::npos);
  SendTnc(st, ">lost\r");  // dropped while the device is away
  const size_t lines = Replug();
  EXPECT_TRUE(sim.WaitFor("kiss 1 TXDELAY 30", 1, lines));  // its parameters again
  EXPECT_NE(TextGrid(pf.fb).find("TNC reconnected"), std::string::npos);
  sim.Say("hear QX3ZZ>VELK:>back on the air");
  SendTnc(st, ">here again\r");
  RunLoop(1);
  EXPECT_TRUE(Heard("QX3ZZ>VELK:>back on the air"));
  EXPECT_TRUE(Heard("QX3AB-9>VELK,RELAY*:>here again"));
  EXPECT_EQ(sim.Of("tx 1 "), std::vector<std::string>{"QX3AB-9>VELK,RELAY:>here again"});
  EXPECT_TRUE(sim.Of("bad 1 ").empty());
}

TEST(KissTcpLink, ANetworkKissTncThatGoesAwayIsConnectedAgain) {
  auto sim = std::make_unique<SimProcess>();
  if (!sim->Run({"--kiss", "--tcp", "0"}, "tcp ")) GTEST_SKIP() << "velk-tncsim is not built";
  std::string address;
  for (const auto& l : sim->Lines())
    if (l.rfind("tcp ", 0) == 0) address = l.substr(4);
  PtyPlatform pf;
  Station st;
  st.platform = &pf;
  st.settings.tnc_port = address;
  st.settings.kiss = -1;
  EditRow(st.lists.plist, 0) = Fit("QX3AB-9", 80);
  OpenPorts(st);  // no command file here: said, and the link goes on
  ASSERT_FALSE(st.link.tnc_down);
  auto run = [&](double seconds) {
    for (double end = pf.Seconds() + seconds; pf.Seconds() < end; pf.Wait(0.01)) {
      KeepPortsOpen(st);
      if (pf.PortWaiting(kTncPort) > 9) TncDrain(st);
    }
  };
  SendTnc(st, ">one\r");
  ASSERT_TRUE(sim->WaitFor("tx 1 QX3AB-9>VELK,RELAY:>one", 5));
  sim.reset();  // the TNC program ends
  run(0.5);
  EXPECT_TRUE(st.link.tnc_down);
  // Started again on the same port: the station connects again within 2 seconds.
  sim = std::make_unique<SimProcess>();
  ASSERT_TRUE(sim->Run({"--kiss", "--tcp", address.substr(address.rfind(':') + 1)}, "tcp "));
  run(2.5);
  ASSERT_FALSE(st.link.tnc_down);
  SendTnc(st, ">two\r");
  EXPECT_TRUE(sim->WaitFor("tx 1 QX3AB-9>VELK,RELAY:>two", 5));
}

TEST(TcpLink, TheSimulatorServesATncOnALoopbackPort) {
  SimProcess sim;
  if (!sim.Run({"--tcp", "0"}, "tcp ")) GTEST_SKIP() << "velk-tncsim is not built";
  std::string address;
  for (const auto& l : sim.Lines())
    if (l.rfind("tcp ", 0) == 0) address = l.substr(4);
  PtyPlatform pf;
  Station st;
  st.platform = &pf;
  st.settings.tnc_port = address;
  EditRow(st.lists.plist, 0) = Fit("QX3AB-9", 80);
  OpenPorts(st);
  ASSERT_FALSE(st.link.tnc_down);
  ASSERT_TRUE(sim.WaitFor("cmd 1 conv", 5));
  std::vector<std::string> cmds = sim.Of("cmd 1 ");
  EXPECT_EQ(cmds.back(), "conv");
  EXPECT_EQ(cmds[cmds.size() - 3], "MYCALL QX3AB-9");
}

}  // namespace
}  // namespace velk
