// End to end: every failure or refusal message stays readable over the redraw that follows.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/run_script.h"

namespace velk {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A first run without TNC, position or GPS.
const std::string kFirstRun = "line n0abc\nline n\nline\nline\nline\nline\nwait 1\n";

TEST(FailureMessages, EachStaysReadableAfterTheRedraw) {
  struct Case { const char* what; const char* keys; const char* message; };
  const Case cases[] = {
      {"WX L with a missing file", "key W\nkey L\nline\n", "NWSDATA.TXT-NotFound"},
      {"Find, no such station", "key O\nkey F\nline zz9\n", "STATION zz9 NOT FOUND!"},
      {"Find, no position", "key O\nkey F\nline 91N 200W\n", "Latitude beyond 90 degrees"},
      {"Delete of a live own object",
       "key I\nkey A\nline 3858.50N\nline 07628.50W\nline EVENT\nkey Enter\nline\nline\nline\nline\nkey Y\n"
       "wait 1\nkey P\nkey Down\nkey Down\nkey Enter\nkey D\n",
       "KILL vice DELETE your own OBJ"},
      {"SAVE that cannot write", "key Alt-S\nkey S\nline XYZ\n", "Config NOT saved to CFIG68.XYZ"},
  };
  for (const Case& c : cases) {
    testing::ScriptRun run;
    std::filesystem::create_directories(run.home() / "CFIG68.XYZ");  // no file can replace it
    ASSERT_EQ(run.Run(kFirstRun + c.keys + "wait 0.5\ntext t.txt\nkey P\nwait 0.5\ntext next.txt\n"
                      "wait 3\nkey L\nwait 0.5\ntext later.txt\n"),
              0)
        << c.what << run.Read("stderr.txt");
    EXPECT_TRUE(Has(run.Read("t.txt"), c.message)) << c.what << "\n" << run.Read("t.txt");
    // A key typed while it shows does not take it away before 2 s; a key after that does.
    const std::string next = run.Read("next.txt");
    EXPECT_TRUE(Has(next, c.message)) << c.what << "\n" << next;
    EXPECT_FALSE(Has(run.Read("later.txt"), c.message)) << c.what << "\n" << run.Read("later.txt");
  }
}

}  // namespace
}  // namespace velk
