#pragma once

// BrenicBridgeAllocator<BridgeType, HandleType>: makes the bridges of one
// kind for one document in an arena, blocks of a fixed number at a time, and
// destroys them all at once.
//
// The element, text and attribute bridges are the most numerous objects of a
// document, so they are not allocated one by one: one allocation of storage
// serves a whole block, bridges lie side by side in the order they are made,
// and no bridge is ever freed alone. A bridge whose constructor throws
// commits nothing, and its place goes to the next create(). The three named
// uses are BrenicElementBridgeAllocator, BrenicTextBridgeAllocator and
// BrenicAttributeBridgeAllocator; the bridge types need to be complete only
// where an allocator is made, used or destroyed, so this layer does not
// depend on the bridges.
//
// Ownership and lifetime: the allocator owns every bridge it made, until
// reset() or its destruction (see BrenicDocumentBridge.hpp); bridges never
// move.
// Thread-safety: one thread at a time. Not copyable.

#include "allocation/ArenaAllocator.hpp"
#include "allocation/ArenaBlock.hpp"

class BrenicBridgeNavigator;

template <class BridgeType, class HandleType>
class BrenicBridgeAllocator {
public:
    using size_type = unsigned int;

    // An allocator with no blocks; allocates nothing yet.
    explicit BrenicBridgeAllocator(size_type blockSize) : m_allocator(blockSize) {}
    BrenicBridgeAllocator(const BrenicBridgeAllocator&) = delete;
    BrenicBridgeAllocator& operator=(const BrenicBridgeAllocator&) = delete;
    // Destroys every bridge made, oldest block first.
    ~BrenicBridgeAllocator() = default;

    // A new bridge of `node` with a reference to `navigator`.
    BridgeType* create(const HandleType& node, const BrenicBridgeNavigator& navigator) {
        return m_allocator.create(node, navigator);
    }

    size_type getBlockCount() const { return m_allocator.getBlockCount(); }
    size_type getBlockSize() const { return m_allocator.getBlockSize(); }

    // Destroys every bridge made and releases the blocks.
    void reset() { m_allocator.reset(); }

private:
    ArenaAllocator<BridgeType, ArenaBlock<BridgeType>> m_allocator;
};
