#pragma once

#include <cstddef>

namespace crease::bench {

// Heap allocations made by the benchmark process so far (operator new is replaced).
std::size_t allocationCount();

}  // namespace crease::bench
