// State of the GPS and position devices: the acquisition cycle, the PDC error, the GPS line, the log hand-over.
#pragma once

#include <array>
#include <string>

#include "core/limits.h"

namespace velk {

// One sentence for the NMEA log and the station it belongs to (10 columns).
struct NmeaLogEntry {
  std::string call;
  std::string sentence;
};

// The pending fix itself (its record, time and station), the displaced fix and the patch flag
// are kept beside the main loop and the TNC drain, which commit them.
struct NavState {
  bool cycle_complete = false;      // the acquisition has what it needs (VTG after a position, RMC)

  // PDC mode: the own receiver's last measured error, surveyed minus measured, degrees.
  double pdc_error_lat = 0;
  double pdc_error_lon = 0;
  int pdc_dot_x = -1;               // the last dot of the error plot; -1 = none drawn
  int pdc_dot_y = -1;

  std::string gps_partial;          // read from the GPS port, not yet ended by a line end

  // Sentences for the NMEA log, oldest first, taken by TakeNmeaLog.
  std::array<NmeaLogEntry, kNmeaLogQueue> log_lines;
  int log_count = 0;
};

}  // namespace velk
