// Time fields of today's reports: day-hour-minute in UTC or local time, and hour-minute-second.
#include "protocol/time_fields.h"

#include <algorithm>
#include <cmath>

#include "core/lists_state.h"
#include "core/settings_state.h"
#include "core/text.h"

namespace velk {

namespace {

int Two(std::string_view s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// Day, hour and minute back to DDHHMM after a shift of whole days.
std::string DayHourMinute(int day, int hour, int minute) {
  return Digits2(day) + Digits2(hour) + Digits2(minute);
}

}  // namespace

bool ReadTimeField(std::string_view t, std::string_view utc, std::string& out) {
  if (t.size() != 7 || !AllDigits(t.substr(0, 6))) return false;
  const char zone = t[6];
  if (zone == 'z' || zone == '/') {
    if (Two(t, 0) > 31 || Two(t, 2) > 23 || Two(t, 4) > 59) return false;
    out.assign(t);
    return true;
  }
  if (zone != 'h') return false;
  const int hour = Two(t, 0), minute = Two(t, 2), second = Two(t, 4);
  if (hour > 23 || minute > 59 || second > 60) return false;
  if (utc.size() != 6 || !AllDigits(utc)) return false;
  int day = Two(utc, 0);
  const int now = Two(utc, 2) * 60 + Two(utc, 4);
  const int then = hour * 60 + minute;
  if (then - now > 720) --day;
  if (now - then > 720) ++day;
  out = DayHourMinute(day < 0 ? 0 : day, hour, minute) + "z";
  return true;
}

std::string UtcDdhhmm(const TimeStamps& stamps, const Settings& s) {
  const std::string& local = stamps.ddhhmm;
  if (local.size() != 6 || !AllDigits(local)) return "000000";
  if (s.pc_clock_utc != 0 || s.hf != 0) return local;  // the stamps are in UTC already
  // A zone outside a day either way is a broken setting: it is taken as a day at most.
  const double zone = std::isfinite(s.time_zone) ? std::clamp(s.time_zone, -24.0, 24.0) : 0.0;
  int minutes = Two(local, 2) * 60 + Two(local, 4) - static_cast<int>(std::lround(zone * 60));
  int day = Two(local, 0);
  const int days = minutes < 0 ? -((-minutes + 1439) / 1440) : minutes / 1440;
  day += days;
  minutes -= days * 1440;
  return DayHourMinute(day < 0 ? 0 : day, minutes / 60, minutes % 60);
}

}  // namespace velk
