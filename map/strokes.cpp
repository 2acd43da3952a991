// The stroke-language interpreter.
#include "map/strokes.h"

#include <cmath>

#include "core/text.h"
#include "map/view.h"

namespace velk {

namespace {

// The command letters are read in either case (ASCII, as the "C" locale has it).
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads an unsigned decimal integer at i; false when no digit is there.
bool ReadNumber(std::string_view s, size_t& i, int& value) {
  while (i < s.size() && s[i] == ' ') ++i;
  // Blanks before the number are consumed even when this fails, and value is left untouched, so
  // the number a caller set beforehand stands as its default.
  if (i >= s.size() || !IsDigit(s[i])) return false;
  long v = 0;
  while (i < s.size() && IsDigit(s[i])) {
    // Growth stops once six significant digits are in, so a long number cannot overflow, yet the
    // remaining digits are still consumed: "1234567" gives 123456.
    if (v < 100000) v = v * 10 + (s[i] - '0');
    ++i;
  }
  value = static_cast<int>(v);
  return true;
}

// Reads an optional sign; 0 when none, else +1 / -1.
int ReadSign(std::string_view s, size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) return s[i++] == '-' ? -1 : 1;
  return 0;
}

// A count after a command; 1 when missing.
int ReadCount(std::string_view s, size_t& i) {
  int n = 1;
  if (!ReadNumber(s, i, n)) n = 1;
  return n;
}

}  // namespace

// The position is kept in px and py and written back to the framebuffer at the end, while colour
// and rotation change in fb and pen at once. Both outlast the call, so a caller that turned the
// pen has to end with TA0.
void DrawStrokes(Framebuffer& fb, StrokePen& pen, std::string_view s) {
  int px = static_cast<int>(std::lround(fb.pen_x));
  int py = static_cast<int>(std::lround(fb.pen_y));
  bool blind = false, back = false;
  size_t i = 0;
  while (i < s.size()) {
    const char c = UpperAscii(s[i++]);
    int dx = 0, dy = 0;
    bool move = false, absolute = false;
    switch (c) {
      case 'U': dy = -ReadCount(s, i); move = true; break;
      case 'D': dy = ReadCount(s, i); move = true; break;
      case 'L': dx = -ReadCount(s, i); move = true; break;
      case 'R': dx = ReadCount(s, i); move = true; break;
      case 'E': { int n = ReadCount(s, i); dx = n; dy = -n; move = true; break; }
      case 'F': { int n = ReadCount(s, i); dx = n; dy = n; move = true; break; }
      case 'G': { int n = ReadCount(s, i); dx = -n; dy = n; move = true; break; }
      case 'H': { int n = ReadCount(s, i); dx = -n; dy = -n; move = true; break; }
      case 'M': {
        const int sign = ReadSign(s, i);
        int a = 0, b = 0;
        ReadNumber(s, i, a);
        while (i < s.size() && s[i] == ' ') ++i;
        if (i < s.size() && s[i] == ',') ++i;
        const int sign2 = ReadSign(s, i);
        ReadNumber(s, i, b);
        // The first sign alone decides between the two forms: "M10,-5" goes to the point (10, -5),
        // while "M+10,5" moves by 10 and 5 from the pen.
        dx = sign == 0 ? a : sign * a;
        dy = sign2 < 0 ? -b : b;
        absolute = sign == 0;
        move = true;
        break;
      }
      // The prefix waits for the next move: a colour or angle command in between takes the
      // continue below and does not clear it.
      case 'B': blind = true; break;
      case 'N': back = true; break;
      case 'C': { int n = 0; ReadNumber(s, i, n); fb.pen_colour = n & 15; break; }
      case 'T': {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i < s.size() && UpperAscii(s[i]) == 'A') ++i;
        const int sign = ReadSign(s, i);
        int n = 0;
        ReadNumber(s, i, n);
        pen.angle_deg = sign < 0 ? -n : n;
        break;
      }
      default: break;  // blanks, ';' and anything unknown
    }
    if (!move) continue;
    int nx, ny;
    if (absolute) {
      nx = dx;
      ny = dy;
    } else if (pen.angle_deg != 0) {
      // Counter-clockwise on the screen, whose y grows downwards.
      const double t = pen.angle_deg * 3.14159265358979 / 180.0;
      const double ct = std::cos(t), st = std::sin(t);
      // With an angle of 90, U4 has dx 0 and dy -4, which gives nx = px - 4 and ny = py: up has
      // turned to the left.
      nx = px + static_cast<int>(std::lround(dx * ct + dy * st));
      ny = py + static_cast<int>(std::lround(-dx * st + dy * ct));
    } else {
      nx = px + dx;
      ny = py + dy;
    }
    if (!blind) Line(fb, px, py, nx, ny, fb.pen_colour);
    if (!back) {
      px = nx;
      py = ny;
    }
    blind = back = false;
  }
  fb.pen_x = px;
  fb.pen_y = py;
}

}  // namespace velk
