/*
 * Presents one Brenic processing instruction as a node of the bridge tree. Its strings are read as
 * views of the Brenic node and turned by the navigator into pooled strings of the owner document,
 * and questions about parent and siblings go to the navigator with the Brenic handle. The node is
 * a leaf, so the child getters answer null or false without asking anything, and the child
 * operations are all refused in one shared place. Setters change the Brenic node, and the
 * navigator lets the document keep its bridges true to it.
 */
#include "bridges/BrenicProcessingInstructionBridge.hpp"

#include <cassert>

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

// The navigator is found at its fixed place before the bridge and is not stored, so the parameter
// serves the assertion alone. A bridge constructed outside an arena slot would take unrelated
// memory for its navigator. The cast to void avoids an unused-parameter warning where NDEBUG
// removes the assertion.
BrenicProcessingInstructionBridge::BrenicProcessingInstructionBridge(
    const DOM_ProcessingInstruction& theNode, const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode) {
    // Made in an arena slot only, over the slot's navigator.
    assert(BrenicBridgeSlot::isNavigatorOf(this, theNavigator));
    (void)theNavigator;
}

BrenicProcessingInstructionBridge::~BrenicProcessingInstructionBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicProcessingInstructionBridge::getNodeName() const {
    // getPooledName() may remember units by their address, which is right for a name that stays
    // put and unchanged while the Brenic document lives.
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getNodeValue() const {
    // The data can be edited, so it must not go through getPooledName(), which relies on units
    // that never change.
    return navigator().getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicProcessingInstructionBridge::getNodeType() const {
    return PROCESSING_INSTRUCTION_NODE;
}

OvrinNode* BrenicProcessingInstructionBridge::getParentNode() const {
    return navigator().getParentNode(m_brenicNode);
}

const OvrinNodeList* BrenicProcessingInstructionBridge::getChildNodes() const {
    return nullptr;
}

OvrinNode* BrenicProcessingInstructionBridge::getFirstChild() const {
    return nullptr;
}

OvrinNode* BrenicProcessingInstructionBridge::getLastChild() const {
    return nullptr;
}

OvrinNode* BrenicProcessingInstructionBridge::getPreviousSibling() const {
    return navigator().getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicProcessingInstructionBridge::getNextSibling() const {
    return navigator().getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicProcessingInstructionBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicProcessingInstructionBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(navigator());
}

OvrinNode* BrenicProcessingInstructionBridge::cloneNode(bool deep) const {
    return navigator().cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicProcessingInstructionBridge::insertBefore(OvrinNode*, OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicProcessingInstructionBridge::replaceChild(OvrinNode*, OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicProcessingInstructionBridge::removeChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicProcessingInstructionBridge::appendChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

bool BrenicProcessingInstructionBridge::hasChildNodes() const {
    return false;
}

void BrenicProcessingInstructionBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, navigator());
}

void BrenicProcessingInstructionBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, navigator());
}

bool BrenicProcessingInstructionBridge::supports(const OvrinDOMString& feature,
                                                 const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getNamespaceURI() const {
    return navigator().getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getPrefix() const {
    return navigator().getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getLocalName() const {
    return navigator().getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicProcessingInstructionBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicProcessingInstructionBridge::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(navigator());
}

unsigned long BrenicProcessingInstructionBridge::getIndex() const {
    // Tells document order only while isIndexed() is true; a bridge made on demand or by a factory
    // has index 0.
    return navigator().getIndex();
}

// OvrinProcessingInstruction

const OvrinDOMString& BrenicProcessingInstructionBridge::getTarget() const {
    // The DOM defines the node name of a processing instruction as its target, so this gives the
    // same string as getNodeName().
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getData() const {
    return navigator().getPooledString(m_brenicNode.getNodeValueView());
}

void BrenicProcessingInstructionBridge::setData(const OvrinDOMString& data) {
    // The data is taken up to its first 0 unit: "a", 0, "b" is stored as "a".
    BrenicNodeBridgeSupport::translate(
        [&] { m_brenicNode.setData(BrenicNodeBridgeSupport::toTerminatedDOMString(data)); });
    // Comes after the Brenic change, so an exception from the setter skips it and the document
    // hears only of changes that took place.
    navigator().noteValueChanged(m_brenicNode);
}
