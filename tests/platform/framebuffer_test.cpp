// Tests of the framebuffer: colours, drawing primitives, clipping, text cells and the PNG writer.
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/font_data.h"
#include "tests/platform/png_shot.h"

namespace velk {
namespace {

// The bounds start inverted, so the first matching pixel sets all four. If no pixel matches, count
// stays 0 and left stays INT_MAX, which no expected coordinate equals.
struct Extent {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN, count = 0;
};

// Where the pixels of one colour lie.
Extent ExtentOf(const Framebuffer& fb, int colour) {
  Extent e;
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      // Reading through Point and not fb.pixels also counts text that is still waiting to be
      // rasterised.
      if (Point(fb, x, y) != colour) continue;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
      ++e.count;
    }
  }
  return e;
}

Framebuffer Screen(int width = 640, int height = 350) {
  Framebuffer fb;
  ResetFramebuffer(fb, width, height);
  return fb;
}

TEST(FramebufferColours, EgaTableAndDefaultPalette) {
  // A palette entry is an index into this 64-colour table, with two bits for each gun. Entry 20 is
  // binary 010100: strong red plus weak green, hence AA and 55. Entry 6 is 000110, strong red plus
  // strong green, hence the AAAA00 expected further down.
  EXPECT_EQ(kEgaColours[0], 0x000000u);
  EXPECT_EQ(kEgaColours[20], 0xAA5500u);  // brown
  EXPECT_EQ(kEgaColours[63], 0xFFFFFFu);
  Framebuffer fb = Screen();
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(PixelRgb(fb, i), expected[i]) << i;
  fb.palette[6] = 6;
  EXPECT_EQ(PixelRgb(fb, 6), 0xAAAA00u);
  // With two colours the palette no longer counts: pixel 4, red in the table above, comes out
  // white, while 0 stays black.
  fb.two_colour = true;
  EXPECT_EQ(PixelRgb(fb, 0), 0x000000u);
  EXPECT_EQ(PixelRgb(fb, 4), 0xFFFFFFu);
}

// An aspect of 0 asks for the default, which depends on the raster's height. With r = 10 the
// vertical radius is 10 * 187 / 256 = 7.3, so 7, at 350 lines, and 10 * 107 / 256 = 4.2, so 4, at
// 200 lines.
TEST(FramebufferPrimitives, CircleExtentFollowsAspect) {
  struct Case {
    int height;
    double r, aspect;
    int rx, ry;
  } cases[] = {
      {350, 10, 0, 10, 7},    // 187/256 at 350 lines
      {200, 10, 0, 10, 4},    // 107/256 at 200 lines
      {350, 10, 0.5, 10, 5},  // explicit aspect below 1: vertical r * aspect
      {350, 10, 2, 5, 10},    // above 1: vertical r, horizontal r / aspect
      {350, 6, 1, 6, 6},
      {350, 0, 0, 0, 0},      // a single pixel
  };
  for (const Case& c : cases) {
    Framebuffer fb = Screen(640, c.height);
    Circle(fb, 100, 80, c.r, 14, c.aspect);
    Extent e = ExtentOf(fb, 14);
    EXPECT_EQ(e.left, 100 - c.rx) << c.height << " " << c.r << " " << c.aspect;
    EXPECT_EQ(e.right, 100 + c.rx);
    EXPECT_EQ(e.top, 80 - c.ry);
    EXPECT_EQ(e.bottom, 80 + c.ry);
    EXPECT_EQ(Point(fb, 100, 80), c.r == 0 ? 14 : 0);  // outline only
  }
}

