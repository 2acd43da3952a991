// The demo's day of history: its weather station and its telemetry station over the 24 hours before the start.
#include "app/demo_history.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/limits.h"
#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "persist/text_file.h"
#include "platform/civil_time.h"
#include "screens/graph_page.h"

namespace velk {

namespace {

constexpr long kStep_min = 5;
constexpr double kPi = 3.14159265358979;

// A repeatable wobble in -1..1 for report n of a series.
double Wobble(long n, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(n) * 2654435761u ^ seed;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h % 2001) / 1000.0 - 1;
}

std::string Stamp(long t_min) {
  const CivilDate d = CivilFromDays(t_min / kMinutesPerDay);
  const long m = t_min % kMinutesPerDay;
  return Digits2(d.day) + Digits2(static_cast<int>(m / 60)) + Digits2(static_cast<int>(m % 60));
}

std::string Digits3(double v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(std::lround(std::fmax(0, std::fmin(999, v)))));
  return buf;
}

// The hour of the day as a phase: 0 at 3 in the morning, the coldest hour.
double DayPhase(long t_min, long zone_min) {
  const long local = ((t_min + zone_min) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
  return 2 * kPi * (local - 180) / kMinutesPerDay;
}

std::string WeatherRecord(long t, long now, long zone) {
  const long n = t / kStep_min;
  const double hours_back = static_cast<double>(now - t) / 60;
  // The day's warmth (coldest at 3, warmest at 15) around the 45 F the traffic sends now.
  auto warmth = [zone](long at) { return -std::cos(DayPhase(at, zone)); };
  const double temp = 45 + 8 * (warmth(t) - warmth(now)) + 0.6 * Wobble(n, 1);
  const double dew = std::fmin(temp - 2, 31 + 4 * std::exp(-std::pow((hours_back - 5) / 2.5, 2)) + 0.4 * Wobble(n, 2));
  // The front: pressure falls from 1018 mb to the traffic's 1013.2, the wind backs and rises.
  const double pressure = 1013.2 + 4.8 * hours_back / 24 + 0.15 * Wobble(n, 3);
  const double speed = 12 + 5 * std::exp(-std::pow((hours_back - 5) / 2, 2)) - 3 * hours_back / 24 + 2.5 * Wobble(n, 4);
  const double direction = 225 - 40 * hours_back / 24 + 15 * Wobble(n, 5);
  // A shower 4 to 7 hours back: hundredths of an inch in the last hour and in the day.
  auto rate = [](double h) { return h > 4 && h < 7 ? 18 * std::sin(kPi * (h - 4) / 3) : 0.0; };
  double hour = 0, day = 0;
  for (double back = 0; back < 24; back += 1.0 / 12) {
    const double r = rate(hours_back + back) / 12;
    if (back < 1) hour += r;
    day += r;
  }
  std::string rec = "QX3WXB-6  " + Stamp(t) + " !******/3854.60N/07621.80W_" + Digits3(direction) + "/" +
                    Digits3(speed) + "/T" + Digits3(temp) + "/D" + Digits3(dew) + "/B" +
                    Digits3(std::fmod(pressure * 10, 1000)) + "/R" + Digits3(hour) + "/P" + Digits3(day);
  return Fit(rec, kPListWidth);
}

std::string TelemetryRow(long t, long now, long zone, long serial) {
  const long n = t / kStep_min;
  // Sunshine from 6 to 18, the day's warmth, the battery charged by the sun and run down
  // by night; each ends at the readings the traffic sends.
  auto sun = [zone](long at) { return std::fmax(0, std::sin(DayPhase(at, zone) - kPi / 4)); };
  auto warmth = [zone](long at) { return -std::cos(DayPhase(at, zone)); };
  // Fullest at half past five in the afternoon, lowest at dawn.
  auto charge = [zone](long at) { return std::sin(DayPhase(at, zone) - kPi * 510 / 720); };
  const double solar = 110 + 110 * (sun(t) - sun(now)) + 3 * Wobble(n, 6) * sun(t);
  const double battery = 165 + 9 * (charge(t) - charge(now)) + Wobble(n, 7);
  const double temp = 141 + 10 * (warmth(t) - warmth(now)) + Wobble(n, 8);
  const double load = 28 + 6 * Wobble(n / 6, 9);
  const bool door = Wobble(n / 12, 10) > 0.8;
  const bool pump = Wobble(n / 3, 11) > 0.2;
  const bool heat = temp < 138;
  // The alarm goes with the open door.
  std::string bits = std::string(door ? "1" : "0") + (pump ? "1" : "0") + (door ? "1" : "0") + (heat ? "1" : "0") + "1";
  return "QX3TLM-11 " + Stamp(t) + " T#" + Digits3(serial % 1000) + "," + Digits3(battery) + "," + Digits3(solar) +
         "," + Digits3(temp) + "," + Digits3(load) + "," + bits;
}

}  // namespace

void WriteDemoHistory(Station& st) {
  const long now = GraphNowMinutes(st);
  const long zone = GraphZoneMinutes(st.settings);
  const long first = (now - kMinutesPerDay) / kStep_min * kStep_min + kStep_min;
  std::string weather, telemetry;
  long serial = 0;
  for (long t = first; t < now; t += kStep_min) {
    weather += FileLine(WeatherRecord(t, now, zone));
    telemetry += FileLine(TelemetryRow(t, now, zone, ++serial));
  }
  for (const auto& [name, content] : {std::pair{kDemoHistoryFile, &weather}, std::pair{kDemoTelemetryLog, &telemetry}}) {
    std::string why;
    const int rc = ReplaceStationFile(StationPath(st, name), *content, why);
    if (rc != 0) Trap(st, rc, name);
  }
}

}  // namespace velk
