#pragma once
// Counts the heap allocations of a benchmark binary: the binary's global operator
// new is replaced by one that counts, then allocates as usual. Link
// AllocationCounter.cpp into one benchmark binary only.
//
//   AllocationCounter::count()    allocations (every form of operator new) since the start

#include <cstdint>

namespace AllocationCounter {
uint64_t count();
}
