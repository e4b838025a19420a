#include "bridges/BrenicAttributeMapBridge.hpp"

#include "allocation/BrenicBridgeSlot.hpp"
#include "bridges/BrenicElementBridge.hpp"

BrenicAttributeMapBridge::BrenicAttributeMapBridge(const DOM_NamedNodeMap& brenicNamedNodeMap)
    : BrenicNamedNodeMapBridgeBase(brenicNamedNodeMap) {}

BrenicAttributeMapBridge::~BrenicAttributeMapBridge() = default;

const BrenicElementBridge& BrenicAttributeMapBridge::element() const {
    return *reinterpret_cast<const BrenicElementBridge*>(reinterpret_cast<const char*>(this) -
                                                         kOffsetInElement);
}

const BrenicBridgeNavigator& BrenicAttributeMapBridge::navigator() const {
    return *BrenicBridgeSlot::navigatorOf(&element());
}

const DOM_Node& BrenicAttributeMapBridge::ownerElement() const {
    return element().m_brenicNode;
}
