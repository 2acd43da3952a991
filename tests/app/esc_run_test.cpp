// End to end: Esc leaves a prompt and keeps what was there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/run_script.h"

namespace velk {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A first run without TNC, position or GPS.
const std::string kFirstRun = "line n0abc\nline n\nline\nline\nline\nline\nwait 1\n";

// One session walks through four prompts in turn and leaves each with Esc. The checks come only at
// the end, on the saved configuration and the lists dump, so a prompt that stayed open would also
// swallow the keys meant for the next step.
TEST(EscRun, EveryKindOfPromptIsLeftWithEsc) {
  testing::ScriptRun run;
  // SETUP SAVE's extension, the record editor's course, the message entry, the own position.
  ASSERT_EQ(run.Run(kFirstRun + "key Alt-S\nkey o\nkey b\nkey Alt-S\nkey s\nkey Esc\nwait 1\n"
                    "key I\nkey M\nline 47.37N\nline 8.54E\nkey Enter\nkey Esc\nwait 1\n"
                    "key S\nline QX3ZZ\nkey Esc\nwait 1\n"
                    "key I\nkey M\nkey Esc\nwait 1\nlists l.txt\nquit\n"),
            0)
      << run.Read("stderr.txt");
  // Binary mode keeps each "\r\n" as written; a platform that turns it into "\n" would make the
  // search below miss its text whatever the file held.
  std::ifstream in(run.home() / "CFIG68.VLK", std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_FALSE(Has(file.str(), "\r\n-1 , 0 \r\n")) << "SAVE was left: beeps stay unsaved";
  // This is the name with an empty extension, the file to expect if Esc counted as an empty
  // answer.
  EXPECT_FALSE(std::filesystem::exists(run.home() / "CFIG68."));
  const std::string lists = run.Read("l.txt");
  // Had the typed 47.37N 8.54E been kept, the record would read 4722.20N/00832.40E, since 0.37
  // degrees is 22.2 minutes and 0.54 is 32.4.
  EXPECT_TRUE(Has(lists, "/0000.00N/00000.00W/NewUser")) << lists;  // the editor was left
  EXPECT_TRUE(Has(lists, " OUT 0 ")) << lists;                        // no message queued
}

// The own rows of a lists dump.
std::string OwnRows(const std::string& lists) {
  // Only index 0 of the P and L rows is taken, and the result is empty when neither is there.
  std::string rows;
  std::istringstream in(lists);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("P 0|", 0) == 0 || line.rfind("L 0|", 0) == 0) rows += line + "\n";
  return rows;
}

TEST(EscRun, EachEntryIsLeftWithEscAndChangesNothing) {
  // not_shown: what the entry would show next had Esc not left it.
  struct Case { const char* what; const char* keys; const char* not_shown = ""; };
  const Case cases[] = {
      {"weather entry, at the first question", "key W\nkey E\nkey Esc\n", "Enter Wind speed"},
      {"weather entry, after the wind", "key W\nkey E\nline 180\nline 20K\nkey Esc\n", "Enter DewPoint"},
      {"weather entry, at the other conditions", "key W\nkey E\nline 180\nline 20\nline 70\nline 50\nline 0\nline 123\nkey Esc\n"},
      {"DF bearing", "key I\nkey D\nkey Esc\n", "Enter relative signal strength"},
      {"DF signal report, at the height", "key I\nkey D\nline\nline 5\nkey Esc\n", "Enter your antenna GAIN"},
      {"DF bearing, at the frequency", "key I\nkey D\nline 90\nline 8\nline T\nkey Esc\n"},
      {"power, height and gain, at the gain", "key I\nkey P\nline 50\nline 100\nkey Esc\n", "best horizon"},
      {"NWS file name", "key W\nkey L\nkey Esc\n", "NWSDATA.TXT-NotFound"},
      {"digipath menu", "key O\nkey D\nkey Esc\n", "DIGIPEATER PATHS SAVED"},
      {"track history to replay", "key F\nkey R\nkey Esc\n", "FILE ERROR!"},
      {"help file name", "key F1\nkey F\nkey Esc\n", "Enter filename (or END)"},
      {"map list extension", "key F\nkey C\nkey Esc\n", "Enter another extension"},
  };
  testing::ScriptRun base;
  ASSERT_EQ(base.Run(kFirstRun + "lists l.txt\n"), 0) << base.Read("stderr.txt");
  const std::string own = OwnRows(base.Read("l.txt"));
  // Two empty strings would compare equal, so an empty baseline would let every case below pass.
  ASSERT_FALSE(own.empty());
  for (const Case& c : cases) {
    // Each case repeats the first run in its own ScriptRun, so its rows can be compared with the
    // baseline's.
    testing::ScriptRun run;
    ASSERT_EQ(run.Run(kFirstRun + c.keys + "wait 1\ntext t.txt\nlists l.txt\n"), 0) << c.what << run.Read("stderr.txt");
    EXPECT_EQ(OwnRows(run.Read("l.txt")), own) << c.what;
    // An empty not_shown is skipped because find("") matches in any text, which would fail the
    // check.
    if (*c.not_shown) {
      EXPECT_FALSE(Has(run.Read("t.txt"), c.not_shown)) << c.what << "\n" << run.Read("t.txt");
    }
  }
}

}  // namespace
}  // namespace velk