// Angles are in radians from the right-hand side, and turn counter-clockwise as seen on the screen
// although y grows downwards. An end below the start wraps through the full turn, so 3.1 to 0
// passes the bottom.
TEST(FramebufferPrimitives, ArcRunsCounterClockwise) {
  Framebuffer fb = Screen();
  Arc(fb, 200, 100, 11, 14, 3.1, 0);  // lower half
  Extent lower = ExtentOf(fb, 14);
  // The arc starts slightly before half a turn, so it begins a little above the centre line: 11 *
  // sin(3.1) * 187/256 is about 0.33 pixels, which still rounds to row 100.
  EXPECT_EQ(lower.top, 100);
  EXPECT_EQ(lower.bottom, 108);  // 11 * 187/256 rounds to 8
  EXPECT_EQ(lower.left, 189);
  EXPECT_EQ(lower.right, 211);

  Framebuffer up = Screen();
  Arc(up, 200, 100, 4, 14, 0, 3.2);  // upper half
  Extent upper = ExtentOf(up, 14);
  // The radius of 4 gives 4 * 187/256 = 2.9 rows, rounded to 3, so the top is at 100 - 3 = 97.
  EXPECT_EQ(upper.top, 97);
  EXPECT_EQ(upper.bottom, 100);

  Framebuffer full = Screen(), circle = Screen();
  // The sweep is a hair over a full turn, so no gap may be left where the end meets the start, and
  // the pixels must equal those of a plain circle.
  Arc(full, 50, 50, 9, 3, 1, 1 + 2 * 3.14159266);
  Circle(circle, 50, 50, 9, 3);
  EXPECT_EQ(full.pixels, circle.pixels);
}

TEST(FramebufferPrimitives, FillStopsAtItsBorder) {
  Framebuffer fb = Screen();
  Box(fb, 10, 10, 20, 18, 4);
  // Only the border colour 4 stops the fill. A fill that took its own colour as already done could
  // stop at this pixel and leave gaps behind it.
  PSet(fb, 15, 14, 2);  // a pixel already in the fill colour inside
  Paint(fb, 12, 12, 2, 4);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      bool edge = (x == 10 || x == 20) && y >= 10 && y <= 18;
      edge = edge || ((y == 10 || y == 18) && x >= 10 && x <= 20);
      bool inside = x > 10 && x < 20 && y > 10 && y < 18;
      EXPECT_EQ(Point(fb, x, y), edge ? 4 : inside ? 2 : 0) << x << "," << y;
    }
  }

  // Border defaults to the fill colour: a disc is filled and nothing leaks out.
  Framebuffer disc = Screen();
  Circle(disc, 100, 100, 6, 14);
  // The vertical radius is 6 * 187/256 = 4.4, rounded to 4, so the outline spans rows 96 to 104
  // and the seed at row 99 lies inside.
  Paint(disc, 100, 99, 14);
  Extent e = ExtentOf(disc, 14);
  EXPECT_EQ(e.left, 94);
  EXPECT_EQ(e.right, 106);
  EXPECT_EQ(Point(disc, 100, 100), 14);
  EXPECT_EQ(Point(disc, 104, 101), 14);

  // A seed on the border, or outside, changes nothing.
  Framebuffer same = disc;
  // Pixel (94, 100) is the leftmost point of the outline, already in the border colour. Only the
  // pixels are compared, since Paint moves the pen even when it fills nothing.
  Paint(same, 94, 100, 14);
  Paint(same, -5, 400, 14);
  EXPECT_EQ(same.pixels, disc.pixels);
}

// A plain four-way flood fill to compare with.
void ReferenceFill(Framebuffer& fb, int x, int y, int colour, int border) {
  // The seen marks are what ends the loop. When fill and border differ, a filled pixel does not
  // look like a border, so neighbours would otherwise queue each other for ever.
  std::vector<char> seen(fb.pixels.size(), 0);
  std::vector<std::pair<int, int>> todo = {{x, y}};
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    // The range check has to come before the index is computed, because neighbours are queued
    // without looking at the raster's edge.
    if (px < 0 || py < 0 || px >= fb.width || py >= fb.height) continue;
    size_t i = static_cast<size_t>(py) * fb.width + px;
    if (seen[i] || fb.pixels[i] == border) continue;
    seen[i] = 1;
    fb.pixels[i] = static_cast<uint8_t>(colour);
    todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
  }
}

TEST(FramebufferPrimitives, FillMatchesAPlainFloodFill) {
  // The fixed seed makes each run of one build draw the same picture, so a failing round can be
  // repeated.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> x(0, 639), y(0, 349), colour(1, 3);
  for (int round = 0; round < 6; ++round) {
    Framebuffer fb = Screen();
    for (int i = 0; i < 150; ++i) Line(fb, x(random), y(random), x(random), y(random), colour(random));
    for (int i = 0; i < 40; ++i) Circle(fb, x(random), y(random), 30, colour(random));
    Framebuffer expected = fb;
    int seed_x = x(random), seed_y = y(random);
    // Rounds 1 and 5 use colour 1 for both fill and border. The others differ, such as fill 2 with
    // border 3 in round 0, and then lines already in the fill colour must be passed through.
    int fill = round % 2 ? 1 : 2, border = round % 3 ? 1 : 3;  // equal and unequal
    if (fb.pixels[static_cast<size_t>(seed_y) * 640 + seed_x] != border) {
      ReferenceFill(expected, seed_x, seed_y, fill, border);
    }
    Paint(fb, seed_x, seed_y, fill, border);
    ASSERT_EQ(fb.pixels, expected.pixels) << "round " << round;
  }
}

