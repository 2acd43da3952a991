// Tests of station plotting: colour rules, age, filters, vectors, DF lines, labels.
#include "map/plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/lists.h"
#include "protocol/position.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

using maptest::MapStation;
using maptest::Record;

// Plots single station records on a test map and checks the outcome through pixel colours, text
// cells and the plot state that DrwUnit leaves behind. Cases build a fixed-column record with
// Record, patch columns with WriteAt where needed, set the clock and switches of a local
// MapStation, then call DrwUnit or a helper such as UnitColour, AgeHours or DfPattern. The colour
// rules run from a table of ColourCase rows without drawing. The last case fills the station list
// and runs a whole StationPass over it.
struct ColourCase {
  const char* name;
  char type;          // column 18
  char symbol;        // column 44
  const char* rest;   // from column 45
  // Handed to UnitColour unchanged. The rows use 0, 1 and 2; 2 gives the previous-place colour,
  // and 1 is paired with dx_mode.
  int mode;
  bool dx_mode;
  bool fade;
  const char* receipt;  // columns 10-17
  int colour;
};

// Empty on purpose: the MapStation is built inside the test body, so no setting carries over from
// one row to the next.
class UnitColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(UnitColours, FollowTheRecord) {
  const ColourCase& c = GetParam();
  MapStation s(38.97, 76.48, 16);
  // The clock stands at 15:00 on the 15th, so a receipt of 151500 has age zero and one of 151200
  // is three hours old.
  s.st->stamps.ddhhmm = "151500";
  // Settings hold -1 for on and 0 for off, so the bools are converted instead of assigned.
  s.st->settings.dx_mode = c.dx_mode ? -1 : 0;
  s.st->settings.fade = c.fade ? -1 : 0;
  // The last argument fills columns 18-25: the type character, then a time of 12:00 that is the
  // same in every row.
  std::string rec = Record("W3XYZ", "3858.20N", "07628.80W", c.symbol, c.rest,
                           std::string(1, c.type) + "151200/");
  // Fading goes by these receipt columns, not by the time in the record. Both fade rows carry
  // 151200 as their own time, yet the one received at 14:00 keeps colour 15 and the one received
  // at 12:00 turns 8.
  WriteAt(rec, 10, c.receipt);
  char symbol = c.symbol;
  EXPECT_EQ(UnitColour(*s.st, rec, c.mode, symbol), c.colour) << c.name;
}

// The eight blanks in the "raw" row leave columns 45-52 empty, which turns colour 15 into 7. The
// three alarm rows differ from plain weather only in their text, and temperature, wind or rain
// alone is enough to change 9 into 12.
INSTANTIATE_TEST_SUITE_P(
    Rules, UnitColours,
    ::testing::Values(
        ColourCase{"plain", '=', '>', "", 0, false, false, " 151500 ", 12},
        ColourCase{"previous place", '@', '>', "", 2, false, false, " 151500 ", 1},
        ColourCase{"raw", '@', '>', "        raw", 0, false, false, " 151500 ", 7},
        ColourCase{"time-stamped", '@', '>', "", 0, false, false, " 151500 ", 15},
        ColourCase{"bare", '!', '>', "", 0, false, false, " 151500 ", 15},
        ColourCase{"object", '*', '>', "", 0, false, false, " 151500 ", 13},
        ColourCase{"grid", '[', '>', "", 0, false, false, " 151500 ", 7},
        ColourCase{"no time", '/', '>', "", 0, false, false, " 151500 ", 7},
        ColourCase{"wx type", '_', '>', "", 0, false, false, " 151500 ", 6},
        ColourCase{"own object", '+', '>', "", 0, false, false, " 151500 ", 14},
        ColourCase{"dx mode new", '@', '>', "", 1, true, false, " 151500 ", 12},
        ColourCase{"weather", '@', '_', "", 0, false, false, " 151500 ", 9},
        ColourCase{"weather alarm", '@', '_', "220/004gT125", 0, false, false, " 151500 ", 12},
        ColourCase{"wind alarm", '@', '_', "220/104g", 0, false, false, " 151500 ", 12},
        ColourCase{"rain alarm", '@', '_', "220/004gT050 R99", 0, false, false, " 151500 ", 12},
        ColourCase{"digi", '@', '#', "WIDE", 0, false, false, " 151500 ", 10},
        ColourCase{"digi comment", '@', '#', "PHG5132 wide", 0, false, false, " 151500 ", 10},
        ColourCase{"faded", '@', '>', "", 0, false, true, " 151200 ", 8},
        ColourCase{"fresh with fade", '@', '>', "", 0, false, true, " 151400 ", 15}));

