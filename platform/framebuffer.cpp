// The indexed framebuffer: EGA colours, drawing primitives, text cells and the PNG writer.
#include "platform/framebuffer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "platform/screen_size.h"
#include "platform/font_data.h"

namespace velk {

namespace {

// EGA colour bits: 0/1/2 blue/green/red at two thirds, 3/4/5 blue/green/red at one third.
constexpr std::array<uint32_t, 64> MakeEgaColours() {
  std::array<uint32_t, 64> colours{};
  for (int i = 0; i < 64; ++i) {
    uint32_t b = ((i & 1) ? 0xAA : 0) + ((i & 8) ? 0x55 : 0);
    uint32_t g = ((i & 2) ? 0xAA : 0) + ((i & 16) ? 0x55 : 0);
    uint32_t r = ((i & 4) ? 0xAA : 0) + ((i & 32) ? 0x55 : 0);
    colours[i] = (r << 16) | (g << 8) | b;
  }
  return colours;
}

constexpr double kTwoPi = 2 * std::numbers::pi;

inline uint8_t Ink(int colour) { return static_cast<uint8_t>(colour & 15); }

inline bool Inside(const Framebuffer& fb, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x < fb.width && y < fb.height;
}

constexpr size_t kCells = static_cast<size_t>(kTextColumns) * kMaxTextRows;

void RasteriseCell(Framebuffer& fb, size_t cell, uint16_t rows_mask);

// The bits of a cell's pixel rows first..last (0-based); rows from 15 on share bit 15.
inline uint16_t RowBits(int64_t first, int64_t last) {
  first = std::clamp<int64_t>(first, 0, 15);
  last = std::clamp<int64_t>(last, 0, 15);
  if (first > last) return 0;
  return static_cast<uint16_t>(((1u << (last - first + 1)) - 1) << first);
}

// Every text cell drawn again at its next write; cells not drawn yet are dropped (the
// caller clears or replaces the pixels under them).
void AllCellsChanged(Framebuffer& fb) {
  std::fill(fb.cell_clean.begin(), fb.cell_clean.end(), 0);
  std::fill(fb.cell_pending.begin(), fb.cell_pending.end(), 0);
  fb.text_pending = false;
}

// Pixel rows of a cell about to be drawn over: the pending glyph rows there go down first,
// and the cell is drawn again at its next write.
inline void CellDrawnOver(Framebuffer& fb, size_t cell, uint16_t rows_mask) {
  if (fb.cell_pending[cell] & rows_mask) RasteriseCell(fb, cell, rows_mask);
  fb.cell_clean[cell] = 0;
}

// The cells over the block (inclusive, inside the raster) are about to be drawn over. When
// the drawing fills the whole block (filled), pending rows it covers from edge to edge are
// given up instead of drawn.
void CellsChanged(Framebuffer& fb, int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool filled = false) {
  const int h = fb.cell_height;
  const int64_t last_row = std::min<int64_t>(y2 / h, fb.rows - 1);
  const int64_t first_col = x1 / 8, last_col = std::min<int64_t>(x2 / 8, kTextColumns - 1);
  if (first_col > last_col) return;
  const int64_t first_row = y1 / h;
  if (first_row == last_row && first_col == last_col && !filled) {
    // One cell, as most strokes of a symbol take.
    const size_t cell = static_cast<size_t>(first_row * kTextColumns + first_col);
    CellDrawnOver(fb, cell, RowBits(y1 - first_row * h, y2 - first_row * h));
    return;
  }
  // The columns a filled block covers from edge to edge. (In cells taller than 16 rows, bit
  // 15 stands for rows a block may cover in part, so none count.)
  int64_t whole_from = last_col + 1, whole_to = last_col;
  if (filled && h <= 16) {
    whole_from = std::max(first_col, (x1 + 7) / 8);
    whole_to = std::min(last_col, (x2 + 1) / 8 - 1);
  }
  uint16_t* const pending = fb.cell_pending.data();
  for (int64_t row = first_row; row <= last_row; ++row) {
    const uint16_t rows_mask = RowBits(y1 - row * h, y2 - row * h);
    const size_t base = static_cast<size_t>(row * kTextColumns);
    auto draw_over = [&](int64_t from, int64_t to) {
      for (int64_t col = from; col <= to; ++col)
        if (pending[base + col] & rows_mask) RasteriseCell(fb, base + col, rows_mask);
    };
    if (whole_from <= whole_to) {
      draw_over(first_col, whole_from - 1);
      uint16_t* const given_up = pending + base;
      const uint16_t keep = static_cast<uint16_t>(~rows_mask);
      const uint64_t keep4 = 0x0001000100010001ull * keep;  // four cells at a time
      int64_t col = whole_from;
      for (; col + 3 <= whole_to; col += 4) {
        uint64_t four;
        std::memcpy(&four, given_up + col, sizeof four);
        four &= keep4;
        std::memcpy(given_up + col, &four, sizeof four);
      }
      for (; col <= whole_to; ++col) given_up[col] &= keep;
      draw_over(whole_to + 1, last_col);
    } else {
      draw_over(first_col, last_col);
    }
    uint8_t* const clean = fb.cell_clean.data() + base;
    for (int64_t col = first_col; col <= last_col; ++col) clean[col] = 0;
  }
}

inline void Plot(Framebuffer& fb, int64_t x, int64_t y, uint8_t ink) {
  if (!Inside(fb, x, y)) return;
  const int64_t row = y / fb.cell_height;
  if (row < fb.rows)
    CellDrawnOver(fb, static_cast<size_t>(row * kTextColumns + (x >> 3)),
                  static_cast<uint16_t>(1u << std::min<int64_t>(y - row * fb.cell_height, 15)));
  fb.pixels[static_cast<size_t>(y * fb.width + x)] = ink;
}

// Keeps the buffers consistent with the geometry fields, which callers may have set directly.
void Fit(Framebuffer& fb) {
  if (fb.width >= 1 && fb.height >= 1 && fb.rows >= 1 && fb.rows <= kMaxTextRows && fb.cell_height >= 1 &&
      fb.clean_cell_height == fb.cell_height &&
      fb.pixels.size() == static_cast<size_t>(fb.width) * fb.height && fb.text_chars.size() == kCells &&
      fb.cell_colours.size() == kCells && fb.cell_clean.size() == kCells && fb.cell_pending.size() == kCells)
    return;  // consistent already
  fb.width = std::max(fb.width, 1);
  fb.height = std::max(fb.height, 1);
  const size_t size = static_cast<size_t>(fb.width) * fb.height;
  fb.rows = std::clamp(fb.rows, 1, kMaxTextRows);
  fb.cell_height = std::max(fb.cell_height, 1);
  if (fb.text_chars.size() != kCells) fb.text_chars.resize(kCells, ' ');
  if (fb.cell_colours.size() != kCells) fb.cell_colours.resize(kCells, 0);
  if (fb.cell_clean.size() != kCells) fb.cell_clean.assign(kCells, 0);
  if (fb.cell_pending.size() != kCells) {
    fb.cell_pending.assign(kCells, 0);
    fb.text_pending = false;
  }
  if (fb.pixels.size() != size || fb.clean_cell_height != fb.cell_height) {
    fb.pixels.resize(size, 0);
    AllCellsChanged(fb);
    fb.clean_cell_height = fb.cell_height;
  }
}

void SetPen(Framebuffer& fb, double x, double y, int colour) {
  fb.pen_x = x;
  fb.pen_y = y;
  fb.pen_colour = colour & 15;
  fb.dirty = true;
}

// floor(a / b) and ceil(a / b) for b > 0.
template <class Wide>
inline int64_t FloorDiv(Wide a, Wide b) {
  Wide q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return static_cast<int64_t>(q);
}
template <class Wide>
inline int64_t CeilDiv(Wide a, Wide b) { return -FloorDiv<Wide>(-a, b); }

// The range of steps i whose coordinate start + dir * i lies in [0, size - 1].
void StepRange(int64_t start, int dir, int64_t size, int64_t& lo, int64_t& hi) {
  if (dir > 0) {
    lo = -start;
    hi = size - 1 - start;
  } else {
    lo = start - (size - 1);
    hi = start;
  }
}

// Draws the line without touching the pen. Step i (0 at the start point) moves one pixel along
// the major axis and the minor coordinate is the start's plus round(i * minor / major); only
// the steps inside the raster are visited, so a far-off line costs no more than its visible
// part. Bit 15 - i % 16 of the pattern decides whether step i is drawn. Wide holds the
// products of the step arithmetic.
template <class Wide>
void DrawLineIn(Framebuffer& fb, int x1, int y1, int x2, int y2, uint8_t ink, uint16_t pattern) {
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const int64_t major = x_major ? std::llabs(dx) : std::llabs(dy);
  const int64_t minor = x_major ? std::llabs(dy) : std::llabs(dx);
  const int smaj = (x_major ? dx : dy) < 0 ? -1 : 1;
  const int smin = (x_major ? dy : dx) < 0 ? -1 : 1;
  const int64_t m0 = x_major ? x1 : y1, n0 = x_major ? y1 : x1;
  const int64_t msize = x_major ? fb.width : fb.height, nsize = x_major ? fb.height : fb.width;

  // A line with both ends on the raster is visible from end to end.
  const bool inside = Inside(fb, x1, y1) && Inside(fb, x2, y2);
  int64_t lo = 0, hi = major;
  if (!inside) {
    int64_t a, b;
    StepRange(m0, smaj, msize, a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    // The minor offset t must stay in [tlo, thi].
    int64_t tlo, thi;
    StepRange(n0, smin, nsize, tlo, thi);
    if (minor == 0) {
      if (tlo > 0 || thi < 0) return;
    } else {
      // t(i) = floor((2 i minor + major) / (2 major)).
      const Wide two_major = 2 * static_cast<Wide>(major);
      const Wide two_minor = 2 * static_cast<Wide>(minor);
      lo = std::max(lo, CeilDiv<Wide>(two_major * tlo - major, two_minor));
      hi = std::min(hi, FloorDiv<Wide>(two_major * (thi + 1) - major - 1, two_minor));
    }
    if (lo > hi) return;
  }
  if (pattern == 0xFFFF && minor == 0 && x_major) {
    // A solid row of pixels: one fill.
    const int64_t a = m0 + smaj * lo, b = m0 + smaj * hi;
    CellsChanged(fb, std::min(a, b), n0, std::max(a, b), n0, true);
    std::memset(&fb.pixels[static_cast<size_t>(n0 * fb.width + std::min(a, b))], ink,
                static_cast<size_t>(std::llabs(b - a) + 1));
    return;
  }
  // The visible part's bounding block.
  int64_t ax = x1, ay = y1, bx = x2, by = y2;
  if (!inside) {
    auto at = [&](int64_t i, int64_t& px, int64_t& py) {
      const int64_t mm = m0 + smaj * i;
      const int64_t nn = major == 0 ? n0 : n0 + smin * static_cast<int64_t>((2 * static_cast<Wide>(i) * minor + major) / (2 * static_cast<Wide>(major)));
      px = x_major ? mm : nn;
      py = x_major ? nn : mm;
    };
    at(lo, ax, ay);
    at(hi, bx, by);
  }

  int64_t t = 0, rem = major;  // rem = (2 i minor + major) mod 2 major
  const int64_t two_major = 2 * major;
  if (major > 0 && lo > 0) {
    const Wide n = 2 * static_cast<Wide>(lo) * minor + major;
    t = static_cast<int64_t>(n / two_major);
    rem = static_cast<int64_t>(n % two_major);
  }
  int64_t m = m0 + smaj * lo, n = n0 + smin * t;

  // The cells the line crosses are drawn again: those of its bounding block, or for a line
  // across several rows and columns of cells, those of the block it takes in each row of cells.
  const int h = fb.cell_height;
  const int64_t left = std::min(ax, bx), right = std::max(ax, bx);
  const int64_t top = std::min(ay, by), bottom = std::max(ay, by);
  if (bottom / h - top / h < 1 || right / 8 - left / 8 < 2) {
    CellsChanged(fb, left, top, right, bottom);
  } else {
    int64_t mm = m, nn = n, r = rem;
    int64_t band_top = -1, band_bottom = -2;  // pixel rows of the current row of cells
    int64_t bx1 = 0, bx2 = -1, by1 = 0, by2 = -1;  // the block taken in it
    for (int64_t i = lo; i <= hi; ++i) {
      const int64_t px = x_major ? mm : nn, py = x_major ? nn : mm;
      if (py < band_top || py > band_bottom) {
        if (bx1 <= bx2) CellsChanged(fb, bx1, by1, bx2, by2);
        band_top = py / h * h;
        band_bottom = band_top + h - 1;
        bx1 = bx2 = px;
        by1 = by2 = py;
      } else {
        bx1 = std::min(bx1, px);
        bx2 = std::max(bx2, px);
        by1 = std::min(by1, py);
        by2 = std::max(by2, py);
      }
      mm += smaj;
      r += 2 * minor;
      if (r >= two_major) {
        r -= two_major;
        nn += smin;
      }
    }
    if (bx1 <= bx2) CellsChanged(fb, bx1, by1, bx2, by2);
  }

  const int64_t step_m = x_major ? smaj : int64_t{smaj} * fb.width;
  const int64_t step_n = x_major ? int64_t{smin} * fb.width : smin;
  int64_t index = x_major ? n * fb.width + m : m * fb.width + n;
  uint8_t* pixels = fb.pixels.data();
  auto steps = [&](auto drawn) {
    for (int64_t i = lo; i <= hi; ++i) {
      if (drawn(i)) pixels[index] = ink;
      index += step_m;
      rem += 2 * minor;
      if (rem >= two_major) {
        rem -= two_major;
        index += step_n;
      }
    }
  };
  if (pattern == 0xFFFF) steps([](int64_t) { return true; });
  else steps([pattern](int64_t i) { return (pattern & (0x8000u >> (i & 15))) != 0; });
}

// The line in 64-bit arithmetic where its products fit (steps below 2^29, coordinates of int).
void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, uint8_t ink, uint16_t pattern) {
  if (pattern == 0) return;
  const int64_t major = std::max(std::llabs(int64_t{x2} - x1), std::llabs(int64_t{y2} - y1));
  if (major < (int64_t{1} << 29)) DrawLineIn<int64_t>(fb, x1, y1, x2, y2, ink, pattern);
  else DrawLineIn<__int128>(fb, x1, y1, x2, y2, ink, pattern);
}

// The aspect actually used and the two radii in pixels.
bool EllipseRadii(const Framebuffer& fb, double r, double aspect, int64_t& rx, int64_t& ry) {
  if (!std::isfinite(r) || r < 0 || !std::isfinite(aspect)) return false;
  if (aspect <= 0) aspect = DefaultAspect(fb);
  double hx = r, vy = r;
  if (aspect < 1) vy = r * aspect;
  if (aspect > 1) hx = r / aspect;
  if (hx > 1e9 || vy > 1e9) return false;  // nothing of such a circle shows
  rx = std::llround(hx);
  ry = std::llround(vy);
  return true;
}

double NormalAngle(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a;
}

// Which angles of the ellipse are drawn.
struct Sweep {
  bool full = true;
  double start = 0;
  double end = 0;
  bool Holds(double angle) const {
    if (full) return true;
    if (start <= end) return angle >= start && angle <= end;
    return angle >= start || angle <= end;
  }
};

// Plots the pixels of the ellipse with radii rx, ry around (cx, cy) whose angle is in the
// sweep. Every visible column gets the curve's point above and below the centre and every
// visible row its point left and right, which keeps the outline closed at any radius while
// visiting no more than the raster's width and height.
void DrawEllipse(Framebuffer& fb, int64_t cx, int64_t cy, int64_t rx, int64_t ry, uint8_t ink,
                 const Sweep& sweep) {
  auto put = [&](int64_t dx, int64_t dy) {
    if (!sweep.full) {
      double angle = (rx == 0 || ry == 0)
                         ? std::atan2(static_cast<double>(-dy), static_cast<double>(dx))
                         : std::atan2(static_cast<double>(-dy) * rx, static_cast<double>(dx) * ry);
      if (!sweep.Holds(NormalAngle(angle))) return;
    }
    Plot(fb, cx + dx, cy + dy, ink);
  };
  int64_t x_from = std::max<int64_t>(cx - rx, 0), x_to = std::min<int64_t>(cx + rx, fb.width - 1);
  for (int64_t x = x_from; x <= x_to; ++x) {
    int64_t dx = x - cx;
    double q = rx == 0 ? 0 : static_cast<double>(dx) / rx;
    int64_t off = std::llround(ry * std::sqrt(std::max(0.0, 1 - q * q)));
    put(dx, -off);
    put(dx, off);
  }
  int64_t y_from = std::max<int64_t>(cy - ry, 0), y_to = std::min<int64_t>(cy + ry, fb.height - 1);
  for (int64_t y = y_from; y <= y_to; ++y) {
    int64_t dy = y - cy;
    double q = ry == 0 ? 0 : static_cast<double>(dy) / ry;
    int64_t off = std::llround(rx * std::sqrt(std::max(0.0, 1 - q * q)));
    put(-off, dy);
    put(off, dy);
  }
}

// Each glyph row's 8 bits as 8 bytes in memory order, 0xFF where a bit is set (bit 7 first).
constexpr std::array<uint64_t, 256> MakeRowMasks() {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    uint64_t m = 0;
    for (int c = 0; c < 8; ++c)
      if (bits & (0x80 >> c)) m |= uint64_t{0xFF} << (8 * c);
    masks[bits] = m;
  }
  return masks;
}
constexpr std::array<uint64_t, 256> kRowMasks = MakeRowMasks();

// The 8x14 font for cells of 14 pixels or more, else the 8x8 font (squeezed into cells
// lower than 8): the glyph rows of a code and the font's height.
const uint8_t* Glyph(int cell_height, uint8_t code, int& font_h) {
  const bool tall = cell_height >= 14;
  font_h = tall ? 14 : 8;
  return tall ? &kFont8x14[code * 14] : &kFont8x8[code * 8];
}

// The glyph bits of row r (0-based) of a cell of height h.
inline uint8_t GlyphRow(const uint8_t* glyph, int font_h, int h, int r) {
  const int glyph_row = h >= font_h ? r : r * font_h / h;
  return glyph_row < font_h ? glyph[glyph_row] : 0;
}

// Draws the pending pixel rows of a cell among rows_mask opaque from its character and colours.
// Row r of the cell is drawn when bit r is set (rows from 15 on share bit 15).
void RasteriseCell(Framebuffer& fb, size_t cell, uint16_t rows_mask) {
  const uint16_t draw = fb.cell_pending[cell] & rows_mask;
  fb.cell_pending[cell] &= static_cast<uint16_t>(~rows_mask);
  if (draw == 0) return;
  const int row = static_cast<int>(cell / kTextColumns), col = static_cast<int>(cell % kTextColumns);
  const uint8_t fore = fb.cell_colours[cell] >> 4, back = fb.cell_colours[cell] & 15;
  const int h = std::max(fb.cell_height, 1);
  int font_h;
  const uint8_t* glyph = Glyph(h, fb.text_chars[cell], font_h);
  const int left = col * 8, top = row * h;
  const int rows = std::min(h, fb.height - top);
  if (rows <= 0 || left >= fb.width) return;
  uint8_t* const row0 = &fb.pixels[static_cast<size_t>(top * fb.width + left)];
  if (left + 8 <= fb.width) {
    // Eight pixels at a time.
    const uint64_t fore8 = 0x0101010101010101ull * fore, back8 = 0x0101010101010101ull * back;
    if (h == font_h && rows == h) {
      // The font's own height: glyph row r is cell row r (bit r, below 16).
      for (int r = 0; r < rows; ++r) {
        if (!(draw & (1u << r))) continue;
        const uint64_t mask = kRowMasks[glyph[r]];
        const uint64_t eight = (fore8 & mask) | (back8 & ~mask);
        std::memcpy(row0 + static_cast<size_t>(r) * fb.width, &eight, 8);
      }
      return;
    }
    for (int r = 0; r < rows; ++r) {
      if (!(draw & (1u << std::min(r, 15)))) continue;
      const uint64_t mask = kRowMasks[GlyphRow(glyph, font_h, h, r)];
      const uint64_t eight = (fore8 & mask) | (back8 & ~mask);
      std::memcpy(row0 + static_cast<size_t>(r) * fb.width, &eight, 8);
    }
    return;
  }
  for (int r = 0; r < rows; ++r) {
    if (!(draw & (1u << std::min(r, 15)))) continue;
    uint8_t* out = row0 + static_cast<size_t>(r) * fb.width;
    const uint8_t bits = GlyphRow(glyph, font_h, h, r);
    for (int c = 0; c < 8 && left + c < fb.width; ++c) out[c] = (bits & (0x80 >> c)) ? fore : back;
  }
}

// Writes text cells opaque: the cells of a row (0-based) from index first to last, cell i
// taking codes[i - first] (blanks for no codes). Their pixels are drawn by FlushText or when
// drawn over. A cell that already shows the character in the colours is left as it is.
void WriteCells(Framebuffer& fb, int row, int first, int last, uint8_t colours, const uint8_t* codes) {
  static constexpr std::array<uint8_t, kTextColumns> kBlanks = [] {
    std::array<uint8_t, kTextColumns> blanks{};
    blanks.fill(' ');
    return blanks;
  }();
  if (!codes) codes = kBlanks.data();
  const size_t base = static_cast<size_t>(row) * kTextColumns + static_cast<size_t>(first);
  const size_t n = static_cast<size_t>(last - first + 1);
  uint8_t* const chars = fb.text_chars.data() + base;
  uint8_t* const cell_colours = fb.cell_colours.data() + base;
  uint8_t* const clean = fb.cell_clean.data() + base;
  uint16_t* __restrict const pending = fb.cell_pending.data() + base;
  const uint16_t all_rows = RowBits(0, fb.cell_height - 1);
  // First the pending rows: a cell that shows the same keeps them. Eight cells are compared
  // at a time, a byte each: 1 where the cell is clean and shows the same code and colours.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t colours8 = kOnes * colours;
  bool written = false;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t shown, wanted, shown_colours, clean8;
    std::memcpy(&shown, chars + i, 8);
    std::memcpy(&wanted, codes + i, 8);
    std::memcpy(&shown_colours, cell_colours + i, 8);
    std::memcpy(&clean8, clean + i, 8);
    const uint64_t diff = (shown ^ wanted) | (shown_colours ^ colours8);
    const uint64_t differs = ((((diff & kLow7) + kLow7) | diff) >> 7) & kOnes;
    const uint64_t same = clean8 & ~differs & kOnes;
    if (same == kOnes) continue;
    written = true;
    if (same == 0) {
      std::fill_n(pending + i, 8, all_rows);
      continue;
    }
    for (size_t k = 0; k < 8; ++k)
      if (!((same >> (8 * k)) & 1)) pending[i + k] = all_rows;
  }
  for (; i < n; ++i) {
    if (clean[i] && chars[i] == codes[i] && cell_colours[i] == colours) continue;
    pending[i] = all_rows;
    written = true;
  }
  std::memmove(chars, codes, n);
  std::memset(cell_colours, colours, n);
  std::memset(clean, 1, n);
  if (written) {
    fb.text_pending = true;
    fb.dirty = true;
  }
}

