// State of the messages unit between lines.
#pragma once

#include <string>

namespace velk {

// What the message handling keeps between packets and keys.
struct MessagesState {
  int line_counter = 0;          // last line number used, 1-9 (0 before the first line)
  bool new_bulletin = false;     // a new bulletin waits to be looked at (until keys takes it)
};

}  // namespace velk
