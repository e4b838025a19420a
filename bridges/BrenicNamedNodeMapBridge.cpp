/*
 * Keeps the navigator and owner element that the base's map operations ask for; with a null owner
 * element, a set or remove reports no attribute change.
 */
#include "bridges/BrenicNamedNodeMapBridge.hpp"

BrenicNamedNodeMapBridge::BrenicNamedNodeMapBridge(const DOM_NamedNodeMap& brenicNamedNodeMap,
                                                   const BrenicBridgeNavigator& navigator,
                                                   const DOM_Node& ownerElement)
    : BrenicNamedNodeMapBridgeBase(brenicNamedNodeMap),
      m_navigator(navigator),
      m_ownerElement(ownerElement) {}

BrenicNamedNodeMapBridge::~BrenicNamedNodeMapBridge() = default;
