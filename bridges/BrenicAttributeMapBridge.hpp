#pragma once

// BrenicAttributeMapBridge: the attributes of an element bridge in a slot of
// its document's arena, presented as an OvrinNamedNodeMap, at its minimum:
// the vtable pointer, the Brenic map handle and the run of built attributes
// (24 bytes).
//
// Every operation is that of BrenicNamedNodeMapBridgeBase (see there); the
// map stores neither its owner's navigator nor its owner element: it is
// always the element bridge's member at kOffsetInElement, so it finds the
// element from its own place, the element's Brenic handle in it, and the
// navigator at its fixed place before the element (BrenicBridgeSlot). The
// element checks the offset as it is made.
//
// Ownership and lifetime: a member of its element bridge; dies with it.
// Thread-safety: a built thread-safe document: many readers at once;
// everything else: one thread at a time.

#include <cstddef>

#include "brenicliaison_export.hpp"
#include "bridges/BrenicMemberNodeListBridge.hpp"
#include "bridges/BrenicNamedNodeMapBridgeBase.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_Node.hpp"

class BrenicBridgeNavigator;
class BrenicElementBridge;

class BRENICLIAISON_EXPORT BrenicAttributeMapBridge
    : public BrenicNamedNodeMapBridgeBase<BrenicAttributeMapBridge> {
public:
    // Where the map stands within its element bridge: after the vtable
    // pointer, the element's Brenic handle and its child list.
    static constexpr std::size_t kOffsetInElement =
        BrenicMemberNodeListBridge::kOffsetInBridge + sizeof(BrenicMemberNodeListBridge);

    explicit BrenicAttributeMapBridge(DOM_NamedNodeMap brenicNamedNodeMap);
    ~BrenicAttributeMapBridge() override;

    // Whether the map stands where it finds its element from: at
    // kOffsetInElement in the element bridge at `element`.
    bool standsIn(const void* element) const {
        return reinterpret_cast<const char*>(this) ==
               static_cast<const char*>(element) + kOffsetInElement;
    }

private:
    friend class BrenicNamedNodeMapBridgeBase<BrenicAttributeMapBridge>;

    const BrenicElementBridge& element() const;
    const BrenicBridgeNavigator& navigator() const;
    const DOM_Node& ownerElement() const;
};
