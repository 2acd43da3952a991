// The symbol painter: catalogue drawings, digit and letter overlays, weather additions, area objects.
#include "map/symbols.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "map/strokes.h"
#include "map/view.h"
#include "platform/platform.h"

namespace velk {

namespace {

// The order is fixed by the index arithmetic elsewhere: digits at 0-9, A-J at 11-20 (code - 54),
// K-Z from 22, with the two crosses between them at 10 and 21. The crosses name no colour, so they
// take the pen's; digits and letters start with "c0", two characters that PaintOverlay cuts off.
const std::array<std::string, kGlyphs> kGlyphStrokes = {
    "c0bm-3,-2er3fd3gl3hu2",          // 0
    "c0u3ged5rl2",                    // 1
    "c0bm-3,-2er3fgm-4,2dr5",         // 2
    "c0bm-3,-2er3fglrfdgl3h",         // 3
    "c0bm+1,-3g5r6bm-1,-2d3",         // 4
    "c0bm+2,-3l5d2r4fdgl3h",          // 5
    "c0bm+2,-2hl3gd3fr3eu1hl3",       // 6
    "c0bm-2,-2ur5g4d",                // 7
    "c0bul2her3fgl3gdfr3euh",         // 8
    "c0bm-3,1fr3eu3hl3gfr4",          // 9
    "nl4nr4nu4nd4",                   // plus cross
    "c0bm-3,+2u3e2f2d3bm-4,-2c0r3",   // A
    "c0bm-3,+2u5r3fgl3r3fdgl3",       // B
    "c0bm+1,-2hl2gd3fr2e",            // C
    "c0bm-3,+1u4r3fd3gl3",            // D
    "c0bm+1,-3l4d5r4bm-1,-3l2",       // E
    "c0bm+1,-3l4d5u2r3",              // F
    "c0bm+1,-2hl2gd3fr2eul",          // G
    "c0bm+1,-3d5u3l4u2d5",            // H
    "c0bm-1,0u3rl2rd5rl2r",           // I
    "c0bm+1,-3l2r2ld5l3hu",           // J
    "ne4nf4ng4nh4",                   // diagonal cross
    // Letters K-Z, for the overlays of a report's table character, in the box of A-J.
    "c0bm-3,-3d5bm+4,-5g3m+3,2",      // K
    "c0bm-3,-3d5r4",                  // L
    "c0bm-3,+2u5f2e2d5",              // M
    "c0bm-3,+2u5m+4,5u5",             // N
    "c0bm-2,-3r2fd3gl2hu3e",          // O
    "c0bm-3,+2u5r3fdgl3",             // P
    "c0bm-2,-3r2fd3gl2hu3ebm+2,+3f2", // Q
    "c0bm-3,+2u5r3fdgl3bm+2,0f2",     // R
    "c0bm+1,-3l3gdfr2fgl3",           // S
    "c0bm-3,-3r4bm-2,0d5",            // T
    "c0bm-3,-3d4fr2eu4",              // U
    "c0bm-3,-3d3m+2,2m+2,-2u3",       // V
    "c0bm-3,-3d5e2f2u5",              // W
    "c0bm-3,-3m+4,5bm-4,0m+4,-5",     // X
    "c0bm-3,-3f2e2bm-2,+2d3",         // Y
    "c0bm-3,-3r4m-4,5r4",             // Z
};

// Flood fill from (x, y) up to pixels of the border colour, kept inside the square of
// kFillReach pixels around the symbol's reference point: a symbol whose outline is open or
// partly covered can never flood the map.
constexpr int kFillReach = 48;

// Span fill with its own stack: each seed grows to a full run in its row, then seeds the open runs
// above and below. A negative border means that the fill colour itself is the border.
void FillWithin(Framebuffer& fb, int bx0, int by0, int bx1, int by1, int x, int y, int colour,
                int border) {
  fb.pen_x = x;
  fb.pen_y = y;
  fb.pen_colour = colour & 15;
  fb.dirty = true;
  const int x0 = std::max(0, bx0), x1 = std::min(fb.width - 1, bx1);
  const int y0 = std::max(0, by0), y1 = std::min(fb.height - 1, by1);
  // The pen and its colour are set before this return, so strokes that follow start from the same
  // place even when the seed lies outside the clipped square.
  if (x < x0 || x > x1 || y < y0 || y > y1) return;
  PixelsChanged(fb, x0, y0, x1, y1);
  const uint8_t ink = static_cast<uint8_t>(colour & 15);
  const uint8_t edge = static_cast<uint8_t>((border < 0 ? colour : border) & 15);
  const int w = x1 - x0 + 1;
  // Filled pixels stop the fill themselves unless the border is another colour.
  std::vector<uint8_t> seen;
  // With a border of another colour, a freshly filled pixel would still count as open and be
  // filled again without end; the seen map, one byte per pixel of the clipped square, stops that.
  if (edge != ink) seen.assign(static_cast<size_t>(w) * (y1 - y0 + 1), 0);
  // There is no bounds check in here: callers keep px within x0..x1 and py within y0..y1.
  auto open = [&](int px, int py) {
    return fb.pixels[static_cast<size_t>(py) * fb.width + px] != edge &&
           (seen.empty() || !seen[static_cast<size_t>(py - y0) * w + (px - x0)]);
  };
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // A seed can have been covered by another run since it was pushed.
    if (!open(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > x0 && open(l - 1, sy)) --l;
    while (r < x1 && open(r + 1, sy)) ++r;
    for (int i = l; i <= r; ++i) {
      fb.pixels[static_cast<size_t>(sy) * fb.width + i] = ink;
      if (!seen.empty()) seen[static_cast<size_t>(sy - y0) * w + (i - x0)] = 1;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < y0 || ny > y1) continue;
      // One seed per open run is enough, as the seed grows sideways when popped: a neighbour row
      // that is open, open, closed, open gets two seeds.
      bool run = false;
      for (int i = l; i <= r; ++i) {
        const bool o = open(i, ny);
        if (o && !run) stack.push_back({i, ny});
        run = o;
      }
    }
  }
}

// The primitives as the painter uses them; each leaves the pen at the point it referenced
// last and names its colour for the strokes that follow.
struct Painter {
  Station& st;
  Framebuffer& fb;
  StrokePen& pen;
  int cx, cy;  // the symbol's reference point

