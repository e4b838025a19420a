#pragma once

// BrenicMemberNodeListBridge: the child list of a bridge node in a slot of
// its document's arena, presented as an OvrinNodeList, at its minimum: the
// vtable pointer and the Brenic list handle (16 bytes).
//
// It does what BrenicNodeListBridge does (a live list; each call asks the
// Brenic list, under the collection lock in a thread-safe document) but
// stores no reference to its owner's navigator: it is always the member
// right after its owner bridge's vtable pointer and Brenic handle, at
// kOffsetInBridge, and the owner's navigator lies at its fixed place before
// the owner (BrenicBridgeSlot). Every owner (the element, attribute,
// document fragment, entity and entity reference bridges) checks the offset
// as it is made.
//
// Ownership and lifetime: a member of its owner bridge; dies with it.
// Thread-safety: as for BrenicNodeListBridge.

#include <cstddef>

#include "brenicliaison_export.hpp"
#include "interface/OvrinNodeList.hpp"
#include "platform/brenic/DOM_NodeList.hpp"

class BrenicBridgeNavigator;

class BRENICLIAISON_EXPORT BrenicMemberNodeListBridge : public OvrinNodeList {
public:
    // Where the list stands within its owner bridge: after the vtable
    // pointer and the owner's one-pointer Brenic handle.
    static constexpr std::size_t kOffsetInBridge = 2 * sizeof(void*);

    explicit BrenicMemberNodeListBridge(const DOM_NodeList& brenicNodeList);
    BrenicMemberNodeListBridge(const BrenicMemberNodeListBridge&) = delete;
    BrenicMemberNodeListBridge& operator=(const BrenicMemberNodeListBridge&) = delete;
    ~BrenicMemberNodeListBridge() override;

    // Whether the list stands where it finds its owner from: at
    // kOffsetInBridge in the bridge at `owner` (what each owner checks).
    bool standsIn(const void* owner) const {
        return reinterpret_cast<const char*>(this) ==
               static_cast<const char*>(owner) + kOffsetInBridge;
    }

    // The bridge of the item, or null past the end.
    OvrinNode* item(unsigned int index) const override;
    unsigned int getLength() const override;

private:
    // The navigator of the owner bridge, found from this list's place.
    const BrenicBridgeNavigator& navigator() const;

    DOM_NodeList m_brenicNodeList;
};
