#pragma once

// BrenicUniqueAddressAllocator: memory for objects whose address must not
// come back soon after they are freed.
//
// The liaison's registry and every caller that keeps a document pointer tell
// documents apart by their address. With the ordinary heap, a document made
// after another was destroyed often gets the same address at once, and a
// second destroyDocument of the old pointer would then destroy the new
// document. Document bridges are therefore allocated here.
//
// The promise: an object's address is handed out again only after at least
// kQuarantineRanges whole ranges (kRangeBytes each) have been filled, one
// after another, with objects allocated after the object was freed. For
// objects of one size S (rounded up to kAlignment), as document bridges
// are, that is at least kQuarantineRanges * (kRangeBytes / S) objects
// allocated after the free: for document bridges of about 700 bytes, over
// 80,000. A pointer to a destroyed object therefore names no live object
// until that many objects were made after its destruction; later, it may.
//
// How: objects are placed one after another in ranges of kRangeBytes of
// address space, each one mapping reserved without swap reservation
// (MAP_NORESERVE), so a range costs memory only for the pages objects touch.
// A page whose objects have all been freed, and on which no further object
// will be placed, goes back to the system (madvise, in batches of up to 32
// pages, so that many threads freeing objects do not interrupt one another
// for each page), staying reserved and part of the same mapping: however
// objects are kept and freed, a range is one mapping of the process. A
// range whose objects have all been freed is placed in again, from its
// start, once kQuarantineRanges ranges begun after its last free have been
// filled; a new range is reserved only when no range is ready. So creating
// and destroying objects one at a time keeps kQuarantineRanges + 1 ranges
// (64 MiB of address space), and a process that holds objects spread over
// many ranges keeps those ranges. Ranges are never unmapped.
//
// A stale read of a freed object gives zeros once its page went back, or
// the old bytes while another object keeps the page; under AddressSanitizer
// every freed object is poisoned.
//
// Failures: allocate throws std::bad_alloc when a new range cannot be
// reserved (an address-space limit, say) and none may be placed in again;
// the object is then not made and the allocator stays usable. A page the
// system refuses to take back stays held (and counted in committedBytes),
// and the refusal is counted in refusals; neither is ever an error of the
// caller's objects.
//
// Thread-safety: safe for concurrent use (one mutex).

#include <cstddef>

#include "brenicliaison_export.hpp"

class BRENICLIAISON_EXPORT BrenicUniqueAddressAllocator {
public:
    // The alignment of every object: that of any fundamental type.
    static constexpr std::size_t kAlignment = 16;
    // The address space of one range, and the largest object.
    static constexpr std::size_t kRangeBytes = std::size_t(8) << 20;
    // Whole ranges filled after an address before it may come back.
    static constexpr std::size_t kQuarantineRanges = 7;

    // `size` bytes aligned to kAlignment, at an address kept from reuse as
    // promised above. Throws std::bad_alloc when `size` exceeds kRangeBytes
    // or the system refuses the address space.
    static void* allocate(std::size_t size);

    // Gives back the object at `object` of `size` bytes (the size passed to
    // allocate). A null pointer is ignored.
    static void deallocate(void* object, std::size_t size) noexcept;

    // Bytes of pages currently held for objects (touched and not yet given
    // back to the system); for tests and statistics.
    static std::size_t committedBytes();

    // Bytes of address space reserved, all ranges together.
    static std::size_t reservedBytes();

    // Calls the system refused so far (pages not taken back, a hint not
    // taken): each costs memory, never correctness.
    static std::size_t refusals();
};
