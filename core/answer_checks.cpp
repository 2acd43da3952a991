// The checks of typed answers that are settings: the callsign, the time zone, a baud rate.
#include "core/answer_checks.h"

#include <cmath>
#include <cstdlib>

#include "core/text.h"

namespace velk {

namespace {

constexpr size_t kCallMost = 9;  // the callsign columns of a record

// Tests capitals only, since the caller upper-cases first. Refusing the empty string is what
// rejects a blank answer and a "/" at either end of a call.
bool LettersAndDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

std::string CallsignRefusal(std::string_view typed) {
  const std::string call = Upper(Trim(typed));
  if (call.size() > kCallMost) return "Too long: a callsign has at most 9 characters";
  std::string base = call;
  // The split is at the first dash, so a second one lands in the SSID and fails the digit test.
  // The length test comes before atoi, which therefore sees two digits at most.
  const size_t dash = call.find('-');
  if (dash != std::string::npos) {
    const std::string ssid = call.substr(dash + 1);
    if (!AllDigits(ssid) || ssid.size() > 2 || std::atoi(ssid.c_str()) > 15) return "The SSID is 0 to 15";
    base = call.substr(0, dash);
  }
  // The call with its prefix or suffix: parts between "/", at most one "/".
  const size_t slash = base.find('/');
  if (slash != std::string::npos && base.find('/', slash + 1) != std::string::npos)
    return "One prefix or suffix with /";
  bool digit = false;
  size_t start = 0;
  // Checks each part between slashes; without a slash the whole base is the only part. The digit
  // may stand in either part.
  for (;;) {
    const size_t end = base.find('/', start);
    const std::string part = base.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!LettersAndDigits(part)) return "Not a callsign: letters and digits, -SSID, / prefix";
    for (char c : part) digit = digit || (c >= '0' && c <= '9');
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!digit) return "Not a callsign: it has a digit";
  return "";
}

bool ParseTimeZone(std::string_view typed, double& hours, std::string& why) {
  const std::string t = Trim(typed);
  // Set before the checks so that each early return carries it; success clears it. hours keeps its
  // old value on failure.
  why = "Time zone: hours from UTC, -12 to +14 (+5.5, +5.75)";
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  const std::string number = t.substr(i);
  const size_t point = number.find('.');
  const std::string whole = number.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
  if (!AllDigits(whole) || (point != std::string::npos && !fraction.empty() && !AllDigits(fraction)))
    return false;
  // The sign was cut off above, so it is applied here.
  const double value = std::strtod(number.c_str(), nullptr) * (t[0] == '-' ? -1 : 1);
  // Quarters become whole numbers when multiplied by 4: 5.75 gives 23 and passes, 5.2 gives 20.8
  // and is refused.
  if (value < -12 || value > 14 || std::fabs(value * 4 - std::round(value * 4)) > 1e-9) return false;
  hours = value;
  why.clear();
  return true;
}

bool ParseBaudRate(std::string_view typed, std::string& why) {
  const std::string t = Trim(typed);
  why = "Baud rate: a number such as 1200, 4800 or 9600";
  // Six digits are enough for 921600 and keep atol from overflowing.
  if (!AllDigits(t) || t.size() > 6) return false;
  const long baud = std::atol(t.c_str());
  if (baud < 50 || baud > 921600) return false;
  why.clear();
  return true;
}

}  // namespace velk