// The highest bit of the pattern belongs to the first pixel drawn, and the 16 bits repeat from
// there. 0x03FF is six clear bits and ten set ones, so six gaps come first. Drawn from x = 31 to
// 0, 0xF000 lights 31 to 28 and then 15 to 12.
TEST(FramebufferPrimitives, DashPatternRepeatsFromTheStart) {
  struct Case {
    int x1, x2;
    uint16_t pattern;
    const char* expected;  // x = 0..31
  } cases[] = {
      {0, 31, 0xFFFF, "################################"},
      {0, 31, 0xF0F0, "####....####....####....####...."},
      {0, 31, 0x03FF, "......##########......##########"},
      {31, 0, 0xF000, "............####............####"},  // drawn from x = 31
      {0, 31, 0, "................................"},
  };
  for (const Case& c : cases) {
    Framebuffer fb = Screen();
    Line(fb, c.x1, 5, c.x2, 5, 15, c.pattern);
    std::string got;
    for (int x = 0; x < 32; ++x) got += Point(fb, x, 5) == 15 ? '#' : '.';
    EXPECT_EQ(got, c.expected) << c.pattern;
  }
}

TEST(FramebufferPrimitives, LinesAndBoxes) {
  Framebuffer fb = Screen();
  // The line falls half a row per column. At x = 1 and x = 3 it lies exactly between two rows, and
  // the expected picture fixes the choice: the lower row on the screen.
  Line(fb, 0, 0, 4, 2, 15);
  std::string got;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) got += Point(fb, x, y) == 15 ? '#' : '.';
    got += '/';
  }
  EXPECT_EQ(got, "#..../.##../...##/");

  Framebuffer filled = Screen();
  // The corners come in reverse order and both belong to the box: columns 2 to 5 and rows 1 to 3,
  // 12 pixels.
  FilledBox(filled, 5, 3, 2, 1, 6);
  Extent e = ExtentOf(filled, 6);
  EXPECT_EQ(e.count, 4 * 3);
  EXPECT_EQ(e.left, 2);
  EXPECT_EQ(e.bottom, 3);
}

TEST(FramebufferPrimitives, ExclusiveOrTwiceRestores) {
  Framebuffer fb = Screen();
  FilledBox(fb, 0, 0, 639, 349, 3);
  Circle(fb, 50, 40, 20, 12);
  Line(fb, 0, 0, 100, 90, 15);
  const std::vector<uint8_t> before = fb.pixels;

  Framebuffer cursor = Screen();
  Circle(cursor, 4, 3, 4, 14);
  // Both corners are included, so 0 to 8 gives a width of 9. The circle just fits: its radius is 4
  // across and 4 * 187/256, rounded to 3, down.
  Image image = GetImage(cursor, 0, 0, 8, 6);
  ASSERT_EQ(image.width, 9);
  ASSERT_EQ(image.height, 7);

  // Exclusive-or works on colour numbers, not on RGB: 3 ^ 14 is 13 here, and a second pass gives 3
  // back. Zero pixels of the image change nothing, so no mask is needed.
  PutImageXor(fb, 46, 37, image);
  EXPECT_EQ(Point(fb, 46, 40), 3 ^ 14);  // the image's left edge
  EXPECT_NE(fb.pixels, before);
  PutImageXor(fb, 46, 37, image);
  EXPECT_EQ(fb.pixels, before);

  // The image would cover columns 636 to 644 and rows -3 to 3. Both passes must clip it alike, or
  // the second would not undo the first.
  PutImageXor(fb, 636, -3, image);  // partly outside
  PutImageXor(fb, 636, -3, image);
  EXPECT_EQ(fb.pixels, before);

  // This is a 4 by 4 image starting at (-2, -2), so index 3 * 4 + 3 is screen pixel (1, 1), which
  // the white line crosses.
  Image edge = GetImage(fb, -2, -2, 1, 1);  // outside pixels read 0
  EXPECT_EQ(edge.pixels[0], 0);
  EXPECT_EQ(edge.pixels[3 * 4 + 3], 15);
}

