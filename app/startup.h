// Start-up: the display detection, the text layout and the start-up sequence.
#pragma once

#include <string>

namespace velk {

struct Station;
struct RunOptions;


// Chooses the display mode with its fall-backs (VGA, EGA, CGA, two-colour) through the
// platform and fills the display state.
void DetectDisplay(Station& st);
// Captures the map cursor ring (a circle of radius 4 in colour 14 at (4, 3)) as an image.
void CaptureCursorImage(Station& st);
// Applies the bottom text row R (25 or 43): layout metrics, text layout, palette entry 6 on
// VGA, and (announce) the row-mode message at row 15, column 10.
void SetTextRows(Station& st, int rows, bool announce = true);
// The start-up sequence, in its order, up to the main loop. Throws ProgramEnd when the
// program cannot run (no map list and no map centre).
void Startup(Station& st, const RunOptions& options);

}  // namespace velk
