// Map drawing: the redraw of the map, its polylines and labels, and the map-border displays.
#include "map/mapdraw_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/station.h"
#include "core/text.h"
#include "map/mapfiles.h"
#include "map/symbols.h"
#include "map/plot.h"
#include "map/view.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr uint16_t kSolid = 0xFFFF;
constexpr uint16_t kDashed = 0x00FF;

// Clips the segment to the raster (with a margin) so that far-off points cost nothing.
// False when nothing of it is inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double w, double h) {
  // The two-pixel margin puts the cut ends of a clipped line just off the raster instead of on its
  // edge.
  const double xmin = -2, ymin = -2, xmax = w + 1, ymax = h + 1;
  // One bit per side: 1 left, 2 right, 4 above, 8 below, and 0 for a point inside. If both ends
  // share a bit, the whole segment lies beyond that side.
  auto code = [&](double x, double y) {
    int c = 0;
    if (x < xmin) c |= 1;
    if (x > xmax) c |= 2;
    if (y < ymin) c |= 4;
    if (y > ymax) c |= 8;
    return c;
  };
  int c1 = code(x1, y1), c2 = code(x2, y2);
  // Each pass moves one outside end onto one border line and codes it again. The guard bounds the
  // loop should rounding leave an end just outside.
  for (int guard = 0; guard < 8; ++guard) {
    if ((c1 | c2) == 0) return true;
    if (c1 & c2) return false;
    int c = c1 ? c1 : c2;
    double x = 0, y = 0;
    if (c & 8) {
      // The divisor cannot be zero here: only one end has this bit, since a shared bit has already
      // returned, so the two y values differ. The same holds for the other three sides.
      x = x1 + (x2 - x1) * (ymax - y1) / (y2 - y1);
      y = ymax;
    } else if (c & 4) {
      x = x1 + (x2 - x1) * (ymin - y1) / (y2 - y1);
      y = ymin;
    } else if (c & 2) {
      y = y1 + (y2 - y1) * (xmax - x1) / (x2 - x1);
      x = xmax;
    } else {
      y = y1 + (y2 - y1) * (xmin - x1) / (x2 - x1);
      x = xmin;
    }
    // c equals c1 only when the first end was the one picked. When c1 is 0, c is the nonzero c2.
    if (c == c1) {
      x1 = x;
      y1 = y;
      c1 = code(x1, y1);
    } else {
      x2 = x;
      y2 = y;
      c2 = code(x2, y2);
    }
  }
  return (c1 | c2) == 0;
}

void DrawSegment(Framebuffer& fb, double x1, double y1, double x2, double y2, int colour,
                 uint16_t pattern) {
  // This must come before clipping: a NaN fails each of the side comparisons, so it would be coded
  // as inside and reach the rounding.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return;
  if (!ClipSegment(x1, y1, x2, y2, fb.width, fb.height)) return;
  Line(fb, static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
       static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)), colour, pattern);
}

// A far-off point kept within what the drawing primitives take.
int Pixel(double v) { return static_cast<int>(std::lround(std::clamp(v, -30000.0, 30000.0))); }

// Screen point of a map point of the drawn slot.
void SlotPoint(const Station& st, const MapPoint& p, double& x, double& y) {
  const MapFiles& mf = st.maps;
  x = mf.x0 + p.x * mf.fx;
  y = mf.y0 + p.y * mf.fy;
  if (st.map.perspective) ProjectPerspective(st, x, y);
}

// Projects a geographic point, with the perspective step when it is on.
void ScreenPoint(const Station& st, double lat, double lon, double& x, double& y) {
  x = ProjectLon(st, lon);
  y = ProjectLat(st, lat);
  if (st.map.perspective) ProjectPerspective(st, x, y);
}

// Reads one hexadecimal digit of either case as a colour from 0 to 15, and falls back to 15 for
// other characters.
int SymbolColour(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 15;
}

// Uses st.platform without a test, so it must be set before the drawing functions below are
// called.
void Text(Station& st, int row, int col, const std::string& text) {
  PutText(st.platform->Screen(), row, col, text, st.settings.text_fg, st.settings.text_bg);
}

}  // namespace

