// The destination-encoded position ("`" or "'"): latitude and message bits in the destination callsign.
#include "protocol/dest_encoded.h"

#include <cmath>
#include <string>

#include "protocol/ambiguity.h"

namespace velk {

namespace {

constexpr int kBodyBytes = 8;   // longitude 3, speed and course 3, symbol code, table
constexpr int kOffset = 28;     // every byte of the longitude, speed and course carries it

// The digit of a destination character, ' ' for a blank of ambiguity, 0 when it is none.
char DestDigit(char c) {
  // Three ranges share the same digits, so "3", "D" and "S" all give '3'; which range was used is
  // the extra information that Custom and High read. The failure value is the null character, not
  // '0'.
  if (c >= '0' && c <= '9') return c;
  if (c >= 'A' && c <= 'J') return static_cast<char>('0' + (c - 'A'));
  if (c >= 'P' && c <= 'Y') return static_cast<char>('0' + (c - 'P'));
  if (c == 'K' || c == 'L' || c == 'Z') return ' ';
  return 0;
}

bool Custom(char c) { return (c >= 'A' && c <= 'K') || (c >= 'P' && c <= 'Z'); }
bool High(char c) { return c >= 'P' && c <= 'Z'; }

std::string TwoDigits(int v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; }

int Base91(char c) {
  const int v = static_cast<unsigned char>(c) - 33;
  return v >= 0 && v <= 90 ? v : -1;
}

// The altitude at the start of the comment (after at most one leading character): three
// base-91 characters and "}". Removes it and gives metres; false when there is none.
bool TakeAltitude(std::string& comment, long& metres) {
  for (size_t at : {0u, 1u}) {
    if (comment.size() < at + 4 || comment[at + 3] != '}') continue;
    const int a = Base91(comment[at]), b = Base91(comment[at + 1]), c = Base91(comment[at + 2]);
    if (a < 0 || b < 0 || c < 0) continue;
    // Digits 1, 19, 0 give 8281 + 1729 + 0 - 10000 = 10 metres. Numbers below 10000 come out
    // negative, for places below sea level.
    metres = (a * 91L + b) * 91L + c - 10000;
    comment.erase(at, 4);
    return true;
  }
  return false;
}

}  // namespace

const char* DestEncodedStatus(int bits) {
  static const char* const kStatus[8] = {"Emergency", "Priority", "Special", "Committed",
                                         "Returning", "In Service", "En Route", "Off Duty"};
  return kStatus[bits & 7];
}

bool DecodeDestEncoded(std::string_view dest, std::string_view body, ReportParts& parts,
                       int& status_bits) {
  // These two lengths cover every fixed index into dest and body below; a longer body leaves its
  // rest as the comment.
  if (dest.size() != 6 || body.size() < static_cast<size_t>(kBodyBytes)) return false;
  char digit[6];
  for (int i = 0; i < 6; ++i) {
    digit[i] = DestDigit(dest[i]);
    if (digit[i] == 0) return false;
  }
  int b[6];
  for (int i = 0; i < 6; ++i) {
    b[i] = static_cast<unsigned char>(body[i]) - kOffset;
    if (b[i] < 0) return false;
  }

  std::string position = {digit[0], digit[1], digit[2], digit[3], '.', digit[4], digit[5],
                          High(dest[3]) ? 'N' : 'S'};
  // One byte cannot hold all degrees, so the fifth destination character adds 100 and two ranges
  // fold back: 82 + 100 = 182 becomes 102, and 95 + 100 = 195 becomes 5.
  int lon_deg = b[0] + (High(dest[4]) ? 100 : 0);
  if (lon_deg >= 180 && lon_deg <= 189) lon_deg -= 80;
  else if (lon_deg >= 190 && lon_deg <= 199) lon_deg -= 190;
  int lon_min = b[1];
  // Minutes 0 to 9 may arrive as 60 to 69: 65 becomes 5. A value of 120 or more is still above 59
  // and fails the test below.
  if (lon_min >= 60) lon_min -= 60;
  const int lon_hundredths = b[2];
  if (lon_deg > 179 || lon_min > 59 || lon_hundredths > 99) return false;
  const char table = body[7];
  const char symbol = body[6];
  if (!TableChar(table) || static_cast<unsigned char>(symbol) < 33 || static_cast<unsigned char>(symbol) > 126)
    return false;

  position += table;
  position += static_cast<char>('0' + lon_deg / 100);
  position += TwoDigits(lon_deg % 100) + TwoDigits(lon_min) + "." + TwoDigits(lon_hundredths);
  position += High(dest[5]) ? 'W' : 'E';
  // Needs the whole 18-character text, and must come before the latitude is read as numbers, since
  // a blank in the minutes would give a wrong value there.
  if (!ResolveAmbiguity(position)) return false;
  const int lat_deg = (position[0] - '0') * 10 + (position[1] - '0');
  const int lat_min = (position[2] - '0') * 10 + (position[3] - '0');
  if (lat_deg > 90 || lat_min > 59 || (lat_deg == 90 && position.compare(2, 5, "00.00") != 0)) return false;

  // The fifth byte is shared: its tens are the units of speed, its units the hundreds of course.
  // Values 82, 55, 20 give speed 825 and course 520, which fold to 25 and 120.
  int speed = b[3] * 10 + b[4] / 10;
  int course = (b[4] % 10) * 100 + b[5];
  if (speed >= 800) speed -= 800;
  if (course >= 400) course -= 400;
  // Motion out of range does not reject the report; the position stands and both fields become -1.
  const bool motion = speed >= 0 && speed < 800 && course >= 0 && course <= 360;

  // The first character weighs most: "P", "A", "5" give binary 110, or 6, "En Route".
  status_bits = (Custom(dest[0]) ? 4 : 0) | (Custom(dest[1]) ? 2 : 0) | (Custom(dest[2]) ? 1 : 0);
  parts.latitude = position.substr(0, 8);
  parts.table = table;
  parts.longitude = position.substr(9, 9);
  parts.symbol = symbol;
  parts.course = motion ? course : -1;
  parts.speed = motion ? speed : -1;
  parts.comment.assign(body.substr(kBodyBytes));
  long metres = 0;
  // Works on parts.comment in place, so the comment must be assigned first; the altitude's four
  // characters are gone from it afterwards.
  parts.has_altitude = TakeAltitude(parts.comment, metres);
  parts.altitude_ft = parts.has_altitude ? std::lround(metres * 3.28084) : 0;
  parts.words = DestEncodedStatus(status_bits);
  return true;
}

}  // namespace velk
