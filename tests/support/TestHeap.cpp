/*
 * Routes the global new and delete operators through one allocate and release pair over malloc and
 * free. A per-thread countdown can make an allocation fail, while atomics shared by all threads
 * hold the live byte count and the largest request seen during a watch.
 */
#include "tests/support/TestHeap.hpp"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// -1: nothing armed; 0: the next allocation fails; n: n more succeed first.
thread_local int t_allocationsBeforeFailure = -1;
std::atomic<std::size_t> s_liveBytes{0};
std::atomic<int> s_watches{0};
std::atomic<std::size_t> s_largest{0};

void* allocate(std::size_t size) {
    // With a skip of 2, two calls count down to 0 and the third throws. Disarming first lets
    // allocations made while handling the exception succeed.
    if (t_allocationsBeforeFailure == 0) {
        t_allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (t_allocationsBeforeFailure > 0) {
        --t_allocationsBeforeFailure;
    }
    if (s_watches.load(std::memory_order_relaxed) > 0) {
        std::size_t seen = s_largest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once this size is stored or another
        // thread has stored one at least as large.
        while (size > seen && !s_largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc may return null for size 0, which would look like a failure, so one byte is
    // requested.
    void* const memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    s_liveBytes.fetch_add(malloc_usable_size(memory), std::memory_order_relaxed);
    return memory;
}

void* allocateOrNull(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void release(void* memory) noexcept {
    if (memory != nullptr) {
        // The size must be read before free, and by the same measure as in allocate so that the
        // two cancel out.
        s_liveBytes.fetch_sub(malloc_usable_size(memory), std::memory_order_relaxed);
        std::free(memory);
    }
}

}  // namespace

namespace test_support {

void failAllocationOfThisThread(int skip) {
    t_allocationsBeforeFailure = skip;
}

void allowAllocationsOfThisThread() {
    t_allocationsBeforeFailure = -1;
}

std::size_t liveHeapBytes() {
    return s_liveBytes.load(std::memory_order_relaxed);
}

AllocationWatch::AllocationWatch() {
    // All watches share this maximum, so it is cleared before the count makes threads start
    // recording.
    s_largest = 0;
    ++s_watches;
}

AllocationWatch::~AllocationWatch() {
    --s_watches;
}

std::size_t AllocationWatch::largest() const {
    return s_largest.load();
}

}  // namespace test_support

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void operator delete(void* memory) noexcept {
    release(memory);
}
void operator delete[](void* memory) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    release(memory);
}
