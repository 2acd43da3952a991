// End to end: objects heard and placed, killed, and queries answered, in headless runs.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"

#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk {
namespace {

using testing::Count;
using testing::WriteTncConfig;

TEST(ObjectsEndToEnd, HeardObjectIsListedAndMappedThenMarkedKilled) {
  testing::ScriptRun run;
  WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 2\n"
                    "tnc N0CALL>VELK,WIDE*:MARATHON *092345z3858.50N/07628.50W/Water stop\n"
                    "wait 1\nlists live.txt\ntext map.txt\n"
                    "tnc N0CALL>VELK:MARATHON _092350z3858.50N/07628.50W/Water stop\n"
                    "wait 1\nlists killed.txt\n"),
            0)
      << run.Read("stderr.txt");
  const std::string record = "|MARATHON  151200 *092345z3858.50N/07628.50W/Water stop";
  const std::string live = run.Read("live.txt");
  EXPECT_NE(live.find("P 1" + record + Spaces(21) + "<ALL>"), std::string::npos) << live;
  EXPECT_NE(run.Read("map.txt").find("MARATHON"), std::string::npos);  // its label on the map
  EXPECT_NE(run.Read("killed.txt").find("P 1|MARATHON  151200 -092350z"), std::string::npos);
}

TEST(ObjectsEndToEnd, OwnObjectGoesOutOnItsScheduleAndKilledGoesOutKilled) {
  testing::ScriptRun run;
  WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 2\n"
                    "key I\nkey A\n"          // INPUTS AddOBJ
                    "line 3858.50N\nline 07628.50W\nline EVENT\n"
                    "key Enter\n"              // symbol kept
                    "line\nline\nline Field day\nline\nkey Y\n"
                    "wait 70\ntncout live.txt\n"
                    "key -\nkey K\n"          // hook the last row, the object, and kill it
                    "wait 60\ntncout killed.txt\nlists lists.txt\n"),
            0)
      << run.Read("stderr.txt");
  const std::string live = run.Read("live.txt");
  const std::string packet = "EVENT    *151200/3858.50N/07628.50W/Field day\r";
  // At the next pass, then after 9.5, 16.25 and 26.375 seconds, each at the pass after:
  // three or four times in 70 seconds, not every pass.
  EXPECT_GE(Count(live, packet), 3) << live;
  EXPECT_LE(Count(live, packet), 4) << live;
  const std::string tnc = run.Read("killed.txt");
  const size_t first_kill = tnc.find("EVENT    _");
  ASSERT_NE(first_kill, std::string::npos);
  EXPECT_EQ(tnc.find("EVENT    *", first_kill), std::string::npos);
  // Killed: at the next pass, then after 14 and 23 seconds.
  EXPECT_EQ(Count(tnc, "EVENT    _151200/3858.50N/07628.50W/Field day\r"), 3) << tnc;
  EXPECT_NE(run.Read("lists.txt").find("P 1|EVENT     151200 _151200"), std::string::npos);
}

// The own beacons and position reports in a TNC output (the lines it wrote in converse mode).
struct OwnPackets {
  int beacons = 0, positions = 0;
  explicit OwnPackets(const std::string& tnc) {
    size_t start = 0;
    for (size_t end; (end = tnc.find('\r', start)) != std::string::npos; start = end + 1) {
      const std::string line = tnc.substr(start, end - start);
      if (line.size() >= 10 && line.compare(line.size() - 10, 10, "On the air") == 0) ++beacons;
      const bool own_position = line.find("/3858.00N/07629.00W") != std::string::npos;
      if (!line.empty() && line[0] == '@' && own_position) ++positions;
    }
  }
};

TEST(QueriesEndToEnd, GeneralQueryIsAnsweredWithinTheSpreadAndTheOthersOnlyWhereTheyApply) {
  const std::string script =
      "wait 340\ntncout a.txt\n"  // the first reports are out, the next far off
      "tnc N0NEW>VELK,RELAY:?VELK? 40.40,-76.48 , 64\n"   // 100 miles north: not for us
      "wait 70\ntncout b.txt\n"
      "tnc N0NEW>VELK,RELAY:?WX?\n"                       // we are no weather station
      "wait 15\ntncout c.txt\n"
      "tnc N0NEW>VELK,RELAY:?VELK?\n"
      "wait 70\ntncout d.txt\nlists lists.txt\n";
  testing::ScriptRun run;
  WriteTncConfig(run.home());
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  const OwnPackets a(run.Read("a.txt")), b(run.Read("b.txt")), c(run.Read("c.txt")),
      d(run.Read("d.txt"));
  EXPECT_EQ(b.beacons, a.beacons);
  EXPECT_EQ(b.positions, a.positions);
  EXPECT_EQ(c.positions, b.positions);
  EXPECT_EQ(d.beacons, c.beacons + 1);
  EXPECT_EQ(d.positions, c.positions + 1);
  EXPECT_EQ(run.Read("lists.txt").find("N0NEW"), std::string::npos);  // queries are not stored

  // The same script from the same start gives the same answer, byte for byte.
  testing::ScriptRun again;
  WriteTncConfig(again.home());
  ASSERT_EQ(again.Run(script), 0);
  EXPECT_EQ(again.Read("d.txt"), run.Read("d.txt"));
}

// A new station's first run queues the general query; the housekeeping steps send it twice.
TEST(QueriesEndToEnd, FirstRunSendsTheGeneralQueryTwice) {
  testing::ScriptRun run;
  ASSERT_EQ(run.Run("line qx3ab-9\nline 1\nline 1200\nline\nline tapr\nline l\nline -5\nline\nline n\n"
                    "wait 60\ntncout out.txt\n"),
            0)
      << run.Read("stderr.txt");
  EXPECT_EQ(Count(run.Read("out.txt"), "?VELK?\r"), 2) << run.Read("out.txt");
}

TEST(QueriesEndToEnd, AWeatherStationAnswersTheWeatherQuery) {
  testing::ScriptRun run;
  WriteTncConfig(run.home(), '_');
  ASSERT_EQ(run.Run("wait 340\ntncout a.txt\n"
                    "tnc N0NEW>VELK,RELAY:?WX?\n"
                    "wait 16\ntncout b.txt\n"),
            0)
      << run.Read("stderr.txt");
  EXPECT_EQ(OwnPackets(run.Read("b.txt")).positions, OwnPackets(run.Read("a.txt")).positions + 1);
}

}  // namespace
}  // namespace velk
