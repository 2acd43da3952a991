// The headless platform: script parsing, virtual time, scripted keys and ports.
#include "platform/headless.h"

#include <poll.h>
#include <stdlib.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/keys.h"

namespace velk {
namespace {

// Exercises the scripted platform without a display or keyboard, from script text through parsed
// commands to what the run yields. Parse turns a whole script into commands at once, while
// ScriptReader checks a file first and then hands its commands over as the run reaches them;
// HeadlessPlatform takes either source. Calls to Wait move its clock and so bring the script
// forward, and HeadlessRunEnd is thrown when the run ends. Port tests therefore need a wait still
// pending in their script. Two tests turn on real ports, where steps follow real time instead.
std::vector<ScriptCommand> Parse(const std::string& text) {
  std::vector<ScriptCommand> out;
  std::string error;
  EXPECT_TRUE(ParseScript(text, out, error)) << error;
  return out;
}

TEST(HeadlessScript, ParsesEveryCommand) {
  auto s = Parse("# comment\n\nkey F7\ntype ab\nline x\ntnc N0CALL>VELK:\\x1c\\\\\nport2 $GP\nwait 1.5\n"
                 "screen a.png\ntext a.txt\nlists l.txt\ntncout t.txt\ntones o.txt\ntncraw \\xC0\\x00\\xC0\nquit\n");
  // Twelve command lines give fifteen commands, because "type ab" makes one per character and
  // "line x" makes one for the x and one for the Enter after it. The indexes below depend on this:
  // tnc is at 5, not 3.
  ASSERT_EQ(s.size(), 15u);
  EXPECT_EQ(s[0].arg, ExtendedKey(65));
  EXPECT_EQ(s[1].arg, "a");
  EXPECT_EQ(s[2].arg, "b");
  EXPECT_EQ(s[4].arg, "\r");
  EXPECT_EQ(s[5].kind, ScriptCommand::Tnc);
  // The parser decodes \x1c and the doubled backslash, then adds CR LF. The port2 text below gets
  // no line end.
  EXPECT_EQ(s[5].arg, "N0CALL>VELK:\x1c\\\r\n");
  EXPECT_EQ(s[6].arg, "$GP");
  EXPECT_DOUBLE_EQ(s[7].seconds, 1.5);
  EXPECT_EQ(s[13].kind, ScriptCommand::Tnc);
  // The explicit length 3 keeps the zero byte; without it the string would stop after the first
  // \xC0.
  EXPECT_EQ(s[13].arg, std::string("\xC0\0\xC0", 3));  // no line end added
  EXPECT_EQ(s[14].kind, ScriptCommand::Quit);
}

TEST(HeadlessScript, MalformedLinesNameTheirLine) {
  struct Case { const char* text; const char* error_start; };
  const Case cases[] = {{"key Enter\nfly away\n", "line 2:"},
                        {"key Hyper\n", "line 1:"},
                        {"wait soon\n", "line 1:"},
                        {"\n\ntnc bad\\q\n", "line 3:"},
                        {"screen\n", "line 1:"},
                        {"signal KILL\n", "line 1:"},
                        {"close now\n", "line 1:"}};
  for (const auto& c : cases) {
    std::vector<ScriptCommand> out;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, out, error)) << c.text;
    // rfind with position 0 matches only at the start, so this is a prefix test that leaves the
    // rest of the message free.
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
  }
}

// A script file in a fresh folder, removed afterwards.
struct ScriptFile {
  std::filesystem::path dir;
  ScriptFile(const std::string& text) {
    // mkdtemp overwrites the X characters in place, so the template must be a writable array.
    char tmpl[] = "/tmp/velk-script-XXXXXX";
    dir = mkdtemp(tmpl);
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // reader opens the file.
    std::ofstream(dir / "script.txt", std::ios::binary) << text;
  }
  ~ScriptFile() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string path() const { return (dir / "script.txt").string(); }
};

