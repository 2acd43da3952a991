// End to end: every failure or refusal message stays readable over the redraw that follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/run_script.h"

namespace velk {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A first run without TNC, position or GPS.
const std::string kFirstRun = "line n0abc\nline n\nline\nline\nline\nline\nwait 1\n";

TEST(FailureMessages, EachStaysReadableAfterTheRedraw) {
  // file: a station file the case puts there first, of size bytes ("" for none).
  struct Case { const char* what; const char* keys; const char* message; const char* file = ""; size_t size = 0; };
  const Case cases[] = {
      {"WX L with a missing file", "key W\nkey L\nline\n", "NWSDATA.TXT-NotFound"},
      {"Find, no such station", "key O\nkey F\nline zz9\n", "STATION zz9 NOT FOUND!"},
      {"Find, no position", "key O\nkey F\nline 91N 200W\n", "Latitude beyond 90 degrees"},
      {"Delete of a live own object",
       "key I\nkey A\nline 3858.50N\nline 07628.50W\nline EVENT\nkey Enter\nline\nline\nline\nline\nkey Y\n"
       "wait 1\nkey P\nkey Down\nkey Down\nkey Enter\nkey D\n",
       "KILL vice DELETE your own OBJ"},
      {"SAVE that cannot write", "key Alt-S\nkey S\nline XYZ\n", "Config NOT saved to CFIG68.XYZ"},
      {"FILE Load of a file that is no backup", "key F\nkey L\nline JUNK\n",
       "JUNK.BK is not a backup file: nothing was loaded", "BAKS/JUNK.BK", 10},
      {"XMT again too soon", "key X\nkey B\nwait 1\nkey X\nkey B\n", "XMT aborted.  You are transmitting too rapidly"},
      {"Find, a grid square that is none", "key O\nkey F\nline [ZZ99\n", "IS NOT A GRID SQUARE!"},
      {"A bearing beyond 360", "key I\nkey D\nline 400\n", "BAD BEARING! Enter 0 to 360"},
      {"No digipath of that name", "key O\nkey D\nline QQ\n", "NO Digipath saved under that name"},
      {"Retention of 0 days", "key Alt-S\nkey R\nline 0\n", "Days are a whole number from 1 to 3650"},
      {"A map list that is not there", "key F\nkey C\nline ZZZ\n", "FILE NOT FOUND"},
  };
  for (const Case& c : cases) {
    testing::ScriptRun run;
    std::filesystem::create_directories(run.home() / "CFIG68.XYZ");  // no file can replace it
    if (*c.file) {
      std::filesystem::create_directories((run.home() / c.file).parent_path());
      std::ofstream(run.home() / c.file) << std::string(c.size, 'x');
    }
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

// A first run with a TNC and a position, so that stations are heard and the own one is on the map.
const std::string kFirstRunWithTnc =
    "line n0abc\nline 1\nline\nline\nline\nline\nline\nline 38.97N 76.48W\nline Y\nline\nwait 1\n";

TEST(FailureMessages, FiguresLeaveTheLastRowToWhatItShows) {
  const std::string heard = "tnc QX3W>VELK,WIDE1-1:!3858.00N/07629.00W-a\ntnc QX3W>VELK,WIDE1-1:!3858.10N/07629.10W-a\n"
                            "tnc QX3W>VELK,WIDE1-1:!3858.20N/07629.20W-a\ntnc QX3W>VELK,WIDE1-1:!3858.30N/07629.30W-a\n";
  const std::string hooked_commands = " HOOKED CMDS:  All-bcns,  Delete,  Kill,  Move cursr & INS,  ENTER to unhook";
  struct Case { const char* what; std::string keys; std::string last_row; };
  const Case cases[] = {
      {"Track Memory over the hooked station's commands", "key Enter\nwait 1\n" + heard, hooked_commands},
      {"Channel Load over the VIEW banner", "key V\nwait 0.5\n" + heard + "wait 20\n",
       " VIEW MODE!  Colors show results of VELK parsing.  CANCEL WITH ANY OTHER SCREEN."},
      {"The off-screen note over the hooked station's commands",
       "tnc QX3W>VELK,WIDE1-1:!4000.00N/10000.00W-a\nwait 1\nkey Enter\nwait 1\nkey +\n", hooked_commands},
      // Unhooked, the commands for a hooked station go.
      {"Enter again on the hooked station", "key Enter\nwait 1\nkey Enter\n", ""},
      {"Enter where nothing is", "key Enter\nwait 1\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Enter\n", ""},
  };
  for (const Case& c : cases) {
    testing::ScriptRun run;
    ASSERT_EQ(run.Run(kFirstRunWithTnc + c.keys + "wait 1\ntext t.txt\n"), 0) << c.what << run.Read("stderr.txt");
    EXPECT_EQ(testing::TextRow(run.Read("t.txt"), 25), c.last_row) << c.what << "\n" << run.Read("t.txt");
  }
}

}  // namespace
}  // namespace velk
