// Morse code: the table, the timing at the configured speed, and the CW read-out of news.
#pragma once

#include <string>

namespace velk {

struct Station;

constexpr double kCwHz = 800;       // the sending tone
constexpr double kCwMinWpm = 5;     // slower speeds are raised to this when sending

// The International Morse code of a character ("." and "-"; three blanks for a blank), or
// empty when the table has none (the character is then skipped).
std::string MorseCode(char c);

// Length of one element in clock ticks at a speed in words per minute (PARIS timing: a dot
// lasts 1.2 / wpm seconds, 60 ms at 20 wpm); speeds below 5 send at 5.
double CwUnitTicks(double wpm);

// Sends text in Morse at the configured speed: each dot one unit of 800 Hz, each dash three,
// a blank code element a three-unit pause, one unit after every element and three after
// every character. Shows " Paused - Sending CW" and holds the loop until the tones are done.
void SendCw(Station& st, const std::string& text);

// The CW menu's Test: "test de " and the own callsign.
void CwTest(Station& st);

// With CW on: shows the newest ALL row on the bottom row and sends "de ", its first 9
// characters and its text from column 25. Nothing with CW off or an empty ALL list.
void AnnounceNewest(Station& st);

}  // namespace velk
