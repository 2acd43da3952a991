// Position texts of today's reports (overlays, ambiguity) and their time fields.
#include <gtest/gtest.h>

#include <string>

#include "core/lists_state.h"
#include "core/settings_state.h"
#include "protocol/ambiguity.h"
#include "protocol/time_fields.h"

namespace velk {
namespace {

TEST(Ambiguity, BlanksPutTheStationInTheMiddleOfTheirBox) {
  struct Case { const char* in; int blanks; bool ok; const char* out; };
  const Case cases[] = {
      {"3858.79N/07628.80W", 0, true, "3858.79N/07628.80W"},
      // One blank hundredths digit: the 0.1-minute value stands (as a station cutting 58.7 sends it).
      {"3858.7 N/07628.80W", 1, true, "3858.7 N/07628.80W"},
      {"3858.  N/07628.80W", 2, true, "3858.50N/07628.50W"},   // 1-minute box
      {"385 .  N/0762 .  W", 3, true, "3855.00N/07625.00W"},   // 10-minute box
      {"38  .  S\\151  .  E", 4, true, "3830.00S\\15130.00E"}, // 1-degree box
      {"3858.  n/07628.  w", 2, true, "3858.50n/07628.50w"},
      {"3 58.79N/07628.80W", -1, false, "3 58.79N/07628.80W"},  // a blank among the digits that stay
      {"38 8.79N/07628.80W", -1, false, "38 8.79N/07628.80W"},
      {"3858. 9N/07628.80W", -1, false, "3858. 9N/07628.80W"},
      {"3858.79X/07628.80W", -1, false, "3858.79X/07628.80W"},
      {"3858.  N/07 28.  W", 2, false, "3858.  N/07 28.  W"},  // the longitude's degrees
  };
  for (const Case& c : cases) {
    std::string p = c.in;
    EXPECT_EQ(AmbiguityBlanks(std::string(c.in).substr(0, 8)), c.blanks) << c.in;
    EXPECT_EQ(ResolveAmbiguity(p), c.ok) << c.in;
    EXPECT_EQ(p, c.out) << c.in;
  }
}

TEST(Ambiguity, PositionTextFormAndTableCharacters) {
  for (const char* ok : {"3858.79N/07628.80W", "3858.79N\\07628.80E", "3858.79N107628.80W",
                         "3858.79NS07628.80W", "3858.7 N/07628.  W", "38  .  N/076  .  W"})
    EXPECT_TRUE(PositionTextForm(ok)) << ok;
  for (const char* bad : {"3858.79N|07628.80W", "3858.79Na07628.80W", "3858.79N/0762880W ",
                          "3858.79N/07628.80X", "3858.79N/07 28.80W", "3858.79N/07628.8"})
    EXPECT_FALSE(PositionTextForm(bad)) << bad;
}

TEST(TimeFields, DayHourMinuteAndHourMinuteSecond) {
  struct Case { const char* field; const char* utc; bool ok; const char* out; };
  const Case cases[] = {
      {"092345z", "151200", true, "092345z"},
      {"092345/", "151200", true, "092345/"},
      {"123456h", "151200", true, "151234z"},   // today's day, the seconds dropped
      {"235959h", "151200", true, "152359z"},   // 11 h 59 ahead: still today
      {"235500h", "150010", true, "142355z"},   // more than 12 hours ahead: yesterday
      {"000500h", "152350", true, "160005z"},   // more than 12 hours behind: tomorrow
      {"235500h", "010010", true, "002355z"},   // the day before day 1 is day 0, as the stamps have it
      {"246000h", "151200", false, ""},
      {"126000h", "151200", false, ""},
      {"12a456h", "151200", false, ""},
      {"123456x", "151200", false, ""},
      {"123456", "151200", false, ""},
      {"322345z", "151200", false, ""},
      {"092460z", "151200", false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(ReadTimeField(c.field, c.utc, out), c.ok) << c.field;
    if (c.ok) { EXPECT_EQ(out, c.out) << c.field; }
  }
}

TEST(TimeFields, UtcFromTheStampsAndTheClockSettings) {
  struct Case { const char* local; double zone; double utc_clock; double hf; const char* utc; };
  const Case cases[] = {
      {"151200", -5, 0, 0, "151700"},
      {"152100", -5, 0, 0, "160200"},
      {"010100", 3, 0, 0, "002200"},
      {"151200", 5.5, 0, 0, "150630"},
      {"151200", -5, -1, 0, "151200"},  // the PC clock keeps UTC
      {"151200", -5, 0, -1, "151200"},  // an HF station's stamps are UTC
      {"151200", 1e30, 0, 0, "141200"}, // a broken zone counts as a day at most
  };
  for (const Case& c : cases) {
    TimeStamps stamps;
    stamps.ddhhmm = c.local;
    Settings s;
    s.time_zone = c.zone;
    s.pc_clock_utc = c.utc_clock;
    s.hf = c.hf;
    EXPECT_EQ(UtcDdhhmm(stamps, s), c.utc) << c.local << " " << c.zone;
  }
}

}  // namespace
}  // namespace velk
