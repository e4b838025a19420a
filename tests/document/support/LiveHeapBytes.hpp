#pragma once

// The bytes that the program's operator new has handed out and operator
// delete has not yet taken back, counted by the usable size of each block:
// the test programs of this folder replace the global operators for this, so
// that a test can tell whether something it repeats holds more and more
// memory. Every thread's allocations count.

#include <cstddef>

namespace bridge_test {

std::size_t liveHeapBytes();

}  // namespace bridge_test
