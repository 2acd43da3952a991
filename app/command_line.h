// The command line of velk.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"

namespace velk {

// Parses the arguments (without the program name). Returns false with a message when an
// option is unknown or lacks its value.
bool ParseCommandLine(const std::vector<std::string>& args, RunOptions& options, std::string& error);
// The usage text.
std::string UsageText();

}  // namespace velk
