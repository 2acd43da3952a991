// End to end: the built program runs a script headless.
#include <gtest/gtest.h>

#include "tests/app/run_script.h"

namespace velk {
namespace {

TEST(HeadlessRun, PassesAScriptAndWritesItsDumps) {
  testing::ScriptRun run;
  EXPECT_EQ(run.Run("wait 1\ntext t.txt\nscreen s.png\ntncout o.txt\ntones n.txt\nlists l.txt\n"), 0)
      << run.Read("stderr.txt");
  EXPECT_FALSE(run.Read("t.txt").empty());
  EXPECT_EQ(run.Read("s.png").substr(1, 3), "PNG");
  EXPECT_TRUE(std::filesystem::exists(run.file("o.txt")));
  EXPECT_TRUE(std::filesystem::exists(run.file("n.txt")));
  EXPECT_TRUE(std::filesystem::exists(run.file("l.txt")));
  EXPECT_TRUE(std::filesystem::is_directory(run.home() / "SYSTEM"));
}

TEST(HeadlessRun, MalformedScriptStopsWithItsLine) {
  testing::ScriptRun run;
  EXPECT_EQ(run.Run("wait 1\nexplode now\n"), 2);
  EXPECT_NE(run.Read("stderr.txt").find("line 2"), std::string::npos);
}

// A script that cannot run is a clear message naming the script and its line, and exit 2.
TEST(HeadlessRun, ScriptFaultsNameTheScriptAndExitTwo) {
  struct Case { std::string script, said; };
  const Case cases[] = {
      {"wait 99999999999999999999\n", "script.txt: line 1: wait takes at most 2592000 seconds"},
      {"wait 1\nscreen no-such-folder/s.png\n", "script.txt: line 2: cannot write no-such-folder/s.png"},
      {"wait 1\ntext .\n", "script.txt: line 2: cannot write ."},
  };
  for (const Case& c : cases) {
    testing::ScriptRun run;
    EXPECT_EQ(run.Run(c.script), 2) << c.script;
    EXPECT_NE(run.Read("stderr.txt").find(c.said), std::string::npos) << run.Read("stderr.txt");
  }
  // A folder given as the script.
  testing::ScriptRun run;
  std::filesystem::create_directories(run.file("a-folder"));
  EXPECT_EQ(run.Run("", "--script '" + run.file("a-folder").string() + "'"), 2);
  EXPECT_NE(run.Read("stderr.txt").find("a-folder: it is a folder"), std::string::npos) << run.Read("stderr.txt");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The demo station runs headless on its simulated TNC: it hears the synthetic traffic and
// its own beacon and position come back through the simulated digipeater.
TEST(HeadlessRun, DemoStationHearsTrafficAndItsOwnDigipeatedPackets) {
  testing::ScriptRun run;
  std::string script;
  for (int i = 1; i <= 40; ++i) script += "wait 1\ntext t" + std::to_string(i) + ".txt\n";
  script += "lists l.txt\ntncout o.txt\n";
  ASSERT_EQ(run.Run(script, "--demo"), 0) << run.Read("stderr.txt");
  bool heard_own = false;
  for (int i = 1; i <= 40; ++i)
    heard_own = heard_own || run.Read("t" + std::to_string(i) + ".txt").find(" My: QX3AB-9>") != std::string::npos;
  EXPECT_TRUE(heard_own);
  const std::string lists = run.Read("l.txt");
  int count = std::atoi(lists.substr(lists.find("COUNT P ") + 8).c_str());
  EXPECT_GT(count, 10);
  // Its own report: the simulated GPS has placed the mobile.
  EXPECT_NE(run.Read("o.txt").find("/VELK/GGA FIX/A=000016\r"), std::string::npos);
}

}  // namespace
}  // namespace velk
