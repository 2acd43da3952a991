// State of the main loop: its timers and flags.
#pragma once

#include <string>
#include <vector>

namespace velk {

// Loop timers are seconds since midnight; 0 means not set where stated.
struct LoopState {
  double last_nmea_poll_s = 0;      // last GPS cycle, STREETS output or HSP switch-back
  double hsp_switch_s = 0;          // when the TNC port was switched over to the GPS
  double device_read_s = 0;         // last weather-station or direction-finder read
  bool own_position_defaulted = false;  // the own position is still the default one
  bool map_centre_unset = false;    // no map centre was configured at start-up
  bool quit = false;                // ends the main loop after the current pass
  int exit_code = 0;                // the program's exit status when the loop ends
  long passes = 0;                  // loop passes run
  // Test seam: when set, each pass names the steps it ran here, in order.
  std::vector<std::string>* step_log = nullptr;
};

}  // namespace velk
