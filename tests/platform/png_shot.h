// A PNG read back for tests: its size and its pixels as 0xRRGGBB.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velk::test {

struct Shot {
  int width = 0, height = 0;  // 0 when the file could not be read
  std::vector<uint32_t> rgb;
  // The pixel at (x, y); 0 outside the picture.
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return rgb[static_cast<size_t>(y) * width + x];
  }
};

inline Shot ReadShot(const std::string& path) {
  Shot shot;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    shot.rgb.push_back((uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2]);
  }
  return shot;
}

}  // namespace velk::test
