// Fixed-width record helpers and number text.
#include "core/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace velk {

// Cuts, overlays, pads and trims fixed-width text by 1-based columns, and turns text into numbers
// and back. Nothing is shared between calls: results depend on the arguments alone, and the three
// writers change only the string handed to them. The functions that return a view point into the
// caller's text, so that text must outlive the view. Number reading runs through Val, which marks
// out the numeric prefix, tries ReadShortDecimal first and falls back to the library's parsers;
// ReadPlainNumber checks the whole text before it lets Val convert it.
std::string Mid(std::string_view s, int start, int count) { return std::string(MidView(s, start, count)); }

// A start below 1 moves to column 1 without shortening count, so start 0 with count 2 on "ABC"
// gives "AB". A count that is negative or too large becomes what is left: start 8, count 4 on
// "CFIG68.VLK" has 10 - 8 + 1 = 3 characters, "VLK".
std::string_view MidView(std::string_view s, int start, int count) {
  if (start < 1) start = 1;
  const int len = static_cast<int>(s.size());
  if (start > len || count == 0) return {};
  int avail = len - start + 1;
  if (count < 0 || count > avail) count = avail;
  return s.substr(start - 1, count);
}

std::string Left(std::string_view s, int n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, std::min<size_t>(n, s.size())));
}

std::string Right(std::string_view s, int n) {
  if (n <= 0) return {};
  if (static_cast<size_t>(n) >= s.size()) return std::string(s);
  return std::string(s.substr(s.size() - n));
}

