// Series for the graph page: weather and telemetry figures taken from stored reports, with the reports that did not read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/telemetry.h"
#include "screens/graph_page_state.h"

namespace velk {

// The strips of one station and how many reports went into them.
struct GraphData {
  std::vector<GraphStrip> strips;
  int reports = 0;   // distinct reports read
  int skipped = 0;   // reports with a figure that did not read (their other figures are kept)
  long gap_min = 0;  // three times the usual interval between reports
};

// The moment of a DDHHMM time stamp: the latest one not after now (an hour's slack allowed,
// for a clock set back), as minutes since 1970-01-01. Days 00 and 32 (a stamp turned to UTC)
// are the days either side of the month. False when the text is not a stamp.
bool StampMinutes(std::string_view ddhhmm, long now_min, long& t_min);

// Weather strips from P-List records (the track memory, track histories, the P-List row): the
// receive stamp (columns 11-16) dates each; the same record twice counts once. metric gives
// degrees C and km/h.
GraphData WeatherSeries(const std::vector<std::string>& records, long now_min, bool metric);
// Telemetry strips from ALL records ("T#" reports): the five analog channels through the
// station's equations (raw readings when its equation does not read) and the five bits.
GraphData TelemetrySeries(const std::vector<std::string>& all_rows, const TelemetryDefinitions& defs,
                          long now_min);

}  // namespace velk