TEST(Plot, AgeHoursZonesAndWraps) {
  MapStation s;
  Station& st = *s.st;
  st.stamps.ddhhmm = "151300";
  st.settings.time_zone = -5;
  st.settings.pc_clock_utc = 0;
  EXPECT_NEAR(AgeHours(st, "@151200/"), 1, 1e-9);
  // 17:00 UTC plus the zone of -5 is 12:00 local, one hour before the 13:00 clock.
  EXPECT_NEAR(AgeHours(st, "@151700z"), 1, 1e-9);   // UTC field on a local clock: + zone
  EXPECT_NEAR(AgeHours(st, " 151230 "), 0.5, 1e-9);
  // From the 1st at 12:00 to the 15th at 13:00 is 337 hours, cut to the ceiling of 48.
  EXPECT_NEAR(AgeHours(st, "@011200/"), 48, 1e-9);  // clamped
  // The field is one hour ahead of the clock. It must not be taken for a time almost a month old,
  // which the clamp would turn into 48.
  EXPECT_NEAR(AgeHours(st, "@151400/"), 0, 1e-9);   // a little in the future: 0
  st.stamps.ddhhmm = "010100";
  // The stamps carry a day but no month, so day 31 seen on day 1 has to count as the day before:
  // 23:00 to 01:00 is two hours.
  EXPECT_NEAR(AgeHours(st, "@312300/"), 2, 1e-9);   // across the month end
  // The zone is still -5 from above. Local 12:00 minus -5 is 17:00 UTC, one hour before the new
  // clock.
  st.settings.pc_clock_utc = -1;
  st.stamps.ddhhmm = "151800";
  EXPECT_NEAR(AgeHours(st, "@151200/"), 1, 1e-9);   // local field on a UTC clock: - zone
}

// "DoL" selects by age, so the symbol test refuses it even for a vehicle. An empty filter passes
// nothing, which is why an unmarked entry stays hidden in the visibility test once show_all is 0.
TEST(Plot, FilterLists) {
  EXPECT_TRUE(PassesFilter('>', "DoM"));
  EXPECT_TRUE(PassesFilter('Y', "DoM"));
  EXPECT_FALSE(PassesFilter('_', "DoM"));
  EXPECT_TRUE(PassesFilter('_', "DoW"));
  EXPECT_TRUE(PassesFilter('$', "DoW"));
  EXPECT_FALSE(PassesFilter('^', "DoW"));
  EXPECT_FALSE(PassesFilter('-', "DoW"));
  EXPECT_FALSE(PassesFilter('>', "DoL"));
  EXPECT_TRUE(PassesFilter('#', "#"));
  EXPECT_FALSE(PassesFilter('#', "&"));
  EXPECT_FALSE(PassesFilter('#', ""));
}

// The '-' lands in type column 18 and suppresses the symbol as well as the vector that 090/030
// would otherwise bring.
TEST(Plot, KilledEntryDrawsNothing) {
  MapStation s(38.97, 76.48, 16);
  DrwUnit(*s.st, 0, Record("W3XYZ", "3858.20N", "07628.80W", '>', "090/030", "-151200/"), 0, "", 0, 0);
  EXPECT_EQ(s.NonZero(), 0);
  EXPECT_EQ(s.Row(14).find("W3XYZ"), std::string::npos);
}

TEST(Plot, OverlayTableCharacterIsDrawnOverTheSymbol) {
  std::string rec = Record("W3XYZ", "3858.20N", "07628.80W", '#');
  MapStation plain(38.97, 76.48, 16), overlaid(38.97, 76.48, 16);
  // Labels are off on both maps, so the difference in pixels comes from the overlay character in
  // column 34 alone.
  plain.st->map.features.calls = overlaid.st->map.features.calls = false;
  DrwUnit(*plain.st, 0, rec, 0, "", 0, 0);
  WriteAt(rec, 34, "S");
  DrwUnit(*overlaid.st, 0, rec, 0, "", 0, 0);
  EXPECT_NE(plain.fb().pixels, overlaid.fb().pixels);
  EXPECT_EQ(plain.NonZero() - overlaid.NonZero() > 0, true);  // black strokes over the filled digipeater
}

