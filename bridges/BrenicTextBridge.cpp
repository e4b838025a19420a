/*
 * Wraps a Brenic text handle for the shared base, which does the rest.
 */
#include "bridges/BrenicTextBridge.hpp"

#include <utility>

BrenicTextBridge::BrenicTextBridge(DOM_Text theNode, const BrenicBridgeNavigator& theNavigator)
    : BrenicTextBridgeBase(BrenicDOM_TextHack(std::move(theNode)), theNavigator) {}

BrenicTextBridge::~BrenicTextBridge() = default;
