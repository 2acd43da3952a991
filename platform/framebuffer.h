// The 640x350 (or 640x200) indexed framebuffer with its text cells and drawing primitives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// The 16 EGA colours as 0xRRGGBB.
extern const std::array<uint32_t, 64> kEgaColours;   // the 64 colours a palette entry may take
extern const std::array<int, 16> kDefaultPalette;     // palette entry -> index into kEgaColours

struct Framebuffer {
  int width = 640;
  int height = 350;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(640 * 350, 0);  // colour index 0..15 per pixel
  std::array<int, 16> palette = kDefaultPalette;
  bool two_colour = false;  // the 640x200 two-colour fall-back: every non-zero colour shows white

  // Text layout: 80 columns by rows, each cell 8 pixels wide and cell_height high.
  int rows = 25;
  int cell_height = 14;
  std::vector<uint8_t> text_chars = std::vector<uint8_t>(80 * 43, ' ');  // what each cell last showed
  int cursor_row = 1;   // 1-based text cursor
  int cursor_col = 1;
  int fg = 15;          // text colours
  int bg = 0;

  // Pen of the drawing primitives: the last point referenced.
  double pen_x = 0;
  double pen_y = 0;
  bool dirty = true;    // changed since last shown
};

// Sets the geometry (pixels cleared) for a graphics mode.
void ResetFramebuffer(Framebuffer& fb, int width, int height);
// Sets the text layout: rows (25 or 43) and the cell height in pixels.
void SetTextLayout(Framebuffer& fb, int rows, int cell_height);

// --- Drawing primitives. Coordinates outside the raster are clipped, never written. ---
void PSet(Framebuffer& fb, int x, int y, int colour);
int Point(const Framebuffer& fb, int x, int y);  // -1 outside the raster
// Line from (x1,y1) to (x2,y2); pattern is a 16-bit dash pattern, a set bit draws (bit 15 first).
void Line(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
void Box(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
void FilledBox(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour);
// Circle of radius r; aspect <= 0 means the default aspect of the raster (187/256 at 350
// lines, 107/256 at 200). Aspect < 1: vertical radius r*aspect; > 1: horizontal r/aspect.
void Circle(Framebuffer& fb, int cx, int cy, double r, int colour, double aspect = 0);
// Arc counter-clockwise from start to end (radians, 0 = +x, pi/2 = up the screen).
void Arc(Framebuffer& fb, int cx, int cy, double r, int colour, double start, double end,
         double aspect = 0);
// Flood fill from the seed up to pixels of the border colour (border < 0: the fill colour).
void Paint(Framebuffer& fb, int x, int y, int colour, int border = -1);
double DefaultAspect(const Framebuffer& fb);

// Exclusive-or images: a captured pixel block that can be put back XOR-ed.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};
Image GetImage(const Framebuffer& fb, int x1, int y1, int x2, int y2);
void PutImageXor(Framebuffer& fb, int x, int y, const Image& image);

// --- Text cells, drawn opaque into the framebuffer. ---
void Locate(Framebuffer& fb, int row, int col);
void SetTextColour(Framebuffer& fb, int fg, int bg);
// Writes text at the cursor in the current colours and moves the cursor. Code 29 moves the
// cursor one cell left; 13 and 10 end the line. Writing past column 80 wraps, past the last
// row scrolls the text rows up.
void PrintText(Framebuffer& fb, std::string_view text);
// Writes text from row,col without moving the cursor past it and without wrapping.
void PutText(Framebuffer& fb, int row, int col, std::string_view text, int fg, int bg);
void ClearScreen(Framebuffer& fb);  // pixels to 0, text cells blank, cursor home
// The text grid: rows lines of at most 80 characters, blanks on the right removed.
std::string TextGrid(const Framebuffer& fb);
// Writes the framebuffer as a PNG in its palette colours; false when the file cannot be written.
bool WritePng(const Framebuffer& fb, const std::string& path);

}  // namespace velk