TEST(FramebufferPrimitives, PenIsTheLastPointReferenced) {
  Framebuffer fb = Screen();
  // Lines and boxes leave the pen at their second point, circles and arcs at their centre, and a
  // fill at its seed. The position is kept as asked for, not clipped to the raster.
  auto pen = [&] { return std::make_pair(fb.pen_x, fb.pen_y); };
  using P = std::pair<double, double>;
  PSet(fb, 3, 4, 5);
  EXPECT_EQ(pen(), P(3, 4));
  EXPECT_EQ(fb.pen_colour, 5);
  Line(fb, 10, 11, 12, 13, 6);
  EXPECT_EQ(pen(), P(12, 13));
  Box(fb, 20, 21, 22, 23, 7);
  EXPECT_EQ(pen(), P(22, 23));
  FilledBox(fb, 30, 31, 32, 33, 8);
  EXPECT_EQ(pen(), P(32, 33));
  Circle(fb, 40, 41, 5, 9);
  EXPECT_EQ(pen(), P(40, 41));
  Arc(fb, 50, 51, 5, 10, 0, 1);
  EXPECT_EQ(pen(), P(50, 51));
  Paint(fb, 40, 41, 11, 9);
  EXPECT_EQ(pen(), P(40, 41));
  EXPECT_EQ(fb.pen_colour, 11);
  PSet(fb, -7, 900, 12);  // clipped, yet referenced
  EXPECT_EQ(pen(), P(-7, 900));
}

// A small raster must show exactly the window of the same drawing on a large one.
TEST(FramebufferPrimitives, ClippingKeepsTheVisiblePixels) {
  const int ox = 300, oy = 300;
  std::mt19937 random(7);
  // Shifted by 300, these coordinates run from 50 to 610, so the large raster clips nothing and
  // can serve as the reference.
  std::uniform_int_distribution<int> coordinate(-250, 310);
  for (int round = 0; round < 300; ++round) {
    Framebuffer small = Screen(64, 48), large = Screen(700, 700);
    int x1 = coordinate(random), y1 = coordinate(random);
    int x2 = coordinate(random), y2 = coordinate(random);
    switch (round % 3) {
      case 0:
        // The dash pattern is a trap for clipping: the pixels cut off before the edge must still
        // use up pattern bits, and the slope's rounding must go on as from the true start.
        Line(small, x1, y1, x2, y2, 15, 0xCCC3);
        Line(large, x1 + ox, y1 + oy, x2 + ox, y2 + oy, 15, 0xCCC3);
        break;
      case 1:
        Box(small, x1, y1, x2, y2, 15, 0xF0F0);
        Box(large, x1 + ox, y1 + oy, x2 + ox, y2 + oy, 15, 0xF0F0);
        break;
      default:
        FilledBox(small, x1, y1, x2, y2, 15);
        FilledBox(large, x1 + ox, y1 + oy, x2 + ox, y2 + oy, 15);
    }
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        ASSERT_EQ(Point(small, x, y), Point(large, x + ox, y + oy))
            << "round " << round << " at " << x << "," << y << " from " << x1 << "," << y1
            << " to " << x2 << "," << y2;
      }
    }
  }
}

TEST(FramebufferPrimitives, ClippedCirclesMatchTheWholeCircle) {
  const int ox = 300, oy = 300;
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(-250, 310);
  std::uniform_int_distribution<int> radius(0, 240);
  for (int round = 0; round < 100; ++round) {
    Framebuffer small = Screen(64, 48), large = Screen(700, 700);
    int cx = coordinate(random), cy = coordinate(random);
    double r = radius(random);
    // Odd rounds draw the lower half, from 3.1 round to 0. Even rounds end at 7, beyond a full
    // turn of 6.28, and so draw whole circles.
    double start = round % 2 ? 3.1 : 0, end = round % 2 ? 0 : 7;
    Arc(small, cx, cy, r, 15, start, end);
    // The default aspect follows the raster's height, so the small raster's value is passed here.
    // Otherwise 700 lines could give a different ellipse from 48 lines.
    Arc(large, cx + ox, cy + oy, r, 15, start, end, DefaultAspect(small));
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        ASSERT_EQ(Point(small, x, y), Point(large, x + ox, y + oy))
            << "round " << round << " at " << x << "," << y;
      }
    }
  }
}

