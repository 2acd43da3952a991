// End to end: a new station's first run, with and without its position.
#include <gtest/gtest.h>

#include "tests/app/run_script.h"

namespace velk {
namespace {

// The first-run answers up to the position: callsign, TNC on port 1 at its baud rate, VHF,
// a text TNC, local clock, zone -5.
const std::string kBeforePosition = "line n0abc\nline 1\nline\nline\nline\nline\nline -5\n";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(FirstRunRun, ThePositionIsTheOwnStationsAndGoesOut) {
  testing::ScriptRun run;
  ASSERT_EQ(run.Run(kBeforePosition + "line 38.97N 76.48W\nline\n"
                    "wait 2\ntext t.txt\nwait 60\ntncout out.txt\nlists l.txt\n"), 0)
      << run.Read("stderr.txt");
  const std::string lists = run.Read("l.txt");
  EXPECT_TRUE(Has(lists, "P 0|N0ABC     1512")) << lists;
  EXPECT_TRUE(Has(lists, "/3858.20N/07628.80W/NewUser")) << lists;
  // The view is centred on it, at the range of the most detailed map there.
  EXPECT_TRUE(Has(lists, "VIEW 38.97 76.48 4 ")) << lists;
  EXPECT_TRUE(Has(run.Read("out.txt"), "@151200/3858.20N/07628.80W/NewUser\r"));
  const std::string text = run.Read("t.txt");
  EXPECT_FALSE(Has(text, "Move cursor to your")) << text;
  EXPECT_FALSE(Has(text, "Non-US")) << text;
  EXPECT_FALSE(Has(text, "NO POSITION")) << text;
}

TEST(FirstRunRun, WithoutAPositionNoReportGoesOutAndTheStatusLineSaysHow) {
  testing::ScriptRun run;
  ASSERT_EQ(run.Run(kBeforePosition + "line\nline\nwait 2\ntext t.txt\nwait 1800\ntncout out.txt\n"), 0)
      << run.Read("stderr.txt");
  const std::string out = run.Read("out.txt");
  EXPECT_TRUE(Has(out, "VELK 6.8a on line.")) << out;  // the status beacon still goes
  EXPECT_FALSE(Has(out, "0000.00N")) << out;
  EXPECT_FALSE(Has(out, "NewUser")) << out;
  const std::string text = run.Read("t.txt");
  EXPECT_TRUE(Has(text, "| NO POSITION: I then M sets it |")) << text;
  EXPECT_TRUE(Has(text, "Move cursor to your")) << text;
}

TEST(FirstRunRun, TheFirstScreenHasNoLeftovers) {
  testing::ScriptRun run;
  ASSERT_EQ(run.Run("text t.txt\n"), 0) << run.Read("stderr.txt");
  const std::string text = run.Read("t.txt");
  EXPECT_FALSE(Has(text, "CFIG68.V")) << text;
  EXPECT_FALSE(Has(text, "Hit any VELK command to continue")) << text;
  EXPECT_TRUE(Has(text, "Enter your radio CALLSIGN ?")) << text;
}

TEST(FirstRunRun, TheOwnPositionAndObjectsTakeTheTypedFormsOnly) {
  testing::ScriptRun run;
  // My-pos with a decimal latitude; then an object whose latitude is no position, refused and
  // left with Esc.
  ASSERT_EQ(run.Run(kBeforePosition + "line\nline\nwait 2\n"
                    "key I\nkey M\nline 47.37N\nline 8.54E\nkey Enter\nline\nline\nline\nline\nkey y\n"
                    "wait 30\nkey I\nkey A\nline FIELDDAY\ntext refused.txt\nkey Esc\nwait 60\n"
                    "text t.txt\nlists l.txt\ntncout out.txt\n"),
            0)
      << run.Read("stderr.txt");
  EXPECT_TRUE(Has(run.Read("l.txt"), "/4722.20N/00832.40E/NewUser"));
  EXPECT_TRUE(Has(run.Read("l.txt"), "COUNT P 0 "));  // no object
  const std::string out = run.Read("out.txt");
  EXPECT_TRUE(Has(out, "/4722.20N/00832.40E/NewUser\r")) << out;
  EXPECT_FALSE(Has(out, "FIELDDAY")) << out;
  const std::string refused = run.Read("refused.txt");
  EXPECT_TRUE(Has(refused, " Not a position\n")) << refused;
  EXPECT_TRUE(Has(refused, "3858.20N 07628.80W or FM18lx")) << refused;
  EXPECT_FALSE(Has(run.Read("t.txt"), "NO POSITION"));
}

}  // namespace
}  // namespace velk
