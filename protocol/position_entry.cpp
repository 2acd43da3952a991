// Positions as the operator types them, read into degrees and the record's position text.
#include "protocol/position_entry.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/text.h"
#include "protocol/position.h"

namespace velk {

namespace {

constexpr const char* kNotAPosition = "Not a position";

// One piece of an answer: a number, a hemisphere letter, or a comma between coordinates.
struct Token {
  std::string number;
  char letter = 0;  // N, S, E, W, or ',' for a comma
};

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsLetterChar(char c) { return c >= 'A' && c <= 'Z'; }

// Splits an upper-cased answer into tokens; false when it holds anything else.
bool Tokenise(const std::string& text, std::vector<Token>& tokens) {
  std::string number;
  auto flush = [&] {
    if (!number.empty()) tokens.push_back({number, 0});
    number.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flush();
    } else if (c == ',' || c == 'N' || c == 'S' || c == 'E' || c == 'W') {
      flush();
      tokens.push_back({"", c});
    } else if (IsDigitChar(c) || c == '.' || c == '+' || c == '-') {
      number += c;
    } else {
      return false;
    }
  }
  flush();
  return true;
}

// A number as typed: an optional sign, digits with at most one point. False otherwise.
bool ReadNumber(const std::string& s, double& value, int& whole_digits, bool& fraction, bool& signed_) {
  size_t i = 0;
  signed_ = !s.empty() && (s[0] == '+' || s[0] == '-');
  if (signed_) i = 1;
  whole_digits = 0;
  fraction = false;
  int digits = 0;
  for (; i < s.size(); ++i) {
    if (IsDigitChar(s[i])) {
      ++digits;
      if (!fraction) ++whole_digits;
    } else if (s[i] == '.' && !fraction) {
      fraction = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  value = std::strtod(s.c_str(), nullptr);
  return std::isfinite(value);
}

// One coordinate from its tokens (one or two numbers, then an optional hemisphere letter):
// signed degrees, positive toward the positive letter. why is set when it is none.
bool ReadCoordinate(const std::vector<Token>& t, char positive, char negative, double limit,
                    const char* name, double& degrees, std::string& why) {
  why = kNotAPosition;
  size_t n = t.size();
  char letter = 0;
  if (n > 0 && t[n - 1].letter != 0) {
    letter = t[n - 1].letter;
    if (letter != positive && letter != negative) return false;
    --n;
  }
  if (n < 1 || n > 2) return false;
  for (size_t i = 0; i < n; ++i)
    if (t[i].letter != 0) return false;

  double first = 0;
  int whole = 0;
  bool fraction = false, sign = false;
  if (!ReadNumber(t[0].number, first, whole, fraction, sign)) return false;
  double minutes = 0;
  double whole_degrees = 0;
  if (n == 2) {
    double m = 0;
    int m_whole = 0;
    bool m_fraction = false, m_sign = false;
    if (fraction || !ReadNumber(t[1].number, m, m_whole, m_fraction, m_sign) || m_sign) return false;
    whole_degrees = std::fabs(first);
    minutes = m;
  } else if (whole >= 4) {
    // The packed record form: degrees, then two digits of minutes before the point.
    whole_degrees = std::floor(std::fabs(first) / 100);
    minutes = std::fabs(first) - whole_degrees * 100;
  } else {
    whole_degrees = std::fabs(first);
  }
  if (minutes >= 60) {
    why = "Minutes must be below 60";
    return false;
  }
  if (letter != 0 && sign) {
    why = std::string("No sign with ") + positive + " or " + negative;
    return false;
  }
  degrees = whole_degrees + minutes / 60;
  if (degrees > limit) {
    why = std::string(name) + " beyond " + IntText(static_cast<long>(limit)) + " degrees";
    return false;
  }
  if (first < 0 || std::signbit(first) || letter == negative) degrees = -degrees;
  why.clear();
  return true;
}

// A 4- or 6-character grid square ("[" before it allowed): true when the answer has the
// square's shape; ok tells whether it is one, with its centre.
bool ReadGridSquare(std::string s, PositionEntry& out) {
  if (!s.empty() && s[0] == '[') s.erase(0, 1);
  if (!s.empty() && s.back() == ']') s.pop_back();
  if (s.size() != 4 && s.size() != 6) return false;
  if (!IsLetterChar(s[0]) || !IsLetterChar(s[1]) || !IsDigitChar(s[2]) || !IsDigitChar(s[3])) return false;
  if (s.size() == 6 && (!IsLetterChar(s[4]) || !IsLetterChar(s[5]))) return false;
  const bool fields = s[0] <= 'R' && s[1] <= 'R';
  const bool subsquares = s.size() == 4 || (s[4] <= 'X' && s[5] <= 'X');
  if (!fields || !subsquares) {
    out.why = "Not a grid square (AA00 to RR99, then aa to xx)";
    return true;
  }
  double lon_east = (s[0] - 'A') * 20.0 - 180 + (s[2] - '0') * 2.0;
  double lat = (s[1] - 'A') * 10.0 - 90 + (s[3] - '0');
  if (s.size() == 6) {
    lon_east += (s[4] - 'A') * 5.0 / 60 + 2.5 / 60;
    lat += (s[5] - 'A') * 2.5 / 60 + 1.25 / 60;
  } else {
    lon_east += 1;
    lat += 0.5;
  }
  out.ok = true;
  out.lat = lat;
  out.lon = -lon_east;
  return true;
}

// Fills the text and the degrees the text reads back as.
PositionEntry Accepted(double lat, double lon_west) {
  PositionEntry e;
  e.ok = true;
  e.text = PlacedPositionText(lat, lon_west);
  PositionTextToDegrees(e.text, e.lat, e.lon);
  return e;
}

PositionEntry Refused(const std::string& why) {
  PositionEntry e;
  e.why = why;
  return e;
}

// The coordinate answers: the tokens of the whole text, or a refusal.
bool CoordinateTokens(std::string_view text, std::vector<Token>& tokens) {
  return Tokenise(Upper(Trim(text)), tokens) && !tokens.empty();
}

}  // namespace

PositionEntry ParsePositionEntry(std::string_view text) {
  const std::string s = Upper(Trim(text));
  if (s.empty()) return Refused(kNotAPosition);
  PositionEntry grid;
  if (ReadGridSquare(s, grid)) return grid.ok ? Accepted(grid.lat, grid.lon) : Refused(grid.why);

  std::vector<Token> tokens;
  if (!Tokenise(s, tokens)) return Refused(kNotAPosition);
  // Where the latitude ends: after its N or S, at a comma, or halfway through bare numbers.
  size_t split = tokens.size();
  bool lettered = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].letter == 'N' || tokens[i].letter == 'S') {
      split = i + 1;
      lettered = true;
      break;
    }
  }
  if (!lettered) {
    for (size_t i = 0; i < tokens.size(); ++i)
      if (tokens[i].letter == ',') split = std::min(split, i);
    if (split == tokens.size() && (tokens.size() == 2 || tokens.size() == 4)) split = tokens.size() / 2;
  }
  std::vector<Token> lat_part, lon_part;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].letter == ',') continue;
    (i < split ? lat_part : lon_part).push_back(tokens[i]);
  }
  if (lat_part.empty() || lon_part.empty()) return Refused(kNotAPosition);
  if (lettered && lon_part.back().letter == 0) return Refused("The longitude needs its W or E");

  double lat = 0, lon_east = 0;
  std::string why;
  if (!ReadCoordinate(lat_part, 'N', 'S', 90, "Latitude", lat, why)) return Refused(why);
  if (!ReadCoordinate(lon_part, 'E', 'W', 180, "Longitude", lon_east, why)) return Refused(why);
  return Accepted(lat, -lon_east);
}

PositionEntry ParseLatitudeEntry(std::string_view text) {
  std::vector<Token> tokens;
  double lat = 0;
  std::string why = kNotAPosition;
  if (!CoordinateTokens(text, tokens) || !ReadCoordinate(tokens, 'N', 'S', 90, "Latitude", lat, why))
    return Refused(why);
  PositionEntry e = Accepted(lat, 0);
  e.text = Left(e.text, 8);
  return e;
}

PositionEntry ParseLongitudeEntry(std::string_view text) {
  std::vector<Token> tokens;
  double lon_east = 0;
  std::string why = kNotAPosition;
  if (!CoordinateTokens(text, tokens) || !ReadCoordinate(tokens, 'E', 'W', 180, "Longitude", lon_east, why))
    return Refused(why);
  PositionEntry e = Accepted(0, -lon_east);
  e.text = Mid(e.text, 10, 9);
  return e;
}

}  // namespace velk
