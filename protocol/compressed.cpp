// The base-91 compressed position of today's stations: 13 characters after the data type or the time.
#include "protocol/compressed.h"

#include <cmath>
#include <string>

#include "core/text.h"
#include "protocol/position.h"

namespace velk {

namespace {

// Turns base-91 text into the plain position, course and speed, altitude or range fields of a
// ReportParts. The decoder checks length, table character, both four-digit groups, the globe's
// limits and the symbol before it writes anything, so a false return leaves parts untouched. The
// three characters after the symbol then add at most one extra, and the remaining text becomes the
// comment.
constexpr int kLength = 13;

// The value of a base-91 digit ("!" is 0, "{" is 90), or -1.
int Base91(char c) {
  const int v = static_cast<unsigned char>(c) - 33;
  return v >= 0 && v <= 90 ? v : -1;
}

// Four base-91 digits, or -1 when one is out of range.
long Base91Number(std::string_view s) {
  long n = 0;
  for (char c : s) {
    const int v = Base91(c);
    if (v < 0) return -1;
    n = n * 91 + v;
  }
  return n;
}

std::string FourDigits(long v) {
  std::string d = IntText(v);
  if (d.size() < 4) d.insert(0, 4 - d.size(), '0');
  return d;
}

}  // namespace

bool CompressedTable(char c) {
  return c == '/' || c == '\\' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'j');
}

bool DecodeBase91Position(std::string_view body, ReportParts& parts) {
  if (body.size() < static_cast<size_t>(kLength) || !CompressedTable(body[0])) return false;
  const long y = Base91Number(body.substr(1, 4));
  const long x = Base91Number(body.substr(5, 4));
  if (y < 0 || x < 0) return false;
  const double lat = 90 - y / 380926.0;
  const double lon_east = -180 + x / 190463.0;
  // Four valid digits can still overshoot: "{{{{" is 68574960, which gives latitude -90.02 or
  // longitude 180.04.
  if (lat < -90 || lat > 90 || lon_east < -180 || lon_east > 180) return false;
  const char symbol = body[9];
  if (static_cast<unsigned char>(symbol) < 33 || static_cast<unsigned char>(symbol) > 126) return false;

  const char table = body[0];
  parts.table = (table >= 'a' && table <= 'j') ? static_cast<char>('0' + (table - 'a')) : table;
  parts.latitude = ExactLatitudeText(lat);
  parts.longitude = ExactLongitudeText(-lon_east);  // the station's longitudes are positive west
  parts.symbol = symbol;
  parts.course = parts.speed = -1;
  parts.has_altitude = false;
  parts.words.clear();

  const char c = body[10];
  const int cv = Base91(c), sv = Base91(body[11]), tv = Base91(body[12]);
  if (c != ' ' && cv >= 0 && sv >= 0) {
    // Tested before the "{" of a range, so these two bits of T make c and s an altitude whatever c
    // is.
    if (tv >= 0 && (tv & 0x18) == 0x10) {
      parts.has_altitude = true;
      parts.altitude_ft = ClampField(std::pow(1.002, cv * 91 + sv), 0, 999999);
    } else if (c == '{') {
      parts.words = "RNG" + FourDigits(ClampField(2 * std::pow(1.08, sv), 0, 9999));
    } else if (cv <= 89) {
      // "{" (90) was taken above, so the course runs from 0 to 356 in steps of 4 degrees.
      parts.course = cv * 4;
      parts.speed = static_cast<int>(ClampField(std::pow(1.08, sv) - 1, 0, 999));
    }
  }
  parts.comment.assign(body.substr(kLength));
  return true;
}

}  // namespace velk
