// The telemetry page: one station's reports with its channel names, units, scaled values and bits.
#pragma once

#include <string>
#include <vector>

#include "protocol/telemetry.h"

namespace velk {

struct Station;

// Alt-T: shows the telemetry page (screen name "TLM"). When the page is already shown, the
// station is the next one with reports (from the newest to older ones, round again); else it
// is the hooked one when it sends telemetry, else the station of the newest report. After 16 report lines ">MORE.  Hit ENTER to continue" is
// asked and the next lines take their place.
void ShowTelemetryPage(Station& st);
// The page of a given station (10-column key; empty: none heard yet).
void ShowTelemetryPageOf(Station& st, const std::string& station);
// The station the page shows next (10-column key, empty when no station sent telemetry).
std::string ChooseTelemetryStation(const Station& st);
// The header lines (names, units, dashes) and one report line, as the page writes them.
std::vector<std::string> TelemetryHeader(const TelemetryDefinitions& defs);
std::string TelemetryLine(const TelemetryDefinitions& defs, const TelemetryReport& report);

}  // namespace velk
