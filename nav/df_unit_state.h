// State of the direction-finding unit on the second port.
#pragma once

#include <string>

namespace velk {

struct DfUnitState {
  // The start of a Doppler bearing cut off at the end of the last read (at most a few
  // characters; "#" marks rubbish that lasts to the next separator).
  std::string partial;
};

}  // namespace velk
