// The map view: centre, range, projection, cursor, saved views and the map-screen keys.
#pragma once

#include <array>
#include <string>

#include "platform/framebuffer.h"

namespace velk {

struct Station;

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
struct PlotState {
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

// The one shared view state. Angles in degrees, longitude positive WEST.
struct MapView {
  double centre_lat = 0, centre_lon = 0;
  double range = 8192;         // statute miles across 200 horizontal pixels
  double cos_lat = 1;          // cos(centre_lat / 57.296), set at every map selection
  double S = 10000.0 / 8192;   // 10000 / range, set at every redraw
  double A = 1.371429;         // 1.371429 * cos_lat, set at every redraw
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
  double last_key_s = -1000;   // clock of the last key press (seconds since midnight)

  // Zoom bar of the mouse's right button.
  bool zoom_bar = false;
  double zoom_lat = 0, zoom_lon = 0;  // cursor when the bar was opened

  // Ring drawn around the hooked / cursor station by ShowHooked.
  bool ring_drawn = false;
  int ring_x = 0, ring_y = 0;

  // Mouse on the second port: bytes of the report being assembled.
  std::string mouse_bytes;
  int window_mouse_x = -1, window_mouse_y = -1, window_mouse_buttons = 0;

  PlotState plot;
  StrokePen pen;
  // Symbol of a station heard without one, by SSID 1..15 (a MAPLIST may replace it).
  std::string ssid_symbols = "aBfbYX's>SOjRkv";
};

// The framebuffer the map is drawn on.
Framebuffer& MapScreen(Station& st);
// Writes text in the current text colours at a 1-based row and column.
void MapText(Station& st, int row, int col, const std::string& text);

// --- Projection (display constants Yc, K, H come from the station's display state) ---
double Yc(const Station& st);   // vertical centre: 175 or 100
double K(const Station& st);    // vertical factor: 1 or 0.5714286
int H(const Station& st);       // text cell height
int R(const Station& st);       // bottom text row
double ProjectLon(const Station& st, double lon);
double ProjectLat(const Station& st, double lat);
// Replaces a projected point by its perspective image.
void ProjectPerspective(const Station& st, double& x, double& y);
// True when the point lies inside the cursor window (4 < x < 635, 3 < y < 343 K).
bool InCursorWindow(const Station& st, double x, double y);
// Sets S, A and SK from range and cos_lat (every redraw does this first).
void SetScaleFactors(Station& st);
bool StationOffScreen(const Station& st, double lat, double lon);

// --- The view ---
// Recomputes cos_lat, chooses and loads the map, clamps the range, redraws the map, then the
// cursor, the stations, the hook, the hint, the filter notice and the altitude scale.
// Map choice and drawing come from the map files unit (map/mapfiles.h), which provides:
//   void SelectMap(Station&);      chooses the MAPLIST entry, sets cos_lat
//   void FindOrLoadMap(Station&);  makes the chosen map current (loading it), sets map_scale;
//                                  it does not redraw
//   void RedrawMap(Station&);      sets S/A/SK, draws the map, labels and bottom row (the scale
//                                  bar via DrawScaleBar); it does not plot the stations
void SelectMapAndRedraw(Station& st);
// Limits the range after the map is chosen: at most 8192, at least 0.125 on maps of scale
// below 2400, never below 0.03125.
void ClampRange(MapView& view);
// Scale bar on the bottom text row.
void DrawScaleBar(Station& st);
// Altitude scale at the right of the perspective view.
void DrawAltitudeScale(Station& st);
// The first-run hint while the own position is the default one.
void DrawFirstRunHint(Station& st);

// --- Cursor ---
void InitCursorImage(Station& st);  // draws and captures the cursor image (start-up)
// Moves the drawn cursor (exclusive-or) to the cursor position and refreshes the readout,
// or marks it pending when a key came less than 0.15 s ago. A full map redraw must set
// cursor_x = cursor_y = 0 first (nothing to erase).
void PlotCur(Station& st);
// Main-loop step: writes a pending readout once the keyboard has been idle for 0.1 s.
void ReadoutTick(Station& st);
void MoveCursor(Station& st, double dx, double dy);
void Zoom(Station& st, double factor);
// Hooks the station at the cursor, un-hooks it when it was already hooked; false (and
// nothing hooked) when none is there.
bool PickStation(Station& st);
// Fits the view around the stations inside the North American box; false (view unchanged)
// when no station lies inside it.
bool ZoomToFit(Station& st);
void RangeRings(Station& st);
// Bearing (degrees) and distance (miles) from the centre to the cursor.
void CentreToCursor(const Station& st, int& bearing, int& distance);
// Shows a P-List row in the band above the bottom row and rings it on the map.
void ShowHooked(Station& st, int row);
// Re-centres ahead of a tracked station that leaves the middle of the view; true when moved.
// With force off it acts only when the current station (st.lists.current) is the tracked one.
bool KeepInView(Station& st, bool force, double lat, double lon);
// The position commit's step: KeepInView for P-List row `row`, redrawing when it moved.
void KeepRowInView(Station& st, int row);
// Handles one map-screen key (one character, or "\0" + scan code); false when the key is not
// a map key. Notes the key time for the readout delay.
bool MapKey(Station& st, const std::string& key);
// "+" / "-": hooks the next / previous P-List station (wrapping) and shows it, with the
// off-screen note.
void StepHooked(Station& st, int step);
// Saves the view as 3, 5, 7 or 9; any other number stores nothing.
void SaveView(Station& st, int n);

// --- Mouse ---
// Reads the serial mouse on the second port when at least 3 bytes wait; may leave a key in
// st.input. PollWindowMouse does the same for the window's own pointer.
void ReadSerialMouse(Station& st);
void PollWindowMouse(Station& st);
// The main loop's mouse step: the serial mouse when configured, then the window's pointer.
void MouseStep(Station& st);
// One decoded mouse report: movement and buttons.
void MouseReport(Station& st, int dx, int dy, bool left, bool right);

}  // namespace velk
