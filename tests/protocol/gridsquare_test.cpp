// Grid squares decoded into position text.
#include "protocol/gridsquare.h"

#include <gtest/gtest.h>

#include "core/station.h"
#include "protocol/position.h"

namespace velk {
namespace {

// Decodes bracketed grid squares with parseGdSq, whose last argument spreads the place inside the
// square through its character codes: D and C shift the longitude, B and A the latitude. A square
// that does not read gives an empty position.
TEST(GridSquare, FourCharacterSquareWithJitter) {
  Station st;
  const GridSquare g = parseGdSq(st, "x[FM18]rest", 1, "ABCD");
  // 76.28125 W, 38.21875 N: minutes 16.875 and 13.125, the hundredths blanked.
  EXPECT_EQ(g.position, "/3813.  N/07616.  W");
  EXPECT_EQ(g.symbol, "qrest");  // the comment keeps its case
  EXPECT_EQ(g.size, 128);
  EXPECT_EQ(st.trace, "GS done");
}

TEST(GridSquare, SixCharacterSquare) {
  Station st;
  const GridSquare g = parseGdSq(st, "[fm18lv]", 0, "ABCD");
  // lon 78 - 55/60 - 0.02 - (68+67-110)/1200, lat 38 + 52.5/60 + 0.01 + (66+65-110)/2400.
  double lat, lon;
  PositionTextToDegrees(g.position.substr(1), lat, lon);
  // One minute is allowed because the text carries whole minutes only, the hundredths being blank.
  EXPECT_NEAR(lat, 38 + 52.5 / 60 + 0.01 + 21.0 / 2400, 1.0 / 60);
  EXPECT_NEAR(lon, 78 - 55.0 / 60 - 0.02 - 25.0 / 1200, 1.0 / 60);
  EXPECT_EQ(g.position.size(), 19u);
  EXPECT_EQ(g.position[7], ' ');
  EXPECT_EQ(g.position[17], ' ');
  EXPECT_EQ(g.symbol, "?");
  EXPECT_EQ(g.size, 8);
}

TEST(GridSquare, InvalidSquares) {
  Station st;
  for (const char* text : {"[FMX8]", "[F]", "[", "", "[ZZ99]"}) {
    const GridSquare g = parseGdSq(st, text, 0, "ABCD");
    EXPECT_EQ(g.position, "") << text;
    // Failure shows in the empty position; the symbol still comes back as "c".
    EXPECT_EQ(g.symbol, "c") << text;
  }
}

}  // namespace
}  // namespace velk