// The switches are tested on the colour as stored in the map, before dimming. Colour 12 is
// therefore hidden with the roads, and otherwise dims to 4, while 8 itself is left alone.
int PolylineColour(const Station& st, int c) {
  const MapFeatures& f = st.map.features;
  if ((c == 4 || c == 7 || c == 12) && !f.roads) return -1;
  if (c == 3 && !f.water) return -1;
  if (c == 6 && !f.borders) return -1;
  if (c > 8 && (f.dim || st.maps.borders_mode)) c -= 8;
  return c;
}

void PltLines(Station& st) {
  st.trace = "in PltLines";
  Framebuffer& fb = st.platform->Screen();
  const MapSlot& slot = DrawnSlot(st);
  // Points are numbered from 1, so index 0 is not read and point_count is itself a valid index.
  const int count = std::min(slot.point_count, kMapPointMax);
  int colour = -1;
  uint16_t pattern = kSolid;
  double pen_x = 0, pen_y = 0;
  for (int k = 1; k <= count; ++k) {
    const MapPoint& p = slot.points[k];
    // A record with x = 0 is not a point but starts a polyline: its y holds the colour, and the
    // record after it is the starting point.
    if (p.x == 0) {
      colour = PolylineColour(st, p.y);
      pattern = colour == 8 ? kDashed : kSolid;
      if (k + 1 > count) break;
      SlotPoint(st, slot.points[k + 1], pen_x, pen_y);
      if (colour >= 0) PSet(fb, Pixel(pen_x), Pixel(pen_y), colour);
      // Keys are polled once per polyline, so a long polyline is finished before a key takes
      // effect. The rest of the map then stays undrawn.
      std::string key = st.platform->PollKey();
      if (!key.empty()) {
        st.maps.queued_key = key;
        break;
      }
      // The starting point is already used as the pen position, so it is stepped over here and the
      // loop goes on with the second point.
      ++k;
    } else if (colour >= 0) {
      double x, y;
      SlotPoint(st, p, x, y);
      // DrawSegment clips its own copies, so the pen keeps the true position and the next segment
      // leaves at the right angle even from off the screen.
      DrawSegment(fb, pen_x, pen_y, x, y, colour, pattern);
      pen_x = x;
      pen_y = y;
    }
  }
}

namespace {

// Where a map label of that length goes for its point at pixel (x, y), or none (false): it
// ends left of the point, where it must fit on the map. Spread, when there it would run into
// a map label written before it (a more important one), it takes the first of right of the
// point, above and below it that is on the map and clear of them, or none.
bool MapLabelPlace(const Station& st, double x, double y, int len, int& row, int& col) {
  // With 14-pixel rows, a 5-character label for the point (200, 100) gets row 7 and column 20. It
  // fills columns 20 to 24 and ends at pixel 192, one blank column before the point.
  const int h = H(st), r = R(st);
  row = static_cast<int>(std::lround(y / h));
  col = static_cast<int>(std::lround(x / 8 - len));
  if (!(2 * h < y && y < h * (r - 1) && 8 * len + 8 < x && x < 632)) return false;
  // With spreading off, overlapping labels are accepted here.
  if (st.settings.labels_spread == 0 || MapLabelClear(st, row, col, len)) return true;
  const int point_col = static_cast<int>(std::lround(x / 8));
  // Candidates in order of preference. For point column 25 and length 5 the right one starts at
  // column 27, and those above and below start at 24, which centres them on the point.
  const int sides[3][2] = {{row, point_col + 2}, {row - 1, point_col + 1 - len / 2}, {row + 1, point_col + 1 - len / 2}};
  for (const auto& side : sides) {
    if (side[0] < 2 || side[0] > r - 1 || side[1] < 1 || side[1] + len - 1 > kTextColumns - 1) continue;
    if (!MapLabelClear(st, side[0], side[1], len)) continue;
    row = side[0];
    col = side[1];
    return true;
  }
  // row and col still hold the rejected left place here, so the caller may use them only after
  // true.
  return false;
}

}  // namespace

