// State of the graph page: one station's weather or telemetry series, read when the page opens.
#pragma once

#include <string>
#include <vector>

#include "core/display_state.h"

namespace velk {

// The page's moments are minutes since 1970-01-01 on the clock of the time stamps.
constexpr long kMinutesPerDay = 1440;

// One figure at one moment; minutes count from 1970-01-01 on the clock of the time stamps.
struct GraphPoint {
  long t_min = 0;
  double value = 0;
};

// One curve of a strip (temperature, dew point, a telemetry channel, one bit).
struct GraphSeries {
  std::string name;
  int colour = 15;
  std::vector<GraphPoint> points;   // oldest first
};

// How a strip draws its series.
enum class StripKind {
  Lines,   // joined points, gaps left open
  Dots,    // one dot a report (wind direction)
  Bits,    // one on/off band a series
};

// One strip of the page with its labelled scale.
struct GraphStrip {
  std::string label;             // written at its top left
  std::string unit;              // written below the label
  StripKind kind = StripKind::Lines;
  int weight = 4;                // its share of the page's rows
  bool from_zero = false;        // the scale starts at 0 (wind speed, rain)
  bool fixed = false;            // the scale is lo..hi whatever the figures (direction)
  double lo = 0, hi = 1;
  std::vector<GraphSeries> series;
};

// What the page shows and keeps while it is shown.
struct GraphPageState {
  std::string station;           // 10-column key
  bool telemetry = false;        // telemetry graphs (else weather)
  std::string title;             // the telemetry station's own title
  std::vector<GraphStrip> strips;
  int reports = 0;               // reports drawn
  int skipped = 0;               // reports (or stored lines) with a figure that did not read
  long gap_min = 0;              // points further apart are not joined
  long now_min = 0;              // when the page was opened
  long end_min = 0;              // right edge of the time axis
  long span_min = 1440;          // width of the time axis
  long zone_min = 0;             // added to stamp times for the operator's zone
  Screen back = Screen::Map;     // the screen Esc returns to
};

}  // namespace velk