inline uint8_t CellColours(int fg, int bg) { return static_cast<uint8_t>(Ink(fg) << 4 | Ink(bg)); }

// One text cell (1-based row and column) written opaque.
void DrawCell(Framebuffer& fb, int row, int col, uint8_t code, int fg, int bg) {
  if (row < 1 || row > fb.rows || col < 1 || col > kTextColumns) return;
  WriteCells(fb, row - 1, col - 1, col - 1, CellColours(fg, bg), &code);
}

// Moves the text rows (pixels and characters) up by one row; the last row becomes blank.
void ScrollText(Framebuffer& fb) {
  FlushText(fb);
  const int h = fb.cell_height;
  const int bottom = std::min(fb.rows * h, fb.height);
  if (h > 0 && bottom > h) {
    std::memmove(fb.pixels.data(), fb.pixels.data() + static_cast<size_t>(h) * fb.width,
                 static_cast<size_t>(bottom - h) * fb.width);
  }
  const int clear_from = std::max(bottom - h, 0);
  std::fill(fb.pixels.begin() + static_cast<ptrdiff_t>(clear_from) * fb.width,
            fb.pixels.begin() + static_cast<ptrdiff_t>(bottom) * fb.width, Ink(fb.bg));
  auto chars = fb.text_chars.begin();
  std::copy(chars + kTextColumns, chars + fb.rows * kTextColumns, chars);
  std::fill(chars + (fb.rows - 1) * kTextColumns, chars + fb.rows * kTextColumns, ' ');
  AllCellsChanged(fb);
  fb.dirty = true;
}

