#pragma once

// BrenicAttributeBridgeAllocator: makes the attribute bridges of one document in an
// arena, blocks of a fixed number at a time, and destroys them all at once.
//
// The attribute bridges are among the most numerous objects of a document, so
// they are not allocated one by one: one allocation of storage serves a whole
// block, and no bridge is ever freed alone. A bridge whose constructor throws
// commits nothing, and its place goes to the next create().
//
// Ownership and lifetime: the allocator owns every bridge it made, until
// reset() or its destruction (see BrenicDocumentBridge.hpp); bridges never
// move.
// Thread-safety: one thread at a time.

#include "allocation/ArenaAllocator.hpp"
#include "allocation/ArenaBlock.hpp"
#include "brenicliaison_export.hpp"
#include "platform/brenic/DOM_Attr.hpp"

class BrenicBridgeNavigator;
class BrenicAttrBridge;

class BRENICLIAISON_EXPORT BrenicAttributeBridgeAllocator {
public:
    using size_type = unsigned int;

    // An allocator with no blocks; allocates nothing yet.
    explicit BrenicAttributeBridgeAllocator(size_type blockSize);
    BrenicAttributeBridgeAllocator(const BrenicAttributeBridgeAllocator&) = delete;
    BrenicAttributeBridgeAllocator& operator=(const BrenicAttributeBridgeAllocator&) = delete;
    // Destroys every bridge made, oldest block first.
    ~BrenicAttributeBridgeAllocator();

    // A new bridge of `node` with a reference to `navigator`.
    BrenicAttrBridge* create(const DOM_Attr& node, const BrenicBridgeNavigator& navigator);

    size_type getBlockCount() const;
    size_type getBlockSize() const;

    // Destroys every bridge made and releases the blocks.
    void reset();

private:
    ArenaAllocator<BrenicAttrBridge, ArenaBlock<BrenicAttrBridge>> m_allocator;
};
