// End to end: DX spots placed by square and prefix, the DX page and its filter, Find by square,
// the grid plots, and the Morse read-out of a new station.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/app/run_script.h"

namespace velk {
namespace {

// A new station's first-run answers, the map of Annapolis.
const char* kFirstRun =
    "line qx3ab-9\nline 1\nline 1200\nline\nline tapr\nline l\nline -5\nline 2\nline g\n"
    "line\nline\nline\nwait 3\n";

// The P-List row of a callsign in a lists dump, "" when none.
std::string PRow(const std::string& lists, const std::string& call) {
  std::istringstream in(lists);
  for (std::string line; std::getline(in, line);) {
    const size_t bar = line.find('|');
    if (line.rfind("P ", 0) == 0 && bar != std::string::npos && line.compare(bar + 1, call.size(), call) == 0)
      return line.substr(bar + 1);
  }
  return "";
}

TEST(DxRun, SpotsLandAtTheirSquareOrPrefixAndTheFilterHidesOtherBands) {
  testing::ScriptRun run;
  const std::string script = std::string(kFirstRun) +
      "key Alt-S\nkey M\nkey D\nwait 1\n"
      "tnc W3LPL-5>QX3AB:DX de W3LPL:     14025.0  K1ABC        FN42 loud                      1234Z\n"
      "tnc W3LPL-5>QX3AB:DX de W3LPL:     14195.0  JA1XYZ       cq                             1235Z\n"
      "tnc W3LPL-5>QX3AB:DX de W3LPL:     14195.0  JA1XYZ       cq                             1235Z\n"
      "tnc W3LPL-5>QX3AB:DX de W3LPL:    144300.0  VE3ABC       tropo                          1236Z\n"
      "wait 60\nlists lists.txt\nscreen world.png\nkey Alt-A\nwait 1\ntext prefixes.txt\nscreen prefixes.png\n"
      "key a\nwait 1\ntext all.txt\nkey Alt-F\nline h\ntext hf.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  const std::string lists = run.Read("lists.txt");
  EXPECT_NE(lists.find("VIEW 15 0 8192"), std::string::npos) << lists;
  const std::string k1 = PRow(lists, "K1ABC");
  EXPECT_EQ(k1.substr(17, 8), "[FN42] /") << lists;
  EXPECT_EQ(k1.substr(25, 2), "42");       // FN42: 42-43 N, 70-72 W
  EXPECT_TRUE(k1.substr(34, 3) == "070" || k1.substr(34, 3) == "071") << k1;
  const std::string ja = PRow(lists, "JA1XYZ");
  EXPECT_EQ(ja.substr(17, 8), "*ByCall/") << lists;
  const int lat = std::stoi(ja.substr(25, 2)), lon = std::stoi(ja.substr(34, 3));
  EXPECT_TRUE(lat >= 33 && lat <= 38 && lon >= 135 && lon <= 142 && ja[42] == 'E') << ja;
  EXPECT_NE(PRow(lists, "VE3ABC"), "");
  EXPECT_EQ(lists.find("A 4|"), std::string::npos);  // the repeated spot is kept once
  // Alt-A writes the table's prefixes over the world map.
  const std::string prefixes = run.Read("prefixes.txt");
  for (const char* p : {" VK", " ZS", "KH6"}) EXPECT_NE(prefixes.find(p), std::string::npos) << p << prefixes;
  const std::string all = run.Read("all.txt");
  EXPECT_NE(all.find(" ALL DX SPOTS, ANNOUNCEMENTS & WEATHER"), std::string::npos) << all;
  EXPECT_NE(all.find("VE3ABC"), std::string::npos);
  const std::string hf = run.Read("hf.txt");
  EXPECT_NE(hf.find(" HF  spots only!"), std::string::npos) << hf;
  EXPECT_NE(hf.find("K1ABC"), std::string::npos);
  EXPECT_EQ(hf.find("VE3ABC"), std::string::npos);
}

TEST(GridRun, FindBySquareCentresThereAndThePlotsDraw) {
  testing::ScriptRun run;
  const std::string script = std::string(kFirstRun) +
      "key O\nkey F\nline [FN42\nwait 1\nlists find.txt\n"
      "key M\nkey P\nkey G\nwait 1\ntext gridsq.txt\nscreen gridsq.png\n"
      "key M\nkey P\nkey C\nwait 1\nscreen cap.png\n"
      "key O\nkey F\nline [ZZ99\nwait 1\ntext bad.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  std::istringstream view(run.Read("find.txt").substr(run.Read("find.txt").find("VIEW ")));
  std::string word;
  double lat = 0, lon = 0, range = 0;
  view >> word >> lat >> lon >> range;
  EXPECT_TRUE(lat > 42 && lat < 43 && lon > 70 && lon < 72) << lat << " " << lon;
  EXPECT_EQ(range, 64);
  EXPECT_NE(run.Read("gridsq.txt").find(" Grid-SQ FN42"), std::string::npos) << run.Read("gridsq.txt");
  EXPECT_FALSE(run.Read("cap.png").empty());
  EXPECT_NE(run.Read("bad.txt").find("ZZ99 IS NOT A GRID SQUARE!"), std::string::npos) << run.Read("bad.txt");
}

// Find with a six-character square centres inside its subsquare; a four-character square
// lands where the key "ABCD" puts it (38.21875 N, 76.28125 W for FM18, shown as 38 13' N, 76 16' W).
TEST(GridRun, FindBySixCharacterSquareAndTheFindKey) {
  testing::ScriptRun run;
  const std::string script = std::string(kFirstRun) +
      "key O\nkey F\nline [FM18LV\nwait 1\nlists six.txt\n"
      "key O\nkey F\nline [FM18\nwait 1\nlists four.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  auto view = [&](const std::string& file, double& lat, double& lon) {
    const std::string lists = run.Read(file);
    std::istringstream in(lists.substr(lists.find("VIEW ")));
    std::string word;
    in >> word >> lat >> lon;
  };
  double lat = 0, lon = 0;
  view("six.txt", lat, lon);
  // FM18LV: 38 52.5' to 38 55' N, 77 05' to 77 00' W.
  EXPECT_TRUE(lat >= 38.875 && lat < 38.9167 && lon > 77.0 && lon <= 77.0834) << lat << " " << lon;
  view("four.txt", lat, lon);
  // Whole minutes only: a four-character square carries no decimals.
  EXPECT_NEAR(lat, 38 + 13 / 60.0, 1e-3);
  EXPECT_NEAR(lon, 76 + 16 / 60.0, 1e-3);
}

TEST(CwRun, NewStationReadOutInMorseAtTheConfiguredSpeed) {
  testing::ScriptRun run;
  const std::string script = std::string(kFirstRun) +
      "key C\nkey W\nkey S\nline 20\nkey C\nkey W\nkey E\nwait 1\n"
      "tnc N0ABC>VELK:>hello\nwait 30\ntones tones.txt\nlists lists.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  const std::string tones = run.Read("tones.txt");
  // "de N0ABC": d is a dash and two dots of 60 ms (1.092 ticks) with one-unit pauses.
  EXPECT_NE(tones.find("800 3.276\n20000 1.092\n800 1.092\n20000 1.092\n800 1.092\n20000 1.092\n"
                       "20000 3.276\n"),
            std::string::npos) << tones;
  EXPECT_NE(run.Read("lists.txt").find("A 1|N0ABC"), std::string::npos);
}

}  // namespace
}  // namespace velk
