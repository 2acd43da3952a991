// End to end: the program starts headless on every display fall-back and runs its loop.
#include <gtest/gtest.h>

#include "tests/app/run_script.h"

namespace velk {
namespace {

TEST(StartupRun, EveryDisplayFallBackStartsAndRuns) {
  for (const char* display : {"", "EGA", "CGA", "CGA2"}) {
    testing::ScriptRun run;
    const std::string extra = *display ? std::string("--display ") + display : "";
    // A new station answers the first-run questions (callsign, no TNC, clock, zone, no GPS).
    const std::string first_run = "line n0call\nline n\nline\nline\nline\nline\n";
    ASSERT_EQ(run.Run(first_run + "wait 1\ntext t.txt\nlists l.txt\n", extra), 0)
        << display << run.Read("stderr.txt");
    const std::string text = run.Read("t.txt");
    // the first map is drawn: its scale bar is on the bottom row
    EXPECT_NE(text.find("Statute Mi -->"), std::string::npos) << display;
    EXPECT_EQ(run.Read("l.txt").substr(0, 8), "COUNT P ") << display;
  }
}

}  // namespace
}  // namespace velk
