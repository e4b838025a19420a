/*
 * Carries out the shared steps that need the navigator or document bridge in full, changing the
 * Brenic node before reporting it.
 */
#include "bridges/BrenicNodeBridgeSupport.hpp"

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "document/BrenicDocumentBridge.hpp"

OvrinNode* BrenicNodeBridgeSupport::refuseChildOperation() {
    // Never returns; the pointer type lets a bridge write it as its return expression.
    throw BrenicDOMException(BrenicDOMException::HIERARCHY_REQUEST_ERR);
}

OvrinDocument* BrenicNodeBridgeSupport::getOwnerDocument(const BrenicBridgeNavigator& navigator) {
    return navigator.getOwnerDocument();
}

bool BrenicNodeBridgeSupport::isIndexed(const BrenicBridgeNavigator& navigator) {
    return navigator.getOwnerDocument()->isIndexed();
}

void BrenicNodeBridgeSupport::setNodeValue(DOM_Node& node, const OvrinDOMString& value,
                                           const BrenicBridgeNavigator& navigator) {
    BrenicBridgeHelper::setNodeValue(node, value);
    // Skipped if the call above throws, so a refused value is not reported as a change.
    navigator.noteValueChanged(node);
}

void BrenicNodeBridgeSupport::normalize(DOM_Node& node, const BrenicBridgeNavigator& navigator) {
    BrenicBridgeHelper::normalize(node);
    navigator.noteSubtreeChanged(node);
}