void NewLine(Framebuffer& fb) {
  fb.cursor_col = 1;
  if (fb.cursor_row < fb.rows) {
    ++fb.cursor_row;
  } else {
    fb.cursor_row = fb.rows;
    ScrollText(fb);
  }
}

}  // namespace

const std::array<uint32_t, 64> kEgaColours = MakeEgaColours();
const std::array<int, 16> kDefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

void ResetFramebuffer(Framebuffer& fb, int width, int height) {
  fb.width = std::max(width, 1);
  fb.height = std::max(height, 1);
  fb.pixels.assign(static_cast<size_t>(fb.width) * fb.height, 0);
  fb.palette = kDefaultPalette;
  fb.text_chars.assign(static_cast<size_t>(kTextColumns) * kMaxTextRows, ' ');
  fb.cursor_row = 1;
  fb.cursor_col = 1;
  fb.pen_x = fb.width / 2;
  fb.pen_y = fb.height / 2;
  fb.dirty = true;
  Fit(fb);
  AllCellsChanged(fb);
}

void SetTextLayout(Framebuffer& fb, int rows, int cell_height) {
  fb.rows = rows;
  fb.cell_height = cell_height;
  ClearScreen(fb);
}

uint32_t PixelRgb(const Framebuffer& fb, int colour) {
  colour &= 15;
  if (fb.two_colour) return colour ? 0xFFFFFF : 0x000000;
  return kEgaColours[fb.palette[colour] & 63];
}

