// BrenicUniqueAddressAllocator: a bump allocator over ranges of reserved
// address space, returning whole pages once their objects are freed and
// placing in a range again only after a quarantine of later ranges.

#include "allocation/BrenicUniqueAddressAllocator.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BRENIC_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define BRENIC_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define BRENIC_POISON(address, size) ((void)(address), (void)(size))
#define BRENIC_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

using Allocator = BrenicUniqueAddressAllocator;

struct Page {
    // Live objects touching the page.
    std::uint32_t live = 0;
    // Counted in committedBytes: touched since it last went back.
    bool held = false;
    // Empty, waiting in the batch of pages to go back.
    bool pending = false;
};

struct Range {
    std::uintptr_t start = 0;
    // Where the next object goes.
    std::uintptr_t next = 0;
    // No object will be placed here until the range is placed in again:
    // every page may go back once it is empty.
    bool sealed = false;
    std::size_t liveObjects = 0;
    // Sealed and empty: may be placed in again once this many ranges have
    // been sealed in all.
    std::size_t reusableAt = 0;
    std::vector<Page> pages;
};

class Space {
public:
    void* allocate(std::size_t size) {
        // Checked before rounding, which could wrap; a range is a whole
        // number of alignment units.
        if (size > Allocator::kRangeBytes) {
            throw std::bad_alloc();
        }
        const std::size_t rounded = roundUp(size == 0 ? 1 : size);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_current == kNone || m_ranges[m_current].next + rounded >
                                      m_ranges[m_current].start + Allocator::kRangeBytes) {
            switchRange();
        }
        Range& range = m_ranges[m_current];
        const std::uintptr_t object = range.next;
        const std::uintptr_t end = object + rounded;
        range.next = end;
        ++range.liveObjects;
        for (std::size_t page = pageOf(range, object); page <= pageOf(range, end - 1); ++page) {
            Page& state = range.pages[page];
            ++state.live;
            if (!state.held) {
                state.held = true;
                m_committed += pageSize();
            }
        }
        BRENIC_UNPOISON(reinterpret_cast<void*>(object), rounded);
        return reinterpret_cast<void*>(object);
    }

    void deallocate(void* pointer, std::size_t size) noexcept {
        assert(size <= Allocator::kRangeBytes && "not the size allocated");
        if (pointer == nullptr || size > Allocator::kRangeBytes) {
            return;
        }
        const std::size_t rounded = roundUp(size == 0 ? 1 : size);
        const auto object = reinterpret_cast<std::uintptr_t>(pointer);
        std::lock_guard<std::mutex> lock(m_mutex);
        Range* range = rangeOf(object);
        assert(range != nullptr && object + rounded <= range->next && "not allocated here");
        if (range == nullptr || object + rounded > range->next || range->liveObjects == 0) {
            return;
        }
        BRENIC_POISON(pointer, rounded);
        if (--range->liveObjects == 0 && range->sealed) {
            // The current range holds objects allocated before this free:
            // the quarantine counts the ranges begun after it, the first of
            // which is sealed as number m_sealedCount + 2.
            range->reusableAt = m_sealedCount + 1 + Allocator::kQuarantineRanges;
        }
        const std::uintptr_t end = object + rounded;
        for (std::size_t page = pageOf(*range, object); page <= pageOf(*range, end - 1); ++page) {
            Page& state = range->pages[page];
            assert(state.live > 0);
            if (state.live == 0) {
                continue;
            }
            // A page that the bump pointer has not passed yet will hold
            // further objects: it stays.
            if (--state.live == 0 &&
                (range->sealed || range->start + (page + 1) * pageSize() <= range->next)) {
                giveBack(*range, page);
            }
        }
    }

    std::size_t committedBytes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_committed;
    }

    std::size_t reservedBytes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ranges.size() * Allocator::kRangeBytes;
    }

    static_assert(Allocator::kRangeBytes % Allocator::kAlignment == 0, "whole units in a range");

    std::size_t refusals() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_refusals;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Empty pages held before they go back together.
    static constexpr std::size_t kReturnBatchPages = 32;

    static std::size_t pageSize() {
        // A page size the system does not tell, or that does not divide a
        // range, falls back to 4 KiB: madvise then refuses what is not a
        // whole page, which leaves pages held, never objects lost.
        static const std::size_t s_size = [] {
            const long reported = sysconf(_SC_PAGESIZE);
            const bool usable =
                reported > 0 && Allocator::kRangeBytes % static_cast<std::size_t>(reported) == 0;
            return usable ? static_cast<std::size_t>(reported) : std::size_t(4096);
        }();
        return s_size;
    }
    static std::size_t roundUp(std::size_t size) {
        const std::size_t a = Allocator::kAlignment;
        return (size + a - 1) / a * a;
    }
    static std::size_t pageOf(const Range& range, std::uintptr_t address) {
        return (address - range.start) / pageSize();
    }

    // Seals the current range and makes current one whose quarantine is
    // over, or a new one. A range empty when sealed waits for
    // kQuarantineRanges ranges begun after it to be sealed; one emptied
    // later, for that many begun after the moment it emptied.
    void switchRange() {
        if (m_current != kNone) {
            m_sealed.push_back(m_current);
            seal(m_ranges[m_current]);
            m_current = kNone;
        }
        // Nothing may go back from a range once objects are placed in it.
        flushPending();
        for (std::size_t i = 0; i < m_sealed.size(); ++i) {
            Range& range = m_ranges[m_sealed[i]];
            if (range.liveObjects == 0 && range.reusableAt <= m_sealedCount) {
                m_current = m_sealed[i];
                m_sealed.erase(m_sealed.begin() + static_cast<std::ptrdiff_t>(i));
                range.next = range.start;
                range.sealed = false;
                return;
            }
        }
        reserveRange();
    }

    // No object goes into `range` any more until it is placed in again:
    // the empty pages the bump pointer had not passed go back now.
    void seal(Range& range) {
        range.sealed = true;
        ++m_sealedCount;
        // Everything in it was freed before the ranges begun from now on.
        range.reusableAt = m_sealedCount + Allocator::kQuarantineRanges;
        for (std::size_t page = pageOf(range, range.next); page < range.pages.size(); ++page) {
            if (range.pages[page].live == 0) {
                giveBack(range, page);
            }
        }
    }

    void reserveRange() {
        // Room for the bookkeeping first, so that nothing is mapped when
        // it fails.
        if (m_ranges.size() == m_ranges.capacity()) {
            m_ranges.reserve(m_ranges.size() * 2 + 4);
        }
        std::vector<Page> pages(Allocator::kRangeBytes / pageSize());
        void* start = mmap(nullptr, Allocator::kRangeBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (start == MAP_FAILED) {
            throw std::bad_alloc();
        }
#if defined(MADV_NOHUGEPAGE)
        // Pages go back a few at a time: a huge page would hold 2 MiB for
        // one live object. A kernel without huge pages refuses the hint.
        if (madvise(start, Allocator::kRangeBytes, MADV_NOHUGEPAGE) != 0 && errno != EINVAL) {
            ++m_refusals;
        }
#endif
        Range range;
        range.start = reinterpret_cast<std::uintptr_t>(start);
        range.next = range.start;
        range.pages = std::move(pages);
        try {
            m_byStart.emplace(range.start, m_ranges.size());
        } catch (...) {
            if (munmap(start, Allocator::kRangeBytes) != 0) {
                ++m_refusals;  // the address space stays reserved, unused
            }
            throw;
        }
        BRENIC_POISON(start, Allocator::kRangeBytes);
        m_current = m_ranges.size();
        m_ranges.push_back(std::move(range));
    }

    // Queues an empty page to go back to the system. Pages go back in
    // batches, contiguous ones in one call: each call interrupts every
    // processor that runs a thread of the process to drop the pages from its
    // translation cache, which one call per page would do thousands of
    // times a second when documents are made on many threads.
    void giveBack(Range& range, std::size_t page) {
        Page& state = range.pages[page];
        if (state.pending || !state.held) {
            return;
        }
        state.pending = true;
        m_pending[m_pendingCount++] = range.start + page * pageSize();
        if (m_pendingCount == m_pending.size()) {
            flushPending();
        }
    }

    void flushPending() {
        std::sort(m_pending.begin(), m_pending.begin() + m_pendingCount);
        for (std::size_t first = 0; first < m_pendingCount;) {
            std::size_t last = first;
            while (last + 1 < m_pendingCount &&
                   m_pending[last + 1] == m_pending[last] + pageSize()) {
                ++last;
            }
            // The pages stay reserved, in the same mapping; their memory
            // goes back to the system and they read as zeros until touched
            // again. Refused, they stay held.
            const std::size_t bytes = (last - first + 1) * pageSize();
            const bool returned =
                madvise(reinterpret_cast<void*>(m_pending[first]), bytes, MADV_DONTNEED) == 0;
            if (!returned) {
                ++m_refusals;
            }
            for (std::size_t i = first; i <= last; ++i) {
                Range& range = *rangeOf(m_pending[i]);
                Page& state = range.pages[pageOf(range, m_pending[i])];
                state.pending = false;
                if (returned) {
                    state.held = false;
                    m_committed -= pageSize();
                }
            }
            first = last + 1;
        }
        m_pendingCount = 0;
    }

    Range* rangeOf(std::uintptr_t address) {
        auto after = m_byStart.upper_bound(address);
        if (after == m_byStart.begin()) {
            return nullptr;
        }
        Range& range = m_ranges[std::prev(after)->second];
        return address < range.start + Allocator::kRangeBytes ? &range : nullptr;
    }

    std::mutex m_mutex;
    std::vector<Range> m_ranges;
    // Range index by start address.
    std::map<std::uintptr_t, std::size_t> m_byStart;
    std::size_t m_current = kNone;
    // The sealed ranges, and how many ranges were ever sealed.
    std::vector<std::size_t> m_sealed;
    std::size_t m_sealedCount = 0;
    std::size_t m_committed = 0;
    std::size_t m_refusals = 0;
    // Empty pages to go back, by address; kept without allocating, as
    // deallocate must not throw.
    std::array<std::uintptr_t, kReturnBatchPages> m_pending{};
    std::size_t m_pendingCount = 0;
};

// Never destroyed: documents may be deleted from static destructors.
Space& space() {
    static Space* const s_space = new Space;
    return *s_space;
}

}  // namespace

void* BrenicUniqueAddressAllocator::allocate(std::size_t size) {
    return space().allocate(size);
}

void BrenicUniqueAddressAllocator::deallocate(void* object, std::size_t size) noexcept {
    space().deallocate(object, size);
}

std::size_t BrenicUniqueAddressAllocator::committedBytes() {
    return space().committedBytes();
}

std::size_t BrenicUniqueAddressAllocator::reservedBytes() {
    return space().reservedBytes();
}

std::size_t BrenicUniqueAddressAllocator::refusals() {
    return space().refusals();
}
