/*
 * Hands the CDATA handle and the navigator straight to the text base, which holds all the
 * behaviour.
 */
#include "bridges/BrenicCDATASectionBridge.hpp"

BrenicCDATASectionBridge::BrenicCDATASectionBridge(const DOM_CDATASection& theNode,
                                                   const BrenicBridgeNavigator& theNavigator)
    : BrenicTextBridgeBase(theNode, theNavigator) {}

BrenicCDATASectionBridge::~BrenicCDATASectionBridge() = default;