TEST(FramebufferPrimitives, FarOffDrawingIsHarmless) {
  Framebuffer fb = Screen();
  // The ends are 2^32 - 1 apart, more than an int can hold, so the difference needs a wider type.
  // The line keeps x equal to y and therefore passes (100, 100).
  Line(fb, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 15);
  Line(fb, INT_MAX, 0, INT_MIN, 5, 15, 0xAAAA);
  Box(fb, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 2);
  FilledBox(fb, INT_MIN, 10, INT_MAX, 10, 3);
  Circle(fb, INT_MAX, INT_MIN, 1e12, 4);
  Circle(fb, 320, 175, -5, 4);
  Circle(fb, 320, 175, std::nan(""), 4);
  Arc(fb, 320, 175, 1e6, 5, 0, 3.14);
  Paint(fb, INT_MIN, INT_MAX, 6);
  PSet(fb, 640, 350, 7);
  // Point gives -1 outside the raster, which cannot be mistaken for a colour. Most calls above are
  // checked only by returning and leaving these pixels as expected.
  EXPECT_EQ(Point(fb, 640, 0), -1);
  EXPECT_EQ(Point(fb, 0, -1), -1);
  EXPECT_EQ(Point(fb, 0, 10), 3);
  EXPECT_EQ(Point(fb, 100, 100), 15);  // the diagonal through the raster
}

TEST(FramebufferPrimitives, HugeCircleCrossingTheScreen) {
  Framebuffer fb = Screen();
  // A circle whose top passes 100 pixels down the screen.
  const double r = 1e6;
  // Over half a screen width, 320 pixels, this circle drops only 320 * 320 / 2000000 = 0.05
  // pixels, so the visible part is a flat line on row 100.
  Circle(fb, 320, 100 + static_cast<int>(r), r, 14, 1);
  EXPECT_EQ(Point(fb, 320, 100), 14);
  EXPECT_EQ(Point(fb, 320, 101), 0);
  EXPECT_EQ(ExtentOf(fb, 14).top, 100);
}

// The pixels of one text cell as '#' (fg) and '.' (bg), row by row.
std::string CellPicture(const Framebuffer& fb, int row, int col, int fg, int bg) {
  std::string out;
  for (int y = 0; y < fb.cell_height; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Rows and columns count from 1, so row 2, column 3 in a 14-line layout starts at pixel (16,
      // 14). A pixel in neither colour becomes a question mark, which no glyph picture contains.
      int p = Point(fb, (col - 1) * 8 + x, (row - 1) * fb.cell_height + y);
      out += p == fg ? '#' : p == bg ? '.' : '?';
    }
  }
  return out;
}

std::string GlyphPicture(uint8_t code, int height) {
  std::string out;
  for (int y = 0; y < height; ++y) {
    // Each glyph row is one byte with its leftmost pixel in the highest bit. Any height other than
    // 14 reads the 8x8 font.
    uint8_t bits = height == 14 ? kFont8x14[code * 14 + y] : kFont8x8[code * 8 + y];
    for (int x = 0; x < 8; ++x) out += (bits & (0x80 >> x)) ? '#' : '.';
  }
  return out;
}

TEST(FramebufferText, CellsAreOpaqueInTheirColours) {
  Framebuffer fb = Screen();
  // The screen is filled with a third colour first, so a cell that drew only its foreground would
  // show up as question marks.
  FilledBox(fb, 0, 0, 639, 349, 9);
  SetTextColour(fb, 14, 1);
  Locate(fb, 2, 3);
  PrintText(fb, "A\xf8");
  EXPECT_EQ(CellPicture(fb, 2, 3, 14, 1), GlyphPicture('A', 14));
  EXPECT_EQ(CellPicture(fb, 2, 4, 14, 1), GlyphPicture(248, 14));
  EXPECT_EQ(Point(fb, 5 * 8, 14), 9);  // the next cell is untouched
  EXPECT_EQ(fb.cursor_row, 2);
  EXPECT_EQ(fb.cursor_col, 5);

  // 43 rows of 8 pixels take the 8x8 glyphs.
  SetTextLayout(fb, 43, 8);
  PutText(fb, 43, 80, "Z", 15, 0);
  EXPECT_EQ(CellPicture(fb, 43, 80, 15, 0), GlyphPicture('Z', 8));
}

