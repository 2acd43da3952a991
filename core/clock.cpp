// Time helpers every layer shares: the program's clock reading, the interval test, the cap.
#include "core/clock.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "platform/platform.h"

namespace velk {

double Now(const Station& st) { return st.platform ? st.platform->Seconds() : 0; }

bool TimerElapsed(double now_s, double since_s, double interval_s) {
  // Clock readings carry binary fractions: a difference equal to the interval up to
  // rounding has not yet exceeded it.
  constexpr double kRounding_s = 1e-6;
  return std::fabs(now_s - since_s) > interval_s + kRounding_s;
}

double CapInterval(const Station& st, double interval_s) {
  return std::min(interval_s, st.settings.max_period_s);
}

StampClock StampDayHour(const Station& st) {
  StampClock c;
  if (!st.platform) return c;
  c.day = static_cast<int>(Val(Mid(st.platform->DateText(), 4, 2)));  // MM-DD-YYYY
  c.hour = static_cast<int>(Val(Mid(st.platform->TimeText(), 1, 2)));  // HH:MM:SS
  const Settings& s = st.settings;
  if (s.pc_clock_utc == 0 && s.hf != 0) {
    c.hour -= static_cast<int>(s.time_zone);
    if (c.hour < 0) {
      c.hour += 24;
      --c.day;
    } else if (c.hour >= 24) {
      c.hour -= 24;
      ++c.day;
    }
  }
  return c;
}

void Toggle(double& flag) { flag = flag != 0 ? 0 : -1; }

}  // namespace velk
