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
// Day of the month and hour the station's time stamps carry: the PC clock's, turned to UTC
// on an HF station whose PC clock runs on local time (the month is not considered, so days
// 00 and 32 occur). Day 1, hour 0 without a platform.
struct StampClock {
  int day = 1;
  int hour = 0;
};
StampClock StampDayHour(const Station& st);
// Flips a -1/0 switch.
void Toggle(double& flag);

}  // namespace velk
