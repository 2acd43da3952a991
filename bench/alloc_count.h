// Heap allocations made by the benchmark program so far (counted by its operator new).
#pragma once

#include <cstdint>

namespace velk::bench {

uint64_t AllocationCount();

}  // namespace velk::bench
