// Tests of the symbol painter: rotation, overlays, area objects, catalogue edge cases.
#include "map/symbols.h"

#include <gtest/gtest.h>

#include <vector>

#include "map/strokes.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

using maptest::MapStation;

TEST(Symbols, RotationPrefixFollowsTheCourse) {
  EXPECT_EQ(RotationPrefix(90), "TA-90");
  EXPECT_EQ(RotationPrefix(0), "TA 0");
  EXPECT_EQ(RotationPrefix(400), "TA 0");   // beyond -360 after negation: unrotated
  EXPECT_EQ(RotationPrefix(-10), "TA 0");   // positive after negation: unrotated
  EXPECT_EQ(RotationPrefix(359.7), "TA-359");
}

TEST(Symbols, AircraftTurnsWithItsCourseAndLeavesNoRotation) {
  MapStation a, b;
  PaintSymbol(*a.st, '\'', 0, 100, 300, 150, 12);
  PaintSymbol(*b.st, '\'', 90, 100, 300, 150, 12);
  EXPECT_EQ(a.st->map.pen.angle_deg, 0);
  EXPECT_EQ(b.st->map.pen.angle_deg, 0);
  EXPECT_NE(a.fb().pixels, b.fb().pixels);
  // Course 90 is the unrotated drawing turned a quarter clockwise: the extents swap.
  auto extent = [](const Framebuffer& fb, int& w, int& h) {
    int x0 = 640, x1 = -1, y0 = 350, y1 = -1;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x)
        if (Point(fb, x, y) != 0) {
          x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y);
        }
    w = x1 - x0 + 1;
    h = y1 - y0 + 1;
  };
  int wa, ha, wb, hb;
  extent(a.fb(), wa, ha);
  extent(b.fb(), wb, hb);
  EXPECT_NEAR(wa, hb, 1);
  EXPECT_NEAR(ha, wb, 1);
}

TEST(Symbols, DigitIsABoldBlackNumberOnAFilledBox) {
  MapStation s;
  Framebuffer& fb = s.fb();
  FilledBox(fb, 0, 0, 639, 349, 3);  // something under the symbol
  PaintSymbol(*s.st, '5', 0, 0, 200, 100, 12);
  EXPECT_EQ(Point(fb, 196, 96), 12);
  EXPECT_EQ(Point(fb, 205, 103), 12);
  EXPECT_EQ(Point(fb, 206, 103), 3);
  int black = 0;
  for (int y = 96; y <= 103; ++y)
    for (int x = 196; x <= 205; ++x) black += Point(fb, x, y) == 0;
  EXPECT_GT(black, 8);
  // The black "5" is glyph 5 drawn from (x + 1, y) and again from (x, y).
  Framebuffer ref;
  ResetFramebuffer(ref, 640, 350);
  FilledBox(ref, 0, 0, 639, 349, 3);
  FilledBox(ref, 196, 96, 205, 103, 12);
  StrokePen pen;
  PSet(ref, 201, 100, 15);
  DrawStrokes(ref, pen, Glyph(5));
  PSet(ref, 200, 100, 15);
  DrawStrokes(ref, pen, Glyph(5));
  EXPECT_EQ(fb.pixels, ref.pixels);
}

// Overlays of a report's table character: every digit and capital has its own glyph, drawn
// bold within a few pixels of the reference point.
TEST(Symbols, OverlayGlyphsOfEveryDigitAndCapital) {
  std::vector<std::vector<uint8_t>> seen;
  for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    MapStation s;
    Framebuffer& fb = s.fb();
    FilledBox(fb, 0, 0, 639, 349, 3);
    PaintOverlay(*s.st, c, 200, 100);
    int inside = 0, outside = 0;
    for (int y = 90; y <= 110; ++y)
      for (int x = 190; x <= 210; ++x) {
        if (Point(fb, x, y) == 3) continue;
        const bool in = x >= 196 && x <= 204 && y >= 96 && y <= 104;
        (in ? inside : outside) += 1;
      }
    EXPECT_GT(inside, 5) << c;
    EXPECT_EQ(outside, 0) << c;
    EXPECT_EQ(Point(fb, 200, 100) == 0 || Point(fb, 200, 100) == 3, true) << c;
    for (const auto& other : seen) EXPECT_NE(fb.pixels, other) << c;
    seen.push_back(fb.pixels);
  }
  for (char c : {'/', '\\', 'a', ' ', '\0'}) {
    EXPECT_EQ(OverlayGlyph(c), -1);
    MapStation s;
    PaintOverlay(*s.st, c, 200, 100);
    EXPECT_EQ(s.NonZero(), 0);
  }
  // The colour asked for replaces the glyph's black (an old symbol painted over).
  MapStation s;
  PaintOverlay(*s.st, 'S', 200, 100, 1);
  EXPECT_GT(s.Count(1), 5);
}

