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

// The station of the pending fix is Lists::pending_fix_station, a list pointer the list
// operations keep in step. The main loop and the TNC drain commit the pending and displaced
// fixes.
struct NavState {
  // The acquisition.
  bool position_taken = false;      // a GGA or GLL position was taken in this acquisition
  bool cycle_complete = false;      // the acquisition has what it needs (VTG after a position, RMC)
  double cycle_start_s = 0;         // when the acquisition cycle on the GPS port began

  // The pending fix: a GGA or GLL record waiting for its VTG.
  std::string pending_fix;          // 80 columns
  double pending_fix_time_s = 0;    // when it was taken; 0 = none pending
  bool course_speed_patched = false;  // a VTG wrote course and speed into it (per TNC line)
  std::string displaced_fix;        // a pending fix pushed out by a newer one...
  int displaced_fix_station = -1;   // ...and its P-List row; -1 = none

  // The fix that sentences of one UTC time make together (a GGA and an RMC of the same time).
  std::string fix_call;             // whose fix (10 columns)
  std::string fix_time;             // its UTC time field; "" none
  std::string fix_course_speed;     // "ccc/sss" from its RMC or VTG; "" none yet
  bool gga_heard = false;           // the own receiver sends GGA: an RMC waits for the GGA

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