void DrawMapLabels(Station& st) {
  if (!st.map.features.labels) return;
  Framebuffer& fb = st.platform->Screen();
  const MapSlot& slot = DrawnSlot(st);
  const double k = K(st);
  ForgetMapLabels(st);
  for (int i = 1; i <= std::min(slot.label_count, kMapLabelMax); ++i) {
    const MapLabel& label = slot.labels[i];
    double x, y;
    ScreenPoint(st, label.lat, label.lon, x, y);
    if (st.map.perspective && y < 238 * k) continue;
    // A label is dropped once the view is wider than its limit: with min_view 64 it shows at range
    // 64 but not at 128.
    if (label.min_view < st.map.range) continue;
    std::string text = label.text;
    // The character after "$" is the symbol and the next its colour, with F as default. What
    // follows from the fourth character is written as an ordinary label and may be empty.
    if (Left(text, 1) == "$") {
      if (text.size() >= 2 && x > -100 && x < 740 && y > -100 && y < fb.height + 100) {
        PaintSymbol(st, text[1], 0, 0, Pixel(x), Pixel(y),
                    SymbolColour(text.size() >= 3 ? text[2] : 'F'));
      }
      text = Mid(text, 4);
    }
    const int len = static_cast<int>(text.size());
    int row, col;
    if (len > 0 && MapLabelPlace(st, x, y, len, row, col)) {
      Text(st, row, col, text);
      // Recording the taken place makes the order in the map file a priority: later labels have to
      // give way to earlier ones.
      KeepLabelsOff(st, row, col, len);
    }
  }
}

