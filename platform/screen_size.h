// The display's fixed size: 80 text columns across 640 pixels, 350 or 200 lines.
#pragma once

namespace velk {

constexpr int kTextColumns = 80;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeightHigh = 350;  // 640x350 16-colour
constexpr int kScreenHeightLow = 200;   // 640x200

}  // namespace velk
