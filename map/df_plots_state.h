// State of the direction-finding and coverage plots, the fade points and the temporary bearing.
#pragma once

namespace velk {

// PLOTS modes (MapView::plot.plots_mode): off, coverage circles, the filled DF signal plot
// while it paints, and the DF outlines that follow it.
constexpr int kPlotsOff = 0;
constexpr int kPlotsCoverage = 1;
constexpr int kPlotsDfFilled = 2;
constexpr int kPlotsDfOutline = 3;

struct DfPlotsState {
  // The DF signal plot asked for by PLOTS DF, Heard or NotHrd: painted after every map
  // redraw until Space. Strengths run from..to in that order; 10 stands for strength 0.
  bool signal_plot = false;
  int strength_from = 1;
  int strength_to = 10;

  // Fade points: the pass letter and the number of the last point.
  char fade_pass = 'A';
  int fade_point = 0;

  // The own temporary bearing: when it was entered (seconds since midnight).
  bool bearing_timer = false;
  double bearing_start_s = 0;

  // The bearing crossing is shown below the cursor readout.
  bool fix_readout_shown = false;
};

}  // namespace velk
