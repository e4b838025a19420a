/*
 * Serves an owner bridge's child list without storing a navigator: each call recovers it from the
 * list's own address, then passes it with the Brenic handle to the static functions of
 * BrenicNodeListBridge.
 */
#include "bridges/BrenicMemberNodeListBridge.hpp"

#include "allocation/BrenicBridgeSlot.hpp"
#include "bridges/BrenicNodeListBridge.hpp"

BrenicMemberNodeListBridge::BrenicMemberNodeListBridge(const DOM_NodeList& brenicNodeList)
    : m_brenicNodeList(brenicNodeList) {}

BrenicMemberNodeListBridge::~BrenicMemberNodeListBridge() = default;

const BrenicBridgeNavigator& BrenicMemberNodeListBridge::navigator() const {
    // With 8-byte pointers the offset is 16, so a list at 0x1010 takes 0x1000 as its owner; a list
    // placed anywhere else would compute a wrong owner address.
    return *BrenicBridgeSlot::navigatorOf(reinterpret_cast<const char*>(this) - kOffsetInBridge);
}

OvrinNode* BrenicMemberNodeListBridge::item(unsigned int index) const {
    return BrenicNodeListBridge::itemOf(m_brenicNodeList, navigator(), index);
}

unsigned int BrenicMemberNodeListBridge::getLength() const {
    return BrenicNodeListBridge::lengthOf(m_brenicNodeList, navigator());
}