  void Pix(int x, int y, int c) { PSet(fb, x, y, c); }
  void Ln(int x1, int y1, int x2, int y2, int c) { Line(fb, x1, y1, x2, y2, c); }
  // Here and in Arc_ the parameters cx and cy hide the members of the same name; Fill below reads
  // the members.
  void Cir(int cx, int cy, double r, int c, double aspect = 0) { Circle(fb, cx, cy, r, c, aspect); }
  void Arc_(int cx, int cy, double r, int c, double a0, double a1) { Arc(fb, cx, cy, r, c, a0, a1); }
  void FBox(int x1, int y1, int x2, int y2, int c) { FilledBox(fb, x1, y1, x2, y2, c); }
  void OBox(int x1, int y1, int x2, int y2, int c) { Box(fb, x1, y1, x2, y2, c); }
  // The square is centred on the symbol's reference point, not on the seed, so a seed more than 48
  // pixels away in x or y fills nothing.
  void Fill(int x, int y, int c, int border = -1) {
    FillWithin(fb, cx - kFillReach, cy - kFillReach, cx + kFillReach, cy + kFillReach, x, y, c, border);
  }
  void Draw(const std::string& s) { DrawStrokes(fb, pen, s); }
};

int I(double v) { return static_cast<int>(std::lround(v)); }

// Area object "l": value = 10 x colour + shape, second corner (x2, y2).
void PaintArea(Painter& p, int x, int y, int x2, int y2, int value) {
  // Adding 10 keeps the shape within 0..9 for a negative value too. A value of 144 gives shape 4
  // and colour 14; -3 gives shape 7 and colour -1 & 15 = 15.
  const int shape = ((value % 10) + 10) % 10;
  const int colour = ((value - shape) / 10) & 15;
  switch (shape) {
    case 0:
    case 5:
      // The radius is the horizontal distance between the corners; y2 has no part in it.
      p.Cir(x, y, std::abs(x2 - x), colour);
      // Paint is used here and for the triangle because p.Fill would cut a large area off at its
      // 48-pixel square.
      if (shape == 5) Paint(p.fb, x, y, colour);
      break;
    case 1:
    case 6:
      p.Ln(x2, y2, x, y, colour);
      break;
    case 3:
    case 8:
      p.Ln(x2, y2, x, y, colour);
      // The third corner mirrors x about x2, which makes the triangle isosceles with its apex at
      // (x2, y2): x = 100 and x2 = 120 put it at 140.
      p.Ln(x2, y2, 2 * x2 - x, y, colour);
      p.Ln(2 * x2 - x, y, x, y, colour);
      // The seed lies on the axis halfway between apex and base: y = 100 and y2 = 60 give 80.
      if (shape == 8) Paint(p.fb, x2, y - (y - y2) / 2, colour);
      break;
    case 4: p.OBox(x2, y2, x, y, colour); break;
    case 9: p.FBox(x2, y2, x, y, colour); break;
    default: break;  // 2 and 7 draw nothing
  }
}

void Wheels(Painter& p, int x, int y, int c, int dx) {
  p.Cir(x - dx, y + 3, 1, c);
  p.Cir(x + dx, y + 3, 1, c);
}

// The pen must stand at (x, y) with colour c on entry, since many drawings begin with relative
// strokes. Where a primitive or a fill comes first, the strokes after it start from the point that
// one left.
void Catalogue(Painter& p, char code, double a, int x, int y, int c) {
  const double range = p.st.map.range;
  // The seed is one pixel above the reference point because PaintSymbol has already set that point
  // to c, which is also the border here: a fill started on it would stop at once.
  auto fill = [&] { p.Fill(x, y - 1, c); };
  switch (code) {
    case '-': p.Draw("br3d4l8u5g2e6f6h2u9d2ng1f1"); fill(); break;
    case 'y': p.Draw("be3d4l8u5g2e6f6h2u7r4l7g1e2bd2bre2bd2bre2"); fill(); break;
    case '_':
    case 'W': p.Cir(x, y, 6, c); fill(); break;
    case '#': p.Draw("dg3lu3h3r3e3rf3r3g3d3lh4"); fill(); break;
    case '/': p.Cir(x, y, 3, c); fill(); break;
    case 'o': p.Cir(x, y, 4, c); break;
    case ')': p.Arc_(x, y, 4, c, 0, 3.2); break;
    case 'u': p.Arc_(x, y, 4, c, 3.2, 0); break;
    case '\'':
      // The rotation stays in the pen after the strokes, so the closing TA0 is needed; without it
      // the symbols drawn next would be turned as well.
      p.Draw(RotationPrefix(a) + "bgd5l2dr6ul2u5r6uh2l4u3hgd3l4g2dr6");
      fill();
      p.Draw("TA0");
      break;
    case '^':
      p.Draw(RotationPrefix(a) + "bg2d5g2m+4,-2m+4,2h2u5f4u3h5u2h1g1d2g5d3e4");
      fill();
      p.Draw("TA0");
      break;
    case 'Z': p.Draw("bdl2u4r4d4l2"); fill(); p.Draw("TA0"); break;
    case '=': case '>': case 'a': case 'b': case 'f': case 'j': case 'k': case 'v': case 'P':
      Wheels(p, x, y, c, 4);
      if (code == 'b') p.Draw("u6l2r2d2l9h1r2fg3r5e3");
      else p.FBox(x - 7, y, x + 7, y + 2, c);
      // These additions start from the box's second corner (x + 7, y + 2), so m-12,-3 leads to (x
      // - 5, y - 1). A change to the box or its corner order shifts them all.
      if (code == '>' || code == 'P') p.Draw("m-12,-3e2r3d3u3r3f3");
      if (code == 'P') p.Draw("c9l12dr12dl12");
      if (code == 'v' || code == 'a') p.Draw("m-14,-2u3rd3u3r4d3u3r4d3u3r2f3");
      if (code == '=') p.Draw("m-14,-3u3l2r6d3r6u3r2d3");
      if (code == 'j') p.Draw("m-14,-3u3r5f3");
      if (code == 'k' || code == 'f') {
        p.Draw("ru4r2f2d2l4u2");
        p.Cir(x + 10, y + 3, 1, c);
      }
      // The pen is at the small circle's centre (x + 10, y + 3); the blind move takes it to (x +
      // 6, y - 1), from where three rows 13 pixels long make a band over the body.
      if (code == 'f') p.Draw("c12bm-4,-4l13dr13dl13");
      if (code == 'a') p.Draw("c12bll11dr11");
      break;
    case 'U':
    case 'R':
      Wheels(p, x, y, c, 8);
      p.FBox(x - 11, y - 1, x + 11, y + 2, c);
      p.Draw("l22u6r4d3u3r4d3u3r4d3u3r4d3u3r3f3");
      if (code == 'R') {
        p.FBox(x - 3, y - 4, x + 7, y - 1, c);
        p.FBox(x + 1, y - 3, x + 2, y + 1, 0);
      }
      break;
    case 'Y':
    case 's':
      p.Draw("l6d2r13e2l8");
      // Row y is the outline's top edge, so the seed goes one row below it. The strokes after it
      // start from this seed, not from the end of the outline.
      p.Fill(x, y + 1, c);
      p.Draw(code == 'Y' ? "r3u11m-8,8r13m-4,-4" : "l4u4r8f3h6");
      break;
    case 'O':
      p.Cir(x, y - 8, 8, c);
      p.FBox(x - 3, y, x + 3, y + 3, c);
      p.Fill(x, y - 10, c);
      p.Cir(x, y - 8, 7, 0, 2);
      break;
    case 'X':
      p.Cir(x + 5, y - 3, 5, c);
      p.FBox(x, y, x + 10, y + 1, c);
      p.Draw("l10u2m-9,-2l2ng2ne2nh2nf2r2m+9,-2u4l10r22");
      break;
    case 'S':
      p.Cir(x, y, 9, c, 0.3);
      p.Cir(x, y, 5, c, 0.3);
      p.Ln(x + 10, y - 6, x - 12, y + 5, c);
      p.Ln(x - 10, y - 6, x + 12, y + 5, c);
      break;
    case '[':
    case ']':
      p.Draw("bd4l5u8r10d8l5bu4");
      // The outline's last blind move brings the pen back to (x, y), which centres the cross in
      // the box.
      if (code == ']') p.Draw(kGlyphStrokes[21]);
      else fill();
      break;
    case '&': case '}': case 'x':
      p.Draw("bd5h5e5f5g5bu5");
      if (code == '}') p.Draw(kGlyphStrokes[10]);
      if (code == '&') fill();
      break;
    case ';': p.Draw("l5m+5,-10m+5,10lm-4,-9m-4,+9"); break;
    case '.': p.Draw(kGlyphStrokes[21]); break;
    case '%':
      p.Cir(x, y - 2, 3, c);
      p.Cir(x - 3, y + 2, 3, c);
      p.Cir(x + 3, y + 2, 3, c);
      break;
    case '\\': p.Draw("bd4l7e7f7l7"); fill(); break;
    case 'i':
      if (range > 8) {
        p.Cir(x, y, 15, c, 0.3);
        p.Draw("r4m+3,-4u10f5m-2,-4m+5,+3m-6,-2m+5,-2m-5,+2e3m-5,+3g7");
        p.Draw("m+3,-6m-4,1m+5,-2h4m+6,+2d11m-2,+2lh6g7r7u7");
        p.Fill(x - 5, y - 2, c);
      }
      break;
    case 'N': p.Draw("l3m+2,-7m+4,+1m-2,7br11"); p.Draw("c11g2h2g2h4g2h2g2h2g2h2bd6br4e2f2e2f2"); break;
    case 'L':
      p.Draw("bl3m+2,-12u3r2d3l2r2m+2,12c10l9r12lbu14");
      p.Draw("c14m+7,+3bu8m-7,3bl10m-7,-3bd8m+7,-3");
      break;
    case 'V': p.Draw("bd3l4d3r8u3l8h5e4f2ng4r6e2f4g2nh4g3"); break;
    case 'h': p.Draw("l15u6r6u9r2d9r6u4r16d4l16r16d6l7u4l4d4l5"); break;
    case 'd':
    case 'K':
      p.Draw("lu6l4d6l3u7m+9,-4m+9,4d7l3u6l4d6l");
      if (code == 'K') p.Draw("l16u7r30d7l16r10u16f3dh3");
      break;
    case 'm':
      if (range < 64) {
        // The start is snapped to a grid of 8 by 14 pixels: x = 100 gives 104 and y = 100 gives
        // 98. Setting the pixel also moves the pen there, so the frame below follows the grid.
        p.Pix(8 * static_cast<int>(x / 8.0 + 0.501), 14 * static_cast<int>(y / 14.0 + 0.501), c);
        p.Draw("l2u16r28d16l27");
      }
      break;
    case 'n': p.Draw("bdl3e4f4l4"); break;
    case 'M': p.Draw("bg4u8f5e5d8lu6g4h4d6"); break;
    case 'r': p.Draw("m-3,-12m+3,-12rm+3,+12l5r5m-3,+12u24d24r3d3l6u3r3"); break;
    case '<':
    case 'g':
      p.Draw("c12bm+5,+10m-10,-22r12g7");
      p.Fill(x, y - 9, 12);
      if (code == 'g') {
        // This outline hangs on the seed of the fill above: from (x, y - 9) down 5 to (x, y - 4),
        // then right to x + 11.
        p.Draw("c12d5r11g7");
        // The second pennant's outline is open at its foot: its fill stays inside it.
        FillWithin(p.fb, x, y - 4, x + 11, y + 2, x + 3, y - 1, 12, -1);
      }
      break;
    case '`': case 'p': case '(': case 'T':
      p.Arc_(x + 2, y - 2, 10, c, 0, 3.1);
      p.Arc_(x + 20, y, 11, c, 0, 2.5);
      p.Arc_(x - 15, y, 9, c, 0, 3.3);
      p.Arc_(x + 5, y - 10, 12, c, 0, 2.7);
      p.Arc_(x - 8, y - 8, 7, c, 0.4, 3.4);
      p.Ln(x - 26, y + 2, x + 11, y + 2, c);
      p.Ln(x - 8, y, x + 30, y, c);
      if (code == 'T') {
        p.Draw("c15l25u4g12m+10,-21f6m+12,-21m+8,4m-21,25");
        // The border is 15, the colour of the outline just drawn, so the fill runs across the arcs
        // in colour c instead of stopping at them.
        p.Fill(x + 6, y - 5, c, 15);
      }
      break;
    case '?':
      if (range > 4) {
        // The box keeps its size on the map: s halves when the range doubles. The range limits of
        // '?', 'q' and 'c' all hold s below 128 pixels (512 / 4, 8192 / 64, 32768 / 256).
        const double s = 512 / range;
        p.OBox(I(x - s), I(y - 0.6 * s), I(x + s), I(y + 0.55 * s), c);
      }
      break;
    case 'q':
      if (range > 64) {
        const double s = 8192 / range;
        p.OBox(I(x - 2 * s), I(y - 0.6 * s), I(x + s), I(y + 0.55 * s), c);
      }
      break;
    case 'c':
      if (range > 256) {
        const double s = 32768 / range;
        p.Cir(I(x + 0.6 * s), I(y - 0.2 * s), s, c);
      }
      break;
    case '!':
      for (int i : {-5, -1, 3}) p.FBox(x + i, y - 3, x + i + 2, y + 3, c);
      break;
    case ',':
      p.FBox(x - 5, y + 1, x + 3, y + 3, c);
      p.FBox(x, y - 3, x + 3, y + 3, c);
      break;
    case '+':
      p.FBox(x - 2, y - 3, x + 2, y + 3, c);
      p.FBox(x - 5, y - 1, x + 5, y + 1, c);
      break;
    case 't': {
      const int dx[] = {2, 5, 8, 10, 13, 15}, dy[] = {2, 4, 7, 11, 16, 22}, r[] = {2, 3, 5, 8, 11, 14};
      for (int i = 0; i < 6; ++i) p.Cir(x + dx[i], y - dy[i], r[i], c);
      break;
    }
    case '@':
      p.Arc_(x - 5, y, 14, c, 0, 2.1);
      p.Arc_(x + 4, y - 3, 14, c, 4.2, 6.2);
      p.Arc_(x + 4, y + 3, 14, c, 2.1, 4.2);
      p.Cir(x, y, 3, c);
      fill();
      break;
    case 'Q':
      // Eight rings, each 1.7 times the one before: 1, 1.7, 2.9 and so on up to about 41; the
      // next, near 70, is past the limit.
      for (double r = 1; r <= 42; r *= 1.7) p.Cir(x, y, r, c);
      break;
    case '{':
      for (int i = -20; i <= 40; i += 5)
        for (int j = -15; j <= 5; j += 5) p.Pix(x + i, y + j, c);
      break;
    case '*':
    case 'e':
      for (int i : {-20, -8, 4, 16}) {
        p.Pix(x + i, y, c);
        // Every arm of both crosses has the N prefix, so the pen is back at the centre after the
        // first and the second lies exactly over it, giving an eight-armed star.
        p.Draw(kGlyphStrokes[10]);
        p.Draw(kGlyphStrokes[21]);
      }
      break;
    case '$':
      p.Cir(x, y, 11, 14);
      p.Ln(x - 16, y - 12, x - 11, y - 7, 14);
      p.Ln(x + 16, y - 12, x + 11, y - 7, 14);
      p.Ln(x, y - 16, x, y - 10, 14);
      break;
    case 'w':
      for (int i : {-10, 0, 10}) p.Arc_(x + i, y, 5, c, 3.1, 0);
      for (int i : {-15, -5, 5, 15}) p.Arc_(x + i, y + 5, 5, c, 3.1, 0);
      break;
    case 'z':
      for (int i : {-5, -2, 1}) p.FBox(x - 4, y + i, x + 4, y + i + 1, c);
      break;
    case ':':
      p.FBox(x - 12, y - 2, x + 12, y, 12);
      p.FBox(x - 1, y - 16, x + 3, y, 6);
      p.Cir(x - 6, y - 5, 5, 6);
      p.Fill(x - 6, y - 5, 6);
      p.Cir(x + 6, y - 4, 4, 6);
      p.Fill(x + 6, y - 5, 6);
      // This circle has to come last of the three: its fill stops at colour 4 alone and so covers
      // the parts of the other two that lie inside it.
      p.Cir(x, y - 5, 6, 4);
      p.Fill(x, y - 5, 4);
      p.Arc_(x - 12, y - 13, 19, 14, 5.5, 1);
      p.Arc_(x - 16, y - 10, 15, 14, 5.5, 1);
      p.Arc_(x - 1, y - 12, 12, 14, 5.5, 1);
      p.Arc_(x + 12, y - 13, 17, 14, 2.2, 4);
      p.Arc_(x + 5, y - 12, 16, 14, 2.2, 4);
      p.Arc_(x + 16, y - 10, 11, 14, 2.2, 4);
      break;
    default: break;  // no drawing: the reference pixel alone
  }
}

// Sun and rain additions that several weather codes share.
void WeatherAdditions(Painter& p, char code, int x, int y, int c) {
  // These are drawn on top of what Catalogue drew for the same code: 'p' adds the sun to its
  // clouds, 'T' the slanted lines to its own. '"' has no case there, so it consists of its
  // reference pixel and these lines.
  if (code == '$' || code == 'p') {
    p.Arc_(x, y, 11, 14, 3.1, 0);
    p.Ln(x - 22, y, x - 14, y, 14);
    p.Ln(x + 14, y, x + 22, y, 14);
    p.Ln(x - 16, y + 12, x - 11, y + 7, 14);
    p.Ln(x + 16, y + 12, x + 11, y + 7, 14);
    p.Ln(x, y + 16, x, y + 10, 14);
  }
  if (code == '"' || code == 'e' || code == 'T') {
    for (int i = -24; i <= 24; i += 8) p.Ln(x + i, y + 6, x + i + 4, y + 10, c);
  }
}

}  // namespace

