// Bitmaps of the PC character set (code page 437): one byte per pixel row, bit 7 the left pixel.
#pragma once

#include <array>
#include <cstdint>

namespace velk {

extern const std::array<uint8_t, 256 * 14> kFont8x14;  // code * 14 + row
extern const std::array<uint8_t, 256 * 8> kFont8x8;    // code * 8 + row

}  // namespace velk
