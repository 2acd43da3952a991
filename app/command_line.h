// The command line of velk.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"

namespace velk {

// Parses the arguments (without the program name). Returns false with a message when an
// option is unknown or lacks its value. With --help or --version nothing else is checked.
bool ParseCommandLine(const std::vector<std::string>& args, RunOptions& options, std::string& error);
// The usage text: the synopsis lines ("usage: velk ...") and every option with its help,
// from one table (the manual page's synopsis is made from it).
std::string UsageText();
// "velk VERSION" and a line end.
std::string VersionText();

}  // namespace velk