TEST(HeadlessScript, AFileIsReadAsItRunsAndCheckedBeforeIt) {
  const std::string text = "# comment\nkey F7\n\ntype ab\ntnc N0CALL>VELK:x\nwait 2\ntncout t.txt\nquit\n";
  ScriptFile file(text);
  ScriptReader reader;
  std::string error;
  ASSERT_TRUE(reader.Open(file.path(), error)) << error;
  // The dump counts are known straight after Open, before any command is read, because the whole
  // file is checked there.
  EXPECT_EQ(reader.tncout_dumps(), 1);
  EXPECT_EQ(reader.tones_dumps(), 0);
  std::deque<ScriptCommand> read;
  int steps = 0;
  while (reader.Next(read, error)) ++steps;
  EXPECT_TRUE(error.empty()) << error;
  const std::vector<ScriptCommand> whole = Parse(text);
  ASSERT_EQ(read.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(read[i].kind, whole[i].kind) << i;
    EXPECT_EQ(read[i].arg, whole[i].arg) << i;
    EXPECT_EQ(read[i].line, whole[i].line) << i;
  }
  // Of the eight lines, the comment and the blank give no step. The six steps still deliver seven
  // commands, since "type ab" adds two in one step.
  EXPECT_EQ(steps, 6) << "one step per line with commands";

  // A fault on the last line stops the run before it starts.
  ScriptFile bad("key F7\nwait 1\nfly away\n");
  ScriptReader refused;
  EXPECT_FALSE(refused.Open(bad.path(), error));
  EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
  EXPECT_FALSE(refused.Open((file.dir / "missing.txt").string(), error));
}

// Run from a file, the TNC output and the tones are kept only while a dump of them is to come.
TEST(HeadlessPlatform, RecordersKeepOnlyWhatADumpNeeds) {
  struct Case {
    const char* script;
    const char* dumped;  // what its tncout dump holds (written "first", a wait, "second")
  };
  // "first" is written at 0 s and "second" at about 1.5 s. A dump at 1 s holds only "first", one
  // at 2 s holds both, and with no dump in the script nothing is kept.
  const Case cases[] = {{"wait 1\nwait 1\nquit\n", nullptr},
                        {"wait 1\ntncout out.txt\ntones tones.txt\nwait 1\nquit\n", "first"},
                        {"wait 1\nwait 1\ntncout out.txt\nquit\n", "firstsecond"}};
  for (const Case& c : cases) {
    ScriptFile file(std::string(c.script));
    auto reader = std::make_unique<ScriptReader>();
    std::string error;
    ASSERT_TRUE(reader->Open(file.path(), error)) << error;
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The scripts name their dumps by relative path, so the run has to happen inside the temporary
    // folder, which is removed with them.
    std::filesystem::current_path(file.dir);
    HeadlessPlatform p(std::move(reader), 0, 0);
    ASSERT_EQ(p.OpenPort(kTncPort, "COM1:", 9600), 0);
    p.PortWrite(kTncPort, "first");
    p.Tone(440, 2);
    try {
      for (int i = 0; i < 150; ++i) p.Wait(0.01);  // past the first wait and the dumps after it
      p.PortWrite(kTncPort, "second");
      for (int i = 0; i < 150; ++i) p.Wait(0.01);
    } catch (const HeadlessRunEnd& end) {
      // The second loop runs to about 3 s, past the quit at 2 s, which ends the run by this
      // exception with exit code 0.
      EXPECT_EQ(end.exit_code, 0) << end.message;
    }
    std::filesystem::current_path(cwd);
    EXPECT_EQ(p.TncOutput(), "") << c.script << "nothing is held once no dump is to come";
    if (c.dumped) {
      std::ifstream dumped(file.dir / "out.txt");
      std::string content;
      std::getline(dumped, content);
      EXPECT_EQ(content, c.dumped) << c.script;
    }
  }
}

