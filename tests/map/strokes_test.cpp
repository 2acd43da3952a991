// Tests of the stroke language.
#include "map/strokes.h"

#include <gtest/gtest.h>

#include "map/view.h"

namespace velk {
namespace {

// Runs short command strings through DrawStrokes and checks where the pen stops and which pixels
// are lit. Screen y grows downwards, so "u3" from (100, 100) ends at y 97. The pen's position and
// colour live in the Framebuffer and its rotation in the StrokePen, so a caller has to keep both
// for a drawing made of several strings.
struct StrokeCase {
  const char* text;
  int end_x, end_y;     // pen after the string, from (100, 100)
  int lit_x, lit_y;     // a pixel that must be drawn (-1: none)
  int dark_x, dark_y;   // a pixel that must stay blank (-1: none)
};

class Strokes : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(Strokes, MovesAndDraws) {
  const StrokeCase& c = GetParam();
  Framebuffer fb;
  ResetFramebuffer(fb, 640, 350);
  fb.pen_x = 100;
  fb.pen_y = 100;
  fb.pen_colour = 5;
  StrokePen pen;
  DrawStrokes(fb, pen, c.text);
  EXPECT_EQ(fb.pen_x, c.end_x) << c.text;
  EXPECT_EQ(fb.pen_y, c.end_y) << c.text;
  if (c.lit_x >= 0) {
    EXPECT_NE(Point(fb, c.lit_x, c.lit_y), 0) << c.text;
  }
  if (c.dark_x >= 0) {
    EXPECT_EQ(Point(fb, c.dark_x, c.dark_y), 0) << c.text;
  }
}

// Commands work in either case. "m" with a leading sign is relative, otherwise absolute: "m+5,10"
// ends at (105, 110). "b" moves without drawing. "n" returns to the start, so "nr4d2" draws four
// to the right and then goes down from x 100. Positive "ta" angles turn anticlockwise: after
// "ta90", "r5" runs up to y 95.
INSTANTIATE_TEST_SUITE_P(
    Commands, Strokes,
    ::testing::Values(StrokeCase{"u3", 100, 97, 100, 98, -1, -1},
                      StrokeCase{"D3", 100, 103, 100, 102, -1, -1},
                      StrokeCase{"l", 99, 100, 99, 100, -1, -1},  // missing count means 1
                      StrokeCase{"r12", 112, 100, 110, 100, -1, -1},
                      StrokeCase{"e2", 102, 98, 101, 99, -1, -1},
                      StrokeCase{"f2", 102, 102, 101, 101, -1, -1},
                      StrokeCase{"g2", 98, 102, 99, 101, -1, -1},
                      StrokeCase{"h2", 98, 98, 99, 99, -1, -1},
                      StrokeCase{"m200,150", 200, 150, 150, 125, -1, -1},
                      StrokeCase{"m+5,10", 105, 110, -1, -1, -1, -1},
                      StrokeCase{"m-3,-2", 97, 98, -1, -1, -1, -1},
                      StrokeCase{"m+4,-2m+4,2", 108, 100, 104, 98, -1, -1},
                      StrokeCase{"bu5", 100, 95, -1, -1, 100, 97},
                      StrokeCase{"bm-4,-4r2", 98, 96, 97, 96, 98, 98},
                      StrokeCase{"nr4d2", 100, 102, 103, 100, -1, -1},
                      StrokeCase{"ta90r5ta0", 100, 95, 100, 97, 103, 100},
                      StrokeCase{"TA-90r5TA 0", 100, 105, 100, 103, -1, -1},
                      StrokeCase{"TA180 U4 TA0", 100, 104, 100, 102, -1, -1}));

TEST(Strokes, ColourCommandAndRotationPersist) {
  Framebuffer fb;
  ResetFramebuffer(fb, 640, 350);
  fb.pen_x = 50;
  fb.pen_y = 50;
  fb.pen_colour = 5;
  StrokePen pen;
  // The colour changes partway: x 51 is drawn in the starting colour 5, and after "c12" the pen
  // goes on from 52 to 54 in 12.
  DrawStrokes(fb, pen, "r2c12r2");
  EXPECT_EQ(Point(fb, 51, 50), 5);
  EXPECT_EQ(Point(fb, 54, 50), 12);
  EXPECT_EQ(fb.pen_colour, 12);
  DrawStrokes(fb, pen, "TA90");
  DrawStrokes(fb, pen, "r3");  // the rotation stays in force for the next string
  // Turned by 90 degrees, "r3" runs upwards: x stays at 54 and y goes from 50 to 47.
  EXPECT_EQ(fb.pen_x, 54);
  EXPECT_EQ(fb.pen_y, 47);
  EXPECT_EQ(pen.angle_deg, 90);
}

}  // namespace
}  // namespace velk
