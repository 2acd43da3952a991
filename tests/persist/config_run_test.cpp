// End to end: a headless run answers the first-run questions, saves from the SETUP menu, and
// the next run starts from the saved file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk {
namespace {

// The first-run answers of the golden file's station, then Alt-S, SAVE and the extension.
std::string FirstRunAndSave(const std::string& extension_answer) {
  return "line ab1cd\nline 1\nline 1200\nline\nline kam\nline l\nline -6\nline\nline 2\nline g\n"
         "line\nline\nline\nwait 2\n"
         "key Alt-S\nkey s\nline " + extension_answer + "\nwait 1\n";
}

std::string Golden() {
  const char* data = std::getenv("VELK_TEST_DATA");
  std::ifstream in(std::string(data ? data : VELK_SOURCE_DIR "/tests") + "/persist/golden/CFIG68.VLK",
                   std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Lines 3 to 43, with line 7 (the map view, which the map list gives a new station) left out.
std::string FromLineThree(const std::string& text) {
  std::string out;
  size_t start = 0;
  for (int n = 1; start < text.size(); ++n) {
    size_t end = text.find("\r\n", start);
    end = end == std::string::npos ? text.size() : end + 2;
    if (n >= 3 && n != 7) out += text.substr(start, end - start);
    start = end;
  }
  return out;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ConfigRun, FirstRunAnswersAreSavedAndReadBack) {
  testing::ScriptRun run;
  ASSERT_EQ(run.Run(FirstRunAndSave("")), 0) << run.Read("stderr.txt");
  const std::string saved = ReadFile(run.home() / "CFIG68.VLK");
  EXPECT_EQ(FromLineThree(saved), FromLineThree(Golden()));
  EXPECT_EQ(saved.substr(0, 10), "AB1CD     ");
  EXPECT_NE(saved.find("/0000.00N/00000.00W/NewUser\r\nAB1CD     "), std::string::npos);
  EXPECT_NE(saved.find("VELK 6.8a on line.\r\n"), std::string::npos);

  // The next run asks nothing and starts with the saved station.
  ASSERT_EQ(run.Run("wait 2\nlists lists.txt\nkey Alt-S\nkey s\nline\nwait 1\n"), 0);
  EXPECT_NE(run.Read("lists.txt").find("P 0|AB1CD     "), std::string::npos);
  EXPECT_EQ(FromLineThree(ReadFile(run.home() / "CFIG68.VLK")), FromLineThree(saved));
}

TEST(ConfigRun, FirstRunAnswersAreKeptWithoutASave) {
  testing::ScriptRun run;
  ASSERT_EQ(run.Run("line ab1cd\nline n\nline\nline -6\nline 38.97N 76.48W\nline\nwait 1\nquit\n"), 0)
      << run.Read("stderr.txt");
  const std::string saved = ReadFile(run.home() / "CFIG68.VLK");
  EXPECT_EQ(saved.substr(0, 10), "AB1CD     ");
  EXPECT_NE(saved.find("/3858.20N/07628.80W/NewUser\r\n"), std::string::npos) << saved;
  // The next run asks nothing and starts with them.
  ASSERT_EQ(run.Run("wait 2\nlists lists.txt\n"), 0);
  const std::string lists = run.Read("lists.txt");
  EXPECT_NE(lists.find("P 0|AB1CD     "), std::string::npos) << lists;
  EXPECT_NE(lists.find("VIEW 38.97 76.48 "), std::string::npos) << lists;
}

TEST(ConfigRun, LongPortNamesComeBackWhole) {
  testing::ScriptRun run;
  const std::string tnc = "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_0001-if00-port0";
  ASSERT_GE(tnc.size(), 70u);
  const std::string gpsd = "gpsd:192.168.100.200:2947";
  ASSERT_EQ(run.Run("line ab1cd\nline " + tnc + "\nline\nline\nline\nline\nline\nline\nline " + gpsd +
                    "\nline g\nline\nline\nwait 1\nquit\n"),
            0)
      << run.Read("stderr.txt");
  // Read back and saved again by the next run, the names are whole.
  ASSERT_EQ(run.Run("wait 1\nkey Alt-S\nkey s\nline\nwait 1\n"), 0);
  const std::string saved = ReadFile(run.home() / "CFIG68.VLK");
  EXPECT_NE(saved.find("\r\n" + tnc + ",TNC\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("," + gpsd + "\r\n"), std::string::npos) << saved;
}

TEST(ConfigRun, LeavingWithUnsavedSetupChangesAsks) {
  // Beeps switched off from SETUP, then Q or the window's close button: the answer decides
  // what the file keeps.
  for (const char* leave : {"key Q\nkey q\n", "close\n"}) {
    for (const char* answer : {"y", "n"}) {
      testing::ScriptRun run;
      ASSERT_EQ(run.Run("line ab1cd\nline n\nline\nline\nline\nline\nwait 1\n"
                        "key Alt-S\nkey o\nkey b\nwait 1\n" + std::string(leave) + "text t.txt\nline " +
                        std::string(answer) + "\nwait 1\n"),
                0)
          << run.Read("stderr.txt");
      EXPECT_NE(run.Read("t.txt").find("SETUP changes are not saved. Save them? (Y/N) [Y]"), std::string::npos)
          << leave << run.Read("t.txt");
      const std::string saved = ReadFile(run.home() / "CFIG68.VLK");
      const bool quiet = saved.find("\r\n-1 , 0 \r\n") != std::string::npos;  // line 20: quiet, saver
      EXPECT_EQ(quiet, std::string(answer) == "y") << leave << answer << saved;
    }
  }
  // Closed with nothing changed, the window asks nothing (so the text dump after it never
  // comes) and the run saves and ends.
  testing::ScriptRun run;
  ASSERT_EQ(run.Run("line ab1cd\nline n\nline\nline\nline\nline\nwait 1\nclose\ntext t.txt\n"), 0);
  EXPECT_EQ(run.Read("t.txt").find("SETUP changes are not saved"), std::string::npos) << run.Read("t.txt");
  EXPECT_NE(run.Read("stderr.txt").find("velk: window closed: "), std::string::npos) << run.Read("stderr.txt");
}

TEST(ConfigRun, SwitchAndAlternateExtensionChooseTheFile) {
  testing::ScriptRun run;
  ASSERT_EQ(run.Run(FirstRunAndSave("/MOB"), "/hf"), 0) << run.Read("stderr.txt");
  EXPECT_TRUE(std::filesystem::exists(run.home() / "CFIG68.MOB"));
  // The first run kept its answers under the switch's name before SAVE chose another.
  EXPECT_TRUE(std::filesystem::exists(run.home() / "CFIG68.HF"));
  ASSERT_EQ(run.Run("lists lists.txt\n", "/mob"), 0);
  EXPECT_NE(run.Read("lists.txt").find("P 0|AB1CD     "), std::string::npos);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// A configuration with a NUL, an ESC and a BEL in its lines: the lines are refused with a
// notice naming the file and the lines, their defaults are used, and nothing unprintable is
// sent to the TNC.
TEST(ConfigRun, LinesWithUnprintableBytesAreRefusedAndNeverReachTheTnc) {
  testing::ScriptRun run;
  testing::WriteTncConfig(run.home());
  std::string text;
  {
    std::ifstream in(run.home() / "CFIG68.VLK", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  // Line 1 (the own record, with the callsign) gets a NUL, line 2 a BEL, line 9 an ESC.
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  lines[0].insert(3, 1, '\0');
  lines[1] += "\x07";
  lines[8] = "WIDE2-2\x1b[2J";
  {
    std::ofstream out(run.home() / "CFIG68.VLK", std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  ASSERT_EQ(run.Run("wait 3\ntext start.txt\nwait 10\ntncout out.bin\nlists l.txt\n"), 0)
      << run.Read("stderr.txt");
  EXPECT_NE(run.Read("start.txt").find(
                "CFIG68.VLK lines 1, 2, 9: not printable text, the default is used"),
            std::string::npos)
      << run.Read("start.txt");
  const std::string out = run.Read("out.bin");
  ASSERT_FALSE(out.empty());
  for (char c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    EXPECT_TRUE((u >= 32 && u < 127) || c == '\r' || c == '\n' || c == 3) << static_cast<int>(u);
  }
  EXPECT_EQ(out.find("QX3"), std::string::npos);            // the damaged callsign is not used
  EXPECT_NE(out.find("MYCALL NOCALL\r"), std::string::npos) << out;  // the default is
  EXPECT_NE(out.find("UN VELK VIA RELAY\r"), std::string::npos);     // and the default path
}

}  // namespace
}  // namespace velk
