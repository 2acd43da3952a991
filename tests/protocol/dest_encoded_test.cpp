// The destination-encoded position: latitude and bits in the destination, longitude, course and speed, altitude.
#include "protocol/dest_encoded.h"

#include <gtest/gtest.h>

#include <string>

namespace velk {
namespace {

// Worked by hand: 38 deg 58.79' N, 76 deg 28.80' W, course 251, speed 23 knots, 61 m, En Route.
// Destination digits 3 8 5 8 7 9: "S" (bit 1, 3), "X" (1, 8), "5" (0, 5) give the bits 110,
// "En Route"; "X" (north, 8), "7" (no 100, 7), "Y" (west, 9).
// Longitude: "h" 104 - 28 = 76 degrees; "8" 56 - 28 = 28 minutes; "l" 108 - 28 = 80 hundredths.
// Speed and course: "n" 110 - 28 = 82, "<" 60 - 28 = 32, "O" 79 - 28 = 51: speed 82*10 + 32/10
// = 823, less 800 = 23; course (32 mod 10)*100 + 51 = 251.
// Altitude "\"4T}": (1, 19, 51) = 8281 + 1729 + 51 = 10061, less 10000 = 61 m = 200 feet.
constexpr const char* kDest = "SX5X7Y";
constexpr const char* kBody = "h8ln<O>/\"4T}hello";

TEST(DestEncoded, PositionCourseSpeedAltitudeAndStatus) {
  ReportParts p;
  int bits = -1;
  ASSERT_TRUE(DecodeDestEncoded(kDest, kBody, p, bits));
  EXPECT_EQ(p.latitude, "3858.79N");
  EXPECT_EQ(p.table, '/');
  EXPECT_EQ(p.longitude, "07628.80W");
  EXPECT_EQ(p.symbol, '>');
  EXPECT_EQ(p.course, 251);
  EXPECT_EQ(p.speed, 23);
  EXPECT_TRUE(p.has_altitude);
  EXPECT_EQ(p.altitude_ft, 200);
  EXPECT_EQ(bits, 6);
  EXPECT_EQ(p.words, "En Route");
  EXPECT_EQ(p.comment, "hello");
}

TEST(DestEncoded, EveryLayoutOfTheStatusText) {
  struct Case {
    const char* rest;      // after the eight bytes
    const char* comment;
    bool altitude;         // 61 m when set
  };
  const Case cases[] = {
      {"", "", false},
      {"hello", "hello", false},
      {" hello", "hello", false},
      {">hello=", "hello", false},
      {">hello^", "hello", false},
      {"]\"4T}hello=", "hello", true},
      {"`\"4T}hello_\"", "hello", true},
      {"`hello_ ", "hello", false},
      {"'hello|3", "hello", false},
      {"'\"4T}|!!!!|", "", true},
      {"`1A2F hello", "hello", false},
      {"'0A1B2C3D4E", "", false},
      {"hello |!\"#$%&|", "hello", false},
      {"]hello", "hello", false},
      {"hello=", "hello=", false},  // no mark: the text is as sent
  };
  for (const Case& c : cases) {
    ReportParts p;
    int bits = 0;
    ASSERT_TRUE(DecodeDestEncoded(kDest, std::string("h8ln<O>/") + c.rest, p, bits)) << c.rest;
    EXPECT_EQ(p.comment, c.comment) << c.rest;
    EXPECT_EQ(p.has_altitude, c.altitude) << c.rest;
    EXPECT_EQ(p.latitude + p.longitude, "3858.79N07628.80W") << c.rest;
  }
}

TEST(DestEncoded, HemispheresLongitudeDegreesAndMinutes) {
  struct Case { const char* dest; const char* body; const char* lat; const char* lon; int course, speed; int bits; };
  const Case cases[] = {
      // "SSU" bits 111 Off Duty; "1" south; "U" +100; "7" east. "O" 79-28 = 51 + 100 = 151;
      // "(" 12 minutes; ">" 34. "l" 80, "N" 50, "v" 90: speed 805 - 800 = 5, course 0*100 + 90.
      {"SSU1U7", "O(>lNvk/", "3351.57S", "15112.34E", 90, 5, 7},
      // "q" 113-28 = 85 + 100 = 185: 180-189 less 80 = 105 degrees.
      {"SSU1U7", "q(>lNvk/", "3351.57S", "10512.34E", 90, 5, 7},
      // "{" 123-28 = 95 + 100 = 195: 190-199 less 190 = 5 degrees.
      {"SSU1U7", "{(>lNvk/", "3351.57S", "00512.34E", 90, 5, 7},
      // Minutes 60 and over take 60 off: "t" 116-28 = 88 = 28 minutes.
      {kDest, "htln<O>/", "3858.79N", "07628.80W", 251, 23, 6},
      // "A"-"K" give a bit 1 as "P"-"Z" do ("D" is 3: bits 100); digits in places 1-3 give
      // 000, Emergency.
      {"D85X7Y", "h8ln<O>/", "3858.79N", "07628.80W", 251, 23, 4},
      {"385X7Y", "h8ln<O>/", "3858.79N", "07628.80W", 251, 23, 0},
      // Course of 400 and over takes 400 off: "R" 82-28 = 54, "1" 49-28 = 21: speed 820 + 5
      // less 800 = 25; course 4*100 + 21 = 421, less 400 = 21.
      {kDest, "h8lnR1>/", "3858.79N", "07628.80W", 21, 25, 6},
  };
  for (const Case& c : cases) {
    ReportParts p;
    int bits = -1;
    ASSERT_TRUE(DecodeDestEncoded(c.dest, c.body, p, bits)) << c.dest << " " << c.body;
    EXPECT_EQ(p.latitude, c.lat) << c.body;
    EXPECT_EQ(p.longitude, c.lon) << c.body;
    EXPECT_EQ(p.course, c.course) << c.body;
    EXPECT_EQ(p.speed, c.speed) << c.body;
    EXPECT_EQ(bits, c.bits) << c.dest;
    EXPECT_EQ(p.words, DestEncodedStatus(c.bits));
  }
  EXPECT_STREQ(DestEncodedStatus(0), "Emergency");
  EXPECT_STREQ(DestEncodedStatus(7), "Off Duty");
}

TEST(DestEncoded, AmbiguityInTheDestination) {
  // "L" (blank, no 100) and "Z" (blank, west) in places 5 and 6: two blanks, the 1-minute box.
  ReportParts p;
  int bits = -1;
  ASSERT_TRUE(DecodeDestEncoded("SX5XLZ", "h8ln<O>/", p, bits));
  EXPECT_EQ(p.latitude, "3858.50N");
  EXPECT_EQ(p.longitude, "07628.50W");
  // Four blanks: the 1-degree box.
  ASSERT_TRUE(DecodeDestEncoded("SXKZLZ", "h8ln<O>/", p, bits));
  EXPECT_EQ(p.latitude, "3830.00N");
  EXPECT_EQ(p.longitude, "07630.00W");
  // A blank that leaves a digit after it is no ambiguity.
  EXPECT_FALSE(DecodeDestEncoded("SX5L7Y", "h8ln<O>/", p, bits));
}

TEST(DestEncoded, BadInputGivesNoPosition) {
  ReportParts p;
  int bits = 0;
  const std::string body = kBody;
  for (size_t n = 0; n < 8; ++n) EXPECT_FALSE(DecodeDestEncoded(kDest, body.substr(0, n), p, bits)) << n;
  EXPECT_TRUE(DecodeDestEncoded(kDest, body.substr(0, 8), p, bits));
  EXPECT_FALSE(p.has_altitude);
  for (const char* dest : {"SX5X7", "", "SX5X7YZ", "SX5M7Y", "sx5x7y"})
    EXPECT_FALSE(DecodeDestEncoded(dest, kBody, p, bits)) << dest;
  for (size_t i = 0; i < 6; ++i) {  // a byte below 28 anywhere in the first six
    std::string b = body;
    b[i] = 27;
    EXPECT_FALSE(DecodeDestEncoded(kDest, b, p, bits)) << i;
  }
  EXPECT_FALSE(DecodeDestEncoded(kDest, "\xff" "8ln<O>/", p, bits));  // 227 degrees
  EXPECT_FALSE(DecodeDestEncoded(kDest, "h\x94ln<O>/", p, bits));     // 120 minutes, less 60
  EXPECT_FALSE(DecodeDestEncoded(kDest, "h8\x90n<O>/", p, bits));     // 116 hundredths
  EXPECT_FALSE(DecodeDestEncoded(kDest, "h8ln<O>|", p, bits));        // no table character
  EXPECT_FALSE(DecodeDestEncoded("SX5X7Y", "h8ln<O\x01/", p, bits));  // no symbol code
  EXPECT_FALSE(DecodeDestEncoded("9X5X7Y", "h8ln<O>/", p, bits));     // 98 degrees north
  // Course and speed out of range leave the position without them.
  ASSERT_TRUE(DecodeDestEncoded(kDest, "h8l\xff<O>/", p, bits));
  EXPECT_EQ(p.course, -1);
  EXPECT_EQ(p.speed, -1);
}

}  // namespace
}  // namespace velk
