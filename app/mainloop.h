// The main polling loop: its timers and flags, one pass, and the HSP port switching.
#pragma once

#include <string>


namespace velk {

struct Station;

// Loop timers are seconds since midnight; 0 means not set where stated.
struct LoopState {
  double pending_fix_time_s = 0;    // pending own GPS fix; 0 = none pending
  std::string pending_fix;          // its record (the station is Lists::pending_fix_station)
  bool position_taken = false;      // a fix was taken in the current acquisition
  double last_nmea_poll_s = 0;      // last GPS cycle, STREETS output or HSP switch-back
  double hsp_switch_s = 0;          // when the TNC port was switched over to the GPS
  double device_read_s = 0;         // last weather-station or direction-finder read
  bool own_position_defaulted = false;  // the own position is still the default one
  bool map_centre_unset = false;    // no map centre was configured at start-up
  bool quit = false;                // ends the main loop after the current pass
  int exit_code = 0;                // the program's exit status when the loop ends
  long passes = 0;                  // loop passes run
};

// How long a pending fix waits before it is committed, and the HSP time-out.
constexpr double kPendingFixAge_s = 2.3;
constexpr double kHspTimeout_s = 2.2;
// The TNC port is drained once more than this many characters wait.
constexpr int kDrainThreshold = 9;

// An interval has elapsed when the absolute difference of the readings exceeds it, so a
// midnight wrap counts as elapsed at once.
bool TimerElapsed(double now_s, double since_s, double interval_s);

// One pass of the main loop; returns true when it found work (a key, port data, a due step).
bool LoopPass(Station& st);
// Runs passes until quit, waiting on the platform after a pass that did nothing.
void MainLoop(Station& st);
// The HSP switch of the shared TNC port (step 8c of a pass).
void HspSwitch(Station& st);

}  // namespace velk
