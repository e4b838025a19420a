// BrenicUniqueAddressAllocator: a bump allocator over reserved address space
// that never goes back, returning whole pages once their objects are freed.

#include "allocation/BrenicUniqueAddressAllocator.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cassert>
#include <cstdint>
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

constexpr std::size_t kRegionBytes = std::size_t(1) << 30;
// Pages are made usable this many at a time, as the bump pointer reaches
// them.
constexpr std::size_t kCommitPages = 16;

struct Region {
    std::uintptr_t start = 0;
    // Where the next object goes; never moves back.
    std::uintptr_t next = 0;
    // Everything below is readable and writable (or given back).
    std::uintptr_t committedEnd = 0;
    // Live objects touching each page, for the pages below committedEnd.
    std::vector<std::uint32_t> live;
};

class Space {
public:
    void* allocate(std::size_t size) {
        const std::size_t rounded = roundUp(size == 0 ? 1 : size);
        if (rounded > kRegionBytes) {
            throw std::bad_alloc();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_current.start == 0 || m_current.next + rounded > m_current.start + kRegionBytes) {
            openRegion();
        }
        Region& region = m_current;
        const std::uintptr_t object = region.next;
        const std::uintptr_t end = object + rounded;
        while (region.committedEnd < end) {
            commitMore(region);
        }
        region.next = end;
        // The object lies on the pages between the old bump pointer and the
        // new one, so no page is left behind empty here: a page goes back
        // when its last object is freed (deallocate).
        for (std::uintptr_t page = pageOf(region, object); page <= pageOf(region, end - 1);
             ++page) {
            ++region.live[page];
        }
        BRENIC_UNPOISON(reinterpret_cast<void*>(object), rounded);
        return reinterpret_cast<void*>(object);
    }

    void deallocate(void* pointer, std::size_t size) noexcept {
        if (pointer == nullptr) {
            return;
        }
        const std::size_t rounded = roundUp(size == 0 ? 1 : size);
        const auto object = reinterpret_cast<std::uintptr_t>(pointer);
        BRENIC_POISON(pointer, rounded);
        std::lock_guard<std::mutex> lock(m_mutex);
        Region* region = regionOf(object);
        assert(region != nullptr && "not allocated here");
        if (region == nullptr) {
            return;
        }
        const std::uintptr_t end = object + rounded;
        for (std::uintptr_t page = pageOf(*region, object); page <= pageOf(*region, end - 1);
             ++page) {
            assert(region->live[page] > 0);
            // A page that the bump pointer has not passed yet will hold
            // further objects: it stays.
            if (--region->live[page] == 0 &&
                region->start + (page + 1) * pageSize() <= region->next) {
                giveBack(*region, page);
            }
        }
    }

    std::size_t committedBytes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_committed;
    }

private:
    static std::size_t pageSize() {
        static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        return size;
    }
    static std::size_t roundUp(std::size_t size) {
        const std::size_t a = BrenicUniqueAddressAllocator::kAlignment;
        return (size + a - 1) / a * a;
    }
    static std::uintptr_t pageOf(const Region& region, std::uintptr_t address) {
        return (address - region.start) / pageSize();
    }

    void openRegion() {
        if (m_current.start != 0) {
            m_full.push_back(std::move(m_current));
        }
        void* start = mmap(nullptr, kRegionBytes, PROT_NONE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (start == MAP_FAILED) {
            m_current = Region();
            throw std::bad_alloc();
        }
        m_current = Region();
        m_current.start = reinterpret_cast<std::uintptr_t>(start);
        m_current.next = m_current.start;
        m_current.committedEnd = m_current.start;
    }

    void commitMore(Region& region) {
        const std::size_t bytes = kCommitPages * pageSize();
        if (mprotect(reinterpret_cast<void*>(region.committedEnd), bytes, PROT_READ | PROT_WRITE) !=
            0) {
            throw std::bad_alloc();
        }
        BRENIC_POISON(reinterpret_cast<void*>(region.committedEnd), bytes);
        region.committedEnd += bytes;
        region.live.resize(region.live.size() + kCommitPages, 0);
        m_committed += bytes;
    }

    void giveBack(Region& region, std::uintptr_t page) {
        void* address = reinterpret_cast<void*>(region.start + page * pageSize());
        // The page stays reserved; its memory goes back to the system.
        madvise(address, pageSize(), MADV_DONTNEED);
        mprotect(address, pageSize(), PROT_NONE);
        region.live[page] = UINT32_MAX;  // never counted again
        m_committed -= pageSize();
    }

    Region* regionOf(std::uintptr_t address) {
        if (address >= m_current.start && address < m_current.start + kRegionBytes) {
            return &m_current;
        }
        for (Region& region : m_full) {
            if (address >= region.start && address < region.start + kRegionBytes) {
                return &region;
            }
        }
        return nullptr;
    }

    std::mutex m_mutex;
    Region m_current;
    std::vector<Region> m_full;
    std::size_t m_committed = 0;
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