TEST(Symbols, LettersAToJAreDiscsAndKIsASchool) {
  MapStation a, d, k;
  PaintSymbol(*a.st, 'J', 0, 0, 200, 100, 10);
  EXPECT_EQ(Point(a.fb(), 204, 100), 10);   // inside the disc
  EXPECT_GT(a.Count(0) , 0);
  // "K" is the fire-department building plus the school's roof: every pixel of "d" is in it.
  PaintSymbol(*d.st, 'd', 0, 0, 200, 100, 10);
  PaintSymbol(*k.st, 'K', 0, 0, 200, 100, 10);
  EXPECT_GT(k.Count(10), d.Count(10));
  for (size_t i = 0; i < d.fb().pixels.size(); ++i)
    if (d.fb().pixels[i] == 10) {
      ASSERT_EQ(k.fb().pixels[i], 10);
    }
}

TEST(Symbols, AreaObjectSplitsShapeAndColour) {
  MapStation s;
  PaintSymbol(*s.st, 'l', 80, 150, 200, 100, 124);  // shape 4: box from (150, 80) to (200, 100)
  EXPECT_EQ(Point(s.fb(), 150, 80), 12);
  EXPECT_EQ(Point(s.fb(), 200, 90), 12);
  EXPECT_EQ(Point(s.fb(), 175, 90), 0);   // outline only

  MapStation f;
  FilledBox(f.fb(), 0, 0, 639, 349, 3);
  PaintSymbol(*f.st, 'l', 100, 210, 200, 100, 5);  // colour 0, shape 5: a black filled circle
  EXPECT_EQ(Point(f.fb(), 200, 100), 0);
  EXPECT_EQ(Point(f.fb(), 205, 101), 0);
  EXPECT_EQ(Point(f.fb(), 200, 120), 3);

  MapStation t;
  PaintSymbol(*t.st, 'l', 60, 200, 180, 100, 98);  // shape 8 in colour 9: filled triangle
  EXPECT_EQ(Point(t.fb(), 200, 90), 9);
  EXPECT_EQ(Point(t.fb(), 220, 100), 9);      // base mirrored about the apex
}

TEST(Symbols, CodeWithoutDrawingIsOnePixel) {
  MapStation s;
  PaintSymbol(*s.st, '~', 0, 0, 200, 100, 12);
  EXPECT_EQ(s.NonZero(), 1);
  EXPECT_EQ(Point(s.fb(), 200, 100), 12);
}

TEST(Symbols, IndeterminateBoxDependsOnRange) {
  MapStation small(38.97, 76.48, 4);
  PaintSymbol(*small.st, '?', 0, 0, 300, 150, 12);
  EXPECT_EQ(small.NonZero(), 1);
  MapStation wide(38.97, 76.48, 8);
  PaintSymbol(*wide.st, '?', 0, 0, 300, 150, 12);
  EXPECT_EQ(Point(wide.fb(), 236, 150), 12);  // 512 / 8 = 64 each side: 128 wide
  EXPECT_EQ(Point(wide.fb(), 364, 150), 12);
  EXPECT_EQ(Point(wide.fb(), 235, 150), 0);
  wide.st->map.features.tint = true;
  PaintSymbol(*wide.st, '?', 0, 0, 300, 150, 12);
  EXPECT_EQ(Point(wide.fb(), 236, 150), 4);
}

TEST(Symbols, WeatherCircleAndFloodArcs) {
  MapStation s;
  PaintSymbol(*s.st, '_', 0, 0, 300, 150, 9);
  int x0 = 640, x1 = 0, y0 = 350, y1 = 0;
  for (int y = 130; y < 170; ++y)
    for (int x = 280; x < 320; ++x)
      if (Point(s.fb(), x, y) == 9) {
        x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y);
      }
  EXPECT_EQ(x1 - x0 + 1, 13);
  EXPECT_NEAR(y1 - y0 + 1, 9, 1);

  MapStation w;
  PaintSymbol(*w.st, 'w', 0, 0, 300, 150, 11);
  int above = 0, below = 0;
  for (int x = 285; x <= 315; ++x)
    for (int y = 140; y <= 160; ++y) {
      if (Point(w.fb(), x, y) != 11) continue;
      (y < 150 ? above : below)++;
    }
  EXPECT_EQ(above, 0);
  EXPECT_GT(below, 10);
}

TEST(Symbols, RainStreaksAndSunAdditions) {
  MapStation s;
  PaintSymbol(*s.st, '"', 0, 0, 300, 150, 11);
  for (int i = -24; i <= 24; i += 8) EXPECT_EQ(Point(s.fb(), 300 + i + 2, 158), 11) << i;
  MapStation sun;
  PaintSymbol(*sun.st, '$', 0, 0, 300, 150, 11);
  EXPECT_EQ(Point(sun.fb(), 278, 150), 14);
  EXPECT_EQ(Point(sun.fb(), 300, 166), 14);
}

TEST(Symbols, EveryCodePaintsWithoutLeaking) {
  // Fills stay inside their outlines: no code colours more than a small area.
  for (int c = 33; c <= 125; ++c) {
    MapStation s(38.97, 76.48, 16);
    PaintSymbol(*s.st, static_cast<char>(c), 0, 0, 320, 175, 12);
    EXPECT_LT(s.NonZero(), 3000) << static_cast<char>(c);
    EXPECT_EQ(s.st->map.pen.angle_deg, 0) << static_cast<char>(c);
  }
}

}  // namespace
}  // namespace velk
