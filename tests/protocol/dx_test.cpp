// DX-cluster lines: spot placing by grid, prefix and database, filters, duplicates, mail listings, bad lines.
#include "protocol/dx.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/lists.h"
#include "protocol/position.h"
#include "tests/protocol/intake_fixture.h"

namespace velk {
namespace {

// A small prefix table in the file's form, unsorted, with broken lines among the records.
const std::vector<std::string> kTable = {
    "JA,36,-138", "#1,43,72", "*3,44,79", "K,38,92", "KH6,21,157", "KH7,38,92",
    "#:,0,0",     "#3,40,77", "ZS,-29,-24", "[,0,0",
    "broken line", "TOOLONG,1,1", "G,53,x", ",5,5", "DL,51,-10,7",
    "END,0,0",    "F,46,-2",
};

// Holds a station in DX mode with the small table already parsed, so a test can hand a cluster
// line straight to DoDxLine and then look at the lists. A fresh fixture matters because a line
// seen before is not handled again.
struct DxFixture : testing::IntakeFixture {
  DxFixture() {
    st.settings.dx_mode = -1;
    // Marked as read so that a lookup uses the table parsed here and does not go to the home
    // directory for it.
    st.dx.table_read = true;
    ParseDxPrefixes(st.dx, kTable);
  }
  // A spot line as a cluster sends it: frequency right-aligned to column 24, the call at 27,
  // the comment at 40 and the time at 71.
  static std::string Spot(const std::string& freq, const std::string& call,
                          const std::string& comment) {
    std::string s = Fit("DX de W3LPL:", 16);
    // Right keeps the last 8 characters, so "144300.0" just fits and a longer frequency would lose
    // its first digits.
    s += Right(Spaces(8) + freq, 8) + "  " + Fit(call, 13) + Fit(comment, 31) + "1234Z";
    return s;
  }
  DxOutcome Line(const std::string& info, std::string& record) {
    // The header is 14 characters long (7 + 1 + 5 + 1), and DoDxLine is given that length to find
    // the info; if the header changes, the 14 must follow.
    const std::string line = "W3LPL-5>N3OWN:" + info;
    return DoDxLine(st, line, 14, "N3OWN", record);
  }
};

void Degrees(const std::string& record, double& lat, double& lon) {
  const RecordPosition p = TextToPosition(record);
  lat = p.lat;
  lon = p.lon;
}

// United States calls become "#" and their digit, Canadian ones "*" and theirs. KH6 and AH6 calls
// stay whole so that they can find an entry of their own, and a long foreign call is cut to 9
// characters. KAAA, with no digit, still gets a key.
TEST(DxPrefix, KeysByCallArea) {
  const std::pair<const char*, const char*> cases[] = {
      {"W1AW", "#1"},     {"WA1ABC", "#1"}, {"K3LR", "#3"},     {"AA1ZZ", "#1"},
      {"N0CALL", "#0"},   {"VE3ABC", "*3"}, {"va7xyz", "*7"},   {"KH6ABC", "KH6ABC"},
      {"AH6XX", "AH6XX"}, {"JA1XYZ", "JA1XYZ"}, {"ZS6ABCDEFGH", "ZS6ABCDEF"}, {"KAAA", "#A"},
  };
  for (const auto& [call, key] : cases) EXPECT_EQ(DxPrefixKey(call), key) << call;
}

// Of the 17 lines, 10 are stored and 5 skipped: no commas, too long a prefix, a number that does
// not read, an empty prefix, a field too many. END closes the table, so F after it is neither
// stored nor counted as skipped.
TEST(DxPrefix, TableSkipsBrokenLinesSortsAndStopsAtEnd) {
  DxState dx;
  EXPECT_EQ(ParseDxPrefixes(dx, kTable), 10);
  EXPECT_EQ(dx.table_lines_skipped, 5);
  for (int i = 1; i < dx.table_count; ++i) EXPECT_LT(dx.table[i - 1].prefix, dx.table[i].prefix);
  for (int i = 0; i < dx.table_count; ++i) EXPECT_NE(dx.table[i].prefix, "F");  // after END
}

// The search goes by character order alone, so the entry found need not belong to the call: KL7A
// falls between KH7 and ZS and gets KH7. "#0" sorts before the first entry, "#1", and gets a null
// pointer, shown here as an empty prefix.
TEST(DxPrefix, LastEntryNotGreaterThanTheKey) {
  DxState dx;
  ParseDxPrefixes(dx, kTable);
  const std::pair<const char*, const char*> cases[] = {
      {"*3", "*3"}, {"#1", "#1"}, {"JA1XYZ", "JA"}, {"KH6ABC", "KH6"}, {"KL7A", "KH7"},
      {"#Q", "#:"}, {"ZS6ABC", "ZS"}, {"}}}}", "["}, {"!!!!", ""}, {"#0", ""},
  };
  for (const auto& [key, entry] : cases) {
    const DxPrefix* e = FindDxPrefix(dx, key);
    EXPECT_EQ(e ? e->prefix : "", entry) << key;
  }
}

// JA is at 36, -138, so the offsets span 34 to 38 and -141 to -135. The checks are exact, so the
// draws must be enough to reach both ends of both ranges.
TEST(DxPrefix, LookupOffsetsWithinTwoAndThreeDegreesAndBlanksTheDecimals) {
  DxFixture f;
  double min_lat = 99, max_lat = -99, min_lon = 999, max_lon = -999;
  for (int i = 0; i < 200; ++i) {
    const std::string pos = DxPrefixLookup(f.st, "JA1XYZ");
    ASSERT_EQ(pos.size(), 19u);
    // The decimal point goes blank together with the hundredths.
    EXPECT_EQ(Mid(pos, 6, 3), "   ");
    EXPECT_EQ(Mid(pos, 16, 3), "   ");
    double lat, lon;
    PositionTextToDegrees(Mid(pos, 2, 18), lat, lon);
    min_lat = std::min(min_lat, lat), max_lat = std::max(max_lat, lat);
    min_lon = std::min(min_lon, lon), max_lon = std::max(max_lon, lon);
  }
  EXPECT_EQ(min_lat, 34);
  EXPECT_EQ(max_lat, 38);
  EXPECT_EQ(min_lon, -141);
  EXPECT_EQ(max_lon, -135);
  // Entries without a place, and keys the table has none for, give nothing.
  for (const char* key : {"#Q", "}}}}", "!!!!", "@@@"}) EXPECT_EQ(DxPrefixLookup(f.st, key), "") << key;
}

TEST(DxPrefix, MissingTableIsReportedOnceAndPlacesNothing) {
  DxFixture f;
  // A fresh state drops the table the fixture parsed, so the first lookup tries to read the file
  // and fails. The second must not raise the error count again.
  f.st.dx = DxState{};
  f.st.home = "/nonexistent-velk-home";
  EXPECT_EQ(DxPrefixLookup(f.st, "JA1XYZ"), "");
  EXPECT_NE(f.st.last_error, 0);
  const int errors = f.st.error_count;
  EXPECT_EQ(DxPrefixLookup(f.st, "JA1XYZ"), "");
  EXPECT_EQ(f.st.error_count, errors);
}

TEST(DxSpot, GridSquareInTheCommentPlacesAtThatSquare) {
  DxFixture f;
  std::string record;
  const DxOutcome out = f.Line(DxFixture::Spot("14025.0", "K1ABC", "FN42 loud"), record);
  ASSERT_TRUE(out.placed);
  EXPECT_EQ(Left(record, 10), "K1ABC     ");
  EXPECT_EQ(Mid(record, 11, 7), "151200 ");
  EXPECT_EQ(Mid(record, 18, 8), "[FN42] /");
  EXPECT_EQ(Mid(record, 44, 1), "q");
  EXPECT_EQ(RTrim(Mid(record, 45)), "FN42 loud                      1234Z");
  double lat, lon;
  Degrees(record, lat, lon);
  // The field FN starts at 80 W, 40 N; 4 steps of 2 degrees east and 2 steps of 1 degree north
  // give the corner 72 W, 42 N. West is positive here, and the strict bounds want a place inside
  // the square, not on its edge.
  EXPECT_TRUE(lat > 42 && lat < 43 && lon > 70 && lon < 72) << lat << " " << lon;
  EXPECT_EQ(f.st.lists.current, f.PRow("K1ABC"));
  EXPECT_EQ(f.st.lists.all_count, 1);
}

// The ALL list is refilled to n rows before each spot, the last time to its limit. The count goes
// into the comment because a repeated line would be dropped as already handled.
TEST(DxSpot, ShownAtOnceWhenTheAllListIsFull) {
  DxFixture f;
  f.st.display.bottom_row = 25;
  for (int n : {1, 77, kListMaxEntries}) {
    Lists& l = f.st.lists;
    l.all_count = 0;
    while (l.all_count < n) {
      ++l.all_count;
      EditRow(l.all, l.all_count) = Fit("OLD" + std::to_string(l.all_count - 1), kLatestWidth);
    }
    std::string record;
    const std::string spot = DxFixture::Spot("14025.0", "K1ABC", "FN42 spot " + std::to_string(n));
    f.Line(spot, record);
    EXPECT_NE(TextGrid(f.platform.fb).find(RTrim(spot)), std::string::npos) << n;
  }
}

TEST(DxSpot, WithoutGridPlacedByPrefixTable) {
  const struct {
    const char* call;
    double lat, lon;
  } cases[] = {{"VE3XYZ", 44, 79}, {"W1XYZ", 43, 72}, {"JA1ABC", 36, -138}, {"KH6QQ", 21, 157}};
  for (const auto& c : cases) {
    DxFixture f;
    std::string record;
    ASSERT_TRUE(f.Line(DxFixture::Spot("7025.0", c.call, "cq dx"), record).placed) << c.call;
    EXPECT_EQ(Mid(record, 18, 8), "*ByCall/");
    EXPECT_EQ(Mid(record, 44, 1), "c");
    double lat, lon;
    Degrees(record, lat, lon);
    // The tolerance is the random offset of the prefix lookup: 2 degrees of latitude, 3 of
    // longitude.
    EXPECT_LE(std::fabs(lat - c.lat), 2) << c.call;
    EXPECT_LE(std::fabs(lon - c.lon), 3) << c.call;
  }
}

// An "iota" in the comment changes the symbol, not how the place is found. ZZ99 looks like a
// square, but the first two letters run from A to R, so the spot is placed by its call.
TEST(DxSpot, IotaSymbolAndBadGridFallsBackToThePrefix) {
  DxFixture f;
  std::string record;
  ASSERT_TRUE(f.Line(DxFixture::Spot("14260.0", "JA6ABC", "iota AS-012"), record).placed);
  EXPECT_EQ(Mid(record, 44, 1), "i");
  EXPECT_EQ(Mid(record, 18, 8), "*ByCall/");
  ASSERT_TRUE(f.Line(DxFixture::Spot("14025.0", "JA1ABC", "ZZ99 odd"), record).placed);
  EXPECT_EQ(Mid(record, 18, 8), "*ByCall/");
  EXPECT_EQ(Mid(record, 44, 1), "c");
}

// Filter 1 passes 28025.0 and drops 144300.0; filter 2 passes both and drops 7025.0. Text that is
// no number passes with 0 but not with 1.
TEST(DxSpot, BandFilters) {
  const struct {
    const char* freq;
    double filter;
    bool placed;
  } cases[] = {
      {"144300.0", 1, false}, {"144300.0", 2, true}, {"144300.0", 0, true},
      {"28025.0", 1, true},   {"28025.0", 2, true},  {"7025.0", 2, false},
      {"abcdefgh", 1, false}, {"abcdefgh", 0, true},
  };
  for (const auto& c : cases) {
    DxFixture f;
    f.st.settings.dx_band_filter = c.filter;
    std::string record;
    const DxOutcome out = f.Line(DxFixture::Spot(c.freq, "JA1ABC", "cq"), record);
    EXPECT_EQ(out.placed, c.placed) << c.freq << " " << c.filter;
    EXPECT_EQ(f.st.lists.all_count, 1) << c.freq << " " << c.filter;  // listed either way
    EXPECT_EQ(f.PRow("JA1ABC") > 0, c.placed) << c.freq << " " << c.filter;
  }
}

TEST(DxSpot, SameLineTwiceIsHandledOnce) {
  DxFixture f;
  std::string record;
  const std::string spot = DxFixture::Spot("14025.0", "JA1ABC", "cq");
  EXPECT_TRUE(f.Line(spot, record).placed);
  EXPECT_FALSE(f.Line(spot, record).placed);
  EXPECT_EQ(f.st.lists.all_count, 1);
}

TEST(DxSpot, BadLinesPlaceNothingAndStoreNothingOutOfWidth) {
  const char* bad[] = {
      "DX de W3LPL:  14025.0  JA",                               // cut short
      "DX de ",                                                  // kind only
      "DX de W3LPL:     14025.0  !!!!!!       cq",               // punctuation call
      "DX de W3LPL:     14025.0  @@@@@@       cq",               // no table entry
      "DX de W3LPL:     14025.0  JA1ABC%      cq",               // not a callsign
  };
  for (const char* info : bad) {
    DxFixture f;
    std::string record;
    EXPECT_FALSE(f.Line(info, record).placed) << info;
    EXPECT_EQ(f.st.lists.plist_count, 0) << info;
    EXPECT_LE(f.st.lists.all_count, 1) << info;
    for (int i = 0; i < kListRows; ++i) EXPECT_LE(f.st.lists.all[i].size(), static_cast<size_t>(kLatestWidth));
  }
  DxFixture f;
  std::string record;
  // The extra characters run on past the cut, so the trimmed ALL row has exactly the DX line
  // width.
  const std::string longest = DxFixture::Spot("14025.0", "JA1ABC", "cq") + std::string(200, 'x');
  EXPECT_TRUE(f.Line(longest, record).placed);
  EXPECT_EQ(record.size(), static_cast<size_t>(kPListWidth));
  EXPECT_EQ(RTrim(f.st.lists.all[1]).size(), static_cast<size_t>(kDxLineWidth));
}

// The cluster user is the line's destination. The own call stays in LATEST row 0, while the new
// call K9USR gets a row; in both cases current_latest must not move, since it stands for the row
// of the line itself.
TEST(DxSpot, ClusterUserNotedInLatestWithoutTakingTheLinesRow) {
  DxFixture f;
  f.st.lists.current_latest = 0;
  std::string record;
  f.Line(DxFixture::Spot("14025.0", "JA1ABC", "cq"), record);
  const int row = f.LRow("N3OWN");
  EXPECT_EQ(row, 0);
  EXPECT_EQ(f.st.lists.current_latest, 0);
  DxFixture g;
  g.st.lists.current_latest = -1;
  DoDxLine(g.st, "W3LPL-5>K9USR:" + DxFixture::Spot("14025.0", "JA1ABC", "cq"), 14, "K9USR", record);
  ASSERT_GT(g.LRow("K9USR"), 0);
  EXPECT_EQ(g.LatestText("K9USR"), "DXcluster user");
  EXPECT_EQ(g.st.lists.current_latest, -1);
}

TEST(DxSpot, StationsHeardInDxModeAreClusterUsersThroughTheIntake) {
  DxFixture f;
  f.st.settings.packet_display = 0;  // "Othr", as DX mode sets it
  // A mail-listing line: nothing but the cluster's mail list takes its text.
  std::string mail(60, ' ');
  // Indexes 36 and 45 are columns 37 and 46, where a listing has the "-" of its date and the "Z"
  // of its time, as in "12-Jan 1234Z" from column 35.
  mail.replace(0, 9, "   12 QX9");
  mail[36] = '-';
  mail[45] = 'Z';
  f.Feed("QX1CL-5>QX1US:" + mail);
  ASSERT_GT(f.LRow("QX1CL-5"), 0);
  EXPECT_EQ(f.LatestText("QX1CL-5"), "DXcluster user");
  // A spot sent to a user: the user is one too.
  f.Feed("QX1CL-5>QX1US:" + DxFixture::Spot("14025.0", "JA1ABC", "cq"));
  EXPECT_EQ(f.LatestText("QX1US"), "DXcluster user");
  f.st.settings.dx_mode = 0;
  f.Feed("QX1NW>VELK:>status");
  EXPECT_EQ(f.LatestText("QX1NW"), ">status");
}

TEST(DxSpot, AnnouncementsListedNotPlacedAndTalkGoesToMail) {
  DxFixture f;
  std::string record;
  EXPECT_FALSE(f.Line("WWV de W0ABC <18Z> : SFI=150 A=5 K=1", record).placed);
  EXPECT_EQ(f.st.lists.all_count, 1);
  EXPECT_FALSE(f.Line("To ALL de K1ABC: QRV 40m tonight\a\a", record).placed);
  EXPECT_EQ(f.st.lists.all_count, 2);
  const int m = f.st.lists.mail_index;
  ASSERT_GT(m, 0);
  // The bell characters at the end of the line are not kept in the mail text.
  EXPECT_EQ(RTrim(f.st.lists.mail[m]), "K1ABC>ALL  QRV 40m tonight");
}

TEST(DxSpot, DatabaseUserAndLocation) {
  DxFixture f;
  std::string record;
  f.Line("User         : K1ABC", record);
  EXPECT_EQ(f.st.dx.user_call, "K1ABC");
  ASSERT_TRUE(f.Line("Location     : 41 43 N 072 43 W", record).placed);
  EXPECT_EQ(RTrim(record), "K1ABC     151200 *DXbase/4143.  N/07243.  W? From Cluster Database");
  // "xxxx" means that no user is waiting, so a later location cannot fall to the wrong call.
  EXPECT_EQ(f.st.dx.user_call, "xxxx");
  // A location without a user before it, or one that does not read, places nothing.
  EXPECT_FALSE(f.Line("Location     : 41 43 N 072 43 W", record).placed);
  f.Line("User         : K1ABC", record);
  EXPECT_FALSE(f.Line("Location     : 4x 43 N 072 43 Q", record).placed);
  EXPECT_FALSE(f.Line("Location     : 41", record).placed);
}

TEST(DxMail, ListingLinesKeptOnceOldestDropsWhenFull) {
  DxFixture f;
  // Columns: message 1-6, size 10-13, to 17-22, from 27-32, date 35-40, time 42-46, subject 48.
  std::string line = Spaces(60);
  WriteAt(line, 3, "1234");
  WriteAt(line, 10, "567");
  WriteAt(line, 17, "ALL");
  WriteAt(line, 27, "W1AW");
  WriteAt(line, 35, "12-Jan 1234Z DX news");
  line = RTrim(line);
  EXPECT_TRUE(DxMailLine(f.st, line));
  // A repeat still returns true, because the line is a listing, but it adds no row.
  EXPECT_TRUE(DxMailLine(f.st, line));
  EXPECT_EQ(f.st.lists.dx_count, 1);
  EXPECT_EQ(RTrim(f.st.lists.digis[1]), line);
  // The numbers run from 0000 to 0082, so with 1234 there are 84 messages for 78 rows: 1234 and
  // 0000 to 0004 drop out.
  for (int i = 0; i < kListMaxEntries + 5; ++i) {
    std::string other = line;
    WriteAt(other, 3, Right("0000" + IntText(i), 4));
    DxMailLine(f.st, other);
  }
  EXPECT_EQ(f.st.lists.dx_count, kListMaxEntries);
  EXPECT_EQ(Mid(f.st.lists.digis[kListMaxEntries], 3, 4), "0082");
  // The housekeeping step's order: descending, the highest message number first.
  SortDxMail(f.st);
  EXPECT_EQ(Mid(f.st.lists.digis[1], 3, 4), "0082");
  EXPECT_EQ(Mid(f.st.lists.digis[kListMaxEntries], 3, 4), "0005");
  EXPECT_FALSE(DxMailLine(f.st, "a line that is not a listing"));
  f.st.settings.dx_mode = 0;
  EXPECT_FALSE(DxMailLine(f.st, line));
}

TEST(DxSpot, MorseTextOfAPrefixPlacing) {
  DxFixture f;
  // The call is cut to 6 characters, a trailing ".0" is not sent, and the point in 144.300 is sent
  // as "R".
  const struct {
    const char* freq;
    const char* sent;
  } cases[] = {{"14025.0", "JA1ABC AT 14025"}, {"7025.0", "JA1ABC AT 7025"},
               {"144.300", "JA1ABC AT 144R300"}, {"1296000", "JA1ABC AT 1296000"}};
  f.st.settings.cw_freq = -1;
  for (const auto& c : cases)
    EXPECT_EQ(DxCwText(f.st, DxFixture::Spot(c.freq, "JA1ABCDEF", "")), c.sent) << c.freq;
  f.st.settings.cw_freq = 0;
  EXPECT_EQ(DxCwText(f.st, DxFixture::Spot("14025.0", "JA1ABC", "")), "JA1ABC");
  f.st.settings.cw_enabled = -1;
  std::string record;
  EXPECT_EQ(f.Line(DxFixture::Spot("14025.0", "JA1ABC", "cq"), record).cw, "JA1ABC");
  // A spot placed by its square has the square sent in place of the call.
  EXPECT_EQ(f.Line(DxFixture::Spot("14025.0", "K1ABC", "FN42 x"), record).cw, "FN42");
}

}  // namespace
}  // namespace velk