double DefaultAspect(const Framebuffer& fb) { return fb.height <= 200 ? 107.0 / 256 : 187.0 / 256; }

void PSet(Framebuffer& fb, int x, int y, int colour) {
  Fit(fb);
  Plot(fb, x, y, Ink(colour));
  SetPen(fb, x, y, colour);
}

int Point(const Framebuffer& fb, int x, int y) { return ShownPixel(fb, x, y); }

void FlushText(Framebuffer& fb) {
  if (!fb.text_pending) return;
  Fit(fb);
  for (size_t cell = 0; cell < fb.cell_pending.size(); ++cell)
    if (fb.cell_pending[cell]) RasteriseCell(fb, cell, 0xFFFF);
  fb.text_pending = false;
}

int ShownPixel(const Framebuffer& fb, int x, int y) {
  if (!Inside(fb, x, y)) return -1;
  const size_t i = static_cast<size_t>(y) * fb.width + x;
  if (i >= fb.pixels.size()) return -1;
  const int h = std::max(fb.cell_height, 1);
  const size_t cell = static_cast<size_t>(y / h) * kTextColumns + static_cast<size_t>(x >> 3);
  if (!fb.text_pending || y / h >= fb.rows || cell >= fb.cell_pending.size() ||
      !(fb.cell_pending[cell] & (1u << std::min(y % h, 15))))
    return fb.pixels[i];
  int font_h;
  const uint8_t* glyph = Glyph(h, fb.text_chars[cell], font_h);
  const uint8_t bits = GlyphRow(glyph, font_h, h, y % h);
  return (bits & (0x80 >> (x & 7))) ? fb.cell_colours[cell] >> 4 : fb.cell_colours[cell] & 15;
}

