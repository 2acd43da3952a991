// Calendar arithmetic (proleptic Gregorian) for the clocks.
#include "platform/civil_time.h"

#include <cmath>
#include <cstdio>

namespace velk {

// Converts between civil dates and day numbers in 400-year eras of 146097 days, with years
// starting in March, and formats dates and times as text.
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // March is month 0, which puts the leap day last: 1 March gives 0 and 29 February 365.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Taking out the leap days first makes every year 365 days long for the division.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  CivilDate c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2));
  return c;
}

std::string DateTextOf(const CivilDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
  return buf;
}

std::string TimeTextOf(double seconds_of_day) {
  long s = static_cast<long>(std::floor(seconds_of_day));
  if (s < 0) s = 0;
  // 86400 wraps to 00:00:00; negative input was already raised to 0.
  s %= 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

}  // namespace velk
