// Tests of the own power/height/gain entry and the DF bearing and signal entry.
#include "screens/df_entry.h"

#include <gtest/gtest.h>

#include "core/lists.h"
#include "core/text.h"
#include "tests/core/prompt_station.h"

namespace velk {
namespace {

// Checks how typed answers become fixed-column fields of the own station's 80-column record. The
// tests put that record in row 0 of the P-List and queue the answers before calling the entry,
// which reads them in the order of its questions. EnterOwnPhg rewrites the row itself, while
// EnterDfBearing hands back a record for its caller to store. The bearing entry also changes
// shared state, namely the bearing timer and the own weather mode.
const std::string kOwn = Fit("N3ABC     151200 @151200/3858.20N/07628.80W-Home QTH on the Severn", 80);

struct PhgCase {
  std::vector<std::string> answers;  // power, height, gain, direction
  const char* field;
};

// Power is coded as its square root and height as doublings of 10 ft, both cut to whole numbers:
// 50 gives 7 and 160 gives 4. Direction counts steps of 45 degrees, so 90 gives 2 and 359 rounds
// to 8, while 0 stays 0.
TEST(DfEntry, OwnPhgFromTheAnswers) {
  const PhgCase cases[] = {
      {{"50", "160", "6", "90"}, "PHG7462"},
      {{"", "", "", ""}, "PHG3130"},                  // the defaults
      {{"lots", "high", "x", "north"}, "PHG3130"},    // not numbers: the defaults too
      {{"5000", "99999", "12.5", "359"}, "PHG9998"},  // at most 9; 359 degrees is north
      {{"-5", "-20", "0.5", "0"}, "PHG0000"},
  };
  for (const PhgCase& c : cases) {
    TestStation t;
    EditRow(t.st.lists.plist, 0) = kOwn;
    for (const std::string& a : c.answers) t.platform.Line(a);
    EnterOwnPhg(t.st);
    const std::string& own = t.st.lists.plist[0];
    // The eight-character field goes in at column 45 and pushes the old comment along to column
    // 53.
    EXPECT_EQ(Mid(own, 45, 8), std::string(c.field) + "/") << c.field;
    EXPECT_EQ(RTrim(Mid(own, 53)), "Home QTH on the Severn") << c.field;
    EXPECT_EQ(Left(own, 44), Left(kOwn, 44));
  }
}

struct BearingCase {
  const char* name;
  std::string own_rest;               // the own record from column 45
  double mag_var;
  std::vector<std::string> answers;   // bearing, quality, permanence, frequency
  const char* from_52;                // columns 52 on afterwards
  bool timer;
};

// An R bearing is added to the own course: 300 + 350 = 650, less 360 is 290. An M bearing gets the
// variation: 355 + 12 = 367, hence 007. The last digit of the second number is the quality, 8 if
// unanswered, but quality 9 writes 000. P in either case means permanent, so no timer runs.
TEST(DfEntry, BearingsWithTheirQualityAndFrequency) {
  const BearingCase cases[] = {
      {"true", "Home", 0, {"090", "", "", ""}, "/090/908/DF-BRG/QAL", true},
      {"relative", "300/010/Mobile", 0, {"45R", "5", "T", ""}, "/345/905/DF-BRG/QAL", true},
      {"relative past north", "300/010/Mobile", 0, {"350R", "8", "P", ""}, "/290/908/DF-BRG/QAL", false},
      {"magnetic", "Home", -10, {"90M", "9", "p", ""}, "/080/000/DF-BRG/QAL", false},
      {"magnetic past north", "Home", 12, {"355m", "3", "", "146.52"},
       "/007/903/DF-BRG/QAL on 146.52", true},
      {"relative dead ahead north", "000/010/Mobile", 0, {"0R", "", "", ""}, "/360/908/DF-BRG/QAL", true},
  };
  for (const BearingCase& c : cases) {
    TestStation t;
    std::string own = kOwn;
    // The spaces wipe out the comment of kOwn, which would otherwise remain behind the shorter
    // text.
    WriteAt(own, 45, c.own_rest + Spaces(40));
    EditRow(t.st.lists.plist, 0) = Fit(own, 80);
    t.st.settings.mag_var = c.mag_var;
    for (const std::string& a : c.answers) t.platform.Line(a);
    const DfEntry e = EnterDfBearing(t.st);
    EXPECT_TRUE(e.changed) << c.name;
    EXPECT_TRUE(e.bearing) << c.name;
    const std::string& rec = e.record;
    EXPECT_EQ(Mid(rec, 44, 1), "\\") << c.name;
    EXPECT_EQ(RTrim(Mid(rec, 52)), c.from_52) << c.name;
    EXPECT_EQ(t.st.df.bearing_timer, c.timer) << c.name;
    EXPECT_EQ(rec.size(), 80u);
  }
}

// Weather mode starts switched on because an accepted bearing turns it off; a refused one has to
// leave it alone, along with the row.
TEST(DfEntry, BadBearingsChangeNothing) {
  for (const char* answer : {"400", "abc", "R", "500R", "-10", "0.5", "12x"}) {
    TestStation t;
    EditRow(t.st.lists.plist, 0) = kOwn;
    t.st.settings.wx_mode = -1;
    t.platform.Line(answer);
    const DfEntry e = EnterDfBearing(t.st);
    EXPECT_FALSE(e.changed) << answer;
    EXPECT_EQ(t.st.lists.plist[0], kOwn) << answer;
    EXPECT_EQ(t.st.settings.wx_mode, -1) << answer;
    EXPECT_EQ(t.platform.Beeps(), 1) << answer;
    EXPECT_TRUE(t.platform.keys.empty()) << answer;  // no further questions
  }
}

TEST(DfEntry, OmniAnswerGivesTheSignalReport) {
  TestStation t;
  EditRow(t.st.lists.plist, 0) = kOwn;
  t.st.df.bearing_timer = true;
  // The empty bearing selects the signal report: strength 2, height 80 as three doublings of 10,
  // gain 6 and no direction make DFS2360.
  for (const char* a : {"", "2", "80", "6", ""}) t.platform.Line(a);
  const DfEntry e = EnterDfBearing(t.st);
  EXPECT_TRUE(e.changed);
  EXPECT_FALSE(e.bearing);
  const std::string& rec = e.record;
  EXPECT_EQ(Mid(rec, 44, 17), "\\DFS2360/000/000/");
  EXPECT_FALSE(t.st.df.bearing_timer);  // the next entry ends a temporary bearing
}

TEST(DfEntry, OmniAfterABearingClearsItsTagAndFrequency) {
  TestStation t;
  EditRow(t.st.lists.plist, 0) = kOwn;
  for (const char* a : {"120", "", "", "146.52"}) t.platform.Line(a);
  // Stored by the test itself, so that the second entry starts from a record with a tag and
  // frequency to clear.
  EditRow(t.st.lists.plist, 0) = EnterDfBearing(t.st).record;
  ASSERT_EQ(RTrim(Mid(t.st.lists.plist[0], 52)), "/120/908/DF-BRG/QAL on 146.52");
  for (const char* a : {"", "2", "80", "6", ""}) t.platform.Line(a);
  const DfEntry e = EnterDfBearing(t.st);
  EXPECT_EQ(RTrim(Mid(e.record, 44)), "\\DFS2360/000/000/");
}

TEST(DfEntry, BearingTurnsOwnWeatherReportingOff) {
  TestStation t;
  EditRow(t.st.lists.plist, 0) = kOwn;
  t.st.settings.wx_mode = -1;
  for (const char* a : {"120", "", "", ""}) t.platform.Line(a);
  EnterDfBearing(t.st);
  EXPECT_EQ(t.st.settings.wx_mode, 0);
  EXPECT_EQ(t.platform.Beeps(), 2);
  EXPECT_NE(t.platform.Row(23).find("Your WX reporting is NOW OFF."), std::string::npos);
}

}  // namespace
}  // namespace velk
