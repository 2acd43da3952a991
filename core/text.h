// Fixed-width record helpers with BASIC semantics, and the number text of records and files.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// Columns are 1-based. No helper reads or writes out of range: a column past the end
// reads as empty, a negative or zero count gives empty.

// Characters start..start+count-1 (BASIC MID$); count < 0 means to the end.
std::string Mid(std::string_view s, int start, int count = -1);
// The first n characters (LEFT$).
std::string Left(std::string_view s, int n);
// The last n characters (RIGHT$).
std::string Right(std::string_view s, int n);
// 1-based position of needle in s at or after start, 0 when absent (INSTR).
// An empty needle is found at start when start <= len+1.
int Instr(std::string_view s, std::string_view needle, int start = 1);
// Writes text over s from column col, growing s with blanks when needed (MID$ assignment
// that may extend). Columns before 1 are dropped.
void WriteAt(std::string& s, int col, std::string_view text);
// Writes text from column col but never past width; s is padded to width first.
void WriteField(std::string& s, int width, int col, std::string_view text);
// Pads with blanks or cuts to exactly width characters.
std::string Fit(std::string_view s, int width);
// out := Fit(s, width), in out's own storage.
void AssignFit(std::string& out, std::string_view s, int width);
// Removes blanks on the right / left / both sides (RTRIM$, LTRIM$).
std::string RTrim(std::string_view s);
std::string LTrim(std::string_view s);
std::string Trim(std::string_view s);
// Whether RTrim(a) == RTrim(b), without making either.
bool SameRTrimmed(std::string_view a, std::string_view b);
// RTrim as a view into s.
std::string_view RTrimmed(std::string_view s);
// Mid(s, start) as a view into s: from column start to the end, empty past the end.
std::string_view MidView(std::string_view s, int start);
// Mid without a copy.
std::string_view MidView(std::string_view s, int start, int count);
// Upper-cases ASCII letters.
std::string Upper(std::string_view s);
// n copies of c (STRING$); n < 0 gives empty.
std::string Repeat(int n, char c);
// n blanks (SPACE$).
inline std::string Spaces(int n) { return Repeat(n, ' '); }

// Lenient number reading (VAL): leading blanks skipped, an optional sign, digits with one
// decimal point and an optional exponent; reading stops at the first other character.
// "12abc" reads 12, "" and "abc" read 0.
double Val(std::string_view s);
// Whether Val reads a number at the start of s rather than giving 0 for text: after leading
// blanks, an optional sign, an optional point, then a digit (" 39 DEFAULT", "-.5", "7").
bool StartsWithNumber(std::string_view s);
// A plain number and nothing else: blanks around, an optional sign, digits with at most one
// point ("-76.5", " 12 ", ".5"); value is set only when it reads and is finite.
bool ReadPlainNumber(std::string_view s, double& value);

// Number text (STR$): a leading blank when not negative, no zero before the decimal
// point, at most 7 significant digits: 30 -> " 30", -1 -> "-1", 0.125 -> " .125".
std::string NumText(double v);
// The form numbers take in files: NumText followed by a blank (" 30 ", "-1 ").
std::string NumField(double v);
// A number written plainly, as dumps and logs show it: "38.98", "-1", "8192", "0.5".
std::string PlainNumber(double v);
// Whole number as text with no blank (LTRIM$(STR$(n))).
std::string IntText(long v);
// Two-digit zero-padded number (for DDHHMM stamps).
std::string Digits2(int v);

// Character at 1-based column col, or 0 outside the text.
inline char At(std::string_view s, int col) {
  return col < 1 || col > static_cast<int>(s.size()) ? '\0' : s[col - 1];
}
// A decimal digit "0"-"9".
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A text of one or more decimal digits and nothing else.
inline bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

}  // namespace velk
