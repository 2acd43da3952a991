// End to end: the lists survive a quit and a reload, a frequency file, a session ended by a signal, a killed run, and a replayed track.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "persist/backup.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing::ScriptRun;
using testing::WriteTncConfig;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a `lists` dump that start with the given kind ("P", "L", "M"...).
std::vector<std::string> Kind(const std::string& dump, const std::string& kind) {
  std::vector<std::string> out;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kind + " ", 0) == 0) out.push_back(line);
  return out;
}

// The record part (after "|") of dump lines.
std::vector<std::string> Records(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(l.substr(l.find('|') + 1));
  return out;
}

// A MAIL ring read from its index: the rows oldest first.
std::vector<std::string> Ring(const std::string& dump) {
  const std::vector<std::string> rows = Records(Kind(dump, "M"));
  std::istringstream count(Kind(dump, "COUNT")[0]);
  std::string word;
  int index = 0;
  while (count >> word)
    if (word == "M") count >> index;
  std::vector<std::string> out;
  for (int k = 1; k <= static_cast<int>(rows.size()); ++k) out.push_back(rows[(index + k - 1) % rows.size()]);
  return out;
}

// Traffic of a few stations over an hour boundary: positions, beacons, an object, mail
// between others, a message to the station, and one typed by the operator.
const char kTraffic[] =
    "wait 2\n"
    "tnc QX3BB>VELK,RELAY*:@151258/3859.00N/07630.00W>Driving north\n"
    "tnc QX3CC>VELK:!3857.00N/07627.00W#Digi on the hill\n"
    "tnc QX3DD>VELK:>Just a status text\n"
    "tnc QX3BB>VELK:QX3CC    :See you at the net{4\n"
    "tnc QX3CC>VELK:QX3AB-9  :Hello from the hill{5\n"
    "wait 90\n"
    "tnc QX3BB>VELK,RELAY*:@151300/3900.00N/07630.00W>Driving north\n"
    "tnc QX3EE>VELK:;BUOY1    *151300z3858.00N/07625.00W/Marker\n"
    "key S\nline qx3dd\nline are you there\n"
    "wait 6\n"
    "key PgUp\n"
    "wait 1\n";

TEST(PersistEndToEnd, QuitThenReloadGivesTheSameLists) {
  ScriptRun run;
  WriteTncConfig(run.home());
  const std::string first = std::string(kTraffic) +
                            "lists before.txt\n"
                            "key Q\nkey Q\nkey Enter\n"  // quit, beacon period 120
                            "wait 5\ntncout quit.txt\ntext quit.screen\n"  // the restore lines went out
                            "key Enter\n";               // saved as BACKUP.BK
  ASSERT_EQ(run.Run(first, "--start '2026-01-15 12:59:00'"), 0) << run.Read("stderr.txt");
  ASSERT_TRUE(fs::exists(run.home() / "BAKS" / "BACKUP.BK"));
  const std::string tnc = run.Read("quit.txt");
  EXPECT_NE(tnc.find("\x03"), std::string::npos);
  EXPECT_NE(tnc.find("B E 120\r"), std::string::npos) << tnc;
  // The restore file's lines, not its heading, then the line feed setting.
  EXPECT_NE(tnc.find("ECHO ON\rMCOM ON\r"), std::string::npos);
  EXPECT_EQ(tnc.find("RESTORE.TNC: the TNC"), std::string::npos);
  EXPECT_NE(tnc.find("AUTOLF ON\r\n"), std::string::npos);

  ASSERT_EQ(run.Run("wait 1\nkey F\nkey L\nline B\nwait 1\nlists after.txt\n", "--start '2026-01-15 14:00:00'"), 0)
      << run.Read("stderr.txt");
  const std::string before = run.Read("before.txt"), after = run.Read("after.txt");
  ASSERT_GE(Kind(before, "P").size(), 3u) << before;
  // Row 0 is the own station of the running program; every other row comes back.
  auto from1 = [](std::vector<std::string> v) { return std::vector<std::string>(v.begin() + 1, v.end()); };
  std::vector<std::string> p_before = from1(Kind(before, "P"));
  for (std::string& l : p_before)
    if (l.size() > 2 && l.find('|') != std::string::npos && l[l.find('|') + 18] == '+') l[l.find('|') + 18] = '*';
  EXPECT_EQ(from1(Kind(after, "P")), p_before);
  EXPECT_EQ(from1(Kind(after, "L")), from1(Kind(before, "L")));
  EXPECT_EQ(Kind(after, "A"), Kind(before, "A"));
  EXPECT_EQ(Ring(after), Ring(before));
  EXPECT_EQ(Kind(after, "IN"), Kind(before, "IN"));
  EXPECT_EQ(Records(Kind(after, "OUT")), Records(Kind(before, "OUT")));
  EXPECT_EQ(Kind(after, "VIEW"), Kind(before, "VIEW"));
  // Two hours heard, every station's counts with it.
  EXPECT_NE(before.find("HOURS 2"), std::string::npos) << before;
  EXPECT_EQ(from1(Kind(after, "H")), from1(Kind(before, "H")));
  EXPECT_EQ(Kind(after, "H")[0], Kind(before, "H")[0]);
}

