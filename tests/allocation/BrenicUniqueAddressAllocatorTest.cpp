// The unique-address allocator: no address comes back, objects are aligned
// and usable, and the memory of freed pages goes back to the system.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "allocation/BrenicUniqueAddressAllocator.hpp"

namespace {

TEST(BrenicUniqueAddressAllocator, NeverReturnsAnAddressTwice) {
    // Freed at once and allocated again, at the sizes of real objects: the
    // ordinary heap would hand the same block back on the next call.
    std::set<std::uintptr_t> seen;
    for (int round = 0; round < 20000; ++round) {
        for (const std::size_t size : {std::size_t(712), std::size_t(1), std::size_t(4096 + 8)}) {
            void* object = BrenicUniqueAddressAllocator::allocate(size);
            const auto address = reinterpret_cast<std::uintptr_t>(object);
            EXPECT_EQ(address % BrenicUniqueAddressAllocator::kAlignment, 0u);
            ASSERT_TRUE(seen.insert(address).second) << "address " << object << " came back";
            std::memset(object, 0xA5, size);
            BrenicUniqueAddressAllocator::deallocate(object, size);
        }
    }
}

TEST(BrenicUniqueAddressAllocator, GivesFreedPagesBack) {
    std::vector<void*> objects;
    const std::size_t before = BrenicUniqueAddressAllocator::committedBytes();
    for (int i = 0; i < 50000; ++i) {
        objects.push_back(BrenicUniqueAddressAllocator::allocate(720));
        std::memset(objects.back(), 1, 720);
    }
    const std::size_t held = BrenicUniqueAddressAllocator::committedBytes();
    EXPECT_GE(held, 50000u * 720u);
    for (void* object : objects) {
        BrenicUniqueAddressAllocator::deallocate(object, 720);
    }
    // What stays is the pages the bump pointer has not passed yet.
    const std::size_t after = BrenicUniqueAddressAllocator::committedBytes();
    EXPECT_LT(after, before + 256u * 1024u) << "held " << held << ", after " << after;
}

TEST(BrenicUniqueAddressAllocator, NullIsIgnored) {
    BrenicUniqueAddressAllocator::deallocate(nullptr, 16);
    void* object = BrenicUniqueAddressAllocator::allocate(0);
    EXPECT_NE(object, nullptr);
    BrenicUniqueAddressAllocator::deallocate(object, 0);
}

}  // namespace