TEST(HeadlessKeys, NamesGiveKeyIdentities) {
  struct Case { const char* name; std::string key; };
  // Ctrl with a letter gives its control code (C is the third letter, so 3), a single character
  // stands for itself, and F11 gives an empty string as an unknown name.
  const Case cases[] = {{"Enter", "\r"},           {"Alt-B", ExtendedKey(48)}, {"Alt-E", ExtendedKey(18)},
                        {"Alt-S", ExtendedKey(31)}, {"Alt-X", ExtendedKey(45)}, {"F1", ExtendedKey(59)},
                        {"F10", ExtendedKey(68)},   {"Ctrl-C", "\x03"},         {"PgDn", ExtendedKey(81)},
                        {"Ctrl-PgUp", ExtendedKey(132)}, {"q", "q"},            {"F11", ""}};
  for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

TEST(HeadlessPlatform, WaitsRunInVirtualTimeAndPortsFillOnTime) {
  long days;
  double secs;
  ASSERT_TRUE(ParseStartTime("2026-01-31 23:59:58", days, secs));
  HeadlessPlatform p(Parse("tnc A>B:x\nwait 5\nkey q\n"), days, secs);
  ASSERT_EQ(p.OpenPort(kTncPort, "COM1:", 9600), 0);
  // The five characters of "A>B:x" plus CR LF make 7; they are there at once because no wait comes
  // before the tnc line.
  EXPECT_EQ(p.PortWaiting(kTncPort), 7);
  EXPECT_EQ(p.PollKey(), "");  // still inside the wait
  int polls = 0;
  std::string key;
  while ((key = p.PollKey()).empty()) {
    p.Wait(0.01);
    ++polls;
  }
  EXPECT_EQ(key, "q");
  // 5 s in steps of 0.01 s is 500 polls; the margin of 2 absorbs rounding in the summed steps.
  EXPECT_NEAR(polls, 500, 2);
  EXPECT_EQ(p.DateText(), "02-01-2026");  // midnight passed during the wait
  // 23:59:58 plus 5 s is 00:00:03 on the next day, which also carries January over into February.
  EXPECT_EQ(p.TimeText(), "00:00:03");
  // The key was the last command, so the next wait finds the script used up and ends the run.
  EXPECT_THROW(p.Wait(0.01), HeadlessRunEnd);
}

TEST(HeadlessPlatform, ClockOffsetMovesOnlyTheProgramClock) {
  HeadlessPlatform p(Parse("wait 100\n"), 0, 3600);
  p.SetClock(0, 0, 0, 7200);
  EXPECT_NEAR(p.Seconds(), 7200, 1e-6);
  p.Wait(0.5);
  EXPECT_NEAR(p.Seconds(), 7200.5, 1e-6);
  // The virtual time goes on from its start of 3600 s, untouched by SetClock; only Seconds follows
  // the new setting.
  EXPECT_NEAR(p.VirtualTime(), 3600.5, 1e-6);
}

TEST(HeadlessPlatform, CapturesTncOutputAndTones) {
  HeadlessPlatform p(Parse("wait 1\n"), 0, 0);
  EXPECT_NE(p.PortWrite(kTncPort, "x"), 0);  // not open
  ASSERT_EQ(p.OpenPort(kTncPort, "/dev/ttyUSB0", 9600), 0);
  EXPECT_EQ(p.OpenPort(kSecondPort, "NONE", 4800), kErrNotFound);
  p.PortWrite(kTncPort, "\x03MYCALL N0CALL\r");
  // The "x" refused before the port was open must not show up here.
  EXPECT_EQ(p.TncOutput(), "\x03MYCALL N0CALL\r");
}

// With real ports the clock keeps real time also while no device is open (a TNC that is
// down is tried again every 2 seconds of real time, not of a racing virtual clock).
TEST(HeadlessPlatform, RealPortsKeepRealTimeWhileTheDeviceIsDown) {
  HeadlessPlatform p(Parse("wait 100\n"), 0, 0);
  p.UseRealPorts(true);
  EXPECT_EQ(p.OpenPort(kTncPort, "/dev/velk-missing0", 9600), kErrNotFound);
  const auto real_start = std::chrono::steady_clock::now();
  const double start = p.VirtualTime();
  // A purely virtual clock would jump 20 s in this loop while hardly any real time passed, and the
  // upper bound below would fail.
  for (int i = 0; i < 20; ++i) p.Wait(1);
  const double real_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - real_start).count();
  EXPECT_GT(p.VirtualTime() - start, 0);
  EXPECT_LE(p.VirtualTime() - start, real_s + 0.01);
}