TEST(PersistEndToEnd, SaveUnderAFrequencyNameAndLoadByItsDigits) {
  ScriptRun run;
  WriteTncConfig(run.home());
  const std::string script = std::string(kTraffic) +
                             "lists before.txt\n"
                             "key F\nkey S\nline FREQ146\n"
                             "key F\nkey Z\nkey y\n"         // lists emptied, asked first
                             "key F\nkey L\nline 146\nwait 1\n"
                             "lists after.txt\ntext after.screen\n"
                             "key F\nkey S\ntext offer.txt\nline none\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  EXPECT_TRUE(fs::exists(run.home() / "BAKS" / "FREQ146.BK"));
  EXPECT_TRUE(fs::exists(run.home() / "HSTS" / "TK151200.HST") || !fs::is_empty(run.home() / "HSTS"));
  EXPECT_FALSE(fs::is_empty(run.home() / "LOGS"));
  const std::string before = run.Read("before.txt"), after = run.Read("after.txt");
  EXPECT_EQ(Records(Kind(after, "L")).size(), Records(Kind(before, "L")).size());
  EXPECT_EQ(Kind(after, "A"), Kind(before, "A"));
  EXPECT_NE(run.Read("offer.txt").find("Enter NONE or filename if other than (FREQ146.BK)"), std::string::npos);
}

// A headless run ended by SIGTERM or SIGHUP, as a desktop's logout or shutdown does, or by
// SIGINT or SIGQUIT from the terminal it runs in.
TEST(PersistEndToEnd, ASignalSavesTheListsWithoutTheDialogue) {
  for (const char* sig : {"TERM", "HUP", "INT", "QUIT"}) {
    ScriptRun run;
    WriteTncConfig(run.home());
    const std::string script = std::string(kTraffic) + "lists before.txt\nsignal " + sig + "\nwait 5\nlists late.txt\n";
    ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
    EXPECT_FALSE(fs::exists(run.file("late.txt"))) << sig;  // ended at once
    EXPECT_NE(run.Read("stderr.txt").find(std::string("SIG") + sig + ": lists saved in"), std::string::npos)
        << run.Read("stderr.txt");
    ASSERT_EQ(run.Run("wait 1\nkey F\nkey L\nline B\nwait 1\nlists after.txt\n"), 0);
    const std::string before = run.Read("before.txt"), after = run.Read("after.txt");
    EXPECT_EQ(Kind(after, "A"), Kind(before, "A")) << sig;
    EXPECT_EQ(Kind(after, "IN"), Kind(before, "IN")) << sig;
    EXPECT_EQ(Records(Kind(after, "P")).size(), Records(Kind(before, "P")).size()) << sig;
  }
}

// Reads a backup into a scratch station: how many lines it could not read.
int DamagedLines(const std::string& text) {
  auto st = std::make_unique<Station>();
  AllocateLists(st->lists);
  EditRow(st->lists.latest, 0) = Fit("QX3AB-9   000000 @000000/On the air", 120);
  return ReadBackup(*st, text, false).skipped;
}

