// End to end: a new station answers the first-run questions, hears traffic and is driven through
// every list screen, paging, hooking, the help screens and the record editor.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/run_script.h"
#include "tests/platform/png_shot.h"

namespace velk {
namespace {

// The first-run answers of a new station (callsign, TNC port and speed, TNC type, time zone,
// map), then 30 stations heard.
std::string NewStationHearing30() {
  std::string s =
      "line ab1cd\nline 1\nline 1200\nline\nline kam\nline l\nline -6\nline\nline 2\nline g\n"
      "line\nline\nline\nwait 3\n";
  for (int i = 10; i < 40; ++i)
    s += "tnc XY" + std::to_string(i) + "ZZ>VELK,RELAY*,WIDE:@1512" + std::to_string(i % 60 / 10) +
         std::to_string(i % 10) + "z39" + std::to_string(i) + ".11N/076" + std::to_string(i) +
         ".15W>123/045test station " + std::to_string(i) + "\nwait 0.3\n";
  return s + "wait 1\n";
}

TEST(ScreensRun, EveryListScreenShowsItsTitleCaptionsAndRows) {
  testing::ScriptRun run;
  const std::string script = NewStationHearing30() +
                             "key p\ntext posits.txt\nkey PgDn\ntext posits2.txt\n"
                             "key l\ntext latest.txt\nkey h\ntext heard.txt\n"
                             "key d\ntext digis.txt\nkey a\ntext all.txt\nkey Tab\ntext tab.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  const std::string posits = run.Read("posits.txt");
  EXPECT_NE(posits.find("  POSITIONS  (80 yard Pos filter is on)              Hook with cursr & Enter"),
            std::string::npos) << posits;
  EXPECT_NE(posits.find("UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments"), std::string::npos);
  EXPECT_NE(posits.find("Pg 1 of 2"), std::string::npos);
  EXPECT_NE(posits.find("\nAB1CD     "), std::string::npos);
  EXPECT_NE(posits.find("Track Memory is"), std::string::npos);
  EXPECT_NE(run.Read("posits2.txt").find("Pg 2 of 2"), std::string::npos) << run.Read("posits2.txt");
  const std::string latest = run.Read("latest.txt");
  EXPECT_NE(latest.find(" LATEST BCNS time of latest receipt "), std::string::npos) << latest;
  EXPECT_NE(latest.find("(Use > key to see full length lines)"), std::string::npos);
  EXPECT_NE(latest.find("\nXY20ZZ    "), std::string::npos);
  const std::string heard = run.Read("heard.txt");
  EXPECT_NE(heard.find(" HEARD LOG (per hour for last 24 hrs) "), std::string::npos) << heard;
  EXPECT_NE(heard.find("\nTime(Hrs)"), std::string::npos);
  const std::string digis = run.Read("digis.txt");
  EXPECT_NE(digis.find(" DIGIPEATERS USED (raw packet headers)"), std::string::npos) << digis;
  EXPECT_NE(digis.find(">VELK,RELAY*,WIDE:"), std::string::npos);
  EXPECT_NE(digis.find("| ScrnSvr |"), std::string::npos);
  const std::string all = run.Read("all.txt");
  EXPECT_NE(all.find(" ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT"), std::string::npos) << all;
  EXPECT_NE(run.Read("tab.txt").find("| VIA WIDE1-1,WIDE2-1"), std::string::npos);
}

// A position heard while the POSITS screen is shown rewrites its row at once; a station off
// the page is shown in the foot band.
TEST(ScreensRun, PositsScreenTakesANewPositionWhileShown) {
  testing::ScriptRun run;
  const std::string script = NewStationHearing30() +
                             "key p\nwait 1\n"
                             "tnc XY20ZZ>VELK:@151213z3858.00N/07601.00W>123/045moved\nwait 1\n"
                             "tnc XY35ZZ>VELK:@151213z3859.00N/07602.00W>123/045moved too\nwait 1\n"
                             "text posits.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  const std::string posits = run.Read("posits.txt");
  EXPECT_NE(posits.find("\nXY20ZZ    151200 @151213z3858.00N/07601.00W>123/045moved\n"), std::string::npos)
      << posits;
  EXPECT_NE(posits.find("\n Pos:XY35ZZ    151200 @151213z3859.00N/07602.00W"), std::string::npos) << posits;
}

TEST(ScreensRun, HookOnTheLatestListShowsThatStationsPackets) {
  testing::ScriptRun run;
  const std::string script = NewStationHearing30() +
                             "key l\nkey Down\nkey Down\nkey Enter\nkey a\ntext only.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  const std::string only = run.Read("only.txt");
  EXPECT_NE(only.find("ONLY FROM THE STATION XY"), std::string::npos) << only;
}

TEST(ScreensRun, HelpMenuShowsTheSummaryPageTheFilesAndTheNewUserHelp) {
  testing::ScriptRun run;
  const std::string script = NewStationHearing30() +
                             "key F1\nkey h\ntext help.txt\n"
                             "key ?\nkey f\ntext files.txt\nline newuser\ntext newuser.txt\nkey q\n"
                             "key F1\nkey n\nkey q\ntext helpnew.txt\nkey Space\nkey q\ntext summary.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  EXPECT_NE(run.Read("help.txt").find(" HELP vr 6.8a "), std::string::npos) << run.Read("help.txt");
  const std::string files = run.Read("files.txt");
  EXPECT_NE(files.find("The following TXT files are available"), std::string::npos) << files;
  EXPECT_NE(files.find("NEWUSER.TXT"), std::string::npos);
  EXPECT_NE(files.find("Enter filename (or END)"), std::string::npos);
  EXPECT_NE(run.Read("newuser.txt").find("VELK FOR NEW USERS"), std::string::npos) << run.Read("newuser.txt");
  const std::string helpnew = run.Read("helpnew.txt");
  EXPECT_NE(helpnew.find(" SIMPLIFIED HELP FOR NEW USERS"), std::string::npos) << helpnew;
  EXPECT_NE(helpnew.find(" Hit any key to continue..."), std::string::npos);
  EXPECT_NE(run.Read("summary.txt").find("VELK COMMAND SUMMARY"), std::string::npos) << run.Read("summary.txt");
}

TEST(ScreensRun, OwnPositionThroughTheRecordEditor) {
  testing::ScriptRun run;
  const std::string script = NewStationHearing30() +
                             "key i\nkey m\nline 3859.11N\nline 76x29W\ntext bad.txt\n"
                             "line 07629.15W\nkey Enter\nline\nline\nline Home station\nline\nkey y\n"
                             "lists lists.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  EXPECT_NE(run.Read("bad.txt").find(" Not a position\n"), std::string::npos)
      << run.Read("bad.txt");
  const std::string lists = run.Read("lists.txt");
  EXPECT_NE(lists.find("P 0|AB1CD     "), std::string::npos) << lists;
  const size_t own = lists.find("P 0|");
  EXPECT_EQ(lists.substr(own + 4 + 25, 18), "3859.11N/07629.15W") << lists.substr(own, 90);
  EXPECT_NE(lists.substr(own, 90).find("Home station"), std::string::npos);
}

TEST(ScreensRun, HookOnTheMapAndPlaceWithInsert) {
  testing::ScriptRun run;
  std::string script =
      "line ab1cd\nline 1\nline 1200\nline\nline kam\nline l\nline -6\nline\nline 2\nline g\n"
      "line\nline\nline\nwait 3\n";
  // A station where the new station's cursor stands (the first map's centre).
  for (int i = 0; i < 3; ++i)
    script += "tnc XY10ZZ>VELK,RELAY*,WIDE:@151210z3858.20N/07628.80W>123/045test station 10\nwait 1\n";
  script += "key Esc\nkey Enter\nwait 0.5\nlists hooked.txt\ntext map.txt\n"
            "key 6\nkey Insert\nkey Enter\nline\nline\nline moved\nline\nkey y\nwait 0.5\nlists placed.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  EXPECT_NE(run.Read("hooked.txt").find("HOOK 1 "), std::string::npos) << run.Read("hooked.txt");
  EXPECT_NE(run.Read("map.txt").find(" Hooked XY10ZZ"), std::string::npos) << run.Read("map.txt");
  const std::string placed = run.Read("placed.txt");
  const size_t row = placed.find("P 1|XY10ZZ    ");
  ASSERT_NE(row, std::string::npos) << placed;
  const std::string rec = placed.substr(row + 4, placed.find('\n', row) - row - 4);
  EXPECT_EQ(rec.substr(17, 1), "+");             // now an own object
  EXPECT_NE(rec.substr(25, 18), "3858.20N/07628.80W");  // moved east with the cursor
  EXPECT_NE(rec.find("moved"), std::string::npos) << rec;
  EXPECT_NE(placed.find("HOOK -1 "), std::string::npos);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The last text row of a text dump.
std::string LastRow(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t.substr(t.rfind('\n') + 1);
}

// The map's track memory figure follows the memory as positions arrive, and says what the
// POSITS screen says.
TEST(ScreensRun, TrackMemoryFigureIsTheSameOnTheMapAndOnPosits) {
  testing::ScriptRun run;
  // Two more stations: one of them moves the figure, which the map then shows on its last row
  // (the monitor lines share that row).
  std::string script = NewStationHearing30();
  for (int i = 40; i < 42; ++i)
    script += "tnc XY" + std::to_string(i) + "ZZ>VELK:!3940.11N/07640.15W>new " + std::to_string(i) +
              "\nwait 0.3\ntext map" + std::to_string(i) + ".txt\n";
  script += "key P\nwait 1\ntext posits.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  const std::string posits_row = LastRow(run.Read("posits.txt"));
  const size_t at = posits_row.find("Track Memory is");
  ASSERT_NE(at, std::string::npos) << posits_row;
  const std::string figure = posits_row.substr(at);
  EXPECT_EQ(figure, "Track Memory is 16% full.");
  const std::string map_rows = LastRow(run.Read("map40.txt")) + "\n" + LastRow(run.Read("map41.txt"));
  EXPECT_NE(map_rows.find(figure), std::string::npos) << map_rows;
}

// On a list screen neither the map cursor's readout nor the hooked station's ring is drawn:
// not from a hook on the LATEST list, and not from a readout still pending from the map.
TEST(ScreensRun, ListScreensGetNoCursorReadoutOrRing) {
  testing::ScriptRun run;
  const std::string script = NewStationHearing30() +
                             "key Right\nkey Right\nkey A\nwait 1\ntext all.txt\nkey Space\nwait 1\n"
                             "key l\nkey Down\nkey Down\nkey Enter\nwait 1\ntext latest.txt\nscreen latest.png\nkey Esc\nwait 1\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  for (const char* file : {"all.txt", "latest.txt"}) {
    const std::string text = run.Read(file);
    EXPECT_EQ(text.find(" Rng "), std::string::npos) << file << "\n" << text;
    EXPECT_EQ(text.find(" Lat  "), std::string::npos) << file << "\n" << text;
  }
  // No yellow of the map cursor or the ring over the rows of the list (right of the list's own
  // hook cursor, above the hooked-station band).
  const test::Shot shot = test::ReadShot(run.file("latest.png").string());
  ASSERT_GT(shot.width, 0);
  int yellow = 0;
  for (int y = 30; y < 290; ++y)
    for (int x = 160; x < shot.width; ++x) yellow += shot.At(x, y) == 0xFFFF55;
  EXPECT_EQ(yellow, 0);
}

}  // namespace
}  // namespace velk