// Text written again unchanged is not drawn again, unless something was drawn over it: the
// pixels are always those of the same drawing done on a fresh screen.
// Text is rasterised when shown: until then every reader sees it as drawn, text written over
// costs nothing, and a drawing over text stays on top of it.
TEST(FramebufferText, PendingTextShowsAsDrawn) {
  for (int cell_height : {14, 8, 6, 20}) {
    Framebuffer fb;
    SetTextLayout(fb, 25, cell_height);
    PutText(fb, 2, 1, "FIRST TEXT", 15, 1);
    // Only the first six cells are replaced, so the row reads SECONDTEXT, with the last four
    // letters in the old colours.
    PutText(fb, 2, 1, "SECOND", 14, 4);
    Line(fb, 0, cell_height + 3, 60, cell_height + 3, 2);
    PutText(fb, 4, 1, "UNDER A BOX", 15, 1);
    FilledBox(fb, 4, 3 * cell_height + 1, 40, 3 * cell_height + 2, 6);
    Line(fb, 20, 0, 20, 4 * cell_height, 9);
    PutText(fb, 3, 5, "LAST", 10, 0);
    EXPECT_TRUE(fb.text_pending);
    // This copy is taken through Point before FlushText runs, so it shows what readers see while
    // text is still pending.
    std::vector<uint8_t> shown(fb.pixels.size());
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x) shown[static_cast<size_t>(y) * fb.width + x] = Point(fb, x, y);
    const Image block = GetImage(fb, 0, 0, 80, 3 * cell_height);
    FlushText(fb);
    EXPECT_FALSE(fb.text_pending);
    EXPECT_EQ(shown, fb.pixels) << cell_height;
    EXPECT_EQ(block.pixels, GetImage(fb, 0, 0, 80, 3 * cell_height).pixels) << cell_height;
    EXPECT_EQ(Point(fb, 30, cell_height + 3), 2) << "the line stays over the text";
  }
}

// Text drawn late (when shown, or where a drawing goes over it) shows as text drawn at once:
// long lines across many rows of cells, boxes, fills and text written over one another.
TEST(FramebufferText, TextDrawnLateShowsAsTextDrawnAtOnce) {
  for (int cell_height : {14, 8}) {
    Framebuffer late, at_once;
    SetTextLayout(late, 25, cell_height);
    SetTextLayout(at_once, 25, cell_height);
    std::mt19937 random(cell_height);
    auto n = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    for (int step = 0; step < 3000; ++step) {
      // The random values are drawn once per step, outside the loop over the two framebuffers, so
      // both get the same drawing. Coordinates reach 40 pixels past the screen to bring in
      // clipping.
      const int x1 = n(-40, 680), y1 = n(-40, 390), x2 = n(-40, 680), y2 = n(-40, 390), c = n(0, 15);
      const std::string text(static_cast<size_t>(n(1, 80)), static_cast<char>(n(33, 126)));
      const int row = n(1, 25), col = n(1, 80), kind = n(0, 5), size = n(0, 40);
      for (Framebuffer* fb : {&late, &at_once}) {
        switch (kind) {
          case 0: case 1: PutText(*fb, row, col, text, c, 15 - c); break;
          case 2: Line(*fb, x1, y1, x2, y2, c, step % 3 ? 0xFFFF : 0xF0F0); break;
          case 3: Box(*fb, x1, y1, x2, y2, c); break;
          case 4: FilledBox(*fb, x1, y1, x1 + size, y1 + size / 2, c); break;
          case 5: Circle(*fb, x1, y1, size, c); break;
        }
        // One framebuffer rasterises after every step. The other is flushed only after the last,
        // so a wrong order between text and graphics shows as a difference.
        if (fb == &at_once) FlushText(*fb);
      }
    }
    FlushText(late);
    EXPECT_EQ(late.pixels, at_once.pixels) << cell_height;
  }
}

