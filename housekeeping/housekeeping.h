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
// A countdown figure in whole minutes, rounded up (" 1" within the next minute, " 0" when
// due), two characters, at most 99.
std::string CountdownFigure(double seconds);
// Channel load in percent for packets counted over elapsed seconds (two seconds of air each).
int ChannelLoad(int packets, double elapsed_s);
// Frame colour of a channel load notice, 0 when no notice is shown.
int ChannelLoadColour(int load);

}  // namespace velk
