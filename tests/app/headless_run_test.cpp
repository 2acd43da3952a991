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

}  // namespace
}  // namespace velk
