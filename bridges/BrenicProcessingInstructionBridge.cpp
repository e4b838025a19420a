/*
 * Presents a Brenic processing instruction as a leaf node. Target and data are the Brenic node's
 * name and value, so getTarget and getNodeName take the same path, as do getData and getNodeValue.
 * Relatives, index and pooled strings come from the navigator. Child operations are refused
 * without reaching the navigator or the Brenic node. Setting the data has two parts in a fixed
 * order, first the Brenic node and then word to the navigator.
 */
#include "bridges/BrenicProcessingInstructionBridge.hpp"

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

BrenicProcessingInstructionBridge::BrenicProcessingInstructionBridge(
    const DOM_ProcessingInstruction& theNode, const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode), m_navigator(theNavigator) {}

BrenicProcessingInstructionBridge::~BrenicProcessingInstructionBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicProcessingInstructionBridge::getNodeName() const {
    return m_navigator.getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getNodeValue() const {
    return m_navigator.getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicProcessingInstructionBridge::getNodeType() const {
    return PROCESSING_INSTRUCTION_NODE;
}

OvrinNode* BrenicProcessingInstructionBridge::getParentNode() const {
    return m_navigator.getParentNode(m_brenicNode);
}

// Null stands for having no children; callers do not get an empty list.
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
    return m_navigator.getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicProcessingInstructionBridge::getNextSibling() const {
    return m_navigator.getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicProcessingInstructionBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicProcessingInstructionBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(m_navigator);
}

OvrinNode* BrenicProcessingInstructionBridge::cloneNode(bool deep) const {
    return m_navigator.cloneNode(this, m_brenicNode, deep);
}

// The arguments are unnamed because they play no part: a null child and a real one are refused
// alike. The other three child operations take the same path.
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

// Leaves the work to the support function, while setData changes the node and tells the navigator
// itself.
void BrenicProcessingInstructionBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, m_navigator);
}

void BrenicProcessingInstructionBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, m_navigator);
}

bool BrenicProcessingInstructionBridge::supports(const OvrinDOMString& feature,
                                                 const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getNamespaceURI() const {
    return m_navigator.getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getPrefix() const {
    return m_navigator.getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getLocalName() const {
    return m_navigator.getPooledName(m_brenicNode.getLocalNameView());
}

// The bridge stores no prefix of its own: getPrefix asks the Brenic node on each call.
void BrenicProcessingInstructionBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicProcessingInstructionBridge::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(m_navigator);
}

// The stored number is returned without a check, so ask isIndexed first.
unsigned long BrenicProcessingInstructionBridge::getIndex() const {
    return m_navigator.getIndex();
}

// OvrinProcessingInstruction

const OvrinDOMString& BrenicProcessingInstructionBridge::getTarget() const {
    return m_navigator.getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicProcessingInstructionBridge::getData() const {
    return m_navigator.getPooledString(m_brenicNode.getNodeValueView());
}

void BrenicProcessingInstructionBridge::setData(const OvrinDOMString& data) {
    // The text is converted inside the lambda, so an exception from the conversion passes through
    // translate just like one from the Brenic call.
    BrenicNodeBridgeSupport::translate(
        [&] { m_brenicNode.setData(BrenicNodeBridgeSupport::toTerminatedDOMString(data)); });
    // Comes after the change, so that the navigator does not hear of a value that was not set: an
    // exception leaving translate skips this call.
    m_navigator.noteValueChanged(m_brenicNode);
}
