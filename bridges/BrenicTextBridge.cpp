/*
 * Wraps a DOM_Text in BrenicDOM_TextHack, the handle type its base template is instantiated with.
 */
#include "bridges/BrenicTextBridge.hpp"

BrenicTextBridge::BrenicTextBridge(const DOM_Text& theNode,
                                   const BrenicBridgeNavigator& theNavigator)
    : BrenicTextBridgeBase(BrenicDOM_TextHack(theNode), theNavigator) {}

BrenicTextBridge::~BrenicTextBridge() = default;