void Line(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour, uint16_t pattern) {
  Fit(fb);
  DrawLine(fb, x1, y1, x2, y2, Ink(colour), pattern);
  SetPen(fb, x2, y2, colour);
}

void Box(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour, uint16_t pattern) {
  Fit(fb);
  const uint8_t ink = Ink(colour);
  if (pattern == 0xFFFF && Inside(fb, x1, y1) && Inside(fb, x2, y2)) {
    // A solid box on the raster: its sides drawn as the lines below draw them, in that order.
    auto row = [&](int y) {
      CellsChanged(fb, std::min(x1, x2), y, std::max(x1, x2), y, true);
      std::memset(&fb.pixels[static_cast<size_t>(y) * fb.width + std::min(x1, x2)], ink,
                  static_cast<size_t>(std::abs(x2 - x1) + 1));
    };
    auto column = [&](int x) {
      CellsChanged(fb, x, std::min(y1, y2), x, std::max(y1, y2));
      for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) fb.pixels[static_cast<size_t>(y) * fb.width + x] = ink;
    };
    row(y1);
    column(x2);
    row(y2);
    column(x1);
    SetPen(fb, x2, y2, colour);
    return;
  }
  DrawLine(fb, x1, y1, x2, y1, ink, pattern);
  DrawLine(fb, x2, y1, x2, y2, ink, pattern);
  DrawLine(fb, x2, y2, x1, y2, ink, pattern);
  DrawLine(fb, x1, y2, x1, y1, ink, pattern);
  SetPen(fb, x2, y2, colour);
}

