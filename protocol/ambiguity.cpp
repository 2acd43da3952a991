// Position texts of today's reports: overlay table characters, ambiguity blanks and the box they leave.
#include "protocol/ambiguity.h"

#include <initializer_list>

namespace velk {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digit positions (0-based) of the minutes from the last one back, in each text.
constexpr int kLatMinuteDigits[4] = {6, 5, 3, 2};
constexpr int kLonMinuteDigits[4] = {7, 6, 4, 3};
// The middle of the box that n blank digits leave, written over the last n digits.
constexpr const char* kMiddle[5] = {"", "", "50", "500", "3000"};

// Whether every digit position in `all` that is not one of the first `blanks` entries of
// `minutes` holds a digit.
bool DigitsBesides(std::string_view s, const int* minutes, int blanks, std::initializer_list<int> all) {
  for (int p : all) {
    bool ambiguous = false;
    for (int i = 0; i < blanks; ++i) ambiguous = ambiguous || minutes[i] == p;
    if (!ambiguous && !IsDigit(s[p])) return false;
  }
  return true;
}

// Blanks that end the minutes digits (listed from the last back), then digits only.
bool TrailingBlanksThenDigits(std::string_view s, const int* minutes, std::initializer_list<int> all) {
  int blanks = 0;
  while (blanks < 4 && s[minutes[blanks]] == ' ') ++blanks;
  return DigitsBesides(s, minutes, blanks, all);
}

bool Letter(char c, char a, char b) {
  return c == a || c == b || c == a + ('a' - 'A') || c == b + ('a' - 'A');
}

}  // namespace

bool TableChar(char c) {
  return c == '/' || c == '\\' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

bool PositionTextForm(std::string_view p) {
  if (p.size() != 18 || !TableChar(p[8])) return false;
  if (AmbiguityBlanks(p.substr(0, 8)) < 0) return false;
  const std::string_view lon = p.substr(9, 9);
  return lon[5] == '.' && Letter(lon[8], 'W', 'E') &&
         TrailingBlanksThenDigits(lon, kLonMinuteDigits, {0, 1, 2, 3, 4, 6, 7});
}

int AmbiguityBlanks(std::string_view lat) {
  if (lat.size() != 8 || lat[4] != '.') return -1;
  if (!Letter(lat[7], 'N', 'S')) return -1;
  int blanks = 0;
  while (blanks < 4 && lat[kLatMinuteDigits[blanks]] == ' ') ++blanks;
  if (!DigitsBesides(lat, kLatMinuteDigits, blanks, {0, 1, 2, 3, 5, 6})) return -1;
  return blanks;
}

bool ResolveAmbiguity(std::string& pos) {
  if (pos.size() != 18) return false;
  const int blanks = AmbiguityBlanks(std::string_view(pos).substr(0, 8));
  if (blanks < 0) return false;
  if (blanks < 2) return true;
  const std::string_view lon = std::string_view(pos).substr(9, 9);
  if (lon[5] != '.') return false;
  if (!Letter(lon[8], 'W', 'E')) return false;
  if (!DigitsBesides(lon, kLonMinuteDigits, blanks, {0, 1, 2, 3, 4, 6, 7})) return false;
  const char* middle = kMiddle[blanks];
  for (int i = 0; i < blanks; ++i) {
    // middle is written from the first ambiguous digit to the last.
    const char c = middle[blanks - 1 - i];
    pos[kLatMinuteDigits[i]] = c;
    pos[9 + kLonMinuteDigits[i]] = c;
  }
  return true;
}

}  // namespace velk
