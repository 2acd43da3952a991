// State of the map view: centre, range, projection factors, cursor, saved views, features.
#pragma once

#include <array>
#include <string>

#include "core/limits.h"
#include "platform/framebuffer.h"

namespace velk {

// Map feature switches, set to these values at every start (never stored). The map files
// unit toggles them from the FEATURES menu; the map lines, labels and station plotting read them.
struct MapFeatures {
  bool all = true;
  bool borders = true;
  bool calls = true;
  bool dim = false;
  bool headings = true;
  bool labels = true;
  bool roads = true;
  bool water = true;
  bool tint = false;
};

// State kept by the station plotting between calls (map/plot.h).
// Text cells taken on the map: a station's call label, or what a spread label keeps clear of
// (a map label, a station's symbol).
struct PlacedLabel {
  std::string call;            // columns 1-9 of the record: whose label or symbol, "" a map label
  bool station = true;         // a call label (else a map label or a symbol)
  int row = 0, col = 0, length = 0;
};

// A call label and a symbol per P-List row, and the map labels.
constexpr int kPlacedCells = 2 * kListRows + kMapLabels;

struct PlotState {
  // The cells taken on the map since the last full redraw, and how many call labels the
  // spread left out for want of a free side.
  std::array<PlacedLabel, kPlacedCells> labels{};
  int label_count = 0;
  int labels_left_out = 0;
  double x = 0, y = 0;         // last plotted point
  double x2 = 0, y2 = 0;       // end of its course vector
  std::string filter;          // "", "DoL", "DoM", "DoW" or one symbol character
  std::string phg;             // power/height/gain or DF field of the entry last drawn
  int plots_mode = 0;          // PLOTS mode of the DF/PHG plots, 0 off
  bool df_filled_running = false;  // the filled-circle DF plot is painting
};

// Rotation of the stroke language, in force for later strings until changed (map/strokes.h).
struct StrokePen {
  double angle_deg = 0;        // "TA" rotation
};

// Horizontal pixels per unit of S at the equator: 640 pixels across a 4:3 screen of 350
// lines (A = kAspect x cos(centre latitude)).
inline constexpr double kAspect = 1.371429;

// The one shared view state. Angles in degrees, longitude positive WEST.
struct MapView {
  double centre_lat = 0, centre_lon = 0;
  double range = 8192;         // statute miles across 200 horizontal pixels
  double cos_lat = 1;          // cos(centre_lat / 57.296), set at every map selection
  double S = 10000.0 / 8192;   // 10000 / range, set at every redraw
  double A = kAspect;          // kAspect * cos_lat, set at every redraw
  double SK = 10000.0 / 8192;  // S * K: pixels per degree for cursor steps
  double cursor_lat = 0, cursor_lon = 0;
  double cursor_x = 0, cursor_y = 0;  // where the cursor was last drawn (after perspective)
  bool perspective = false;    // key "Y"
  int locked_slot = -1;        // map slot fixed by the Lock command, -1 none
  double home_lat = 0, home_lon = 0, home_range = 8192;  // key End
  // Saved views 1..9; only 1 (from the MAPLIST), 3, 5, 7 and 9 are used. Latitude 0 = empty.
  std::array<double, 10> saved_lat{}, saved_lon{}, saved_range{};

  // Set by the map files unit: the scale (grid units per degree) of the map chosen and
  // loaded for this view, and whether the MAPLIST in use is a default one.
  double map_scale = 0;
  bool default_maplist = false;

  MapFeatures features;

  // Cursor and readout.
  Image cursor_image;          // 9 x 7 block, XOR-ed with its corner at (cursor_x-4, cursor_y-3)
  bool cursor_image_ready = false;
  std::string cursor_text;     // latText + "/" + lonText of the cursor
  bool readout_pending = false;
  bool grid_locator = false;   // the GridSq plot is drawn: row 4 of the readout shows the locator
  double last_key_s = -1000;   // clock of the last key press (seconds since midnight)

  // Ring drawn around the hooked / cursor station by ShowHooked.
  bool ring_drawn = false;
  int ring_x = 0, ring_y = 0;

  PlotState plot;
  StrokePen pen;
  // Symbol of a station heard without one, by SSID 1..15 (a MAPLIST may replace it).
  std::string ssid_symbols = "aBfbYX's>SOjRkv";
};

}  // namespace velk