void ShowBorders(Station& st, bool hierarchy) {
  Framebuffer& fb = st.platform->Screen();
  MapFiles& mf = st.maps;
  MapView& view = st.map;
  const int h = H(st), rows = R(st);
  const double k = K(st);
  double& t = st.settings.border_threshold;
  if (mf.borders_mode) {
    // t refers to the setting itself, so the limits are stored. The upper limit is applied last
    // and wins when half the range is below 0.25.
    t = std::max(t, 0.25);
    t = std::min(t, view.range / 2);
  }
  for (int i = 1; i <= mf.map_count; ++i) {
    const MapListEntry& e = mf.list[i];
    const double r = e.size;
    double x, y;
    ScreenPoint(st, e.lat, e.lon, x, y);
    // At range 128 the crosses mark maps of sizes between 64 and 256, both excluded, in colour 14
    // from 128 up and in 15 below.
    if (view.range / 2 < r && r < 2 * view.range) {
      int c = r >= view.range ? 14 : 15;
      Line(fb, Pixel(x - 3), Pixel(y), Pixel(x + 3), Pixel(y), c);
      Line(fb, Pixel(x), Pixel(y - 3), Pixel(x), Pixel(y + 3), c);
    }
    if (!mf.borders_mode || !(r > t)) continue;
    // The size is in minutes of arc, so dividing by 60 gives degrees. It measures from the centre
    // to an edge, which makes the box twice as high.
    const double eh = r * view.SK / 60;
    // Converts rows to columns for a raster of 640 by 400k, then narrows by the cosine because a
    // degree of longitude shrinks with latitude. With k = 1, eh = 100 and cosine 0.75 this gives
    // 120.
    const double ew = eh / (k * 400) * 640 * view.cos_lat;
    int c = 15;
    if (r > 256) c = 13;
    else if (r > 128) c = 11;
    else if (r > 64) c = 12;
    else if (r > 32) c = 14;
    else if (r > 16) c = 10;
    else if (r > 8) c = 9;
    if (hierarchy && r < 4096) {
      FilledBox(fb, Pixel(x - ew), Pixel(y - eh), Pixel(x + ew), Pixel(y + eh), c);
    } else {
      Box(fb, Pixel(x - ew), Pixel(y - eh), Pixel(x + ew), Pixel(y + eh), c);
    }
    // The name ends at the lower right corner of the box, and is written only if that spot lies on
    // the map.
    if (r > view.range / 4) {
      std::string name = RTrim(e.name);
      const int len = static_cast<int>(name.size());
      const double cx = x + ew, cy = y + eh;
      if (2 * h < cy && cy < h * (rows - 1) && 8 * len + 8 < cx && cx < 632) {
        Text(st, static_cast<int>(std::lround(cy / h)) - 1,
             static_cast<int>(std::lround(cx / 8 - len)), name);
      }
    }
  }
  if (mf.borders_mode) {
    Text(st, rows - 1, 1,
         Fit(" Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than" +
                 NumText(t),
             80));
    Text(st, rows, 1,
         " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
    Box(fb, 0, h * (rows - 2), 639, h * rows - 1, 14);
  }
}

bool BordersKey(Station& st, const std::string& key) {
  MapFiles& mf = st.maps;
  // A lower threshold only adds boxes, so they can be drawn over the present picture. F4 has to
  // remove boxes and therefore needs the full redraw.
  if (key == ExtendedKey(scan::kF1 + 2)) {  // F3
    st.settings.border_threshold /= 2;
    ShowBorders(st, false);
    return true;
  }
  if (key == ExtendedKey(scan::kF1 + 3)) {  // F4
    st.settings.border_threshold *= 2;
    mf.redraw_kind = RedrawKind::Full;
    SelectMapAndRedraw(st);
    return true;
  }
  return false;
}

void LeaveBordersMode(Station& st) {
  st.maps.borders_mode = false;
  st.maps.hierarchy = false;
}

void DrawTrackMemoryFill(Station& st) {
  // The percentage is half the track count, rounded down: 75 tracks show as 37% and 200 as 100%.
  const int r = st.display.bottom_row, h = st.display.char_height;
  // The percentage as NumText writes a whole number: a blank for its sign.
  const int percent = st.lists.track_count / 2;
  Text(st, r, 54, Fit("Track Memory is" + std::string(percent < 0 ? "-" : " ") + IntText(std::abs(percent)) + "% full.", 27));
  Box(st.platform->Screen(), 416, h * (r - 1), 639, h * r - 1, 4);
}

void RedrawMap(Station& st) {
  Framebuffer& fb = st.platform->Screen();
  MapFiles& mf = st.maps;
  MapView& view = st.map;
  const int h = H(st), r = R(st);
  view.grid_locator = false;  // the grid-square lines go with the redraw
  // Other redraw kinds paint over what is on the screen.
  if (mf.redraw_kind == RedrawKind::Full) {
    ClearScreen(fb);
    view.cursor_x = view.cursor_y = 0;
    ForgetLabels(st);
  }
  MapSlot& slot = DrawnSlot(st);
  // Has to run before the factors below, which are built from the S and A it sets.
  SetScaleFactors(st);
  const double scale = slot.scale > 0 ? slot.scale : 0;
  // Map points are offsets from the reference corner in file units, with scale units to a degree.
  // With S = 20 and scale = 100 a unit is 0.2 pixel, so y = 50 lies 10 pixels below the reference.
  // A scale of 0 gives zero factors, and the line drawing below is then skipped.
  mf.fy = scale > 0 ? view.S / scale : 0;
  mf.fx = mf.fy * view.A;
  mf.x0 = ProjectLon(st, slot.ref_lon);
  mf.y0 = ProjectLat(st, slot.ref_lat);

  Text(st, r, 54, " ReDrawing " + slot.name);
  DrawMapLabels(st);
  if (view.features.all && scale > 0 && view.range >= 320 / scale &&
      mf.redraw_kind != RedrawKind::PlotsOnly) {
    PltLines(st);
  }
  // A special redraw kind holds for one redraw only; the next is full unless a caller asks again.
  mf.redraw_kind = RedrawKind::Full;
  // FindOrLoadMap compares these counts when it needs a slot to replace.
  ++slot.use_count;

  DrawScaleBar(st);
  // Also overwrites the "ReDrawing" text put at the same place above, so it belongs after the map
  // is drawn.
  DrawTrackMemoryFill(st);

  const MapFeatures& f = view.features;
  if (!f.all || !f.borders || !f.calls || !f.headings || !f.labels || !f.roads || !f.water) {
    std::string off = " Features OFF = ";
    if (!f.all) off += "A ";
    if (!f.borders) off += "B ";
    if (!f.calls) off += "C ";
    if (!f.headings) off += "H ";
    if (!f.labels) off += "L ";
    if (!f.roads) off += "R ";
    if (!f.water) off += "W ";
    Text(st, 1, 18, off);
    Box(fb, 136, 0, 384, h - 1, 14);
  }
  ShowBorders(st, false);
  if (view.locked_slot >= 0) Box(fb, 1, 1, 639, h * (r - 1), 15);
}

}  // namespace velk