// Killed with SIGKILL while traffic pours in and the automatic save runs every ten
// (virtual) minutes: BACKUP.BK is always a whole file, the previous or the next one.
TEST(PersistEndToEnd, AKilledRunLeavesAWholeBackup) {
  ScriptRun run;
  WriteTncConfig(run.home());
  std::string script = "wait 1\n";
  for (int round = 0; round < 400; ++round) {
    for (int i = 0; i < 20; ++i) {
      const std::string call = "QX3S" + std::string(1, char('A' + i % 26)) + std::to_string(round % 50);
      script += "tnc " + call + ">VELK:!3859." + std::to_string(10 + i) + "N/07630." + std::to_string(10 + round % 80) +
                "W>round " + std::to_string(round) + "\n";
    }
    script += "wait 610\n";
  }
  std::ofstream(run.file("heavy.txt")) << script;
  const fs::path backup = run.home() / "BAKS" / "BACKUP.BK";
  for (double after_s : {0.3, 0.8, 1.5}) {
    const pid_t pid = fork();
    if (pid == 0) {
      const std::string home = run.home().string(), file = run.file("heavy.txt").string();
      freopen("/dev/null", "w", stderr);
      execl(VELK_BINARY, VELK_BINARY, "--headless", "--home", home.c_str(), "--script", file.c_str(), nullptr);
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(after_s * 1000)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!fs::exists(backup)) continue;  // killed before the first save
    const std::string text = ReadFile(backup);
    EXPECT_GT(text.size(), 100u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(DamagedLines(text), 0) << after_s;
  }
  EXPECT_TRUE(fs::exists(backup)) << "no automatic save happened before the last kill";
}

// A track history written by one run replays on the map in another.
TEST(PersistEndToEnd, ATrackHistoryReplaysInAnotherRun) {
  ScriptRun run;
  WriteTncConfig(run.home());
  std::string first = "wait 2\n";
  // A boat going north-east across the bay, two minutes of arc a leg.
  for (int i = 0; i < 8; ++i) {
    const int lat = 38 * 60 + 50 + 2 * i, lon = 76 * 60 + 40 - 2 * i;  // minutes of arc
    first += "tnc QX3BB>VELK:!" + Digits2(lat / 60) + Digits2(lat % 60) + ".00N/0" + Digits2(lon / 60) +
             Digits2(lon % 60) + ".00W>moving\nwait 30\n";
  }
  first += "key F\nkey S\nline TRIP\n";  // a named save writes the track history
  ASSERT_EQ(run.Run(first), 0) << run.Read("stderr.txt");
  ASSERT_FALSE(fs::is_empty(run.home() / "HSTS"));
  const std::string name = fs::directory_iterator(run.home() / "HSTS")->path().filename().string();
  ASSERT_EQ(run.Run("wait 1\nkey F\nkey Z\nkey Space\nwait 1\nscreen before.png\n"
                    "key F\nkey R\nline " + name + "\nline QX3BB\nwait 2.2\nscreen during.png\ntext during.txt\nwait 5\n"
                    "text after.txt\n"),
            0)
      << run.Read("stderr.txt");
  EXPECT_TRUE(fs::exists(run.file("during.png")));
  const std::string before = ReadFile(run.file("before.png")), during = ReadFile(run.file("during.png"));
  EXPECT_NE(before, during);
  const std::string text = run.Read("during.txt");
  EXPECT_NE(text.find(" **** REPLAYING TRACKS ***"), std::string::npos) << text;
  EXPECT_NE(text.find("QX3BB     151202 !******/3900.00N/07630.00W>moving"), std::string::npos) << text;
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The desktop program (on SDL's dummy video driver) running the demo station, ended by a
// signal after some traffic: BACKUP.BK is written and reads back to the lists it holds.
TEST(PersistDesktop, SigtermAndSighupSaveABackupThatReadsBack) {
  for (int sig : {SIGTERM, SIGHUP}) {
    ScriptRun run;
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      const std::string home = run.home().string(), log = run.file("stderr.txt").string();
      freopen(log.c_str(), "w", stderr);
      execl(VELK_BINARY, VELK_BINARY, "--demo", "--home", home.c_str(), nullptr);
      _exit(127);
    }
    const fs::path backup = run.home() / "BAKS" / "BACKUP.BK";
    // Until the demo traffic has brought a few stations (the LATEST screen is not needed).
    std::this_thread::sleep_for(std::chrono::seconds(8));
    kill(pid, sig);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) != pid; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!WIFEXITED(status)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(WIFEXITED(status)) << strsignal(sig) << ": " << run.Read("stderr.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(run.Read("stderr.txt").find(": lists saved in"), std::string::npos) << run.Read("stderr.txt");
    ASSERT_TRUE(fs::exists(backup));
    const std::string text = ReadFile(backup);
    EXPECT_NE(text.find("\r\nl,QX3"), std::string::npos) << text;  // a station heard
    // Read back by a station with the same own row, it writes the same file again.
    auto st = std::make_unique<Station>();
    AllocateLists(st->lists);
    const std::size_t l = text.find("l,");
    EditRow(st->lists.latest, 0) = Fit(text.substr(l + 2, text.find("\r\n", l) - l - 2), 120);
    const BackupReadResult r = ReadBackup(*st, text, false);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_TRUE(r.own);
    std::string held = text;  // own objects come back held
    for (std::size_t at = held.find("\r\np,"); at != std::string::npos; at = held.find("\r\np,", at + 1))
      if (at + 4 + 17 < held.size() && held[at + 4 + 17] == '+') held[at + 4 + 17] = '*';
    EXPECT_EQ(BackupText(*st), held);
  }
}

}  // namespace
}  // namespace velk
