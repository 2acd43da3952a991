// State of the error trap: what its final report shows.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace velk {

// What the failed operation's caller does next.
enum class TrapAction {
  Retry,     // try the failed operation again
  Continue,  // skip it and go on with what follows
  GiveUp,    // the final report was written: the program ends
};

// Values the final report shows besides the station indices, input text and routine trace.
struct TrapState {
  std::array<double, 6> counters{};   // work counters of the routine that failed
  std::array<double, 4> coords{};     // work coordinates
  std::string command_text;           // work text of the station commands
  std::string report;                 // the last final report, as written
};

}  // namespace velk
