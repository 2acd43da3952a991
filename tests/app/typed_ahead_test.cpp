// End to end: keys pressed in quick succession on the map are each handled, in order.
#include <gtest/gtest.h>

#include "persist/config.h"
#include "platform/files.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk {
namespace {

TEST(TypedAhead, ThreeZoomKeysPressedTogetherAllCount) {
  struct Case {
    const char* key;
    const char* range;  // the map's range after three presses from 64 miles
  };
  const Case cases[] = {{"PgUp", "Rng 512 Miles"}, {"PgDn", "Rng   8 Miles"}, {"Ctrl-PgDn", "Rng.125 Miles"}};
  for (const Case& c : cases) {
    testing::ScriptRun run;
    std::string message;
    ASSERT_TRUE(PrepareStationDir(run.home(), DistributedDataDir(), message));
    auto station = testing::TncStation(run.home());
    station->map.range = 64;
    ASSERT_EQ(WriteConfig(*station), 0);
    const std::string key = std::string("key ") + c.key + "\n";
    ASSERT_EQ(run.Run("wait 3\n" + key + key + key + "wait 2\ntext t.txt\n"), 0) << run.Read("stderr.txt");
    const std::string text = run.Read("t.txt");
    EXPECT_EQ(text.substr(0, text.find('\n')).find(c.range), 1u) << c.key << "\n" << text;
  }
}

}  // namespace
}  // namespace velk
