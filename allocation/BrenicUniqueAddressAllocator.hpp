#pragma once

// BrenicUniqueAddressAllocator: memory for objects whose address must never
// be handed out twice in the life of the process.
//
// The liaison's registry and every caller that keeps a document pointer tell
// documents apart by their address. With the ordinary heap, a document made
// after another was destroyed often gets the same address, and a second
// destroyDocument of the old pointer would then destroy the new document.
// Document bridges are therefore allocated here: an address, once used, is
// never used again, so a pointer to a destroyed document never names a live
// one.
//
// Objects are placed one after another in large reserved ranges of address
// space, rounded up to 16 bytes; nothing freed is ever handed out again. A
// page whose objects have all been freed, and on which no further object
// will be placed, is given back to the system and made unreadable (a late
// use of a destroyed document faults there instead of reading stale data),
// so a destroyed object costs address space, not memory. Each range is 1 GiB
// of address space and holds about 1.4 million document bridges; ranges are
// never unmapped.
//
// Thread-safety: safe for concurrent use (one mutex).

#include <cstddef>

#include "brenicliaison_export.hpp"

class BRENICLIAISON_EXPORT BrenicUniqueAddressAllocator {
public:
    // The alignment of every object: that of any fundamental type.
    static constexpr std::size_t kAlignment = 16;

    // `size` bytes at an address that was never returned before, aligned to
    // kAlignment. Throws std::bad_alloc when the system refuses the memory.
    static void* allocate(std::size_t size);

    // Gives back the object at `object` of `size` bytes (the size passed to
    // allocate). The address is never returned again. A null pointer is
    // ignored.
    static void deallocate(void* object, std::size_t size) noexcept;

    // Bytes of pages currently given to objects (held, not yet returned to
    // the system); for tests and statistics.
    static std::size_t committedBytes();
};
