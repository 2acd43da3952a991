// The PLOTS of direction finding: DF signal-strength circles, coverage, fade points and their
// bisectors, and the expiry of the own temporary bearing.
#pragma once

#include <string>

namespace velk {

struct Station;

// How long a temporary own bearing lasts.
constexpr double kTemporaryBearing_s = 10800;

// PLOTS "DF", "Heard", "NotHrd" (which = 'D', 'H' or 'N'; anything else does nothing): asks
// for the DF signal plot of all strengths, of strengths 1 to 9, or of strength 0, and redraws
// the map without clearing it and without its lines.
void DfSignalPlot(Station& st, char which);
// Map redraw step: paints the DF signal plot asked for, weakest signals first and the stations
// not heard last, then leaves the DF outline mode for the station pass. Nothing when none
// was asked for.
void RunDfSignalPlot(Station& st);
// PLOTS "PwrHtGn": coverage circles for every station, the map redrawn without clearing it
// and without its lines.
void CoveragePlot(Station& st);
// Space: every PLOTS mode off.
void PlotsOff(Station& st);

// PLOTS "FadeDF": for each pair of fade points of one pass, the line between them, its
// midpoint and the perpendicular bisector on which the transmitter lies.
void FadeDfPlot(Station& st);
// The name of a fade point: "(" + the three characters before the end of the callsign + ")"
// + the pass letter + the point digit, blank-padded to 10 characters.
std::string FadePointName(const std::string& own_call, char pass, int point);
// F5: asks whether a new pass begins, advances the pass and point counters and returns the
// record of the new fade point: an own object (symbol "o", "Fade point") at the cursor.
std::string NewFadePoint(Station& st);

// Starts (temporary) or stops (permanent) the timer of the own bearing entered now.
void SetBearingTimer(Station& st, bool temporary);
// Hourly tick: once a temporary bearing is more than 3 hours old, the own record from column
// 45 says so and the timer stops; true when it expired. The clock's midnight wrap counts the
// hours across it.
bool ExpireBearing(Station& st);

}  // namespace velk
