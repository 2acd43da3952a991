// Position report formats: text conversions, every received form, extension fields, the commit.
#include "protocol/position.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/lists.h"
#include "core/text.h"
#include "intake_fixture.h"
#include "protocol/intake.h"

namespace velk {
namespace {

using testing::IntakeFixture;

TEST(PositionText, MinutesAreCutNotRounded) {
  struct Case { double minutes; const char* text; };
  const Case cases[] = {
      {30, "30   "}, {15, "15   "}, {0.25, "00.25"}, {0.05, "00.05"}, {0.0, "00.00"},
      {5.5, "05.5 "}, {59.999, "59.99"}, {12.345, "12.34"}, {9.999, "09.99"}, {0.0999, "00.09"},
      {0.00001, "00.00"}, {59.99999999, "59.99"},
  };
  for (const Case& c : cases) EXPECT_EQ(MinutesText(c.minutes), c.text) << c.minutes;
}

TEST(PositionText, DegreesHemispheresAndZeroFill) {
  EXPECT_EQ(LatitudeText(-33.5), "3330   S");
  EXPECT_EQ(LongitudeText(-151.25), "15115   E");
  EXPECT_EQ(LatitudeText(0.05 / 60), "0000.05N");
  EXPECT_EQ(LongitudeText(76.5), "07630   W");
  EXPECT_EQ(LatitudeText(38 + 59.11 / 60), "3859.11N");
  EXPECT_EQ(LongitudeText(76 + 29.15 / 60), "07629.15W");
  // A whole negative degree is that degree and no minutes, not one less and 60 minutes.
  EXPECT_EQ(LatitudeText(-33), "3300.00S");
  EXPECT_EQ(LongitudeText(-151), "15100.00E");
  EXPECT_EQ(LatitudeText(0), "0000.00N");
}

TEST(PositionText, PlacedPositionsKeepBothDecimals) {
  EXPECT_EQ(PlacedPositionText(-33.5, -151.25), "3330.00S/15115.00E");
  EXPECT_EQ(PlacedPositionText(39.025, 76.52), "3901.50N/07631.20W");
  EXPECT_EQ(PlacedPositionText(38 + 59.11 / 60, 76 + 29.15 / 60), "3859.11N/07629.15W");
  EXPECT_EQ(PlacedPositionText(89.99999999, 0), "8959.99N/00000.00W");
}

TEST(PositionText, RecordToDegrees) {
  const std::string rec = Fit("N0CALL    151200 @092345z3330.00S/15115.00E>", 80);
  const RecordPosition p = TextToPosition(rec);
  EXPECT_DOUBLE_EQ(p.lat, -33.5);
  EXPECT_DOUBLE_EQ(p.lon, -151.25);
  EXPECT_EQ(p.marker, '@');
  EXPECT_EQ(p.symbol, '>');
  double lat, lon;
  PositionTextToDegrees("3859.1 n/07629   w", lat, lon);  // lenient: blanks end the number
  EXPECT_NEAR(lat, 38 + 59.1 / 60, 1e-9);
  EXPECT_NEAR(lon, 76 + 29.0 / 60, 1e-9);
}

TEST(Extension, FieldsAndCommentColumn) {
  auto rec = [](const std::string& sym_and_ext) {
    return Fit("N0CALL    151200 @092345z3859.11N/07629.15W" + sym_and_ext, 80);
  };
  Extension e = ReadExtension(rec(">123/045/comment"));
  EXPECT_TRUE(e.course_speed);
  EXPECT_EQ(e.course, 123);
  EXPECT_EQ(e.speed, 45);
  EXPECT_EQ(e.comment_col, 53);
  e = ReadExtension(rec(">1%3@045"));
  EXPECT_EQ(e.course, 0);
  EXPECT_EQ(e.speed, 45);
  e = ReadExtension(rec("l4101020"));
  EXPECT_EQ(e.speed, 1020);
  e = ReadExtension(rec("#PHG5130/digi"));
  EXPECT_EQ(e.phg, "PHG5130");
  EXPECT_FALSE(e.course_speed);
  EXPECT_EQ(ReadExtension(rec("#Pwr5130")).phg, "PHG5130");
  EXPECT_EQ(ReadExtension(rec("\\DFS2360/bearing")).phg, "DFS2360");
  EXPECT_EQ(ReadExtension(rec(">DFS2360")).phg, "");
  e = ReadExtension(rec(">just a comment"));
  EXPECT_FALSE(e.course_speed);
  EXPECT_EQ(e.comment_col, 45);
  EXPECT_EQ(DefaultPhg(rec(">123/045")), "PHG3020");
  EXPECT_EQ(DefaultPhg(rec(">hello")), "PHG3130");
  EXPECT_EQ(DefaultPhg(rec("_123/045")), "PHG3130");
  EXPECT_EQ(DefaultPhg(rec("\\000/000/090/123")), "PHG5230");
  e = ReadExtension(rec("\\000/000/090/123"));
  EXPECT_EQ(e.df_bearing, 90);
  EXPECT_EQ(e.df_nrq, "123");
}

struct FormCase {
  const char* line;
  const char* record;  // P-List record of the station, blanks on the right removed
};

class ReceivedForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(ReceivedForms, BecomeTheirRecord) {
  IntakeFixture f;
  const FormCase& c = GetParam();
  EXPECT_TRUE(f.Feed(c.line)) << c.line;
  EXPECT_EQ(f.st.lists.plist_count, 1);
  EXPECT_EQ(RTrim(f.st.lists.plist[1]), c.record) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReceivedForms,
    ::testing::Values(
        FormCase{"N0CALL>VELK:@092345z3859.11N/07629.15W>123/045comment",
                 "N0CALL    151200 @092345z3859.11N/07629.15W>123/045comment"},
        FormCase{"N0CALL>VELK:/092345/3859.11N\\07629.15Ek",
                 "N0CALL    151200 /092345/3859.11N\\07629.15Ek"},
        FormCase{"N0CALL>VELK:z092345z3330.00S/15115.00E-",
                 "N0CALL    151200 z092345z3330.00S/15115.00E-"},
        // A "!" in the comment of a time-stamped report is text, whatever follows it.
        FormCase{"N0CALL>VELK:@071230z3901.50N/07631.25W>on air!abcd.e",
                 "N0CALL    151200 @071230z3901.50N/07631.25W>on air!abcd.e"},
        FormCase{"N0CALL>VELK:Hello !3859.11N/07629.15W#",
                 "N0CALL    151200 !******/3859.11N/07629.15W#"},
        FormCase{"N0CALL>VELK:!3859.11N/07629.15W>088/010/mobile",
                 "N0CALL    151200 !******/3859.11N/07629.15W>088/010/mobile"},
        FormCase{"N0CALL>VELK:>status first !3859.11N/07629.15W- home",
                 "N0CALL    151200 !******/3859.11N/07629.15W- home"},
        FormCase{"N0CALL>VELK:[FM18LV]hello",
                 "N0CALL    151200 [FM18LV/3853.5 N/07702.7 W?hello"},
        FormCase{"N0CALL>VELK:[FM18]hi",
                 "N0CALL    151200 [FM18] /3810.  N/07622.  Wqhi"}));

TEST(ReceivedForms, NotPositions) {
  const char* lines[] = {
      "N0CALL>VELK:@092345z3859.11N|07629.15W>",   // "|" where the table character belongs
      "N0CALL>VELK:@092345z3859.11N/07629.15X>",   // no hemisphere letter
      "N0CALL>VELK:>3859.11N/07629.15W>",          // status, not a report form
      "N0CALL>VELK:[FMX8]bad square",
      "N0CALL>VELK:[ZZ99]off the globe",
      "N0CALL>VELK:!38",                          // a "!" at the very end
  };
  for (const char* line : lines) {
    IntakeFixture f;
    EXPECT_FALSE(f.Feed(line)) << line;
    EXPECT_EQ(f.st.lists.plist_count, 0) << line;
    EXPECT_NE(f.st.lists.status_word, "Pos:") << line;
  }
}

TEST(ReceivedForms, GarbledRecordsAreNotStored) {
  // A position text of anything but digits, blanks and points is none: no row is made for it.
  for (const char* line : {"N0CALL>VELK:@092345z38%9.11N/07629.15W>", "N0CALL>VELK:!3859.11N/076\xff" "9.15W>"}) {
    IntakeFixture f;
    EXPECT_FALSE(f.Feed(line)) << line;
    EXPECT_EQ(f.st.lists.plist_count, 0) << line;
  }
}

TEST(Compressed, DecodedIntoItsRewrittenLine) {
  IntakeFixture f;
  // Destination Q5PS6U carries 38 59.11 N, 76 29.15 W; the payload course 123, speed 45, current.
  std::string line = "N0CALL>Q5PS6U:\x1c`KOHWm";
  DecodeCompressed(f.st, line, 14, 8);
  EXPECT_EQ(line, "N0CALL>Q5PS6U:@151200/3859.11N/07629.15W.123/045/CVELK");

  // Not current, south, east, speed times ten; the rest after payload character 8 kept.
  line = "N0CALL>15PS6U:\x1c@KOJWE*tail";
  DecodeCompressed(f.st, line, 14, 8);
  EXPECT_EQ(line, "N0CALL>15PS6U:/******/3859.11S/07629.15E.123/050/CVELKtail");

  // Through the intake, with the station's SSID symbol.
  f.Feed("N0CALL-3>VELK:>hello");
  f.Feed("N0CALL-3>VELK:!0000.00N/00000.00W ");
  EXPECT_TRUE(f.Feed("N0CALL-3>Q5PS6U:\x1c`KOHWm"));
  EXPECT_EQ(RTrim(f.PRecord("N0CALL-3")),
            "N0CALL-3  151200 @151200/3859.11N/07629.15Wf123/045/CVELK");
}

// The destination is never a wanted one: the report is decoded with either packet display,
// and in IGNORE mode left alone like any other.
TEST(Compressed, DecodedWithEitherPacketDisplay) {
  struct Case { double display, ignore; bool stored; };
  for (const Case c : {Case{-1, 0, true}, Case{0, 0, true}, Case{-1, -1, false}}) {
    IntakeFixture f;
    f.st.settings.packet_display = c.display;
    f.st.settings.ignore_mode = c.ignore;
    EXPECT_EQ(f.Feed("N0CALL>Q5PS6U:\x1c`KOHWm"), c.stored) << c.display << " " << c.ignore;
    EXPECT_EQ(Mid(f.PRecord("N0CALL"), 26, 18), c.stored ? "3859.11N/07629.15W" : "");
  }
}

TEST(Compressed, ShortOrOddInputsStayInRange) {
  IntakeFixture f;
  std::string line = "N0>:\x1c";
  DecodeCompressed(f.st, line, 4, 4);
  EXPECT_EQ(Left(line, 4), "N0>:");
  line = std::string("N0CALL>\xff\xff\xff\xff\xff\xff:\x1c\xff\xff\xff\xff\xff\xff", 21);
  DecodeCompressed(f.st, line, 14, 8);
  // 0xff in the first destination byte reads as 199: the north (16) and west (8) bits are
  // clear, so the hemispheres are S and E; the fields keep their widths.
  EXPECT_EQ(Mid(line, 15 + 8 + 7, 1), "S");
  EXPECT_EQ(Mid(line, 15, 8 + 8 + 1 + 9), "@151200/0645.55S/16645.55E");
}

TEST(SsidSymbolTable, BySsidAndLatestBraces) {
  IntakeFixture f;
  f.st.lists.plist_count = 3;
  EditRow(f.st.lists.plist, 1) = Fit("N0CALL-3", 80);
  EditRow(f.st.lists.plist, 2) = Fit("N0CALL", 80);
  EditRow(f.st.lists.plist, 3) = Fit("N0CALL-9", 80);
  f.st.lists.latest_count = 1;
  EditRow(f.st.lists.latest, 1) = Fit("N0CALL-9  151200 {Y}text", 120);
  EXPECT_EQ(SsidSymbol(f.st, 1), "f");
  EXPECT_EQ(SsidSymbol(f.st, 2), "/");
  EXPECT_EQ(SsidSymbol(f.st, 3), "Y");
  EXPECT_EQ(SsidSymbol(f.st, 0), "-");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Every line of the demo's position traffic gives a position record in its station's row.
TEST(DemoTraffic, EachFormGivesAPosition) {
  std::ifstream in(std::string(VELK_SOURCE_DIR) + "/data/demo/positions-forms.ply");
  ASSERT_TRUE(in.good());
  IntakeFixture f;
  std::string text;
  int lines = 0;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    const std::string line = text.substr(text.find(' ') + 1);
    EXPECT_TRUE(f.Feed(line)) << line;
    const RecordPosition p = TextToPosition(f.st.lists.plist[f.st.lists.current]);
    EXPECT_NEAR(p.lat, 38.97, 0.5) << line;  // a four-character square is coarse
    EXPECT_NEAR(p.lon, 76.48, 0.5) << line;
    ++lines;
  }
  EXPECT_EQ(f.st.lists.plist_count, lines);
}

}  // namespace
}  // namespace velk
