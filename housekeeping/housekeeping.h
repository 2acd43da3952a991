// The five-second housekeeping step: time stamps, hourly roll, screen saver, transmissions, notices.
#pragma once

#include <string>

namespace velk {

struct Station;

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

// Recomputes the current time strings from the clock (UTC on an HF station with a local clock).
void MakeStamps(Station& st);
// Runs the step when more than 5 seconds have passed since it last ran; true when it ran.
bool HousekeepingDue(Station& st);
// The step itself, in its order.
void Housekeeping(Station& st);
// The top-line countdown and notices.
void ShowNotices(Station& st);
// A countdown figure: two characters below 99 s, the first digit of the minutes and "m" up to
// 599 s, ">9" from 600 s.
std::string CountdownFigure(double seconds);
// Channel load in percent for packets counted over elapsed seconds (two seconds of air each).
int ChannelLoad(int packets, double elapsed_s);
// Frame colour of a channel load notice, 0 when no notice is shown.
int ChannelLoadColour(int load);

}  // namespace velk