TEST(FramebufferText, TextWrittenAgainIsRedrawnOnlyWhereDrawnOver) {
  struct Case {
    const char* name;
    void (*draw)(Framebuffer&);
  };
  // Each drawing touches text row 2, pixel rows 14 to 27. If the second PutText were skipped as
  // unchanged, the drawing would stay on top, unlike on the fresh screen, where the text comes
  // last.
  const Case cases[] = {
      {"line", [](Framebuffer& fb) { Line(fb, 0, 20, 639, 22, 4); }},
      {"box", [](Framebuffer& fb) { Box(fb, 8, 14, 100, 27, 12); }},
      {"point", [](Framebuffer& fb) { PSet(fb, 17, 20, 2); }},
      {"filled box", [](Framebuffer& fb) { FilledBox(fb, 30, 15, 40, 16, 3); }},
      {"circle", [](Framebuffer& fb) { Circle(fb, 40, 21, 12, 5); }},
      {"fill", [](Framebuffer& fb) { Paint(fb, 100, 100, 6); }},
      {"exclusive or", [](Framebuffer& fb) {
         Image img{4, 4, std::vector<uint8_t>(16, 9)};
         PutImageXor(fb, 22, 18, img);
       }},
      {"own pixels", [](Framebuffer& fb) {
         // Code that writes pixels itself flushes pending text first and then reports the changed
         // rectangle. Without the report, the same text written again could pass for unchanged and
         // leave the pixel in place.
         FlushText(fb);
         fb.pixels[20 * 640 + 9] = 7;
         PixelsChanged(fb, 9, 20, 9, 20);
       }},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    PutText(fb, 2, 1, "HELLO THERE", 15, 1);
    c.draw(fb);
    PutText(fb, 2, 1, "HELLO THERE", 15, 1);
    Framebuffer fresh;
    c.draw(fresh);
    PutText(fresh, 2, 1, "HELLO THERE", 15, 1);
    FlushText(fb);
    FlushText(fresh);
    EXPECT_EQ(fb.pixels, fresh.pixels) << c.name;
  }
  // Nothing drawn over it: writing it again leaves the screen as it is.
  Framebuffer fb;
  PutText(fb, 2, 1, "HELLO", 15, 1);
  // The flag is cleared by hand to see which write sets it again. The same text in the same
  // colours must not, but a change of colour alone must.
  fb.dirty = false;
  PutText(fb, 2, 1, "HELLO", 15, 1);
  EXPECT_FALSE(fb.dirty);
  PutText(fb, 2, 1, "HELLO", 14, 1);
  EXPECT_TRUE(fb.dirty);
}

TEST(FramebufferText, CharacterSetIsThePcSet) {
  auto lit = [](uint8_t code) {
    int n = 0;
    for (int y = 0; y < 14; ++y) n += __builtin_popcount(kFont8x14[code * 14 + y]);
    return n;
  };
  EXPECT_EQ(lit(' '), 0);
  EXPECT_GT(lit(248), 0);  // degree sign
  EXPECT_GT(lit(22), 0);   // short bar
  EXPECT_EQ(GlyphPicture(219, 14), std::string(8 * 14, '#'));  // full block
  // Single horizontal box line: one solid row, nothing else.
  std::string line = GlyphPicture(196, 14);
  EXPECT_EQ(std::count(line.begin(), line.end(), '#'), 8);
  EXPECT_NE(GlyphPicture(155, 14), GlyphPicture('o', 14));  // the cent sign
}

TEST(FramebufferText, CursorLeftWrappingAndLineEnds) {
  Framebuffer fb = Screen();
  // The literal is split because C is a hexadecimal digit and would otherwise join the escape. The
  // cursor steps back onto B, and C replaces it.
  PrintText(fb, "AB\x1d" "C");
  // The z in column 5 is overwritten by the bar, and the last step back leaves the cursor on the
  // bar, not after it.
  PrintText(fb, "xyz\x1d\x16\x1d");  // a deleted character marked by the short bar
  EXPECT_EQ(fb.cursor_col, 5);  // on the bar
  Locate(fb, 3, 79);
  PrintText(fb, "XYZ");
  // A carriage return with a line feed counts as one line end, and either alone also ends a line.
  // From row 4 this puts the words on rows 5 and 6 and the cursor on row 7.
  PrintText(fb, "\r\nline\rnext\n");
  EXPECT_EQ(TextGrid(fb).substr(0, 200),
            std::string("ACxy\x16\n\n") + std::string(78, ' ') + "XY\nZ\nline\nnext\n" +
                std::string(19, '\n'));
  EXPECT_EQ(fb.cursor_row, 7);
  EXPECT_EQ(fb.cursor_col, 1);

  Locate(fb, 5, 1);
  PrintText(fb, "\x1d");  // column 1 steps back to the end of the row above
  EXPECT_EQ(fb.cursor_row, 4);
  EXPECT_EQ(fb.cursor_col, 80);
}

