// Map symbols: the painter of every symbol code, overlays, area objects, the symbol menus and chart.
#pragma once

#include <string>

namespace velk {

struct Station;

// Glyph strokes 0..37 of the overlays: digits 0-9, a plus cross (10), letters A-J (11-20),
// a diagonal cross (21), letters K-Z (22-37).
const std::string& Glyph(int n);
// The glyph of an overlay character (a digit or a capital letter), -1 for any other.
int OverlayGlyph(char c);
// Draws the overlay of a report's table character (a digit or a capital letter) over the
// symbol painted at (x, y): its glyph, bold, in the colour (black, or the colour that paints
// an old symbol over). Any other character draws nothing.
void PaintOverlay(Station& st, char overlay, int x, int y, int colour = 0);

// The stroke prefix that turns the rotating aircraft to a course: "TA" + number text of
// -course, or "TA 0" when -course is outside -360..0.
std::string RotationPrefix(double course);

// Paints a symbol with its reference point at pixel (x, y). a is the course (rotating aircraft)
// or, for the area object "l", the y of its second corner; b the speed or that corner's x.
// colour is 0-15, or for "l" the value 10 x colour + shape. A code without a drawing shows
// only its reference pixel. Symbols far outside the raster are not drawn.
void PaintSymbol(Station& st, char symbol, double a, double b, int x, int y, int colour);

// The symbol menus; the chosen symbol, or "" when the answer chooses nothing.
std::string ChooseSymbol(Station& st);
// Finds the symbol for an answer in one menu's keys; "" when absent. Exposed for tests.
std::string SymbolForAnswer(const std::string& keys, const std::string& symbols,
                            const std::string& answer);

// Clears the screen and paints every code 33..125 in ASCII order.
void ShowSymbolChart(Station& st);

}  // namespace velk