void FrameCells(Framebuffer& fb, int row, int col, int count, int colour) {
  if (count <= 0) return;
  const int h = fb.cell_height;
  Box(fb, (col - 1) * 8, (row - 1) * h, (col - 1 + count) * 8 - 1, row * h - 1, colour);
}

void FilledBox(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour) {
  Fit(fb);
  SetPen(fb, x2, y2, colour);
  int64_t left = std::max<int64_t>(std::min(x1, x2), 0);
  int64_t right = std::min<int64_t>(std::max(x1, x2), fb.width - 1);
  int64_t top = std::max<int64_t>(std::min(y1, y2), 0);
  int64_t bottom = std::min<int64_t>(std::max(y1, y2), fb.height - 1);
  if (left > right || top > bottom) return;
  CellsChanged(fb, left, top, right, bottom, true);
  for (int64_t y = top; y <= bottom; ++y) {
    uint8_t* row = &fb.pixels[static_cast<size_t>(y * fb.width)];
    std::memset(row + left, Ink(colour), static_cast<size_t>(right - left + 1));
  }
}

void Circle(Framebuffer& fb, int cx, int cy, double r, int colour, double aspect) {
  Fit(fb);
  SetPen(fb, cx, cy, colour);
  int64_t rx, ry;
  if (EllipseRadii(fb, r, aspect, rx, ry)) DrawEllipse(fb, cx, cy, rx, ry, Ink(colour), Sweep{});
}

