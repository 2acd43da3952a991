// The station state as text lines, for the headless `lists` command.
#pragma once

#include <string>

namespace velk {

struct Station;

// One line per item: counts, view, pointers, then every list row ("P row|record" ...),
// records without their trailing blanks.
std::string ListsDump(const Station& st);

}  // namespace velk
