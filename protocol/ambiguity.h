// Position texts of today's reports: overlay table characters, ambiguity blanks and the box they leave.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// A symbol table character: "/" primary, "\" alternate, or a digit or capital letter, an
// overlay on the alternate table.
bool TableChar(char c);

// Whether an 18-character text has the form of a report's position: latitude "DDMM.mmN" or
// "S", a table character, longitude "DDDMM.mmW" or "E", digits everywhere except blanks that
// end either one's minutes (cut minutes, or ambiguity).
bool PositionTextForm(std::string_view position18);

// The number of blank digits at the end of the minutes of a latitude text "DDMM.mmN": 0 to 4,
// counted from the hundredths back to the tens of minutes. -1 when the text is not a latitude
// of that form (a blank among the digits that stay, no point, no "N" or "S").
int AmbiguityBlanks(std::string_view latitude8);

// Puts an 18-character position text (latitude, table character, longitude) whose latitude
// carries 2 to 4 blank digits in the middle of the box they leave: the same number of digits
// at the end of the longitude's minutes is replaced as well (1-minute box: "MM.50";
// 10-minute box: "M5.00"; 1-degree box: "30.00"). A single blank hundredths digit is left as
// it is: the text reads as its 0.1-minute value, which is what a station that cuts its
// minutes means by it. False, with the text unchanged, when the latitude has no such form or
// the longitude's remaining digits are not digits.
bool ResolveAmbiguity(std::string& position18);

}  // namespace velk
