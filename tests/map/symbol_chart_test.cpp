// The symbol chart against its golden image: one picture of every symbol's drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "map/symbols.h"
#include "tests/map/map_fixture.h"
#include "tests/platform/png_shot.h"

namespace velk {
namespace {

const std::string kGolden = std::string(VELK_SOURCE_DIR) + "/tests/map/golden/symbol_chart.png";

TEST(SymbolChart, MatchesTheGoldenImage) {
  maptest::MapStation s(38.97, 76.48, 16);
  ShowSymbolChart(*s.st);
  if (std::getenv("VELK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(s.fb(), kGolden));
  }
  const test::Shot golden = test::ReadShot(kGolden);
  ASSERT_EQ(golden.width, 640) << kGolden;
  ASSERT_EQ(golden.height, 350);
  int differ = 0;
  // The two title rows are the font's business: the picture below them is compared.
  for (int y = 2 * 14; y < golden.height; ++y)
    for (int x = 0; x < golden.width; ++x) {
      differ += PixelRgb(s.fb(), Point(s.fb(), x, y)) != golden.At(x, y);
    }
  EXPECT_EQ(differ, 0) << "pixels differ from " << kGolden;
}

}  // namespace
}  // namespace velk
