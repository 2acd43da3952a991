// The symbol chart against its golden image: one picture of every symbol's drawing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "map/symbols.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

const std::string kGolden = std::string(VELK_SOURCE_DIR) + "/tests/map/golden/symbol_chart.png";

bool ReadRgb(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

TEST(SymbolChart, MatchesTheGoldenImage) {
  maptest::MapStation s(38.97, 76.48, 16);
  ShowSymbolChart(*s.st);
  if (std::getenv("VELK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(s.fb(), kGolden));
  }
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadRgb(kGolden, w, h, rgb)) << kGolden;
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 350);
  int differ = 0;
  // The two title rows are the font's business: the picture below them is compared.
  for (int y = 2 * 14; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = PixelRgb(s.fb(), Point(s.fb(), x, y));
      const uint8_t* g = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      differ += ((c >> 16) & 255) != g[0] || ((c >> 8) & 255) != g[1] || (c & 255) != g[2];
    }
  EXPECT_EQ(differ, 0) << "pixels differ from " << kGolden;
}

}  // namespace
}  // namespace velk
