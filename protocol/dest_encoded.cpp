// The destination-encoded position ("`" or "'"): latitude and message bits in the destination callsign.
#include "protocol/dest_encoded.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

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

bool Hex(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Telemetry of the older trackers right after the mark: two channels after "`", five after
// "'", each two hexadecimal digits, ending the text or followed by a blank.
void TakeHexTelemetry(std::string& comment, char mark) {
  const size_t digits = mark == '`' ? 4 : mark == '\'' ? 10 : 0;
  if (digits == 0 || comment.size() < digits || !Hex(std::string_view(comment).substr(0, digits))) return;
  if (comment.size() > digits && comment[digits] != ' ') return;
  comment.erase(0, std::min(comment.size(), digits + 1));
}

// Base-91 telemetry at the end of the text: "|", a sequence number and one to five channels
// (two characters each), "|".
void TakeBase91Telemetry(std::string& comment) {
  if (comment.size() < 6 || comment.back() != '|') return;
  const size_t open = comment.rfind('|', comment.size() - 2);
  if (open == std::string::npos) return;
  const size_t n = comment.size() - open - 2;
  if (n < 4 || n > 12 || n % 2 != 0) return;
  for (size_t i = open + 1; i < comment.size() - 1; ++i) {
    if (Base91(comment[i]) < 0) return;
  }
  comment.erase(open);
}

// The manufacturer's bytes that close the text of each mark: "=" or "^" after ">", "=" after
// "]", two bytes after "`" ("_" and one more) and "'" ("|", ":" or "(" and one more).
void TakeMakerSuffix(std::string& comment, char mark) {
  const size_t n = comment.size();
  if (n == 0) return;
  if ((mark == '>' && (comment.back() == '=' || comment.back() == '^')) || (mark == ']' && comment.back() == '=')) {
    comment.pop_back();
  } else if (n >= 2 && ((mark == '`' && comment[n - 2] == '_') ||
                        (mark == '\'' && (comment[n - 2] == '|' || comment[n - 2] == ':' || comment[n - 2] == '(')))) {
    comment.erase(n - 2);
  }
}

// The status text after the eight bytes: the manufacturer's mark before it (" ", ">", "]",
// "`" or "'") and the bytes that close it, the telemetry and the altitude are taken out.
std::string StatusText(std::string_view rest, bool& has_altitude, long& metres) {
  std::string comment(rest);
  char mark = 0;
  if (!comment.empty() && std::string_view(" >]`'").find(comment[0]) != std::string_view::npos) {
    mark = comment[0];
    comment.erase(0, 1);
  }
  TakeMakerSuffix(comment, mark);
  TakeHexTelemetry(comment, mark);
  has_altitude = TakeAltitude(comment, metres);
  TakeBase91Telemetry(comment);
  while (!comment.empty() && comment.back() == ' ') comment.pop_back();
  while (!comment.empty() && comment[0] == ' ') comment.erase(0, 1);
  return comment;
}

}  // namespace

const char* DestEncodedStatus(int bits) {
  static const char* const kStatus[8] = {"Emergency", "Priority", "Special", "Committed",
                                         "Returning", "In Service", "En Route", "Off Duty"};
  return kStatus[bits & 7];
}

bool DecodeDestEncoded(std::string_view dest, std::string_view body, ReportParts& parts,
                       int& status_bits) {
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
  int lon_deg = b[0] + (High(dest[4]) ? 100 : 0);
  if (lon_deg >= 180 && lon_deg <= 189) lon_deg -= 80;
  else if (lon_deg >= 190 && lon_deg <= 199) lon_deg -= 190;
  int lon_min = b[1];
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
  if (!ResolveAmbiguity(position)) return false;
  const int lat_deg = (position[0] - '0') * 10 + (position[1] - '0');
  const int lat_min = (position[2] - '0') * 10 + (position[3] - '0');
  if (lat_deg > 90 || lat_min > 59 || (lat_deg == 90 && position.compare(2, 5, "00.00") != 0)) return false;

  int speed = b[3] * 10 + b[4] / 10;
  int course = (b[4] % 10) * 100 + b[5];
  if (speed >= 800) speed -= 800;
  if (course >= 400) course -= 400;
  const bool motion = speed >= 0 && speed < 800 && course >= 0 && course <= 360;

  status_bits = (Custom(dest[0]) ? 4 : 0) | (Custom(dest[1]) ? 2 : 0) | (Custom(dest[2]) ? 1 : 0);
  parts.latitude = position.substr(0, 8);
  parts.table = table;
  parts.longitude = position.substr(9, 9);
  parts.symbol = symbol;
  parts.course = motion ? course : -1;
  parts.speed = motion ? speed : -1;
  long metres = 0;
  parts.comment = StatusText(body.substr(kBodyBytes), parts.has_altitude, metres);
  parts.altitude_ft = parts.has_altitude ? std::lround(metres * 3.28084) : 0;
  parts.words = DestEncodedStatus(status_bits);
  return true;
}

}  // namespace velk
