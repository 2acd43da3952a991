// Strips of the graph page: scales, the mapping of figures and moments to pixels, and the drawing of curves, dots and bit bands.
#pragma once

#include <string>

#include "screens/graph_page_state.h"

namespace velk {

struct Framebuffer;

// Where a strip goes: its plot area in pixels and the text rows beside it for its labels.
struct StripBox {
  int x0 = 0, x1 = 0;          // plot area, left and right pixel columns
  int y0 = 0, y1 = 0;          // top and bottom pixel rows
  int first_row = 1, last_row = 1;
};

// The figures at the top and the bottom of a strip.
struct StripScale {
  double lo = 0, hi = 1;
};

// Text columns of the labels left of the plot area.
constexpr int kStripLabelColumns = 16;

// The scale of a strip for the figures between start_min and end_min: a fixed strip keeps
// its own; otherwise the lowest and highest figure (from 0 for a strip from_zero), widened to
// whole steps of 1, 2 or 5 times a power of ten, about four steps from bottom to top. No
// figure in the window gives 0..1.
StripScale ScaleOf(const GraphStrip& strip, long start_min, long end_min);
// Pixel row of a figure: lo on y1, hi on y0, linear between (rounded to the nearest row).
int ValueY(const StripScale& scale, int y0, int y1, double value);
// Pixel column of a moment: start on x0, start + span on x1.
int TimeX(long start_min, long span_min, int x0, int x1, long t_min);

// Draws a strip: frame, labels and scale, then its series between start_min and start_min +
// span_min. Points more than gap_min apart are not joined; a point joined to none is drawn
// as a small cross.
void DrawStrip(Framebuffer& fb, const GraphStrip& strip, const StripBox& box, long start_min, long span_min,
               long gap_min);
// The time axis: dotted lines from y0 to y1 at each tick and the tick labels on text row
// row, in the operator's zone (zone_min added to the stamp clock). Ticks every 10 minutes
// for an hour, every hour for 6 hours, every 3 hours for a day, every day for longer.
void DrawTimeAxis(Framebuffer& fb, int row, int x0, int x1, int y0, int y1, long start_min, long span_min,
                  long zone_min);
// A moment as "Jan 15" (day) or "Jan 15 12:05" (with_time).
std::string MomentText(long t_min, bool with_time);
// A figure in at most width characters for a scale label.
std::string ScaleText(double value, int width);

}  // namespace velk
