// Monitor-line intake: header parse, status words, LATEST/ALL/DIGIS/HEARD upkeep, dispatch.
#include "protocol/intake.h"

#include <gtest/gtest.h>

#include "core/lists.h"
#include "core/text.h"
#include "intake_fixture.h"

namespace velk {
namespace {

using testing::IntakeFixture;

// Feeds single monitor lines to a fresh station and reads what they leave behind. A line goes
// through DoRcvPkt, which parses the header, decides whether the packet is wanted, updates the
// lists and sets the status word, and then to CommitPosition when a position is waiting; Feed
// joins the two, while the table of status words calls DoRcvPkt alone. Time and tones come from
// the fake platform, so tests move the clock and count the sounds. Later lines in a test often
// depend on the rows that earlier ones filled.
struct LineCase {
  const char* line;
  const char* status;     // status word after the line
  bool commit;            // a position waits to be committed
  const char* latest;     // LATEST text of N0CALL afterwards ("" = no LATEST row)
};

class StatusWords : public ::testing::TestWithParam<LineCase> {};

// Nothing is committed here: the waiting position is judged by its record, 80 characters wide when
// there is one and empty otherwise. The trace shows that a refused line, too, gets to the end of
// the intake.
TEST_P(StatusWords, EachLineEndsWithItsWord) {
  IntakeFixture f;
  const LineCase& c = GetParam();
  const IntakeResult r = DoRcvPkt(f.st, c.line);
  EXPECT_EQ(r.commit, c.commit) << c.line;
  EXPECT_EQ(r.record.size(), c.commit ? 80u : 0u);
  EXPECT_EQ(f.st.lists.status_word, c.status) << c.line;
  EXPECT_EQ(f.LatestText("N0CALL"), c.latest) << c.line;
  EXPECT_EQ(f.st.trace, "Finished RcvPkt");
}

const std::string kLong = "N0CALL>VELK:>" + std::string(256, 'x');  // a field of 257 characters

// A call of 10 characters before the ">" gives "No>:". A payload of one or two characters is
// refused, three are enough. For a timed position packet LATEST keeps the time and the comment but
// drops position, course and speed; with "|" in place of the "/" after the latitude, no position
// is recognised and the text is stored as sent.
INSTANTIATE_TEST_SUITE_P(
    Intake, StatusWords,
    ::testing::Values(
        LineCase{"N0CALL>VELK:>status text", "New:", false, ">status text"},
        LineCase{"cmd:N0CALL>VELK:>status text", "New:", false, ">status text"},
        LineCase{"N0CALL>VELK,WIDE*:!3859.11N/07629.15W>", "BCN:", true, ""},
        LineCase{"N0CALL>VELK:@092345z3859.11N/07629.15W>123/045/comment", "New:", true,
                 "@092345/comment"},
        LineCase{"N0CALL>VELK:@092345z3859.11N/07629.15W>123/045comment", "New:", true,
                 "@092345/comment"},  // no "/" after the speed: the comment follows it
        LineCase{"N0CALLXXXX>VELK:>status", "No>:", false, ""},
        LineCase{"AB>VELK:>status", "To?", false, ""},  // the ">" is looked for from position 4
        LineCase{"no header at all", "No>:", false, ""},
        LineCase{"N0CALL>BEACON:x", "Hdr?", false, ""},
        LineCase{"N0CALL>BEACON:xy", "Hdr?", false, ""},
        LineCase{"N0CALL>BEACON:xyz", "New:", false, "xyz"},
        LineCase{"N0CALL>BEACON no separator", "Hdr?", false, ""},
        LineCase{"N0CALL>ZZ:>not for us", "To?", false, ""},
        LineCase{"N3OWN>VELK,WIDE*:>own beacon", "My:", false, ""},
        LineCase{"N0CALL>VELK:@092345z3859.11N|07629.15W>", "New:", false,
                 "@092345z3859.11N|07629.15W>"},
        LineCase{"N0CALL>VELK:?VELK? all", "Ok>", false, ""},
        LineCase{"N0CALL>VELK:?WX? all", "Ok>", false, ""},
        LineCase{"N0CALL>VELK:#weather1234", "WX:", false, ""},
        LineCase{"N0CALL>VELK:*1234567890123", "WX:", false, ""},
        LineCase{"N0CALL>VELK:N3OWN    :hello", "Msg:", false, "NEW"},
        LineCase{"N0CALL>VELK:LEO      _092345z3859.11N/07629.15W>", "New:", true, "-092345/"},
        LineCase{"N0CALL>VELK:$GPRMC,1,2,3", "Add:", false, "NEW"},
        LineCase{"*** CONNECTED to N0CALL", "Hrd:", false, ""}));

TEST(Intake, LinesWithAFieldOver256AreIgnored) {
  IntakeFixture f;
  f.Feed(kLong);
  EXPECT_EQ(f.st.lists.status_word, "Long");
  EXPECT_EQ(f.LRow("N0CALL"), -1);
  // A long path makes no field long; a line longer than the intake takes is long whatever it holds.
  f.Feed("N0CALL>VELK" + std::string(600, ',') + ":>x");
  EXPECT_EQ(f.st.lists.status_word, "Long");
  // One "x" less makes a field of 256, the longest accepted. LATEST text starts at column 18 of
  // 120, which leaves room for 103 characters.
  f.Feed(kLong.substr(0, kLong.size() - 1));
  EXPECT_EQ(f.st.lists.status_word, "New:");
  EXPECT_EQ(f.LatestText("N0CALL"), Left(kLong.substr(12), 103));
}

TEST(Intake, OtherDestinationsAreWantedWhileOthrIsSelected) {
  IntakeFixture f;
  f.st.settings.packet_display = 0;
  f.Feed("N0CALL>ZZ:>any packet");
  EXPECT_EQ(f.st.lists.status_word, "BCN:");  // no ALL entry while "Othr" is selected
  EXPECT_EQ(f.LatestText("N0CALL"), ">any packet");
  EXPECT_EQ(f.st.lists.all_count, 0);
}

TEST(Intake, IgnoreModeWantsOnlySpclAndAcks) {
  IntakeFixture f;
  f.st.settings.ignore_mode = -1;
  f.Feed("N0CALL>VELK:>plain");
  EXPECT_EQ(f.st.lists.status_word, "To?");
  f.Feed("N0CALL>SPCL:>special");
  EXPECT_EQ(f.LatestText("N0CALL"), ">special");
  // An acknowledgement addressed to the own station passes even with a destination that is
  // otherwise not wanted.
  f.Feed("N0CALL>ZZ:N3OWN    :ack12");
  EXPECT_EQ(f.st.lists.status_word, "Msg:");
}

TEST(Intake, DigisRowMarksStationsHeardDirect) {
  IntakeFixture f;
  f.Feed("N0CALL>VELK,WIDE*:!3859.11N/07629.15W>");
  const int row = f.LRow("N0CALL");
  ASSERT_GT(row, 0);
  // The DIGIS row has the same index as the station's LATEST row, so the two lists must stay in
  // step.
  EXPECT_EQ(f.st.lists.digis[row], Fit(" N0CALL>VELK,WIDE*:", kDigisWidth));
  // Heard direct once: the mark stays when later packets come through a digipeater.
  f.Feed("N0CALL>VELK:>status");
  EXPECT_EQ(f.st.lists.digis[row], Fit("*N0CALL>VELK:", kDigisWidth));
  f.Feed("N0CALL>VELK,RELAY*:>status");
  EXPECT_EQ(f.st.lists.digis[row], Fit("*N0CALL>VELK,RELAY*:", kDigisWidth));
  // A "*" in the payload says nothing about the path.
  f.Feed("K2CD>VELK:>obj*ect");
  EXPECT_EQ(Left(f.st.lists.digis[f.LRow("K2CD")], 1), "*");
}

TEST(Intake, LatestAndAllKeepChangedTextsOnly) {
  IntakeFixture f;
  f.Feed("N0CALL>VELK:>first");
  EXPECT_EQ(f.st.lists.all_count, 1);
  EXPECT_EQ(RTrim(f.st.lists.all[1]), "N0CALL    151200 >first");
  // Cleared so that the repeat below can be shown to be silent: it refreshes the time in LATEST,
  // but adds no ALL row and sounds no tone.
  f.platform.tones.clear();
  f.st.stamps.ddhhmm = "151205";
  f.st.stamps.receive_stamp = "151205 ";
  f.Feed("N0CALL>VELK:>first");
  EXPECT_EQ(f.st.lists.status_word, "BCN:");
  EXPECT_EQ(f.st.lists.all_count, 1);
  EXPECT_EQ(Mid(f.st.lists.latest[f.LRow("N0CALL")], 11, 6), "151205");
  EXPECT_TRUE(f.platform.tones.empty());
  f.Feed("N0CALL>VELK:>second");
  EXPECT_EQ(f.st.lists.status_word, "New:");
  EXPECT_EQ(f.st.lists.all_count, 2);
  ASSERT_EQ(f.platform.tones.size(), 1u);
  EXPECT_EQ(f.platform.tones[0], "1200 3");
}

TEST(Intake, KnownStationPositionKeepsItsLatestText) {
  IntakeFixture f;
  f.Feed("N0CALL>VELK:>my status");
  // Only ddhhmm moves on, not receive_stamp, so the 151230 at the end shows which of them the
  // refresh uses. The first position's comment does not match the end of ">my status", so it
  // leaves even the time alone.
  f.st.stamps.ddhhmm = "151230";
  f.Feed("N0CALL>VELK:@092345z3859.11N/07629.15W>123/045/comment");
  EXPECT_EQ(f.st.lists.status_word, "Pos:");
  EXPECT_EQ(f.LatestText("N0CALL"), ">my status");
  EXPECT_EQ(Mid(f.st.lists.latest[f.LRow("N0CALL")], 11, 6), "151200");
  // A comment that matches the end of the LATEST text refreshes the time only.
  f.Feed("N0CALL>VELK:@092345z3859.11N/07629.15W>123/045/status");
  EXPECT_EQ(f.LatestText("N0CALL"), ">my status");
  EXPECT_EQ(Mid(f.st.lists.latest[f.LRow("N0CALL")], 11, 6), "151230");
}

TEST(Intake, OwnCallsignIsDecodedInMasterRole) {
  IntakeFixture f;
  f.Feed("N3OWN>VELK:>own beacon");
  EXPECT_EQ(f.st.lists.status_word, "My:");
  EXPECT_EQ(f.st.lists.latest_count, 0);
  // In role 1 the own packet is decoded, and its position replaces the one in P-List row 0.
  f.st.settings.role = 1;
  f.Feed("N3OWN>VELK:@092345z3859.11N/07629.15W>");
  EXPECT_EQ(f.st.lists.status_word, "Pos:");
  EXPECT_EQ(Mid(f.st.lists.plist[0], 26, 18), "3859.11N/07629.15W");
}

// The own packet coming back through a digipeater sets the interval straight to the longest
// period, 900 seconds, and counts the next position from now.
TEST(Intake, OwnPacketHeardBackInGridModeStretchesTheSchedule) {
  IntakeFixture f;
  f.st.settings.grid_mode = -1;
  f.st.settings.max_period_s = 900;
  f.Feed("N3OWN>VELK,RELAY*:>own beacon");
  EXPECT_EQ(f.st.intake.last_own_digipeat_s, f.platform.now);
  EXPECT_EQ(f.st.schedule.beacon_interval_s, 900);
  EXPECT_EQ(f.st.schedule.next_position_s, f.platform.now + 900);
  EXPECT_EQ(f.platform.tones.size(), 10u);
}

TEST(Intake, PingAlertsAtMostEvery15Seconds) {
  IntakeFixture f;
  auto alerts = [&] {
    int n = 0;
    for (auto& t : f.platform.tones) n += t.rfind("2500 ", 0) == 0;
    return n;
  };
  f.Feed("N0CALL>VELK:Ping! are you there");
  EXPECT_EQ(alerts(), 1);
  EXPECT_EQ(f.platform.tones.size(), 4u);
  EXPECT_EQ(f.LRow("N0CALL"), -1);
  // At 10 seconds the ping is stored as plain text without an alert. At 16 it sounds again,
  // although the second ping was only 6 seconds before: the time counts from the last alert.
  f.platform.now += 10;
  f.Feed("N0CALL>VELK:Ping! are you there");
  EXPECT_EQ(alerts(), 1);
  EXPECT_EQ(f.LatestText("N0CALL"), "Ping! are you there");
  f.platform.now += 6;
  f.Feed("N0CALL>VELK:Ping! again");
  EXPECT_EQ(alerts(), 2);
  f.st.settings.quiet = -1;
  // 20 seconds is past the limit, so it is the quiet setting that keeps this one silent.
  f.platform.now += 20;
  f.Feed("N0CALL>VELK:Ping! quiet");
  EXPECT_EQ(alerts(), 2);
}

TEST(Intake, IdPacketsFillOnlyNewStations) {
  IntakeFixture f;
  f.Feed("N0CALL>ID:N0CALL/R RELAY/D");
  EXPECT_EQ(f.LatestText("N0CALL"), "N0CALL/R RELAY/D");
  f.Feed("N0CALL>ID:changed id");
  EXPECT_EQ(f.st.lists.status_word, "ID: ");
  EXPECT_EQ(f.LatestText("N0CALL"), "N0CALL/R RELAY/D");
}

TEST(Intake, HeardCountsEveryAcceptedPacket) {
  IntakeFixture f;
  for (int i = 0; i < 3; ++i) f.Feed("N0CALL>VELK:>status");
  f.Feed("N0CALL>ZZ:>unwanted");
  EXPECT_EQ(f.st.lists.heard[1][f.LRow("N0CALL")], 3);
}

TEST(Intake, SsidTableAndSatfac) {
  IntakeFixture f;
  f.Feed("N0CALL>VELK:!VELK1<abcdefghijklmnopq");
  EXPECT_EQ(f.st.map.ssid_symbols, "abcdefghijklmnopq");
  // Too few characters after the "<" leave the 17 read before in place.
  f.Feed("N0CALL>VELK:!VELK1<short");
  EXPECT_EQ(f.st.map.ssid_symbols, "abcdefghijklmnopq");
  f.Feed("SATFAC>VELK:>sat");
  EXPECT_EQ(f.st.intake.last_satfac_s, f.platform.now);
}

TEST(Intake, WxQueryMovesTheWeatherStationsPositionReportWithinTenSeconds) {
  IntakeFixture f;
  f.st.schedule.next_position_s = 0;
  f.Feed("N0CALL>VELK:?WX?");
  EXPECT_EQ(f.st.schedule.next_position_s, 0);  // not a weather station
  // Column 44 of the own record is the symbol; "_" there makes the own station a weather station,
  // without which the query moved nothing.
  WriteAt(EditRow(f.st.lists.plist, 0), 44, "_");
  f.Feed("N0CALL>VELK:?WX?");
  EXPECT_GE(f.st.schedule.next_position_s, f.platform.now);
  EXPECT_LE(f.st.schedule.next_position_s, f.platform.now + 10);
}

TEST(Intake, MessagesAreHandledAndNmeaSentencesHandedUp) {
  IntakeFixture f;
  f.Feed("N0CALL>VELK:N3OWN    :hello{1");
  EXPECT_EQ(f.st.lists.status_word, "Msg:");
  EXPECT_EQ(f.last.handoff, Handoff::None);
  // A bare comma-separated GGA body becomes an NMEA sentence of the source, left for the GPS
  // intake with the position before it.
  f.Feed("N0CALL>VELK:123456,3859.11,N,07629.15,W,1,05");
  EXPECT_EQ(f.last.handoff, Handoff::Nmea);
  EXPECT_EQ(RTrim(f.last.nmea_call), "N0CALL");
  // nmea_offset counts from 0 and Mid from 1, hence the 1 added.
  EXPECT_EQ(Mid(f.last.line, f.last.nmea_offset + 1), "$GPGGA,123456,3859.11,N,07629.15,W,1,05");
}

TEST(Intake, VtgForAPendingFixGoesToThatStation) {
  IntakeFixture f;
  f.Feed("N0CALL>VELK:>status");
  f.Feed("N0CALL>VELK:!3859.11N/07629.15W>");
  // The VTG line has no header and names no station; this P-List row says whose course and speed
  // it carries.
  f.st.lists.pending_fix_station = f.PRow("N0CALL");
  f.Feed("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
  EXPECT_EQ(f.st.lists.status_word, "LN2:");
  EXPECT_EQ(f.st.lists.current, f.PRow("N0CALL"));
}

// The digit after the call becomes its SSID, with or without a blank before it. One mark stands
// for each hemisphere: "'" becomes "N/", "," becomes "S/", "(" becomes "W" and ")" becomes "E". A
// time of six digits gets "@" and "z"; 1512AB is not all digits, so it is dropped and "!" takes
// its place.
TEST(Intake, VelkDeLinesAreRewritten) {
  std::string line = "VELK DE N0CALL5/092345 3859.11'07629.15(>comment";
  ASSERT_TRUE(RewriteVelkDe(line));
  EXPECT_EQ(line, "N0CALL-5>VELK:@092345z3859.11N/07629.15W>comment");
  line = "VELK DE N0CAL 7/1512AB VELK 6.8a on line.";
  ASSERT_TRUE(RewriteVelkDe(line));
  EXPECT_EQ(line, "N0CAL-7>VELK:!VELK 6.8a on line.");
  line = "VELK DE N0CALL5!3859.11,07629.15)>x";
  ASSERT_TRUE(RewriteVelkDe(line));
  EXPECT_EQ(line, "N0CALL-5>VELK:!3859.11S/07629.15E>x");

  IntakeFixture f;
  f.Feed("VELK DE N0CALL5/092345 3859.11'07629.15(>comment");
  EXPECT_EQ(Mid(f.PRecord("N0CALL-5"), 18, 27), "@092345z3859.11N/07629.15W>");
}

// 12 is the length of the header, where the body begins. The second line ends before the
// longitude, and the third has a latitude so long that its comma is out of place; both are
// refused.
TEST(Intake, BareGgaNeedsTheCommasInTheirPlaces) {
  std::string line = "N0CALL>VELK:123456,3859.11,N,07629.15,W,1";
  EXPECT_TRUE(InsertBareGga(line, 12));
  EXPECT_EQ(line, "N0CALL>VELK:$GPGGA,123456,3859.11,N,07629.15,W,1");
  line = "N0CALL>VELK:123456,3859.11,N,";
  EXPECT_FALSE(InsertBareGga(line, 12));
  line = "N0CALL>VELK:123456,3859.1111111111,N,07629.15,W,1";
  EXPECT_FALSE(InsertBareGga(line, 12));
}

// The last of several destinations decides: VELK behind RELAY is accepted, VELK ahead of ZZZZ is
// not.
TEST(Intake, AeaHeadersTakeTheLastDestination) {
  IntakeFixture f;
  f.st.settings.aea = -1;
  f.Feed("N0CALL>RELAY>VELK:>via aea");
  EXPECT_EQ(f.LatestText("N0CALL"), ">via aea");
  f.Feed("K1AB>VELK>ZZZZ:>not wanted");
  EXPECT_EQ(f.st.lists.status_word, "To?");
}

TEST(Intake, ViewScreenShowsEachLineAndTheRing) {
  IntakeFixture f;
  std::array<std::string, kRawLineRing> ring;
  int next = 0;
  for (int i = 0; i < 15; ++i) {
    ring[next] = "LINE" + std::to_string(i);
    // 13 of the 15 lines stay: LINE13 and LINE14 go over LINE0 and LINE1, and next ends at 2, the
    // oldest slot, where the display has to begin.
    next = (next + 1) % kRawLineSlots;
  }
  ShowViewScreen(f.st, ring, next);
  EXPECT_EQ(f.st.screen, Screen::View);
  const std::string grid = TextGrid(f.platform.fb);
  // Oldest first: slots wrap, so LINE2 (the oldest kept) comes before LINE14.
  EXPECT_LT(grid.find(" LINE2\n"), grid.find(" LINE14\n"));
  EXPECT_EQ(grid.find("LINE1\n"), std::string::npos);
  EXPECT_NE(grid.find("VIEW MODE!"), std::string::npos);
  f.Feed("N0CALL>VELK:>seen on view");
  EXPECT_NE(TextGrid(f.platform.fb).find(" N0CALL>VELK:>seen on view"), std::string::npos);
}

TEST(Intake, StatusWordIsShownOnTheMonitorRow) {
  IntakeFixture f;
  f.platform.ports[kTncPort].open = true;
  f.platform.ports[kTncPort].modem = 1;  // DTR on: the line itself is shown from column 6
  f.Feed("N0CALL>VELK:>status text");
  const std::string grid = TextGrid(f.platform.fb);
  EXPECT_NE(grid.find(" New:N0CALL>VELK:>status text"), std::string::npos);
  // A hooked station keeps the monitor row for its own display.
  f.st.lists.hooked = 1;
  f.Feed("K1AB>VELK:>another");
  const std::string grid2 = TextGrid(f.platform.fb);
  size_t row25 = 0;
  // Passing bottom_row - 1 line ends leaves row25 at the start of the bottom row, so that row
  // alone is compared.
  for (int i = 1; i < f.st.display.bottom_row; ++i) row25 = grid2.find('\n', row25) + 1;
  EXPECT_EQ(grid2.substr(row25, grid2.find('\n', row25) - row25), " New:N0CALL>VELK:>status text");
}

}  // namespace
}  // namespace velk
