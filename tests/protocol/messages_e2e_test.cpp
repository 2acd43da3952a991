// End to end: the headless demo station hears its message traffic, stores and acknowledges it.
#include <gtest/gtest.h>

#include <string>

#include "link/demo.h"
#include "tests/app/run_script.h"

namespace velk {
namespace {

TEST(MessagesEndToEnd, TheDemoStationAcknowledgesItsMessagesAndKeepsBulletins) {
  testing::ScriptRun run;
  std::string message;
  ASSERT_TRUE(PrepareDemoStation(run.home(), message)) << message;
  ASSERT_EQ(run.Run("wait 80\nlists lists.txt\ntncout tnc.txt\ntext screen.txt\n"), 0)
      << run.Read("stderr.txt");
  const std::string lists = run.Read("lists.txt");
  const std::string tnc = run.Read("tnc.txt");
  EXPECT_NE(lists.find("IN 1 0|QX3AAA   :Welcome to the bay! Your position looks good here{1"),
            std::string::npos)
      << lists;
  EXPECT_NE(tnc.find("QX3AAA   :ack1\r"), std::string::npos);
  EXPECT_NE(lists.find("B 1|QX3ARN> BLN1:Arnold net tonight 8pm on 146.52, all welcome"),
            std::string::npos);
  EXPECT_NE(lists.find("B 2|QX3OEC> BLN2:County EOC drill"), std::string::npos);
  EXPECT_NE(run.Read("screen.txt").find("ALL MESSAGES TO/FROM YOU"), std::string::npos);
}

}  // namespace
}  // namespace velk
