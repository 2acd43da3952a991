// The map view: centre, range, projection, cursor, saved views and the map-screen keys.
#pragma once

#include <array>
#include <string>

#include "platform/framebuffer.h"
#include "map/view_state.h"

namespace velk {

struct Station;

// A projected point farther than this from the screen is not drawn (and not projected on).
inline constexpr double kFarPixels = 1e6;
// Grid overlays: lines are drawn out to this pixel distance, and at most this many each way
// (a guard for degenerate scales).
inline constexpr double kGridReach = 9999;
inline constexpr int kMaxGridLines = 4000;
// A projected coordinate as a pixel for the drawing primitives: rounded, within +-30000.
int Px(double v);
// The same rounded but not clamped: a line to a point off the screen keeps its direction.
// For points within kFarPixels of the screen.
int RoundPixel(double v);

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
// The position commit's step: KeepInView for P-List row `row` when it is the tracked station,
// redrawing when the view moved.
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