void Arc(Framebuffer& fb, int cx, int cy, double r, int colour, double start, double end,
         double aspect) {
  Fit(fb);
  SetPen(fb, cx, cy, colour);
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  Sweep sweep;
  sweep.full = std::fabs(end - start) >= kTwoPi;
  sweep.start = NormalAngle(start);
  sweep.end = NormalAngle(end);
  int64_t rx, ry;
  if (EllipseRadii(fb, r, aspect, rx, ry)) DrawEllipse(fb, cx, cy, rx, ry, Ink(colour), sweep);
}

// Span fill: each popped seed grows into the run of its row, which is painted; the runs of
// fillable pixels touching it in the rows above and below are pushed. When the fill colour
// differs from the border a visited map keeps painted pixels from being taken again. The
// stack holds at most two seeds per pixel, so memory is bounded by the raster.
void Paint(Framebuffer& fb, int x, int y, int colour, int border) {
  Fit(fb);
  FlushText(fb);
  SetPen(fb, x, y, colour);
  if (!Inside(fb, x, y)) return;
  const uint8_t ink = Ink(colour);
  const uint8_t edge = border < 0 ? ink : Ink(border);
  const int w = fb.width, h = fb.height;
  uint8_t* px = fb.pixels.data();
  std::vector<uint64_t> visited;
  if (edge != ink) visited.assign((static_cast<size_t>(w) * h + 63) / 64, 0);
  auto fillable = [&](int fx, int fy) {
    size_t i = static_cast<size_t>(fy) * w + fx;
    if (px[i] == edge) return false;
    return visited.empty() || !(visited[i >> 6] & (uint64_t{1} << (i & 63)));
  };
  std::vector<uint32_t> stack;
  stack.push_back(static_cast<uint32_t>(y) * w + x);
  while (!stack.empty()) {
    uint32_t seed = stack.back();
    stack.pop_back();
    int sx = static_cast<int>(seed % w), sy = static_cast<int>(seed / w);
    if (!fillable(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && fillable(l - 1, sy)) --l;
    while (r < w - 1 && fillable(r + 1, sy)) ++r;
    CellsChanged(fb, l, sy, r, sy);
    for (int i = l; i <= r; ++i) {
      size_t k = static_cast<size_t>(sy) * w + i;
      px[k] = ink;
      if (!visited.empty()) visited[k >> 6] |= uint64_t{1} << (k & 63);
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool in_run = false;
      for (int i = l; i <= r; ++i) {
        bool f = fillable(i, ny);
        if (f && !in_run) stack.push_back(static_cast<uint32_t>(ny) * w + i);
        in_run = f;
      }
    }
  }
}

Image GetImage(const Framebuffer& fb, int x1, int y1, int x2, int y2) {
  Image image;
  const int64_t left = std::min(x1, x2), top = std::min(y1, y2);
  image.width = static_cast<int>(std::min<int64_t>(std::llabs(int64_t{x2} - x1) + 1, fb.width));
  image.height = static_cast<int>(std::min<int64_t>(std::llabs(int64_t{y2} - y1) + 1, fb.height));
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  for (int r = 0; r < image.height; ++r) {
    for (int c = 0; c < image.width; ++c) {
      if (Inside(fb, left + c, top + r)) {
        image.pixels[static_cast<size_t>(r) * image.width + c] =
            static_cast<uint8_t>(ShownPixel(fb, static_cast<int>(left + c), static_cast<int>(top + r)));
      }
    }
  }
  return image;
}

void PutImageXor(Framebuffer& fb, int x, int y, const Image& image) {
  Fit(fb);
  if (image.pixels.size() < static_cast<size_t>(image.width) * image.height) return;
  PixelsChanged(fb, x, y, x + image.width - 1, y + image.height - 1);
  for (int r = 0; r < image.height; ++r) {
    for (int c = 0; c < image.width; ++c) {
      int64_t px = int64_t{x} + c, py = int64_t{y} + r;
      if (!Inside(fb, px, py)) continue;
      uint8_t& p = fb.pixels[static_cast<size_t>(py * fb.width + px)];
      p = (p ^ image.pixels[static_cast<size_t>(r) * image.width + c]) & 15;
    }
  }
  fb.dirty = true;
}

void PixelsChanged(Framebuffer& fb, int x1, int y1, int x2, int y2) {
  Fit(fb);
  const int64_t left = std::max<int64_t>(std::min(x1, x2), 0);
  const int64_t right = std::min<int64_t>(std::max(x1, x2), fb.width - 1);
  const int64_t top = std::max<int64_t>(std::min(y1, y2), 0);
  const int64_t bottom = std::min<int64_t>(std::max(y1, y2), fb.height - 1);
  if (left <= right && top <= bottom) CellsChanged(fb, left, top, right, bottom);
}

void Locate(Framebuffer& fb, int row, int col) {
  Fit(fb);
  fb.cursor_row = std::clamp(row, 1, fb.rows);
  fb.cursor_col = std::clamp(col, 1, kTextColumns);
}

void SetTextColour(Framebuffer& fb, int fg, int bg) {
  fb.fg = fg & 15;
  fb.bg = bg & 15;
}

// A character written in column 80 leaves the cursor past the edge; the next character wraps
// first, while a line end there moves down just once.
void PrintText(Framebuffer& fb, std::string_view text) {
  Fit(fb);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == 13 || c == 10) {
      if (c == 13 && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      NewLine(fb);
    } else if (c == 29) {
      if (fb.cursor_col > 1) {
        fb.cursor_col = std::min(fb.cursor_col - 1, kTextColumns);
      } else if (fb.cursor_row > 1) {
        --fb.cursor_row;
        fb.cursor_col = kTextColumns;
      }
    } else {
      if (fb.cursor_col > kTextColumns) NewLine(fb);
      DrawCell(fb, fb.cursor_row, fb.cursor_col, c, fb.fg, fb.bg);
      ++fb.cursor_col;
    }
  }
}

