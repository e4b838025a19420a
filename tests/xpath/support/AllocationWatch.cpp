/*
 * Replaces the program's global allocation operators so that a test can learn the largest single
 * request made while a watch is alive. The throwing and nothrow forms of new go through one
 * function, which updates a shared maximum and calls malloc.
 */
#include "tests/xpath/support/AllocationWatch.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> s_watches{0};
std::atomic<std::size_t> s_largest{0};

void* allocate(std::size_t size) {
    if (s_watches.load(std::memory_order_relaxed) > 0) {
        std::size_t seen = s_largest.load(std::memory_order_relaxed);
        // A failed exchange reloads the current maximum, so the loop ends once this size is stored
        // or another thread has stored one at least as large.
        while (size > seen && !s_largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc may return null for size 0, which would look like a failure, so one byte is
    // requested.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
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

namespace xpath_test {

AllocationWatch::AllocationWatch() {
    // Cleared before counting starts, so that no size recorded for this watch is wiped.
    s_largest = 0;
    ++s_watches;
}

AllocationWatch::~AllocationWatch() {
    --s_watches;
}

std::size_t AllocationWatch::largest() const {
    return s_largest.load();
}

}  // namespace xpath_test
