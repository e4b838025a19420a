// The unique-address allocator: an address comes back only after the
// quarantine, objects are aligned and usable, the memory of freed pages goes
// back to the system, and no pattern of keeping and freeing objects costs
// the process kernel mappings or more address space than it holds objects
// in.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "allocation/BrenicUniqueAddressAllocator.hpp"

namespace {

using Allocator = BrenicUniqueAddressAllocator;

// The size of a document bridge, rounded: what the allocator serves.
constexpr std::size_t kDocumentSize = 704;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
#else
constexpr bool kUnderSanitizer = false;
#endif

// Lines of /proc/self/maps: the kernel mappings of the process.
std::size_t mappingCount() {
    std::ifstream maps("/proc/self/maps");
    std::size_t lines = 0;
    for (std::string line; std::getline(maps, line);) {
        ++lines;
    }
    return lines;
}

// Every address handed out, with the bytes handed out in all when it was
// freed: an address that comes back must have waited for the quarantine.
class HandedOut {
public:
    explicit HandedOut(std::size_t largest)
        : m_quarantine(Allocator::kQuarantineRanges * (Allocator::kRangeBytes - largest + 1)) {}

    // Allocates, checks the address, writes it full and returns it.
    void* take(std::size_t size) {
        void* object = Allocator::allocate(size);
        const auto address = reinterpret_cast<std::uintptr_t>(object);
        EXPECT_EQ(address % Allocator::kAlignment, 0u);
        const auto freed = m_freedAt.find(address);
        if (freed != m_freedAt.end()) {
            if (m_bytes - freed->second < m_quarantine && m_tooSoon++ == 0) {
                std::ostringstream first;
                first << "address " << object << " came back after " << m_bytes - freed->second
                      << " bytes, not " << m_quarantine;
                m_firstTooSoon = first.str();
            }
            m_freedAt.erase(freed);
            ++m_cameBack;
        }
        m_bytes +=
            (size + Allocator::kAlignment - 1) / Allocator::kAlignment * Allocator::kAlignment;
        std::memset(object, 0xA5, size);
        return object;
    }
    void give(void* object, std::size_t size) {
        m_freedAt[reinterpret_cast<std::uintptr_t>(object)] = m_bytes;
        Allocator::deallocate(object, size);
    }
    std::size_t bytes() const { return m_bytes; }
    std::size_t cameBack() const { return m_cameBack; }
    // Addresses that came back before the quarantine was over.
    std::size_t tooSoon() const { return m_tooSoon; }
    const std::string& firstTooSoon() const { return m_firstTooSoon; }

private:
    const std::size_t m_quarantine;
    std::map<std::uintptr_t, std::size_t> m_freedAt;
    std::size_t m_bytes = 0;
    std::size_t m_cameBack = 0;
    std::size_t m_tooSoon = 0;
    std::string m_firstTooSoon;
};

TEST(BrenicUniqueAddressAllocator, AnAddressComesBackOnlyAfterTheQuarantine) {
    // Freed at once and allocated again, at the sizes of real objects: the
    // ordinary heap would hand the same block back on the next call. The
    // objects add up to several times the ranges the quarantine spans, so
    // addresses do come back, each only after whole ranges of later objects.
    const std::size_t sizes[] = {712, 1, 4096 + 8};
    HandedOut handedOut(4096 + 16);
    const std::size_t reservedBefore = Allocator::reservedBytes();
    while (handedOut.bytes() < 3 * (Allocator::kQuarantineRanges + 1) * Allocator::kRangeBytes) {
        for (const std::size_t size : sizes) {
            handedOut.give(handedOut.take(size), size);
        }
    }
    EXPECT_EQ(handedOut.tooSoon(), 0u) << handedOut.firstTooSoon();
    EXPECT_GT(handedOut.cameBack(), 0u);
    // One range at a time in use, the quarantine's ranges behind it.
    EXPECT_LE(Allocator::reservedBytes(),
              reservedBefore + (Allocator::kQuarantineRanges + 1) * Allocator::kRangeBytes);
}

// Objects kept while many ranges fill after them, then freed: the
// quarantine runs from the free, not from the allocation, so their
// addresses still wait for whole ranges of later objects.
TEST(BrenicUniqueAddressAllocator, TheQuarantineStartsWhenAnObjectIsFreed) {
    HandedOut handedOut(kDocumentSize);
    // More than two ranges' worth: at least one range holds nothing else.
    std::vector<void*> kept;
    while (handedOut.bytes() < 3 * Allocator::kRangeBytes) {
        kept.push_back(handedOut.take(kDocumentSize));
    }
    const auto cycle = [&handedOut](std::size_t ranges) {
        const std::size_t end = handedOut.bytes() + ranges * Allocator::kRangeBytes;
        while (handedOut.bytes() < end) {
            handedOut.give(handedOut.take(kDocumentSize), kDocumentSize);
        }
    };
    cycle(Allocator::kQuarantineRanges + 2);
    const std::size_t cameBackBefore = handedOut.cameBack();
    for (void* object : kept) {
        handedOut.give(object, kDocumentSize);
    }
    cycle(2 * (Allocator::kQuarantineRanges + 2));
    EXPECT_EQ(handedOut.tooSoon(), 0u) << handedOut.firstTooSoon();
    EXPECT_GT(handedOut.cameBack(), cameBackBefore + kept.size() / 3)
        << "the kept objects' ranges were not used again";
}

TEST(BrenicUniqueAddressAllocator, GivesFreedPagesBack) {
    std::vector<void*> objects;
    const std::size_t before = Allocator::committedBytes();
    for (int i = 0; i < 50000; ++i) {
        objects.push_back(Allocator::allocate(720));
        std::memset(objects.back(), 1, 720);
    }
    const std::size_t held = Allocator::committedBytes();
    EXPECT_GE(held, 50000u * 720u);
    for (void* object : objects) {
        Allocator::deallocate(object, 720);
    }
    // What stays is the pages the bump pointer has not passed yet and the
    // batch of empty pages not yet given back.
    const std::size_t after = Allocator::committedBytes();
    EXPECT_LT(after, before + 256u * 1024u) << "held " << held << ", after " << after;
}

// One document in twelve kept, the others destroyed at once: live and freed
// pages alternate. Giving the freed ones back must not split the reserved
// space into a kernel mapping per page (the process would run out of them,
// and every later mmap, thread and large malloc would fail).
TEST(BrenicUniqueAddressAllocator, KeepingOneInTwelveAddsNoMappings) {
    const std::size_t mappingsBefore = mappingCount();
    const std::size_t committedBefore = Allocator::committedBytes();
    std::vector<void*> kept;
    for (int i = 0; i < 120000; ++i) {
        void* object = Allocator::allocate(kDocumentSize);
        std::memset(object, 0x5A, kDocumentSize);
        if (i % 12 == 0) {
            kept.push_back(object);
        } else {
            Allocator::deallocate(object, kDocumentSize);
        }
    }
    const std::size_t mappingsAfter = mappingCount();
    // A mapping per range at most, and a few for the vector's own growth.
    EXPECT_LT(mappingsAfter, mappingsBefore + 32)
        << mappingsBefore << " mappings before, " << mappingsAfter << " after";
    // Each kept object holds at most its one or two pages.
    const std::size_t page = static_cast<std::size_t>(getpagesize());
    EXPECT_LE(Allocator::committedBytes(), committedBefore + kept.size() * 2 * page + 16 * page);
    for (void* object : kept) {
        EXPECT_EQ(*static_cast<unsigned char*>(object), 0x5A) << "kept object overwritten";
        Allocator::deallocate(object, kDocumentSize);
    }
    EXPECT_LT(Allocator::committedBytes(), committedBefore + 256u * 1024u);
}

// Under an address-space limit that leaves the process 256 MiB of room,
// objects made and destroyed one after another, five times that room
// together, all succeed; and a large malloc afterwards still succeeds. In a
// child process, so that the limit binds nothing else.
TEST(BrenicUniqueAddressAllocator, CyclesUnderAnAddressSpaceLimit) {
    if (kUnderSanitizer) {
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
    }
    constexpr std::size_t kRoom = std::size_t(256) << 20;
    constexpr std::size_t kCycles = 5 * kRoom / kDocumentSize;
    enum Outcome { kPassed = 0, kNoLimit, kCyclesFailed, kMallocFailed };
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlimit limit{static_cast<rlim_t>(pages) * static_cast<rlim_t>(getpagesize()) + kRoom,
                           RLIM_INFINITY};
        if (pages <= 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
            _exit(kNoLimit);
        }
        try {
            for (std::size_t i = 0; i < kCycles; ++i) {
                void* object = Allocator::allocate(kDocumentSize);
                std::memset(object, 0x33, kDocumentSize);
                Allocator::deallocate(object, kDocumentSize);
            }
        } catch (const std::bad_alloc&) {
            _exit(kCyclesFailed);
        }
        void* large = std::malloc(std::size_t(64) << 20);
        _exit(large == nullptr ? kMallocFailed : kPassed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    switch (WEXITSTATUS(status)) {
        case kPassed:
            break;
        case kNoLimit:
            FAIL() << "the child could not set its address-space limit";
            break;
        case kCyclesFailed:
            FAIL() << "an allocation failed under the limit: freed ranges are not used again";
            break;
        case kMallocFailed:
            FAIL() << "the allocator left no room for a 64 MiB malloc";
            break;
        default:
            FAIL() << "the child exited with " << WEXITSTATUS(status);
    }
}

TEST(BrenicUniqueAddressAllocator, NullIsIgnoredAndEveryObjectIsRefusedBeyondARange) {
    Allocator::deallocate(nullptr, 16);
    void* object = Allocator::allocate(0);
    EXPECT_NE(object, nullptr);
    Allocator::deallocate(object, 0);
    EXPECT_THROW(Allocator::allocate(Allocator::kRangeBytes + 1), std::bad_alloc);
    EXPECT_THROW(Allocator::allocate(SIZE_MAX), std::bad_alloc);
    void* whole = Allocator::allocate(Allocator::kRangeBytes);
    std::memset(whole, 1, Allocator::kRangeBytes);
    Allocator::deallocate(whole, Allocator::kRangeBytes);
}

}  // namespace