// A course runs clockwise and TA counter-clockwise, hence the minus: 90.7 gives -90, the fraction
// being cut off. Courses whose turn falls outside -360..0, such as -10 or 361, give no rotation.
std::string RotationPrefix(double course) {
  int t = static_cast<int>(-course);
  if (t > 0 || t < -360) t = 0;
  return "TA" + NumText(t);
}

// An index out of range yields the static empty string, so the returned reference stays valid and
// drawing it does nothing.
const std::string& Glyph(int n) {
  static const std::string empty;
  return n >= 0 && n < kGlyphs ? kGlyphStrokes[n] : empty;
}

void PaintSymbol(Station& st, char code, double a, double b, int x, int y, int colour) {
  // Nothing of a symbol so far off the raster can show (the largest reach is about 130 pixels).
  if (x < -400 || x > 1040 || y < -400 || y > 750) return;
  Framebuffer& fb = MapScreen(st);
  Painter p{st, fb, st.map.pen, x, y};
  if (code == 'l') {
    // For this code a is the second corner's y and b its x, hence the swapped order. The colour
    // goes in whole, before the mask below, because its last decimal digit is the shape.
    PaintArea(p, x, y, I(b), I(a), colour);
    return;
  }
  int c = colour & 15;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'J')) {
    int n;
    if (code <= '9') {
      p.FBox(x - 4, y - 4, x + 5, y + 3, c);
      n = code - '0';
    } else {
      p.Cir(x, y, 5, c, 0.75 / K(st));
      n = code - 54;
    }
    // This matters for the letters, whose circle is still empty; the box of a digit already has
    // the seed in colour c, so nothing more is filled.
    p.Fill(x, y - 1, c);
    // Pix serves to place the pen; the glyph's own "c0" then replaces colour 15. The glyph is
    // drawn twice, one pixel apart, to make it bold, and the pen must be placed again because the
    // first pass moved it.
    p.Pix(x + 1, y, 15);
    p.Draw(kGlyphStrokes[n]);
    p.Pix(x, y, 15);
    p.Draw(kGlyphStrokes[n]);
    return;
  }
  if ((code == '?' || code == 'q' || code == 'c') && st.map.features.tint) c = 4;
  // Besides marking the place, this puts the pen and its colour where Catalogue's strokes expect
  // them.
  p.Pix(x, y, c);
  Catalogue(p, code, a, x, y, c);
  WeatherAdditions(p, code, x, y, c);
}

