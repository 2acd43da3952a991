// The five-second housekeeping step: time stamps, hourly roll, screen saver, transmissions, notices.
#pragma once

#include <string>
#include "housekeeping/housekeeping_state.h"

namespace velk {

struct Station;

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
