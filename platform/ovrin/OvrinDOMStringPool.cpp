/*
 * Keeps one stable copy of each distinct string and finds it again by its hash. Both get()
 * overloads lead to find(), which walks the index from the slot the hash picks until it meets the
 * string or a free slot; insert() then stores a new copy and points the free slot at it. Slots are
 * never freed singly, so a free slot proves that the string is absent. m_mask and m_shift must
 * match the number of slots whenever a slot is computed.
 */
#include "platform/ovrin/OvrinDOMStringPool.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

std::size_t roundUpToPowerOfTwo(std::size_t n) {
    // A power of two lets m_mask wrap slot numbers and m_shift pick them: 101 gives 128, and 0 to
    // 8 give 8.
    std::size_t p = 8;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

unsigned int log2Of(std::size_t powerOfTwo) {
    unsigned int bits = 0;
    while ((std::size_t{1} << bits) < powerOfTwo) {
        ++bits;
    }
    return bits;
}

}  // namespace

OvrinDOMStringPool::OvrinDOMStringPool(unsigned int blockSize, unsigned int bucketCount,
                                       unsigned int probeLimit)
    : m_blockSize(std::max(blockSize, 1u)),
      m_initialSlots(roundUpToPowerOfTwo(bucketCount)),
      m_probeLimit(std::max(probeLimit, 1u)) {
    resetIndex();
}

OvrinDOMStringPool::~OvrinDOMStringPool() = default;

void OvrinDOMStringPool::clear() {
    // The slots dangle from here until resetIndex(), so no lookup may come between. The zero count
    // makes the next insert() open a new block.
    m_blocks.clear();
    m_count = 0;
    resetIndex();
}

OvrinDOMStringPool::size_type OvrinDOMStringPool::size() const {
    return m_count;
}

const OvrinDOMString& OvrinDOMStringPool::get(const OvrinDOMChar* units, size_type count) {
    if (units == nullptr) {
        count = 0;
        units = OvrinDOMString::s_empty;
    } else if (count == npos) {
        count = OvrinDOMString::length(units);
    }
    return find(units, count);
}

const OvrinDOMString& OvrinDOMStringPool::get(const OvrinDOMString& string) {
    // Not through the virtual get(units, count): an override that locks
    // around both would lock twice.
    return find(string.c_str(), string.length());
}

void OvrinDOMStringPool::resetIndex() {
    m_slots.assign(m_initialSlots, Slot{0, nullptr});
    m_mask = m_initialSlots - 1;
    // Leaves just the index bits after the shift: 128 slots need 7 bits, so the shift is 57 and
    // slots run from 0 to 127.
    m_shift = 64 - log2Of(m_initialSlots);
}

std::size_t OvrinDOMStringPool::slotOf(std::size_t hash) const {
    // Fibonacci hashing: spread every bit of the hash over the top bits,
    // which pick the slot.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 11400714819323198485ull) >>
                                    m_shift);
}

const OvrinDOMString& OvrinDOMStringPool::find(const OvrinDOMChar* units, size_type count) {
    const std::size_t hash = OvrinDOMString::hash(units, count);
    std::size_t slot = slotOf(hash);
    unsigned int probes = 0;
    for (;;) {
        const Slot& s = m_slots[slot];
        if (s.string == nullptr) {
            break;
        }
        // Lengths are compared before memcmp, so neither buffer is read past its end.
        if (s.hash == hash && s.string->length() == count &&
            std::memcmp(s.string->c_str(), units, count * sizeof(OvrinDOMChar)) == 0) {
            return *s.string;
        }
        slot = (slot + 1) & m_mask;
        ++probes;
    }
    // Grow at half load, or early when clustering makes probes long; an
    // index that is still sparse does not grow for long probes, since those
    // then come from colliding hashes that more slots would not separate.
    const std::size_t load = static_cast<std::size_t>(m_count) + 1;
    // With 128 slots the 65th string doubles the index (130 > 128), and long probes can do so from
    // the 17th on (136 > 128). Free slots therefore remain, which the loop above needs in order to
    // end.
    if (load * 2 > m_slots.size() || (probes > m_probeLimit && load * 8 > m_slots.size())) {
        grow();
        // Growing moves the entries, so the slot found earlier no longer holds. The string is
        // known to be absent, so any free slot on its path will do.
        slot = slotOf(hash);
        while (m_slots[slot].string != nullptr) {
            slot = (slot + 1) & m_mask;
        }
    }
    return insert(hash, slot, units, count);
}

const OvrinDOMString& OvrinDOMStringPool::insert(std::size_t hash, std::size_t slot,
                                                 const OvrinDOMChar* units, size_type count) {
    const size_type inBlock = m_count % m_blockSize;
    if (inBlock == 0) {
        m_blocks.emplace_back(new OvrinDOMString[m_blockSize]);
    }
    OvrinDOMString& pooled = m_blocks.back()[inBlock];
    // A new block's strings are empty, so appending sets the content. Count and slot follow the
    // copy, so neither refers to a string whose copy threw.
    pooled.append(units, count);
    ++m_count;
    m_slots[slot] = Slot{hash, &pooled};
    return pooled;
}

void OvrinDOMStringPool::grow() {
    std::vector<Slot> old(m_slots.size() * 2, Slot{0, nullptr});
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    // Twice the slots take one more index bit. This must precede the slotOf() calls below.
    --m_shift;
    for (const Slot& s : old) {
        if (s.string == nullptr) {
            continue;
        }
        std::size_t slot = slotOf(s.hash);
        while (m_slots[slot].string != nullptr) {
            slot = (slot + 1) & m_mask;
        }
        m_slots[slot] = s;
    }
}
