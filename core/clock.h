// Time helpers every layer shares: the program's clock reading, the interval test, the cap.
#pragma once

namespace velk {

struct Station;

// Seconds since midnight on the station's clock (0 without a platform, as in some tests).
double Now(const Station& st);
// An interval has elapsed when the absolute difference of the readings exceeds it, so a
// midnight wrap counts as elapsed at once.
bool TimerElapsed(double now_s, double since_s, double interval_s);
// Caps a transmission interval at the configured maximum period.
double CapInterval(const Station& st, double interval_s);
// Flips a -1/0 switch.
void Toggle(double& flag);

}  // namespace velk
