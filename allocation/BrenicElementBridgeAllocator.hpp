#pragma once

// BrenicElementBridgeAllocator: makes the element bridges of one document in an
// arena, blocks of a fixed number at a time, and destroys them all at once.
//
// The element bridges are among the most numerous objects of a document, so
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
#include "platform/brenic/DOM_Element.hpp"

class BrenicBridgeNavigator;
class BrenicElementBridge;

class BRENICLIAISON_EXPORT BrenicElementBridgeAllocator {
public:
    using size_type = unsigned int;

    // An allocator with no blocks; allocates nothing yet.
    explicit BrenicElementBridgeAllocator(size_type blockSize);
    BrenicElementBridgeAllocator(const BrenicElementBridgeAllocator&) = delete;
    BrenicElementBridgeAllocator& operator=(const BrenicElementBridgeAllocator&) = delete;
    // Destroys every bridge made, oldest block first.
    ~BrenicElementBridgeAllocator();

    // A new bridge of `node` with a reference to `navigator`.
    BrenicElementBridge* create(const DOM_Element& node, const BrenicBridgeNavigator& navigator);

    size_type getBlockCount() const;
    size_type getBlockSize() const;

    // Destroys every bridge made and releases the blocks.
    void reset();

private:
    ArenaAllocator<BrenicElementBridge, ArenaBlock<BrenicElementBridge>> m_allocator;
};
