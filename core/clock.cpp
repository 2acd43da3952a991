// Time helpers every layer shares: the program's clock reading, the interval test, the cap.
#include "core/clock.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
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

void Toggle(double& flag) { flag = flag != 0 ? 0 : -1; }

}  // namespace velk
