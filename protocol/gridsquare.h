// Maidenhead grid squares decoded into position text.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

struct GridSquare {
  std::string position;  // "/" + latitude text + "/" + longitude text; empty when invalid
  std::string symbol;    // "?" (six characters), "q" (four) or "c" (invalid), then the text after the square
  int size = 0;          // range at which the symbol box is meant to show
  std::string cw;        // the square's four characters to send in Morse when CW is on
};

// Decodes the square that starts at character p + 2 of text (p + 1 being "["), with a
// jitter key of 4 characters (normally the first four of the sender's callsign). An invalid
// square (field letters outside A-R, subsquare letters outside A-X, no digits) or one outside
// the globe gives an empty position and the symbol "c".
GridSquare parseGdSq(Station& st, std::string_view text, int p, const std::string& key);

}  // namespace velk
