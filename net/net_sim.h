// A simulated network server for the demo: it takes the login and plays timed feed lines.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/serial.h"

namespace velk {

// A device that answers a login line with "# logresp CALL verified, server VELKSIM" and then
// plays the lines of a play file ("SECONDS LINE", "period SECONDS") in a loop, on the clock
// given (seconds since midnight). False with a message when the play file cannot be read.
bool MakeNetSimServer(const std::string& play_file, std::function<double()> clock,
                      std::unique_ptr<PortDevice>& out, std::string& message);

}  // namespace velk