TEST(FramebufferText, LastRowScrollsOnlyWhenWrittenPast) {
  Framebuffer fb = Screen();
  PutText(fb, 1, 1, "top", 15, 0);
  PutText(fb, 2, 1, "second", 15, 0);
  Locate(fb, 25, 1);
  // Filling the last cell must not scroll at once. The scroll waits for the next character, so a
  // full bottom row can be shown without losing the top one.
  PrintText(fb, std::string(80, 'b'));
  EXPECT_EQ(TextGrid(fb).substr(0, 4), "top\n");  // 80 characters fit without a scroll
  const std::string second = CellPicture(fb, 2, 1, 15, 0);

  PrintText(fb, "c");
  std::string grid = TextGrid(fb);
  EXPECT_EQ(grid.substr(0, 7), "second\n");
  EXPECT_EQ(CellPicture(fb, 1, 1, 15, 0), second);  // pixels moved up with the text
  EXPECT_NE(grid.find(std::string(80, 'b') + "\nc\n"), std::string::npos);
  EXPECT_EQ(fb.cursor_row, 25);
  EXPECT_EQ(fb.cursor_col, 2);
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 25);
}

TEST(FramebufferText, PutTextClipsAndKeepsTheCursor) {
  Framebuffer fb = Screen();
  Locate(fb, 4, 4);
  // Four letters fit in columns 77 to 80. In the next call u and v fall in columns -1 and 0, so
  // the visible text starts with w in column 1.
  PutText(fb, 2, 77, "abcdef", 15, 0);
  PutText(fb, 3, -1, "uvwxyz", 15, 0);
  PutText(fb, 26, 1, "nowhere", 15, 0);
  PutText(fb, 0, 1, "nowhere", 15, 0);
  EXPECT_EQ(fb.cursor_row, 4);
  EXPECT_EQ(fb.cursor_col, 4);
  EXPECT_EQ(TextGrid(fb).substr(0, 88), "\n" + std::string(76, ' ') + "abcd\nwxyz\n\n");
}

TEST(FramebufferText, GridDumpTrimsBlanks) {
  Framebuffer fb = Screen();
  SetTextLayout(fb, 43, 8);
  PutText(fb, 1, 1, " a  b   ", 15, 0);
  PutText(fb, 43, 78, "end", 15, 0);
  std::string grid = TextGrid(fb);
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 43);
  EXPECT_EQ(grid.substr(0, 6), " a  b\n");
  // The last row is 77 blanks, three letters and a line end, 81 characters. Blanks before text are
  // kept and only those after it are trimmed.
  EXPECT_EQ(grid.substr(grid.size() - 81), std::string(77, ' ') + "end\n");
  ClearScreen(fb);
  EXPECT_EQ(TextGrid(fb), std::string(43, '\n'));
}

TEST(FramebufferPng, WrittenInThePaletteColours) {
  // The process number in the name keeps test runs at the same time from overwriting each other's
  // picture.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("velk_fb_" + std::to_string(getpid()) + ".png"))
          .string();
  Framebuffer fb = Screen();
  for (int c = 0; c < 16; ++c) FilledBox(fb, c * 40, 0, c * 40 + 39, 349, c);
  // The palette changes after the bars are drawn. Pixels hold colour numbers, so the file must
  // take the new colour for bar 6.
  fb.palette[6] = 6;
  ASSERT_TRUE(WritePng(fb, path));
  test::Shot shot = test::ReadShot(path);
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 350);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(shot.At(c * 40 + 20, 349), PixelRgb(fb, c)) << c;
  EXPECT_EQ(shot.At(6 * 40, 0), 0xAAAA00u);

  Framebuffer mono = Screen(640, 200);
  mono.two_colour = true;
  PSet(mono, 5, 7, 3);
  ASSERT_TRUE(WritePng(mono, path));
  shot = test::ReadShot(path);
  ASSERT_EQ(shot.height, 200);
  EXPECT_EQ(shot.At(5, 7), 0xFFFFFFu);
  EXPECT_EQ(shot.At(0, 0), 0x000000u);
  std::remove(path.c_str());

  EXPECT_FALSE(WritePng(fb, "/nonexistent-dir/screen.png"));
}

}  // namespace
}  // namespace velk
