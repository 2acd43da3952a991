// End to end: monitor lines arriving on the TNC port of a headless run fill the lists dump.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/run_script.h"

namespace velk {
namespace {

TEST(IntakeRun, TncLinesFillTheListsAndTheMonitorRow) {
  testing::ScriptRun run;
  std::filesystem::copy_file(VELK_SOURCE_DIR "/tests/persist/golden/CFIG68.VLK",
                             run.home() / "CFIG68.VLK");
  // The lines arrive after the TNC set-up (1200 baud) and the first beacon's command exchange.
  ASSERT_EQ(run.Run("wait 20\n"
                    "tnc QX3AA>VELK,RELAY*:@092345z3859.11N/07629.15W>123/045/mobile\n"
                    "tnc QX3BB>VELK:>status of bb\n"
                    "tnc QX3CC>VELK:[FM18LV]grid\n"
                    "tnc QX3DD>ZZ:>not wanted\n"
                    "wait 2\n"
                    "lists l.txt\n"
                    "text t.txt\n"),
            0)
      << run.Read("stderr.txt");
  const std::string lists = run.Read("l.txt");
  EXPECT_NE(lists.find("P 1|QX3AA     151200 @092345z3859.11N/07629.15W>123/045/mobile\n"),
            std::string::npos) << lists;
  EXPECT_NE(lists.find("P 2|QX3CC     151200 [FM18LV/3854.5 N/07703.4 W?grid\n"), std::string::npos);
  EXPECT_NE(lists.find("L 1|QX3AA     151200 @092345/mobile\n"), std::string::npos);
  EXPECT_NE(lists.find("L 2|QX3BB     151200 >status of bb\n"), std::string::npos);
  EXPECT_NE(lists.find("D 1| QX3AA>VELK,RELAY*:\n"), std::string::npos);
  EXPECT_NE(lists.find("D 2|*QX3BB>VELK:\n"), std::string::npos);
  EXPECT_NE(lists.find("L 3|QX3CC     151200 [FM18LV]grid\n"), std::string::npos);
  EXPECT_NE(lists.find("A 2|QX3BB     151200 >status of bb\n"), std::string::npos);
  EXPECT_EQ(lists.find("QX3DD"), std::string::npos);
  EXPECT_NE(lists.find("COUNT P 2 L 3 A 3"), std::string::npos);
  EXPECT_NE(run.Read("t.txt").find(" To?"), std::string::npos);
}

}  // namespace
}  // namespace velk
