// Calendar arithmetic for the clocks: days since 1970-01-01 and civil dates.
#pragma once

#include <string>

namespace velk {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

long DaysFromCivil(int year, int month, int day);
CivilDate CivilFromDays(long days);
// "MM-DD-YYYY" and "HH:MM:SS" for a date and seconds of the day.
std::string DateTextOf(const CivilDate& d);
std::string TimeTextOf(double seconds_of_day);

}  // namespace velk
