#include "bridges/BrenicAttributeMapBridge.hpp"

#include <utility>

#include "allocation/BrenicBridgeSlot.hpp"
#include "bridges/BrenicElementBridge.hpp"

// Taken by value and moved on: the map an element's getAttributes() makes
// is handed over without a second reference.
BrenicAttributeMapBridge::BrenicAttributeMapBridge(DOM_NamedNodeMap brenicNamedNodeMap)
    : BrenicNamedNodeMapBridgeBase(std::move(brenicNamedNodeMap)) {}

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
