/*
 * Replaces the global operator new and delete with versions over malloc and free, where new first
 * consults a countdown that a test can arm for its own thread.
 */
#include "tests/allocation/support/AllocationFailure.hpp"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so that arming a failure never disturbs another thread.
// -1: nothing armed; 0: the next allocation fails; n: n more succeed first.
thread_local int t_allocationsBeforeFailure = -1;

void* allocate(std::size_t size) {
    if (t_allocationsBeforeFailure == 0) {
        // Disarmed before the throw, so a failure happens once and later allocations succeed.
        t_allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (t_allocationsBeforeFailure > 0) {
        --t_allocationsBeforeFailure;
    }
    // malloc(0) may return null, which would be mistaken for exhausted memory.
    void* const memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

}  // namespace

// With skip 2 the countdown goes 2, 1, 0 over two successful allocations and the third throws.
void failAllocationOfThisThread(int skip) {
    t_allocationsBeforeFailure = skip;
}

void allowAllocationsOfThisThread() {
    t_allocationsBeforeFailure = -1;
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