TEST(HeadlessPlatform, RealPortsReachTheDeviceAndStillCaptureWhatIsSent) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  HeadlessPlatform p(Parse("wait 10\n"), 0, 0);
  p.UseRealPorts(true);
  // A failed open must leave the port free, as the same one is opened on the pseudo-terminal next.
  EXPECT_EQ(p.OpenPort(kTncPort, "/dev/velk-missing0", 9600), kErrNotFound);
  EXPECT_EQ(p.PortOpenError(kTncPort), "no such device (is it plugged in?)");
  ASSERT_EQ(p.OpenPort(kTncPort, name, 9600), 0);
  // The literal is split because \x00ab would be read as a single escape. The length 5 keeps the
  // zero byte in the frame.
  const std::string frame("\xC0\x00" "ab\xC0", 5);
  ASSERT_EQ(p.PortWrite(kTncPort, frame), 0);
  EXPECT_EQ(p.TncOutput(), frame);
  char buf[16];
  pollfd pf{master, POLLIN, 0};
  // Polling first bounds the wait at 2 s; a plain read would block forever if nothing had been
  // sent.
  ASSERT_EQ(::poll(&pf, 1, 2000), 1);
  EXPECT_EQ(::read(master, buf, sizeof buf), 5);
  ASSERT_EQ(::write(master, "hi", 2), 2);
  const double start = p.VirtualTime();
  while (p.PortWaiting(kTncPort) < 2 && p.VirtualTime() - start < 5) p.Wait(1);  // real steps
  std::string got;
  EXPECT_EQ(p.PortRead(kTncPort, got, 10), 0);
  EXPECT_EQ(got, "hi");
  // The loop above also gives up after 5 s, so this shows that the arriving bytes ended it.
  EXPECT_LT(p.VirtualTime() - start, 5);
  ::close(master);
  ::close(slave);
}

TEST(HeadlessPlatform, ForcedFallbacksRefuseModes) {
  HeadlessPlatform ega(Parse("wait 1\n"), 0, 0, "EGA");
  EXPECT_TRUE(ega.SetGraphicsMode(GraphicsMode::Ega350));
  EXPECT_FALSE(ega.SetPalette(6, 6));
  EXPECT_TRUE(ega.SetGraphicsMode(GraphicsMode::Ega200));
  HeadlessPlatform cga(Parse("wait 1\n"), 0, 0, "CGA");
  EXPECT_FALSE(cga.SetGraphicsMode(GraphicsMode::Ega350));
  EXPECT_FALSE(cga.SetGraphicsMode(GraphicsMode::Ega200));
  // The same request is refused once and then accepted, so the answer depends on earlier calls,
  // and the order of these lines matters.
  EXPECT_TRUE(cga.SetGraphicsMode(GraphicsMode::Ega200));
  HeadlessPlatform cga2(Parse("wait 1\n"), 0, 0, "CGA2");
  EXPECT_FALSE(cga2.SetGraphicsMode(GraphicsMode::Ega200));
  EXPECT_TRUE(cga2.SetGraphicsMode(GraphicsMode::Cga2));
}

}  // namespace
}  // namespace velk
