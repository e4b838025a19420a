#pragma once

// BrenicBridgeArena: the memory of every bridge of one document bridge, one
// slot after another in the order they are made, whatever their kinds.
//
// A slot is the place of one bridge node with its navigator (see
// BrenicBridgeAllocator, the typed views that make them). Slots are carved
// from chunks that grow from 1 KB to 64 KB, each slot right after the
// one made before it, so that the bridges of a build, made in document
// order, lie in document order in memory, and a walk in that order streams
// through it. Nothing is freed alone: reset() destroys every slot, oldest
// first, and gives every chunk back.
//
// Making a slot takes two steps: allocateSlot(size) gives the place, the
// caller constructs in it, and commitSlot(size) counts it; a constructor
// that throws commits nothing, so the place goes to the next slot. Sizes are
// rounded up to 8 bytes, the alignment of every slot. What a slot holds is
// known to its destroyer, given to the constructor: it destroys the objects
// of the slot at the given place and returns the slot's size, so that the
// walk of reset() finds the next one.
//
// Ownership: the arena owns its chunks and, through the destroyer, every
// committed slot. Thread-safety: one thread at a time. Not copyable.

#include <cstddef>
#include <vector>

#include "brenicliaison_export.hpp"

class BRENICLIAISON_EXPORT BrenicBridgeArena {
public:
    // Destroys the objects of the slot at `slot` and returns its size.
    using Destroyer = std::size_t (*)(void* slot);
    static constexpr std::size_t kAlignment = 8;

    explicit BrenicBridgeArena(Destroyer destroyer) : m_destroyer(destroyer) {}
    BrenicBridgeArena(const BrenicBridgeArena&) = delete;
    BrenicBridgeArena& operator=(const BrenicBridgeArena&) = delete;
    ~BrenicBridgeArena() { reset(); }

    static constexpr std::size_t roundUp(std::size_t size) {
        return (size + kAlignment - 1) & ~(kAlignment - 1);
    }

    // The place for a slot of `size` bytes, right after the last slot, or at
    // the start of a new chunk when the newest has no room; counts nothing.
    void* allocateSlot(std::size_t size) {
        size = roundUp(size);
        if (static_cast<std::size_t>(m_end - m_next) < size) {
            addChunk(size);
        }
        return m_next;
    }

    // Counts the slot of `size` bytes just made at the place allocateSlot
    // gave.
    void commitSlot(std::size_t size) {
        m_next += roundUp(size);
        m_chunks.back().used = m_next;
    }

    // Destroys every committed slot, oldest first, and gives the chunks back.
    void reset();

    std::size_t getChunkCount() const { return m_chunks.size(); }
    // The bytes of the committed slots.
    std::size_t getUsedBytes() const;

private:
    struct Chunk {
        char* begin;
        char* used;
    };

    void addChunk(std::size_t atLeast);

    Destroyer m_destroyer;
    std::vector<Chunk> m_chunks;
    char* m_next = nullptr;
    char* m_end = nullptr;
};
