// End to end: notices the operator must get to see.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk {
namespace {

using testing::TextRow;

// Own packets never heard back through a digipeater: the warning is on the last row, and the
// mode status line above it stays.
TEST(NoticesRun, MissingDigipeatWarningIsOnTheLastRow) {
  testing::ScriptRun run;
  testing::WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 40\ntext t.txt\n"), 0) << run.Read("stderr.txt");
  const std::string text = run.Read("t.txt");
  EXPECT_EQ(TextRow(text, 25).substr(0, 53), " VELK did not see a DIGIpeat of your last packet...  ") << text;
  EXPECT_EQ(TextRow(text, 24).substr(0, 5), " XMT ") << text;
  // On the VIEW screen the banner keeps the last row: the warning is in the foot band.
  testing::ScriptRun view;
  testing::WriteTncConfig(view.home());
  ASSERT_EQ(view.Run("wait 1\nkey V\nwait 40\ntext t.txt\n"), 0) << view.Read("stderr.txt");
  const std::string shown = view.Read("t.txt");
  EXPECT_EQ(TextRow(shown, 25).substr(0, 12), " VIEW MODE! ") << shown;
  EXPECT_EQ(TextRow(shown, 24), " VELK did not see a DIGIpeat of your last packet...") << shown;
}

// An unsaved path name asked for in OPERATIONS Digipath: the message stays on the prompt row.
TEST(NoticesRun, NoDigipathMessageIsSeen) {
  testing::ScriptRun run;
  testing::WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 1\nkey O\nkey D\nline ZZ\nwait 0.5\ntext t.txt\n"), 0) << run.Read("stderr.txt");
  EXPECT_NE(run.Read("t.txt").find(" NO Digipath saved under that name.  Use OPS-DIGI-S to save a Digipath."),
            std::string::npos)
      << run.Read("t.txt");
}

// MAPcmds Brdrs shows the borders notice; Space ends borders mode and the redraw has neither
// the notice nor the boxes.
TEST(NoticesRun, SpaceEndsBordersMode) {
  testing::ScriptRun run;
  testing::WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 1\nkey M\nkey B\nwait 1\ntext on.txt\nkey Space\nwait 1\ntext off.txt\n"), 0)
      << run.Read("stderr.txt");
  EXPECT_NE(run.Read("on.txt").find(" Showing BORDERS of all MAPS"), std::string::npos) << run.Read("on.txt");
  EXPECT_EQ(run.Read("off.txt").find(" Showing BORDERS of all MAPS"), std::string::npos) << run.Read("off.txt");
  EXPECT_EQ(run.Read("off.txt").find("Use SPACE BAR to cancel"), std::string::npos);
}

// SETUP MODES WIDE shows the WIDE help file before it asks for the alias.
TEST(NoticesRun, ModesWideShowsItsHelpFileFirst) {
  testing::ScriptRun run;
  testing::WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 1\nkey Alt-S\nkey M\nkey W\nwait 1\ntext help.txt\nkey Q\nwait 0.5\ntext ask.txt\n"
                    "key W\nwait 1\n"),
            0)
      << run.Read("stderr.txt");
  EXPECT_NE(run.Read("help.txt").find("WIDE DIGIPEATERS"), std::string::npos) << run.Read("help.txt");
  EXPECT_NE(run.Read("ask.txt").find("Hit  W  to set wide,  R  to set RELAY"), std::string::npos) << run.Read("ask.txt");
}

}  // namespace
}  // namespace velk