// The results skip 10 and 21, the two crosses. Lower-case letters and other characters give -1,
// which PaintOverlay takes as nothing to draw.
int OverlayGlyph(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'J') return c - 54;
  if (c >= 'K' && c <= 'Z') return 22 + (c - 'K');
  return -1;
}

void PaintOverlay(Station& st, char overlay, int x, int y, int colour) {
  const int n = OverlayGlyph(overlay);
  if (n < 0 || x < -400 || x > 1040 || y < -400 || y > 750) return;
  Framebuffer& fb = MapScreen(st);
  // Every overlay glyph names colour 0 first ("c0", then a stroke letter); the colour asked
  // for takes its place.
  const std::string_view strokes = std::string_view(kGlyphStrokes[n]).substr(2);
  // Bold, as the digit and letter symbols draw theirs: once from (x + 1, y), once from (x, y).
  for (int dx : {1, 0}) {
    // The pen is set directly rather than through Pix, so no reference pixel appears over the
    // symbol below.
    fb.pen_x = x + dx;
    fb.pen_y = y;
    fb.pen_colour = colour & 15;
    DrawStrokes(fb, st.map.pen, strokes);
  }
}

void ShowSymbolChart(Station& st) {
  Framebuffer& fb = MapScreen(st);
  ClearScreen(fb);
  MapText(st, 1, 1, "ASCII ORDER OF ");
  MapText(st, 2, 1, "VELK  SYMBOLS: ");
  const double k = K(st);
  for (int c = 33; c <= 125; ++c) {
    // Twelve columns 50 pixels apart: '!' (33) gives 150 + 35 = 185, and '*' (42) wraps to 0 + 35
    // = 35. Each code also lies 3k lower than the one before, so the rows slant and a column
    // repeats 36k further down.
    const int x = ((50 * c - 1500) % 600) + 35;
    const int y = static_cast<int>(14 * k + k * (3 * c - 90));
    // The area object gets a small second corner so that its box stays in its place.
    if (c == 'l') PaintSymbol(st, 'l', y - 6, x - 8, x, y, 14 * 10 + 4);
    else PaintSymbol(st, static_cast<char>(c), 0, 0, x, y, 14);
  }
  Box(fb, 0, 0, 639, static_cast<int>(334 * k), 15);
}

}  // namespace velk
