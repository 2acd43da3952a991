// State of the five-second housekeeping step.
#pragma once

#include <string>

namespace velk {

struct HousekeepingState {
  double last_s = -1000;          // when the step last ran (seconds since midnight)
  double last_key_s = 0;          // when the keyboard last handled a key
  double cycle_row = 0;           // NETCON cycle cursor, 0 while the cycle is off
  double cycle_period_s = 0;
  double cycle_turn_s = 0;
  double load_start_s = 0;        // channel load: when counting began
  double load_checked_s = 0;      // when the load was last figured
  double fade_off_s = 0;          // when Fade was switched off
  double digi_check_s = 0;        // next check for a digipeat of the own packet
  bool screen_saved = false;      // the screen saver blanked the screen
};

}  // namespace velk
