// The passcode a network server takes for a callsign.
#pragma once

#include <string_view>

namespace velk {

// The 15-bit hash of the callsign without its SSID, in capitals.
int NetPasscode(std::string_view call);

}  // namespace velk
