// The CAP chart table: the sectional charts whose quarter-degree search grid the CAP plot draws.
#pragma once

#include <array>
#include <string>

#include "core/limits.h"

namespace velk {

// One sectional chart: name, north-west corner (degrees, west positive) and its cells of
// a quarter degree each way.
struct CapChart {
  std::string name;
  double north = 0, west = 0;
  int columns = 0, rows = 0;
};

struct CapGridState {
  std::array<CapChart, kCapCharts> charts;
  int count = 0;
  bool loaded = false;       // read once; a missing file is tried again at the next plot
  int lines_skipped = 0;     // lines of the file that were not records
};

}  // namespace velk