void PutText(Framebuffer& fb, int row, int col, std::string_view text, int fg, int bg) {
  Fit(fb);
  if (row < 1 || row > fb.rows || text.empty()) return;
  const int64_t first = std::max<int64_t>(col, 1);
  const int64_t last = std::min<int64_t>(int64_t{col} + static_cast<int64_t>(text.size()) - 1, kTextColumns);
  if (first > last) return;
  const char* codes = text.data() + (first - col);
  WriteCells(fb, row - 1, static_cast<int>(first - 1), static_cast<int>(last - 1), CellColours(fg, bg),
             reinterpret_cast<const uint8_t*>(codes));
}

void PutField(Framebuffer& fb, int row, int col, std::string_view text, int width, int fg, int bg) {
  if (width <= 0) return;
  text = text.substr(0, std::min<size_t>(text.size(), static_cast<size_t>(width)));
  PutText(fb, row, col, text, fg, bg);
  if (row < 1 || row > fb.rows) return;
  // The blanks after the text, up to the field's end or column 80.
  const int64_t first = std::max<int64_t>(int64_t{col} + static_cast<int64_t>(text.size()), 1);
  const int64_t last = std::min<int64_t>(int64_t{col} + width - 1, kTextColumns);
  if (first > last) return;
  WriteCells(fb, row - 1, static_cast<int>(first - 1), static_cast<int>(last - 1), CellColours(fg, bg), nullptr);
}

void ClearScreen(Framebuffer& fb) {
  Fit(fb);
  std::fill(fb.pixels.begin(), fb.pixels.end(), 0);
  std::fill(fb.text_chars.begin(), fb.text_chars.end(), ' ');
  AllCellsChanged(fb);
  fb.cursor_row = 1;
  fb.cursor_col = 1;
  fb.dirty = true;
}

std::string TextGrid(const Framebuffer& fb) {
  std::string out;
  const int rows = std::min<int>(fb.rows, static_cast<int>(fb.text_chars.size() / kTextColumns));
  for (int row = 0; row < rows; ++row) {
    std::string_view line(reinterpret_cast<const char*>(&fb.text_chars[static_cast<size_t>(row) * kTextColumns]),
                          kTextColumns);
    size_t end = line.find_last_not_of(' ');
    if (end != std::string_view::npos) out.append(line.substr(0, end + 1));
    out.push_back('\n');
  }
  return out;
}

// Writes a 4-bit palette image; libpng reports failures through its jump buffer.
bool WritePng(const Framebuffer& fb, const std::string& path) {
  if (fb.width < 1 || fb.height < 1 ||
      fb.pixels.size() < static_cast<size_t>(fb.width) * fb.height) {
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(fb.width));  // made before the jump point
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(fb.width), static_cast<png_uint_32>(fb.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) {
    uint32_t rgb = PixelRgb(fb, i);
    colours[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  png_set_packing(png);
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) row[x] = ShownPixel(fb, x, y) & 15;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace velk
