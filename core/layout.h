// Pixel metrics of the text bands, computed from the character height and the bottom text row.
#pragma once

namespace velk {

struct DisplayState;

// H is the character height, R the bottom text row; every value is in pixels.
struct ScreenLayout {
  int h1 = 14;          // H: bottom of the top line
  int h2 = 28;          // 2H
  int h3 = 42;          // 3H
  int h4 = 56;          // 4H
  int h5 = 70;          // 5H
  int h3_plus4 = 46;    // 4 + 3H
  int r7 = 252;         // H x (R - 7)
  int r6 = 266;         // H x (R - 6)
  int r4 = 294;         // H x (R - 4)
  int r3 = 308;         // H x (R - 3): top of the prompt line
  int r2 = 322;         // H x (R - 2): top of the foot band
  int r1 = 336;         // H x (R - 1): top of the menu line
  int r1_less1 = 335;   // H x (R - 1) - 1: bottom of the foot band
  int r_less1 = 349;    // H x R - 1: bottom of the menu line
};

// The metrics for the display state's character height and bottom text row.
ScreenLayout ComputeLayout(const DisplayState& display);

}  // namespace velk
