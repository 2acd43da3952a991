// Tests of the other position devices: ARNAV bursts, the DGPS relay and the STREETS.GPS output.
#include <gtest/gtest.h>

#include <filesystem>

#include "link/tnc.h"
#include "core/lists.h"
#include "nav/devices.h"
#include "platform/files.h"
#include "protocol/position.h"
#include "tests/nav/nav_fixture.h"

namespace velk::testing {
namespace {

const std::string kHeader = "N3ABC-5>VELK:";

TEST(Arnav, ABurstOverSeveralLinesBecomesOneReportAndAWaypoint) {
  NavFixture f;
  f.platform.ports[0].incoming = "BW 076 2900\rC123\rD045\r@ 12:34\rAb 01200\rWWPT01 N 38 5910 W 076 3000\r";
  std::string line = kHeader + "\x02" "AN 38 5820", follow_up;
  ASSERT_TRUE(ArnavBurst(f.st, line, 13, follow_up));
  // A station heard for the first time: the symbol of its SSID 5.
  EXPECT_EQ(line, kHeader + "@151200/3858.20N/07629.00WY123/045/A=001200/ARNAV data");
  EXPECT_EQ(follow_up, "WPT01>VELK:!3859.10N/07630.00WoWayPoint");
  EXPECT_EQ(f.st.trace, "Parsing these ARNAV ID's: ABCD@AW");
  EXPECT_TRUE(f.platform.ports[0].incoming.empty());
  // The report is an ordinary timestamped position.
  f.st.intake.record.clear();
  std::string cw;
  EXPECT_TRUE(DecodeReport(f.st, line, 13, Fit("N3ABC-5", 10), cw));
  EXPECT_EQ(Mid(f.st.intake.record, 26, 26), "3858.20N/07629.00WY123/045");
}

TEST(Arnav, DashesInTheCourseReadAsZeroAndAMissingLineGivesNoPosition) {
  NavFixture f;
  f.platform.ports[0].incoming = "AS 12 3456\rBE 123 4501\rC---\rD010\r";
  std::string line = kHeader + "\x02", follow_up;
  ASSERT_TRUE(ArnavBurst(f.st, line, 13, follow_up));
  f.st.lists.current = -1;
  line = "N3ABC>VELK:\x02";  // no SSID: "/", written "'"
  f.platform.ports[0].incoming = "AS 12 3456\rBE 123 4501\rC---\rD010\r";
  ASSERT_TRUE(ArnavBurst(f.st, line, 11, follow_up));
  EXPECT_EQ(line, "N3ABC>VELK:@151200/1234.56S/12345.01E'000/010/ARNAV data");
  EXPECT_TRUE(follow_up.empty());

  // No longitude line: the payload stays as it came; the packet after the burst is kept.
  NavFixture g;
  g.platform.ports[0].incoming = "C090\rK1XYZ>VELK:!3858.20N/07629.00W-\r";
  line = kHeader + "\x02" "AN 38 5820";
  const std::string before = line;
  EXPECT_FALSE(ArnavBurst(g.st, line, 13, follow_up));
  EXPECT_EQ(line, before);
  ASSERT_EQ(g.st.link.held_lines.size(), 1u);  // for the drain
  EXPECT_EQ(g.st.link.held_lines.front(), "K1XYZ>VELK:!3858.20N/07629.00W-");
}

TEST(Dgps, CorrectionsGoToTheGpsOnlyWithTheOptionAndNeverAsCommands) {
  NavFixture f;
  f.st.settings.gps_mode = -1;
  f.st.settings.second_port = "COM2:";
  const std::string data = "Q@AhOZYJ@lrG]ZB[MA@A";
  EXPECT_FALSE(DgpsRelay(f.st, data));  // option off
  f.st.settings.dgps = -1;
  EXPECT_TRUE(DgpsRelay(f.st, data));
  EXPECT_EQ(f.platform.ports[1].written, data);  // unchanged, no line end
  // With the option on, a receiver command and a binary message are both refused, and the bytes
  // written so far stay as they were.
  EXPECT_FALSE(DgpsRelay(f.st, Sentence("PMTK104")));      // would reset the receiver
  EXPECT_FALSE(DgpsRelay(f.st, std::string("\xB5\x62\x06\x04", 4)));
  EXPECT_EQ(f.platform.ports[1].written, data);
}

TEST(Streets, TheNewestFiftyRowsWithAPositionAreWritten) {
  NavFixture f;
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "velk-streets-test";
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  f.st.home = home;
  f.st.lists.plist_count = 60;
  for (int row = 1; row <= 60; ++row) {
    const std::string call = "K" + std::to_string(row);
    const std::string pos = row == 59 ? "0000.00N/00000.00W" : "3858.20N/07629.00W";
    EditRow(f.st.lists.plist, row) = Fit(Fit(call, 10) + "151200 @151200/" + pos + ">", kPListWidth);
  }
  EditRow(f.st.lists.plist, 60) = Fit(Fit("K60", 10) + "151200 @151200/4807.03N/01131.00E#", kPListWidth);
  WriteStreets(f.st);
  std::vector<std::string> lines;
  ASSERT_EQ(ReadLines(home / "STREETS.GPS", lines), 0);
  ASSERT_EQ(lines.size(), 49u);  // rows 11 to 60 but row 59, which has no position
  EXPECT_EQ(lines.front(), " 38.97 -76.48333  Type> K11      ");  // east positive
  EXPECT_EQ(lines.back(), " 48.11717  11.51667  Type# K60      ");
  EXPECT_EQ(f.st.loop.last_nmea_poll_s, f.platform.now);
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace velk::testing