TEST(Plot, VisibilityFollowsShowAllMarksAndFilters) {
  const std::string rec = Record("W3XYZ", "3858.20N", "07628.80W", '>');
  MapStation s(38.97, 76.48, 16);
  s.st->settings.show_all = 0;
  DrwUnit(*s.st, 0, rec, 0, "", 0, 0);
  EXPECT_EQ(s.NonZero(), 0);
  // The fourth argument is the entry's mark; -1 shows it although show_all is off and the filter
  // is empty.
  DrwUnit(*s.st, 0, rec, -1, "", 0, 0);
  EXPECT_GT(s.NonZero(), 0);

  // Three hours old with fade on: grey, no label, and hidden under "DoL".
  MapStation f(38.97, 76.48, 16);
  f.st->stamps.ddhhmm = "151500";
  f.st->settings.fade = -1;
  f.st->settings.show_all = 0;
  DrwUnit(*f.st, 0, rec, 0, "DoL", 0, 0);
  EXPECT_EQ(f.NonZero(), 0);
  // The filter stays "DoL" and still refuses this entry, so show_all alone brings it back.
  f.st->settings.show_all = -1;
  DrwUnit(*f.st, 0, rec, 0, "DoL", 0, 0);
  EXPECT_GT(f.Count(8), 0);
  EXPECT_EQ(TextGrid(f.fb()).find("W3XYZ"), std::string::npos);

  MapStation p;  // no position at all
  // The entry is marked, so only the zero position keeps it off the map. A zero latitude with a
  // real longitude is still plotted, as the equator tests below rely on.
  DrwUnit(*p.st, 0, Record("W3XYZ", "0000.00N", "00000.00W", '>'), -1, "", 0, 0);
  EXPECT_EQ(p.NonZero(), 0);
}

TEST(Plot, CourseVectorLength) {
  MapStation s(0, 76.48, 64);  // at the equator cosLat is 1
  s.st->settings.dead_reckoning = 0;
  s.st->map.features.calls = false;  // the label's cells would cover the vector
  DrwUnit(*s.st, 0, Record("W3XYZ", "0000.00N", "07628.80W", '>', "0901050"), 0, "", 0, 0);
  const PlotState& ps = s.st->map.plot;
  // The digit standing where the slash would be counts as thousands, so 0901050 is course 090 at
  // speed 1050. The length is 9 x ln(speed + 2).
  EXPECT_NEAR(ps.x2 - ps.x, 9 * std::log(1052.0), 0.01);  // about 62.6 pixels east
  EXPECT_NEAR(ps.y2 - ps.y, 0, 1e-6);
  EXPECT_EQ(Point(s.fb(), static_cast<int>(ps.x) + 40, static_cast<int>(std::lround(ps.y))), 15);
}

TEST(Plot, DeadReckoningMovesAlongTheCourseUpToFourRanges) {
  MapStation s(0, 76.48, 64);
  Station& st = *s.st;
  st.stamps.ddhhmm = "151300";
  st.settings.dead_reckoning = -1;
  // Pixels per degree of longitude. On the equator 60 miles make one degree, so miles / 60 times
  // this gives the expected shift without a cosine.
  const double px_per_deg = st.map.S * st.map.A;
  const double x0 = ProjectLon(st, 76.48);
  DrwUnit(st, 0, Record("W3XYZ", "0000.00N", "07628.80W", '>', "090/060"), 0, "", 0, 0);
  EXPECT_NEAR(st.map.plot.x - x0, 60.0 / 60 * px_per_deg, 0.5);  // 60 mph for one hour
  EXPECT_GT(s.Count(11), 0);                                     // drawn in colour 11
  st.stamps.ddhhmm = "151500";
  // Three hours at 100 mph would be 300 miles; the cap is four times the map range of 64.
  DrwUnit(st, 0, Record("W3XYZ", "0000.00N", "07628.80W", '>', "090/100"), 0, "", 0, 0);
  EXPECT_NEAR(st.map.plot.x - x0, 256.0 / 60 * px_per_deg, 0.5);  // 300 miles cut to 4 x 64
}

