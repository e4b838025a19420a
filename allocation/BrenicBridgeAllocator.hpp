#pragma once

// BrenicBridgeAllocator<BridgeType, HandleType>: makes the bridges of one
// kind for one document, each in a slot of the document's one arena with
// its navigator (see BrenicBridgeArena and BrenicBridgeSlot).
//
// The allocator is a typed view of the arena, which the bridges of every
// kind share: slots follow each other in the order they are made, whatever
// their kinds, so the bridges of a build lie in document order. One
// allocation of storage serves a whole chunk, and no bridge is ever freed
// alone: the arena destroys them all at once. A bridge whose constructor
// throws commits nothing, and its place goes to the next slot. The three
// named uses are BrenicElementBridgeAllocator, BrenicTextBridgeAllocator and
// BrenicAttributeBridgeAllocator; the other kinds use the template as it
// is. The bridge types need to be complete only where a bridge is made, so
// this layer does not depend on the bridges.
//
// Ownership and lifetime: the arena owns every bridge made, until its
// reset() or its destruction (see BrenicDocumentBridge.hpp); bridges never
// move. The view owns nothing.
// Thread-safety: one thread at a time, as for the arena. Not copyable.

#include <cassert>
#include <new>
#include <type_traits>
#include <utility>

#include "allocation/BrenicBridgeArena.hpp"
#include "allocation/BrenicBridgeSlot.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"

class OvrinNode;

template <class BridgeType, class HandleType>
class BrenicBridgeAllocator {
public:
    explicit BrenicBridgeAllocator(BrenicBridgeArena& arena) : m_arena(arena) {}
    BrenicBridgeAllocator(const BrenicBridgeAllocator&) = delete;
    BrenicBridgeAllocator& operator=(const BrenicBridgeAllocator&) = delete;

    // A new bridge of `node` in the next slot, over a navigator of its own
    // in the slot, a copy of `navigator`.
    // A handle passed as an rvalue is moved into the bridge.
    template <class Handle>
    BridgeType* create(Handle&& node, const BrenicBridgeNavigator& navigator) {
        static_assert(std::is_same<std::decay_t<Handle>, HandleType>::value,
                      "the bridge's own handle type");
        constexpr std::size_t size = BrenicBridgeSlot::sizeFor<BridgeType>();
        void* const slot = m_arena.allocateSlot(size);
        // The navigator has nothing to undo if the bridge's constructor
        // throws: the slot is not committed and is handed out again.
        BrenicBridgeNavigator* const slotNavigator = ::new (slot) BrenicBridgeNavigator(navigator);
        BridgeType* const bridge = ::new (BrenicBridgeSlot::bridgeIn(slot))
            BridgeType(std::forward<Handle>(node), *slotNavigator);
        assert(static_cast<const void*>(static_cast<const OvrinNode*>(bridge)) ==
               static_cast<const void*>(bridge));
        m_arena.commitSlot(size);
        return bridge;
    }

    // The navigator in the slot of a bridge this view made.
    static BrenicBridgeNavigator& navigatorOf(const BridgeType* bridge) {
        return *BrenicBridgeSlot::navigatorOf(bridge);
    }

private:
    BrenicBridgeArena& m_arena;
};
