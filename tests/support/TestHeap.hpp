#pragma once

// TestHeap: the global operators new and delete of the test programs that
// measure or break allocation (allocation/, document/ and xpath/; see
// tests/CMakeLists.txt), replaced once for all of them in
// support/TestHeap.cpp. Every block still comes from malloc and goes back
// to free; on the way, the replacement can make one allocation of a thread
// fail, remembers the largest size asked for while a watch lives, and
// counts the bytes handed out and not yet taken back. With nothing armed and
// no watch alive, allocation behaves as usual, on every thread.

#include <cstddef>

namespace test_support {

// The `skip`-th next allocation of the calling thread (0: the very next)
// throws std::bad_alloc; later ones succeed again. Per thread, so that
// arming a failure never disturbs another thread.
void failAllocationOfThisThread(int skip = 0);

// Disarms a pending failure of the calling thread.
void allowAllocationsOfThisThread();

// The bytes that operator new has handed out and operator delete has not yet
// taken back, counted by the usable size of each block, over every thread:
// so that a test can tell whether something it repeats holds more and more
// memory.
std::size_t liveHeapBytes();

// The largest single allocation through operator new, on any thread, while
// a watch lives. A union that gathers all its operands' nodes before it
// sorts them makes one as large as all of them together; one that merges
// them as they come never does.
class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // The largest size asked for since the watch began.
    std::size_t largest() const;
};

}  // namespace test_support
