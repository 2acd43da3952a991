// State of the queries: the query waiting to be sent and the generator of the answer spread.
#pragma once

#include <cstdint>
#include <string>

namespace velk {

struct QueriesState {
  std::string text = "?VELK?";   // the query to send
  int count = 0;                 // transmissions of it still to go
  // Generator of the random answer delays, seeded once from the start time (a headless run
  // with a fixed start therefore answers the same way every run).
  std::uint64_t random_state = 0x9E3779B97F4A7C15ull;
};

}  // namespace velk
