// The 640x350 (or 640x200) indexed framebuffer with its text cells and drawing primitives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// The 64 EGA colours as 0xRRGGBB: a palette entry may take any of them.
extern const std::array<uint32_t, 64> kEgaColours;
// Palette entry -> index into kEgaColours: black, blue, green, cyan, red, magenta, brown,
// light grey, dark grey, light blue, light green, light cyan, light red, light magenta, yellow,
// white.
extern const std::array<int, 16> kDefaultPalette;

// The 16 colour indices of the default palette; the drawing calls take them as ints.
enum Colour : int {
  kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGrey,
  kDarkGrey, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite,
};

constexpr int kMaxTextRows = 43;  // the tallest text layout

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
  // Per cell: its colours when last drawn (fg * 16 + bg), and whether its pixels still show
  // that glyph (drawing over it clears this), so text written again unchanged is not redrawn.
  std::vector<uint8_t> cell_colours = std::vector<uint8_t>(80 * 43, 0);
  std::vector<uint8_t> cell_clean = std::vector<uint8_t>(80 * 43, 0);
  // Per cell, the pixel rows of its text not drawn yet (bit r for row r): text is rasterised
  // when the pixels are shown or read (FlushText), or row by row where a drawing goes over
  // it, so text written over before then costs nothing.
  std::vector<uint16_t> cell_pending = std::vector<uint16_t>(80 * 43, 0);
  bool text_pending = false;  // some cell is pending
  int clean_cell_height = 0;  // the cell height the clean flags hold for
  int cursor_row = 1;   // 1-based text cursor
  int cursor_col = 1;
  int fg = 15;          // text colours
  int bg = 0;

  // Pen of the drawing primitives: the last point referenced.
  double pen_x = 0;
  double pen_y = 0;
  int pen_colour = 15;  // the colour last named by a drawing primitive
  bool dirty = true;    // changed since last shown
};

// Sets the geometry for a graphics mode: pixels and text cleared, default palette, cursor
// home, pen at the centre.
void ResetFramebuffer(Framebuffer& fb, int width, int height);
// Sets the text layout: rows (25 or 43, at most kMaxTextRows) and the cell height in pixels.
// Clears the screen as a change of text layout does.
void SetTextLayout(Framebuffer& fb, int rows, int cell_height);
// The 0xRRGGBB shown for a colour index: its palette colour, or white for any non-zero index
// in the two-colour mode.
uint32_t PixelRgb(const Framebuffer& fb, int colour);

// --- Drawing primitives. Coordinates outside the raster are clipped, never written. ---
// Colours are taken modulo 16. Each primitive sets the pen to the last point it referenced
// (the pixel, the line's end, the box's second corner, the circle's centre, the fill's seed)
// and pen_colour to its colour.
void PSet(Framebuffer& fb, int x, int y, int colour);
int Point(const Framebuffer& fb, int x, int y);  // -1 outside the raster
// Line from (x1,y1) to (x2,y2); pattern is a 16-bit dash pattern, a set bit draws (bit 15 first).
void Line(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
void Box(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour, uint16_t pattern = 0xFFFF);
// A box around the text cells row, col .. col + count - 1 (1-based), in a colour; nothing
// for no cells.
void FrameCells(Framebuffer& fb, int row, int col, int count, int colour);
void FilledBox(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour);
// Circle of radius r; aspect <= 0 means the default aspect of the raster (187/256 at 350
// lines, 107/256 at 200). Aspect < 1: vertical radius r*aspect; > 1: horizontal r/aspect.
void Circle(Framebuffer& fb, int cx, int cy, double r, int colour, double aspect = 0);
// Arc counter-clockwise from start to end (radians, 0 = +x, pi/2 = up the screen); angles
// are taken modulo 2 pi, and end - start of 2 pi or more draws the whole circle.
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
// The block with corners (x1,y1) and (x2,y2) inclusive; pixels outside the raster read 0.
// A block larger than the raster is cut to its size.
Image GetImage(const Framebuffer& fb, int x1, int y1, int x2, int y2);
// Exclusive-ors the image into the raster with its top-left corner at (x, y); twice restores.
void PutImageXor(Framebuffer& fb, int x, int y, const Image& image);

// --- Text cells, drawn opaque into the framebuffer. ---
void Locate(Framebuffer& fb, int row, int col);
void SetTextColour(Framebuffer& fb, int fg, int bg);
// Writes text at the cursor in the current colours and moves the cursor. Code 29 moves the
// cursor one cell left (from column 1 to column 80 of the row above); 13 and 10 end the line
// (13 followed by 10 ends it once). Writing past column 80 wraps, past the last row scrolls
// the text rows (pixels and characters) up. Every other code is drawn as its glyph.
void PrintText(Framebuffer& fb, std::string_view text);
// Writes text from row,col without moving the cursor and without wrapping (cut at column 80).
void PutText(Framebuffer& fb, int row, int col, std::string_view text, int fg, int bg);
// PutText of the text padded with blanks or cut to width columns.
void PutField(Framebuffer& fb, int row, int col, std::string_view text, int width, int fg, int bg);
void ClearScreen(Framebuffer& fb);  // pixels to 0, text cells blank, cursor home
// The text grid: rows lines of at most 80 characters, blanks on the right removed, each
// ended by a line feed.
std::string TextGrid(const Framebuffer& fb);
// Draws the pixels of every pending text cell (see cell_pending). Code that reads or writes
// fb.pixels itself calls it first, or calls PixelsChanged for the block before touching it.
void FlushText(Framebuffer& fb);
// The colour index a pixel shows, a pending text cell's glyph included; -1 outside the raster.
int ShownPixel(const Framebuffer& fb, int x, int y);
// Code that writes fb.pixels itself says which block it changes (inclusive corners): the
// pending text cells there are drawn first, and every cell there is drawn again at its next write.
void PixelsChanged(Framebuffer& fb, int x1, int y1, int x2, int y2);
// Writes the framebuffer as a PNG in its palette colours; false when the file cannot be written.
bool WritePng(const Framebuffer& fb, const std::string& path);

}  // namespace velk
