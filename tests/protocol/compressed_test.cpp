// The base-91 compressed position: position, overlays, course and speed, altitude, range, bad text.
#include "protocol/compressed.h"

#include <gtest/gtest.h>

#include <string>

namespace velk {
namespace {

// Worked by hand. Latitude ":hu(" is (25, 71, 84, 7) in base 91: y = 25*753571 + 71*8281 +
// 84*91 + 7 = 19434877; 90 - y/380926 = 38.979915 = 38 deg 58.7949' (cut: 58.79).
// Longitude ";/x2" is (26, 14, 87, 17): x = 19716714; -180 + x/190463 = -76.480083 (east
// positive) = 76 deg 28.8050' west (cut: 28.80).
constexpr const char* kPosition = "/:hu(;/x2>";

struct Case {
  const char* cst;          // the characters c s T
  int course, speed;        // -1: none
  bool altitude;
  long altitude_ft;
  const char* words;
};

TEST(Base91Compressed, PositionAndTheThreeReadingsOfCsT) {
  const Case cases[] = {
      // c "7" is 22: course 88; s "E" is 36: 1.08^36 - 1 = 14.97 knots.
      {"7EG", 88, 15, false, 0, ""},
      // T "Q" is 48 = 0x30: (48 & 0x18) is 0x10, altitude. c "M" 44, s "!" 0:
      // 1.002^(44*91) = 1.002^4004 = 2980.97 feet.
      {"M!Q", -1, -1, true, 2981, ""},
      // c "{": range 2 * 1.08^(s-33); s "5" is 20: 2 * 4.661 = 9.32 miles.
      {"{5G", -1, -1, false, 0, "RNG0009"},
      // c blank: nothing.
      {"  G", -1, -1, false, 0, ""},
      // c "!" is 0: course 0; s "!" 0: 1.08^0 - 1 = 0 knots.
      {"!!G", 0, 0, false, 0, ""},
      // s out of range: c s carry nothing, the position stands.
      {"7\x7fG", -1, -1, false, 0, ""},
  };
  for (const Case& c : cases) {
    ReportParts p;
    const std::string body = std::string(kPosition) + c.cst + "comment";
    ASSERT_TRUE(DecodeBase91Position(body, p)) << c.cst;
    EXPECT_EQ(p.latitude, "3858.79N");
    EXPECT_EQ(p.table, '/');
    EXPECT_EQ(p.longitude, "07628.80W");
    EXPECT_EQ(p.symbol, '>');
    EXPECT_EQ(p.course, c.course) << c.cst;
    EXPECT_EQ(p.speed, c.speed) << c.cst;
    EXPECT_EQ(p.has_altitude, c.altitude) << c.cst;
    if (c.altitude) { EXPECT_EQ(p.altitude_ft, c.altitude_ft); }
    EXPECT_EQ(p.words, c.words) << c.cst;
    EXPECT_EQ(p.comment, "comment");
  }
}

TEST(Base91Compressed, TableCharactersAndOverlays) {
  struct T { char in; bool ok; char table; };
  const T tables[] = {{'/', true, '/'}, {'\\', true, '\\'}, {'a', true, '0'}, {'j', true, '9'},
                      {'S', true, 'S'}, {'k', false, 0},    {'5', false, 0},   {'|', false, 0}};
  for (const T& t : tables) {
    ReportParts p;
    std::string body = std::string(kPosition) + "7EG";
    body[0] = t.in;
    EXPECT_EQ(CompressedTable(t.in), t.ok) << t.in;
    EXPECT_EQ(DecodeBase91Position(body, p), t.ok) << t.in;
    if (t.ok) { EXPECT_EQ(p.table, t.table); }
  }
}

TEST(Base91Compressed, BadTextGivesNoPosition) {
  ReportParts p;
  const std::string good = std::string(kPosition) + "7EG";
  ASSERT_TRUE(DecodeBase91Position(good, p));
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(DecodeBase91Position(good.substr(0, n), p)) << n;
  // A position character beyond "{" (90), and the largest values, off the globe.
  EXPECT_FALSE(DecodeBase91Position("/:h|(;/x2>7EG", p));
  EXPECT_FALSE(DecodeBase91Position("/:hu(;/x \x80" "7EG", p));
  EXPECT_FALSE(DecodeBase91Position("/{{{{;/x2>7EG", p));   // 90 - 180.02: south of the pole
  EXPECT_FALSE(DecodeBase91Position("/:hu({{{{>7EG", p));   // 180.04 east
  EXPECT_FALSE(DecodeBase91Position("/:hu(;/x2\x01" "7EG", p));  // no symbol code
  // The smallest values: the north pole and 180 degrees west.
  ASSERT_TRUE(DecodeBase91Position("/!!!!!!!!>7EG", p));
  EXPECT_EQ(p.latitude, "9000.00N");
  EXPECT_EQ(p.longitude, "18000.00W");
}

}  // namespace
}  // namespace velk
