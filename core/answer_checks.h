// The checks of typed answers that are settings: the callsign, the time zone, a baud rate.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// Why a typed callsign is none, or "" when it is one: letters and digits with one digit at
// least, an optional -SSID of 0 to 15, and a prefix or suffix after "/", 9 characters in all
// (the width of the record's callsign). Case does not matter.
std::string CallsignRefusal(std::string_view call);

// A time zone in hours from UTC, -12 to +14 in quarters ("+12", "-5", "+5.5", "+5.75").
// False, with why, for anything else ("CET", "15", "+5.2").
bool ParseTimeZone(std::string_view text, double& hours, std::string& why);

// A baud rate: a whole number of 50 to 921600. False, with why, for anything else.
bool ParseBaudRate(std::string_view text, std::string& why);

}  // namespace velk