TEST(Plot, DeadReckoningOfABareReportCountsFromItsReceipt) {
  MapStation s(0, 76.48, 64);
  Station& st = *s.st;
  st.settings.dead_reckoning = -1;
  const double px_per_deg = st.map.S * st.map.A;
  const double x0 = ProjectLon(st, 76.48);
  // The asterisks give no usable time, so the age has to come from the receipt columns, which
  // Record leaves at 151200.
  std::string rec = Record("W3XYZ", "0000.00N", "07628.80W", '>', "090/060", "!******/");
  st.stamps.ddhhmm = "151200";  // received just now: drawn where it was reported
  DrwUnit(st, 0, rec, 0, "", 0, 0);
  EXPECT_NEAR(st.map.plot.x, x0, 0.5);
  st.stamps.ddhhmm = "151230";  // half an hour after its receipt
  DrwUnit(st, 0, rec, 0, "", 0, 0);
  EXPECT_NEAR(st.map.plot.x - x0, 30.0 / 60 * px_per_deg, 0.5);
}

TEST(Plot, DfPatterns) {
  EXPECT_EQ(DfPattern(305), 0x03FFu);
  EXPECT_EQ(DfPattern(387), 0xFFFFu);
  EXPECT_EQ(DfPattern(200), 0u);
  EXPECT_EQ(DfPattern(1), 0x3u);
  auto df_pixels = [](const char* hits) {
    // A new map for each hits string keeps the counts of colour 14 apart.
    MapStation s(38.97, 76.48, 16);
    std::string rest = "DFS2360/090/";
    rest += hits;
    DrwUnit(*s.st, 0, Record("DF1", "3858.20N", "07628.80W", '\\', rest), 0, "", 0, 0);
    return s.Count(14);
  };
  EXPECT_EQ(df_pixels("200"), 0);
  const int solid = df_pixels("387"), dashed = df_pixels("305");
  EXPECT_GT(solid, 250);
  // The pattern is a 16-bit mask repeated along the line: 387 sets all 16 bits and 305 sets 10,
  // hence 10/16 of the solid count. The margin of 20 allows for a line ending partway through a
  // repeat.
  EXPECT_NEAR(dashed, solid * 10 / 16, 20);
}

TEST(Plot, LabelIsCutAtTheRightEdge) {
  auto label_row = [](double x, const std::string& call) {
    MapStation s(38.97, 76.48, 16);
    Station& st = *s.st;
    // Runs the projection backwards to place the station at pixel x. Longitude counts positive to
    // the west, so a point right of the centre at 320 needs a smaller value.
    const double lon = 76.48 - (x - 320) / (st.map.S * st.map.A);
    std::string rec = Record(call, "3858.20N", "07600.00W", '/');
    WriteAt(rec, 35, LongitudeText(lon));
    DrwUnit(st, 0, rec, 0, "", 0, 0);
    return s.Row(static_cast<int>(std::lround((175 + 1) / 14.0)));
  };
  // The label starts two text columns past the station's own: 600 / 8 = 75 gives 77. Only two
  // characters fit, because the last column stays free; at 616.5 the start is 79 and nothing fits.
  EXPECT_EQ(label_row(600, "W3LONGCAL"), Spaces(77) + "W3");
  EXPECT_EQ(label_row(616.5, "W3LONGCAL"), "");
  EXPECT_EQ(label_row(320, "W3LONGCAL"), Spaces(42) + "W3LONGCAL");
}

