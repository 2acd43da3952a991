// Pixel metrics of the text bands, computed from the character height and the bottom text row.
#include "core/layout.h"

namespace velk {

ScreenLayout ComputeLayout(const DisplayState& d) {
  const int h = d.char_height;
  const int r = d.bottom_row;
  ScreenLayout m;
  m.h1 = h;
  m.h2 = 2 * h;
  m.h3 = 3 * h;
  m.h4 = 4 * h;
  m.h5 = 5 * h;
  m.h3_plus4 = 4 + 3 * h;
  m.r7 = h * (r - 7);
  m.r6 = h * (r - 6);
  m.r4 = h * (r - 4);
  m.r3 = h * (r - 3);
  m.r2 = h * (r - 2);
  m.r1 = h * (r - 1);
  m.r1_less1 = h * (r - 1) - 1;
  m.r_less1 = h * r - 1;
  return m;
}

}  // namespace velk