int Instr(std::string_view s, std::string_view needle, int start) {
  if (start < 1) start = 1;
  // One column past the end is still a legal start, which lets an empty needle be found there.
  if (static_cast<size_t>(start) > s.size() + 1) return 0;
  size_t at = s.find(needle, start - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The text must not be a view into s, because growing s can move its storage before the copy.
void WriteAt(std::string& s, int col, std::string_view text) {
  if (col < 1) {
    // Characters left of column 1 are cut from the front, so "ABCD" at column -1 drops two and
    // puts "CD" at column 1.
    int drop = 1 - col;
    if (static_cast<size_t>(drop) >= text.size()) return;
    text.remove_prefix(drop);
    col = 1;
  }
  size_t end = col - 1 + text.size();
  // Any gap is filled with blanks: "XY" at column 5 of "AB" gives "AB  XY".
  if (s.size() < end) s.resize(end, ' ');
  s.replace(col - 1, text.size(), text);
}

void WriteField(std::string& s, int width, int col, std::string_view text) {
  if (width < 0) width = 0;
  // This also cuts a longer s, so s leaves with exactly width characters even when no text lands
  // in it.
  s.resize(width, ' ');
  if (col > width) return;
  if (col < 1) {
    int drop = 1 - col;
    if (static_cast<size_t>(drop) >= text.size()) return;
    text.remove_prefix(drop);
    col = 1;
  }
  size_t room = width - (col - 1);
  // Equal lengths are taken out and put in, which keeps the width: with width 9, "ABCDE" at column
  // 7 has room for 3 and writes "ABC".
  s.replace(col - 1, std::min(room, text.size()), text.substr(0, room));
}

std::string Fit(std::string_view s, int width) {
  if (width <= 0) return {};
  std::string out(s.substr(0, std::min<size_t>(width, s.size())));
  out.resize(width, ' ');
  return out;
}

void AssignFit(std::string& out, std::string_view s, int width) {
  if (width <= 0) {
    out.clear();
    return;
  }
  out.assign(s.substr(0, std::min<size_t>(width, s.size())));
  out.resize(width, ' ');
}

std::string RTrim(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string_view RTrimmed(std::string_view s) {
  // Records are mostly blank at their end: eight blanks at a time first.
  constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
  size_t end = s.size();
  for (uint64_t eight; end >= 8; end -= 8) {
    // Copying the bytes avoids an unaligned read. With 5 letters and 20 blanks, end goes 25, 17,
    // 9, the next block holds letters, and the single-character loop finishes at 5.
    std::memcpy(&eight, s.data() + end - 8, 8);
    if (eight != kEightBlanks) break;
  }
  while (end > 0 && s[end - 1] == ' ') --end;
  return s.substr(0, end);
}

std::string_view MidView(std::string_view s, int start) {
  if (start < 1) start = 1;
  return static_cast<size_t>(start) > s.size() ? std::string_view() : s.substr(start - 1);
}

bool SameRTrimmed(std::string_view a, std::string_view b) {
  // With the longer text in a, b must match its start and the rest of a must be blank.
  if (a.size() < b.size()) std::swap(a, b);
  if (a.compare(0, b.size(), b) != 0) return false;
  for (size_t i = b.size(); i < a.size(); ++i)
    if (a[i] != ' ') return false;
  return true;
}

std::string LTrim(std::string_view s) {
  size_t start = s.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(s.substr(start));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');  // as toupper in the C locale
  return out;
}

std::string Repeat(int n, char c) { return n <= 0 ? std::string() : std::string(n, c); }

namespace {

// A signed decimal of at most 15 digits and no exponent: its digits and the power of ten they
// are divided by are both exact doubles, so one division rounds as strtod does.
bool ReadShortDecimal(std::string_view number, double& value) {
  static constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  const bool negative = !number.empty() && number[0] == '-';
  if (!number.empty() && (number[0] == '-' || number[0] == '+')) i = 1;
  uint64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (; i < number.size(); ++i) {
    // Val passes only an optional sign, digits and at most one point, so whatever is not a point
    // is a digit here.
    const char c = number[i];
    if (c == '.') {
      point = true;
      continue;
    }
    // Leading zeros count too; the limit also keeps decimals within the table's last index, 15.
    if (++count > 15) return false;
    digits = digits * 10 + static_cast<uint64_t>(c - '0');
    if (point) ++decimals;
  }
  // For "-76.5" this is 765 / 10, and the sign goes on afterwards.
  const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

double Val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  const size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool any = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      any = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A lone sign or point has no digit and reads as 0; past here number is never empty.
  if (!any) return 0;
  std::string_view number = s.substr(start, i - start);
  // Exponent only when digits follow it.
  std::string with_exponent;
  // Without digits after it the letter is ignored, so "12E" reads 12.
  if (i + 1 < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    const size_t digits_at = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    if (j > digits_at) {
      with_exponent.assign(number);
      // A "D" exponent is rewritten with "e", the form the parsers accept: "1.5D3" becomes
      // "1.5e3".
      with_exponent += 'e';
      with_exponent.append(s.substr(i + 1, j - i - 1));
      number = with_exponent;
    }
  }
  if (with_exponent.empty()) {
    double plain;
    if (ReadShortDecimal(number, plain)) return plain;
  }
  // from_chars reads as strtod does, without its locale's cost; it takes no "+", and leaves
  // numbers beyond the range of a double to strtod.
  if (number[0] == '+') number.remove_prefix(1);
  double v = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
  if (error != std::errc() || end != number.data() + number.size())
    v = std::strtod(std::string(number).c_str(), nullptr);
  // A number too large for a double comes back from strtod as infinity and ends as 0.
  return std::isfinite(v) ? v : 0;
}

bool StartsWithNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  if (i < s.size() && s[i] == '.') ++i;
  return i < s.size() && IsDigit(s[i]);
}

bool ReadPlainNumber(std::string_view s, double& value) {
  const std::string t = Trim(s);
  // Only a first-place sign is skipped; a later one, a second point or an exponent letter makes
  // the loop refuse the text, so "1E5" fails here though Val reads it.
  size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (IsDigit(t[i])) digit = true;
    else if (t[i] == '.' && !point) point = true;
    else return false;
  }
  if (!digit) return false;
  // The result is held apart so that value keeps its old content on every failure.
  const double v = Val(t);
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string NumText(double v) {
  if (!std::isfinite(v)) v = 0;
  // Single precision: round to 7 significant digits.
  char buf[40];
  // Going through float drops digits single precision can't hold: 16777217 becomes 16777216 and
  // prints as "1.677722E+07".
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(static_cast<float>(v)));
  std::string t = buf;
  // "%G" exponents look like "1E+07"; BASIC writes them the same way with two digits.
  if (t == "-0") t = "0";
  std::string sign;
  // The sign is split off first so that the zero before the point is found in negative numbers
  // too: -0.5 becomes "-" and "0.5", then "-.5".
  if (!t.empty() && t[0] == '-') {
    sign = "-";
    t.erase(0, 1);
  } else {
    sign = " ";
  }
  if (t.size() > 1 && t[0] == '0' && t[1] == '.') t.erase(0, 1);
  return sign + t;
}

std::string NumField(double v) { return NumText(v) + " "; }

std::string PlainNumber(double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[40];
  // Unlike NumText, the value stays a double, and the zero before the point and the missing
  // leading blank are left as printed.
  std::snprintf(buf, sizeof buf, "%.7g", v);
  std::string t = buf;
  return t == "-0" ? "0" : t;
}

std::string IntText(long v) { return std::to_string(v); }

std::string Digits2(int v) {
  if (v < 0) v = 0;
  // Keeps the result at two characters: 107 gives "07", and a negative number has already become
  // "00".
  v %= 100;
  const char digits[2] = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  return std::string(digits, 2);
}

}  // namespace velk
