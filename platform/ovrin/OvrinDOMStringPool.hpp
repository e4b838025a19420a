// OvrinDOMStringPool: one shared copy of each distinct string.
//
// get() returns a reference to the pooled string of the given content,
// adding it on first request. A pooled string never moves and is never
// changed: references stay valid until clear() or the pool's destruction,
// however many strings are added meanwhile.
//
// Layout: pooled strings live in blocks of a fixed number of strings that
// are never reallocated; an open-addressing hash index (power-of-two size,
// linear probing, the full hash kept per slot) points into them. The index
// doubles when it is half full, or sooner (once it is an eighth full) when
// an insertion has to probe more slots than the probe limit, so lookups
// stay short with millions of distinct strings.
//
// Thread safety: none; external synchronization required (one thread at a
// time). A locking subclass may override the virtual operations; every
// public operation is implemented without calling another virtual one, so
// an override that takes a lock and then calls the base never re-enters.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "ovrinsupport_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OVRIN_EXPORT OvrinDOMStringPool {
public:
    using size_type = OvrinDOMString::size_type;
    static constexpr size_type npos = OvrinDOMString::npos;

    // blockSize: pooled strings per storage block (the unit in which storage
    //   is allocated; 0 is taken as 1).
    // bucketCount: initial number of slots of the hash index, rounded up to
    //   a power of two (at least 8).
    // probeLimit: the longest probe sequence an insertion accepts before the
    //   index doubles (at least 1).
    explicit OvrinDOMStringPool(unsigned int blockSize = 1024, unsigned int bucketCount = 101,
                                unsigned int probeLimit = 15);
    virtual ~OvrinDOMStringPool();

    OvrinDOMStringPool(const OvrinDOMStringPool&) = delete;
    OvrinDOMStringPool& operator=(const OvrinDOMStringPool&) = delete;

    // Forgets every pooled string: references handed out become invalid.
    virtual void clear();

    // The number of distinct strings pooled.
    virtual size_type size() const;

    // The pooled string of `count` units from `units`; npos reads up to the
    // first 0 unit, and a null `units` means the empty string.
    virtual const OvrinDOMString& get(const OvrinDOMChar* units, size_type count = npos);

    // The pooled string equal to `string`.
    virtual const OvrinDOMString& get(const OvrinDOMString& string);

private:
    struct Slot {
        std::size_t hash;
        const OvrinDOMString* string;  // null: free slot
    };

    const OvrinDOMString& find(const OvrinDOMChar* units, size_type count);
    const OvrinDOMString& insert(std::size_t hash, std::size_t slot, const OvrinDOMChar* units,
                                 size_type count);
    void grow();
    void resetIndex();
    std::size_t slotOf(std::size_t hash) const;

    const unsigned int m_blockSize;
    const std::size_t m_initialSlots;
    const unsigned int m_probeLimit;

    std::vector<std::unique_ptr<OvrinDOMString[]>> m_blocks;
    size_type m_count = 0;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    unsigned int m_shift = 0;
};
