/*
 * A direct-mapped table: each hash picks one slot without probing, so names that collide displace
 * each other. On a miss, lookup still returns the slot with its old contents, which the caller
 * refills through forget and claim. Indices carry a document number, so starting a document
 * normally costs one increment, not a sweep.
 */
#include "platform/brenic/internal/NameCache.hpp"

#include <cstring>

void NameCache::beginDocument() {
    if (++m_document == 0) {
        // After 2^32 documents the counter comes round: forget every index
        // rather than let an old one pass for the new document's.
        for (Entry& entry : m_slots) {
            entry.document = 0;
        }
        m_document = 1;
    }
}

NameCache::Entry& NameCache::lookup(Kind kind, Part a, Part b, Part c, bool& same) {
    // Allocated on the first lookup and not resized again, so entries stay put.
    if (m_slots.empty()) {
        m_slots.resize(kSlots);
    }
    // Multiplicative hashing of the addresses; the top bits pick the slot.
    std::uint64_t h = static_cast<std::uint64_t>(kind);
    for (const Part& part : {a, b, c}) {
        h = (h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(part.data))) *
            0x9E3779B97F4A7C15ull;
    }
    static_assert((kSlots & (kSlots - 1)) == 0, "the slot count is a power of two");
    Entry& entry = m_slots[(h >> 40) & (kSlots - 1)];
    // Sizes are compared as well as bytes: parts "ab", "c" and "a", "bc" both store "abc". Equal
    // sizes also keep the memcmp calls below inside `bytes`.
    same = entry.kind == kind && entry.sizes[0] == a.size && entry.sizes[1] == b.size &&
           entry.sizes[2] == c.size;
    if (same) {
        const char* at = entry.bytes.data();
        for (const Part& part : {a, b, c}) {
            if (part.size != 0 && std::memcmp(at, part.data, part.size) != 0) {
                same = false;
                break;
            }
            at += part.size;
        }
    }
    return entry;
}

void NameCache::forget(Entry& entry) {
    entry.kind = Kind::None;
    entry.document = 0;
}

void NameCache::claim(Entry& entry, Kind kind, Part a, Part b, Part c) {
    entry.bytes.clear();
    const Part parts[3] = {a, b, c};
    for (std::size_t i = 0; i < 3; ++i) {
        entry.bytes.append(parts[i].size != 0 ? parts[i].data : "", parts[i].size);
        entry.sizes[i] = static_cast<std::uint32_t>(parts[i].size);
    }
    // Set last: if an append throws, a forgotten entry still has Kind::None.
    entry.kind = kind;
}
