// Today's weather reports: the groups after a weather station's position, and the report without one, read into the station's own weather text.
#include "protocol/current_weather.h"

#include <algorithm>

#include "core/text.h"

namespace velk {

namespace {

// The figures of today's groups as sent ("..." or blanks when missing).
struct TodayFigures {
  std::string direction, speed, temperature, rain_hour, rain_day, snow, pressure;
  int groups = 0;
};

// Characters a figure of today's form is made of: digits, a sign, and dots or blanks when it
// is missing.
bool FigureText(std::string_view s) {
  for (char c : s) {
    if (!IsDigit(c) && c != '.' && c != ' ' && c != '-') return false;
  }
  return true;
}

bool Number(std::string_view s) {
  const size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.size() <= start) return false;
  for (size_t i = start; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
  }
  return true;
}

int GroupWidth(char letter) {
  switch (letter) {
    case 'c': case 'g': case 't': case 'r': case 'p': case 'P': case 'L': case 'l': case 's':
      return 3;
    case 'h':
      return 2;
    case 'b':
      return 5;
    default:
      return 0;
  }
}

// Reads groups from `at`; in the report without a position "c" and "s" are the wind, in the
// others "s" is snow. Returns where the groups end.
size_t ReadGroups(std::string_view s, size_t at, bool positionless, TodayFigures& f) {
  while (at < s.size()) {
    const char letter = s[at];
    const int width = GroupWidth(letter);
    if (width == 0 || at + 1 + width > s.size()) break;
    const std::string_view figure = s.substr(at + 1, static_cast<size_t>(width));
    if (!FigureText(figure)) break;
    const std::string text(figure);
    if (letter == 'c' && positionless) f.direction = text;
    else if (letter == 's' && positionless) f.speed = text;
    else if (letter == 's') f.snow = text;
    else if (letter == 't') f.temperature = text;
    else if (letter == 'r') f.rain_hour = text;
    else if (letter == 'p') f.rain_day = text;
    else if (letter == 'b') f.pressure = text;
    else if (letter == 'c') break;  // a direction group belongs to the report without a position
    ++f.groups;
    at += 1 + static_cast<size_t>(width);
  }
  return at;
}

std::string ZeroFilled(long v, int width) {
  std::string d = IntText(v < 0 ? -v : v);
  if (static_cast<int>(d.size()) < width) d.insert(0, static_cast<size_t>(width) - d.size(), '0');
  return d;
}

// Three digits, or "..." when the figure is missing.
std::string ThreeDigits(const std::string& figure) {
  if (!Number(figure) || figure[0] == '-') return "...";
  return ZeroFilled(std::clamp(static_cast<long>(Val(figure)), 0L, 999L), 3);
}

// The temperature in three characters: "077", "105", "-05".
std::string TemperatureText(const std::string& figure) {
  if (!Number(figure)) return "...";
  const long t = std::clamp(static_cast<long>(Val(figure)), -99L, 999L);
  return t < 0 ? "-" + ZeroFilled(t, 2) : ZeroFilled(t, 3);
}

// The own weather text from the direction on; the optional groups only with their figures.
std::string OwnText(const TodayFigures& f, std::string_view rest) {
  std::string out = ThreeDigits(f.direction) + "/" + ThreeDigits(f.speed) + "/T" + TemperatureText(f.temperature);
  if (Number(f.rain_hour)) out += "/R" + ThreeDigits(f.rain_hour);
  if (Number(f.rain_day)) out += "/P" + ThreeDigits(f.rain_day);
  if (Number(f.snow) && f.snow[0] != '-') out += "/S" + ZeroFilled(std::min(static_cast<long>(Val(f.snow)), 99L), 2);
  if (Number(f.pressure) && f.pressure[0] != '-') out += "/B" + Right(f.pressure, 3);
  out += kPacketTag;
  out += rest;
  return out;
}

}  // namespace

bool OwnWeatherText(std::string_view today, std::string& own) {
  if (today.size() < 8 || today[3] != '/') return false;
  TodayFigures f;
  f.direction.assign(today.substr(0, 3));
  f.speed.assign(today.substr(4, 3));
  if (!FigureText(f.direction) || !FigureText(f.speed)) return false;
  size_t at = 7;
  if (today[at] == ' ' && at + 1 < today.size() && GroupWidth(today[at + 1]) != 0) ++at;
  at = ReadGroups(today, at, false, f);
  if (f.groups == 0) return false;
  own = OwnText(f, today.substr(at));
  return true;
}

bool PositionlessWeatherText(std::string_view payload, std::string& own) {
  constexpr size_t kTime = 8;  // MMDDHHMM
  if (payload.size() < 1 + kTime || payload[0] != '_') return false;
  for (size_t i = 1; i <= kTime; ++i) {
    if (!IsDigit(payload[i])) return false;
  }
  TodayFigures f;
  const size_t at = ReadGroups(payload, 1 + kTime, true, f);
  if (f.direction.empty() && f.speed.empty() && f.temperature.empty()) return false;
  own = "_" + OwnText(f, payload.substr(at));
  return true;
}

bool RewriteCurrentWeather(std::string& line, int separator, bool object) {
  if (separator < 1 || static_cast<size_t>(separator) >= line.size()) return false;
  const size_t start = static_cast<size_t>(separator);
  const char type = line[start];
  // The symbol code: after the name, mark and time of an object, or the data type and time.
  size_t symbol;
  if (object) symbol = 35;
  else if (type == '!') symbol = 19;
  else if (type == '@' || type == '/') symbol = 26;
  else return false;
  if (line.size() <= start + symbol + 1 || line[start + symbol] != '_') return false;
  std::string own;
  if (!OwnWeatherText(std::string_view(line).substr(start + symbol + 1), own)) return false;
  line.resize(start + symbol + 1);
  line += own;
  return true;
}

}  // namespace velk
