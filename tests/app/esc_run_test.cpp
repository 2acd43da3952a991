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

TEST(EscRun, EveryKindOfPromptIsLeftWithEsc) {
  testing::ScriptRun run;
  // SETUP SAVE's extension, the record editor's course, the message entry, the own position.
  ASSERT_EQ(run.Run(kFirstRun + "key Alt-S\nkey o\nkey b\nkey Alt-S\nkey s\nkey Esc\nwait 1\n"
                    "key I\nkey M\nline 47.37N\nline 8.54E\nkey Enter\nkey Esc\nwait 1\n"
                    "key S\nline QX3ZZ\nkey Esc\nwait 1\n"
                    "key I\nkey M\nkey Esc\nwait 1\nlists l.txt\nquit\n"),
            0)
      << run.Read("stderr.txt");
  std::ifstream in(run.home() / "CFIG68.VLK", std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_FALSE(Has(file.str(), "\r\n-1 , 0 \r\n")) << "SAVE was left: beeps stay unsaved";
  EXPECT_FALSE(std::filesystem::exists(run.home() / "CFIG68."));
  const std::string lists = run.Read("l.txt");
  EXPECT_TRUE(Has(lists, "/0000.00N/00000.00W/NewUser")) << lists;  // the editor was left
  EXPECT_TRUE(Has(lists, " OUT 0 ")) << lists;                        // no message queued
}

}  // namespace
}  // namespace velk