TEST(Plot, LabelSuppressions) {
  MapStation s(38.97, 76.48, 4);
  DrwUnit(*s.st, 0, Record("GRID1", "3858.20N", "07628.80W", '?'), 0, "", 0, 0);
  EXPECT_EQ(TextGrid(s.fb()).find("GRID1"), std::string::npos);
  MapStation t(38.97, 76.48, 16);
  t.st->pending_command = "*";
  t.st->settings.show_all = 0;
  DrwUnit(*t.st, 0, Record("W3XYZ", "3858.20N", "07628.80W", '>'), 0, "", 0, 0);
  EXPECT_GT(t.NonZero(), 0);  // "*" shows every entry
  EXPECT_EQ(TextGrid(t.fb()).find("W3XYZ"), std::string::npos);  // but labels only marked ones
  MapStation m(38.97, 76.48, 16);
  // The label of an 'm' symbol is the text between the braces, here 42, in place of the name.
  DrwUnit(*m.st, 0, Record("MP1", "3858.20N", "07628.80W", 'm', "mile {42}"), 0, "", 0, 0);
  EXPECT_NE(TextGrid(m.fb()).find("42"), std::string::npos);
  EXPECT_EQ(TextGrid(m.fb()).find("MP1"), std::string::npos);
}

TEST(Plot, AreaObjectCornersFromCourseAndSpeed) {
  MapStation s(38.97, 76.48, 1);
  Station& st = *s.st;
  // The digits read as 4, 05, 12 and 10. The offsets are squared, 05 to 25 north and 10 to 100
  // west, in hundredths of a minute, 6000 to the degree; 12 is the colour.
  DrwUnit(st, 0, Record("AREA", "3858.20N", "07628.80W", 'l', "4051210"), 0, "", 0, 0);
  const double lat = 38 + 58.2 / 60, lon = 76 + 28.8 / 60;
  const int x = static_cast<int>(std::lround(ProjectLon(st, lon)));
  const int y = static_cast<int>(std::lround(ProjectLat(st, lat)));
  const int x2 = static_cast<int>(std::lround(ProjectLon(st, lon + 100.0 / 6000)));
  const int y2 = static_cast<int>(std::lround(ProjectLat(st, lat + 25.0 / 6000)));
  EXPECT_LT(x2, x);  // west
  EXPECT_LT(y2, y);  // north
  EXPECT_EQ(Point(s.fb(), x2, y2), 12);
  // Halfway up the side that runs through the station's own longitude, so a pixel here shows an
  // edge and not just a corner.
  EXPECT_EQ(Point(s.fb(), x, (y + y2) / 2), 12);
  EXPECT_EQ(Point(s.fb(), (x + x2) / 2, (y + y2) / 2), 0);  // an outline box
}

TEST(Plot, StationPassDrawsEveryEntryAndFilteredList) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  EditRow(st.lists.plist, 0) = Record("OWN", "3858.20N", "07628.80W", '-');
  EditRow(st.lists.plist, 1) = Record("WX1", "3859.00N", "07630.00W", '_', "", "_151200/");
  EditRow(st.lists.plist, 2) = Record("CAR1", "3855.00N", "07625.00W", '>');
  // The count is the index of the last row, not the number of entries: rows 0 to 2 are filled and
  // CAR1 in row 2 must still be drawn.
  st.lists.plist_count = 2;
  // The mark appears as the '#' in column 10 of the listed line, after the name padded to nine
  // characters.
  st.lists.mark[2] = -1;
  StationPass(st);
  const std::string grid = TextGrid(s.fb());
  EXPECT_NE(grid.find("OWN"), std::string::npos);
  EXPECT_NE(grid.find("CAR1"), std::string::npos);
  EXPECT_NE(grid.find("WX1"), std::string::npos);
  EXPECT_GT(s.Count(9), 0);  // the weather symbol in colour 9
  st.map.plot.filter = "DoM";
  const auto lines = FilteredPListLines(st);
  // ASSERT stops the test here, so lines[0] is not read from an empty list.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 10), "CAR1     #");

  // "DoL": the entries heard within the last 2 hours, whatever their symbol.
  st.stamps.ddhhmm = "151500";
  // The receipt digits begin at column 11, after a leading blank. WX1 becomes one hour old while
  // the other two stay at three, outside the two-hour limit.
  WriteAt(EditRow(st.lists.plist, 1), 11, "151400");
  st.map.plot.filter = "DoL";
  const auto latest = FilteredPListLines(st);
  ASSERT_EQ(latest.size(), 1u);
  EXPECT_EQ(latest[0].substr(0, 9), "WX1      ");
}

}  // namespace
}  // namespace velk
