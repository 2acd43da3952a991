// Map drawing: the redraw of the map, its polylines and labels, and the map-border displays.
#pragma once

#include <string>

namespace velk {

struct Station;

// Redraws the map of the drawn slot: clears the screen on a full redraw, sets S, A and SK,
// writes the labels, the lines (when All is on and the map's resolution suits the range),
// the bottom row with the scale bar and the track memory figure, the features-off notice,
// the map centres (or borders in borders mode) and the lock frame. Stations are not drawn.
void RedrawMap(Station& st);
// The bottom row's "Track Memory is N% full." at column 54 in its colour-4 box.
void DrawTrackMemoryFill(Station& st);
// Draws the polylines of the drawn slot. A key typed meanwhile ends the drawing at the next
// polyline and is left in the map files' queued_key.
void PltLines(Station& st);
// Writes the labels whose minimum view is at least the range ("$" labels paint a symbol).
void DrawMapLabels(Station& st);
// Marks the centres of the maps near the view's size and, in borders mode, boxes every map
// larger than the border threshold (filled when hierarchy is set), with its notice.
void ShowBorders(Station& st, bool hierarchy);
// F3 halves the border threshold and shows the map borders again (in borders mode the
// smaller maps; outside it only the map centres), F4 doubles it and redraws the map. True
// when the key was one of them.
bool BordersKey(Station& st, const std::string& key);
// Space: borders mode and its hierarchy end (the next redraw has no boxes and no notice).
void LeaveBordersMode(Station& st);

// Colour of a polyline after the feature switches: -1 when it is not drawn.
int PolylineColour(const Station& st, int colour);

}  // namespace velk
