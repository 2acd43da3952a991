// Typed positions: every accepted form, and the refusals with their reasons.
#include "protocol/position_entry.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Every form ends as one text: degrees and minutes to two decimals, with 38.97 becoming 38 degrees
// and 0.97 x 60 = 58.20 minutes. Without letters the sign decides, negative being south or west,
// while zero counts as N and W. A grid square stands for its centre: JO22 spans 52 to 53 N and 4
// to 6 E, giving 52 30 N, 5 E.
TEST(PositionEntry, AcceptsEveryForm) {
  struct Case { const char* typed; const char* text; };
  const Case cases[] = {
      {"38.97N 76.48W", "3858.20N/07628.80W"},
      {"38.97 -76.48", "3858.20N/07628.80W"},
      {"38.97,-76.48", "3858.20N/07628.80W"},
      {"38 58.2N 76 28.8W", "3858.20N/07628.80W"},
      {"3858.20N 07628.80W", "3858.20N/07628.80W"},
      {"3858.20n07628.80w", "3858.20N/07628.80W"},
      {"38 58.2 -76 28.8", "3858.20N/07628.80W"},
      {"33.5S 151.25E", "3330.00S/15115.00E"},
      {"-33.5 151.25", "3330.00S/15115.00E"},
      {"47.37N 8.54E", "4722.20N/00832.40E"},
      {"0 0", "0000.00N/00000.00W"},
      {"90N 180W", "9000.00N/18000.00W"},
      {"FM18lx", "3858.75N/07702.50W"},  // the centre of the subsquare
      {"fm18", "3830.00N/07700.00W"},
      {"[FN42", "4230.00N/07100.00W"},
      {"JO22", "5230.00N/00500.00E"},
  };
  for (const Case& c : cases) {
    const PositionEntry e = ParsePositionEntry(c.typed);
    EXPECT_TRUE(e.ok) << c.typed << ": " << e.why;
    EXPECT_EQ(e.text, c.text) << c.typed;
  }
  // The numbers use the opposite sign to typed longitudes: typing -76.48 means west, which is
  // +76.48 here.
  const PositionEntry e = ParsePositionEntry("38.97N 76.48W");
  EXPECT_NEAR(e.lat, 38.97, 1e-6);
  EXPECT_NEAR(e.lon, 76.48, 1e-6);  // west positive
}

TEST(PositionEntry, RefusesWithTheReason) {
  struct Case { const char* typed; const char* why; };
  // When both halves are out of range, the latitude is reported. ZZ99 has the shape of a grid
  // square and gets that reason, while FIELDDAY does not. A hemisphere letter on one half obliges
  // the other to have one, and a sign may not be combined with a letter.
  const Case cases[] = {
      {"91N 200W", "Latitude beyond 90 degrees"},
      {"45N 200W", "Longitude beyond 180 degrees"},
      {"abc", "Not a position"},
      {"FIELDDAY", "Not a position"},
      {"ZZ99", "Not a grid square (AA00 to RR99, then aa to xx)"},
      {"FM18zz", "Not a grid square (AA00 to RR99, then aa to xx)"},
      {"", "Not a position"},
      {"38.97", "Not a position"},
      {"38.97 -76.48 12", "Not a position"},
      {"38.97N 76.48", "The longitude needs its W or E"},
      {"38 61N 76 28W", "Minutes must be below 60"},
      {"-38.97N 76.48W", "No sign with N or S"},
      {"38.97W 76.48N", "Not a position"},
      {"38.5.1 76", "Not a position"},
      {"38.97N 76.48W!", "Not a position"},
  };
  for (const Case& c : cases) {
    const PositionEntry e = ParsePositionEntry(c.typed);
    EXPECT_FALSE(e.ok) << c.typed;
    EXPECT_EQ(e.why, c.why) << c.typed;
    // A refused entry leaves no partial text that could be taken for a position.
    EXPECT_TRUE(e.text.empty()) << c.typed;
  }
}

// A bare number takes its meaning from the function called: 47.37 as a latitude is north, 8.54 as
// a longitude is east. The result is that half alone, without the slash.
TEST(PositionEntry, OneCoordinateAtATime) {
  struct Case { const char* typed; bool latitude; const char* text; };
  const Case cases[] = {
      {"47.37N", true, "4722.20N"},    {"47.37", true, "4722.20N"},   {"-47.37", true, "4722.20S"},
      {"38 58.2N", true, "3858.20N"},  {"3858.20N", true, "3858.20N"}, {"07628.80W", false, "07628.80W"},
      {"76.48W", false, "07628.80W"},  {"-76.48", false, "07628.80W"}, {"8.54", false, "00832.40E"},
      {"076 28.8 W", false, "07628.80W"},
  };
  for (const Case& c : cases) {
    const PositionEntry e = c.latitude ? ParseLatitudeEntry(c.typed) : ParseLongitudeEntry(c.typed);
    EXPECT_TRUE(e.ok) << c.typed << ": " << e.why;
    EXPECT_EQ(e.text, c.text) << c.typed;
  }
  EXPECT_FALSE(ParseLatitudeEntry("FIELDDAY").ok);
  // A letter of the other axis is refused, not taken as a longitude.
  EXPECT_FALSE(ParseLatitudeEntry("47.37E").ok);
  EXPECT_EQ(ParseLatitudeEntry("91").why, "Latitude beyond 90 degrees");
  EXPECT_EQ(ParseLongitudeEntry("181W").why, "Longitude beyond 180 degrees");
  EXPECT_FALSE(ParseLongitudeEntry("").ok);
}

}  // namespace
}  // namespace velk
