// The command line.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Checks that ParseCommandLine fills RunOptions from a full set of options, and that unusable ones
// fail with an error text.
TEST(CommandLine, OptionsAndConfigSwitch) {
  RunOptions o;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--home", "/tmp/a/b", "/hf", "--headless", "--script", "s.txt", "--kiss", "--real-ports"}, o, error));
  EXPECT_TRUE(o.kiss);
  EXPECT_TRUE(o.real_ports);
  EXPECT_EQ(o.home, "/tmp/a/b");  // a path is never taken for the switch
  EXPECT_EQ(o.config_switch, "/hf");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
}

// Context matters: --headless and --real-ports are refused alone here, yet accepted together with
// the other options above. A new error state for each case keeps messages from carrying over.
TEST(CommandLine, Refusals) {
  const std::vector<std::vector<std::string>> bad = {
      {"--home"}, {"--fly"}, {"--headless"}, {"--display", "VGA"}, {"--real-ports"}};
  for (const auto& args : bad) {
    RunOptions o;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, o, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace velk
