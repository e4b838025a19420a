/*
 * Only forwards the constructor arguments; the behaviour of a comment comes from the shared
 * character-data base.
 */
#include "bridges/BrenicCommentBridge.hpp"

BrenicCommentBridge::BrenicCommentBridge(const DOM_Comment& theNode,
                                         const BrenicBridgeNavigator& theNavigator)
    : BrenicCharacterDataBridgeBase(theNode, theNavigator) {}

BrenicCommentBridge::~BrenicCommentBridge() = default;
