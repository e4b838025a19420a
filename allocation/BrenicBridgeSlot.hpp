#pragma once

// BrenicBridgeSlot: the layout of one slot of a BrenicBridgeArena, the
// bridge node's navigator first and the bridge right after it, at the same
// offset for every kind:
//
//   [ BrenicBridgeNavigator (56) | the bridge (24 to 88, by kind) ]
//
// A bridge in a slot finds its navigator at a fixed distance before itself,
// with no pointer to it and no lookup, and a walk that reads a bridge and
// then its links touches one or two neighbouring cache lines. Every bridge
// class derives from the node interface along one line of single
// inheritance, so a node interface pointer to a bridge is the bridge's own
// address (BrenicBridgeAllocator checks it as it makes each one).
//
// Thread-safety: the functions only compute addresses.

#include <cstddef>

#include "allocation/BrenicBridgeArena.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"

struct BrenicBridgeSlot {
    // Where the bridge starts within its slot.
    static constexpr std::size_t kBridgeOffset =
        BrenicBridgeArena::roundUp(sizeof(BrenicBridgeNavigator));

    // The size of the slot of a bridge of type BridgeType.
    template <class BridgeType>
    static constexpr std::size_t sizeFor() {
        static_assert(alignof(BridgeType) <= BrenicBridgeArena::kAlignment,
                      "a slot is aligned to 8 bytes");
        return BrenicBridgeArena::roundUp(kBridgeOffset + sizeof(BridgeType));
    }

    // The bridge of the slot at `slot`.
    static void* bridgeIn(void* slot) { return static_cast<char*>(slot) + kBridgeOffset; }

    // Whether `navigator` is the one in the slot of the bridge at `bridge`
    // (what every bridge checks as it is made).
    static bool isNavigatorOf(const void* bridge, const BrenicBridgeNavigator& navigator) {
        return navigatorOf(bridge) == &navigator;
    }

    // The navigator in the slot of the bridge at `bridge` (a bridge that a
    // BrenicBridgeAllocator made).
    static BrenicBridgeNavigator* navigatorOf(const void* bridge) {
        return reinterpret_cast<BrenicBridgeNavigator*>(
            const_cast<char*>(static_cast<const char*>(bridge)) - kBridgeOffset);
    }
};
