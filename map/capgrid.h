// The CAP grid plot: sectional chart outlines, their quarter-degree grid and cell numbers.
#pragma once

#include <string>
#include <vector>

#include "map/capgrid_state.h"

namespace velk {

struct Station;

constexpr const char* kCapGridFile = "SYSTEM\\CAPGRID.dat";

// Fills the table from the lines of the chart file (columns: name 1-6, north 8-12, west
// 14-18, cell columns 20-21, cell rows 23-24). Lines that do not read are skipped and
// counted; at most kCapCharts records are kept. Returns the count.
int ParseCapCharts(CapGridState& grid, const std::vector<std::string>& lines);

// Reads the chart file unless it is loaded. A missing file is reported through the error
// trap and leaves the table empty. Returns 0 or the error code.
int LoadCapCharts(Station& st);

// The chart whose area holds the point strictly inside it, or -1.
int CapChartAt(const CapGridState& grid, double lat, double lon_west);

// PLOTS "CAP": at range 64 or less the grid lines (quarter degrees solid, eighths dotted up
// to range 16); every chart's outline, its name above range 64; at range 64 or less the cell
// numbers of the chart under the cursor.
void CapGridPlot(Station& st);

}  // namespace velk
