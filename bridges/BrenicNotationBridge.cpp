/*
 * Presents a Brenic notation as an Ovrin node, holding only the Brenic handle and reaching
 * everything else through the navigator of its arena slot. Names, values and identifiers are read
 * from the Brenic node and returned as references to strings pooled by the navigator. Parent,
 * siblings, cloning and child operations are passed to the navigator together with the handle,
 * while questions about children and attributes get fixed answers. Value changes and normalising
 * go through the shared support functions, which also inform the navigator.
 */
#include "bridges/BrenicNotationBridge.hpp"

#include <cassert>

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

// The navigator argument is checked, not stored. With NDEBUG defined the assert expands to
// nothing, so a bridge made outside its slot would not be noticed here, and the cast to void keeps
// the then unused parameter from causing a warning.
BrenicNotationBridge::BrenicNotationBridge(const DOM_Notation& theNode,
                                           const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode) {
    // Made in an arena slot only, over the slot's navigator.
    assert(BrenicBridgeSlot::isNavigatorOf(this, theNavigator));
    (void)theNavigator;
}

BrenicNotationBridge::~BrenicNotationBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicNotationBridge::getNodeName() const {
    // The result is a reference, so the string has to live in the navigator's pool; a string
    // converted locally would be gone on return.
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicNotationBridge::getNodeValue() const {
    return navigator().getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicNotationBridge::getNodeType() const {
    return NOTATION_NODE;
}

OvrinNode* BrenicNotationBridge::getParentNode() const {
    return navigator().getParentNode(m_brenicNode);
}

// Null, not an empty list: a caller must test the pointer before asking for a length or an item.
const OvrinNodeList* BrenicNotationBridge::getChildNodes() const {
    return nullptr;
}

OvrinNode* BrenicNotationBridge::getFirstChild() const {
    return nullptr;
}

OvrinNode* BrenicNotationBridge::getLastChild() const {
    return nullptr;
}

OvrinNode* BrenicNotationBridge::getPreviousSibling() const {
    return navigator().getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicNotationBridge::getNextSibling() const {
    return navigator().getNextSibling(m_brenicNode);
}

// Null here too, so callers that walk attributes must check before using the map.
const OvrinNamedNodeMap* BrenicNotationBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicNotationBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(navigator());
}

OvrinNode* BrenicNotationBridge::cloneNode(bool deep) const {
    return navigator().cloneNode(this, m_brenicNode, deep);
}

// Unlike the child queries, the four child operations have no fixed answer in this class: the
// navigator receives the request with this node as the parent, and its result or exception is
// passed on unchanged.
OvrinNode* BrenicNotationBridge::insertBefore(OvrinNode* newChild, OvrinNode* refChild) {
    return navigator().insertBefore(m_brenicNode, newChild, refChild);
}

OvrinNode* BrenicNotationBridge::replaceChild(OvrinNode* newChild, OvrinNode* oldChild) {
    return navigator().replaceChild(m_brenicNode, newChild, oldChild);
}

OvrinNode* BrenicNotationBridge::removeChild(OvrinNode* oldChild) {
    return navigator().removeChild(m_brenicNode, oldChild);
}

OvrinNode* BrenicNotationBridge::appendChild(OvrinNode* newChild) {
    return navigator().appendChild(m_brenicNode, newChild);
}

bool BrenicNotationBridge::hasChildNodes() const {
    return false;
}

void BrenicNotationBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, navigator());
}

void BrenicNotationBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, navigator());
}

bool BrenicNotationBridge::supports(const OvrinDOMString& feature,
                                    const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicNotationBridge::getNamespaceURI() const {
    return navigator().getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicNotationBridge::getPrefix() const {
    return navigator().getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicNotationBridge::getLocalName() const {
    return navigator().getPooledName(m_brenicNode.getLocalNameView());
}

// Only the Brenic node goes to the helper; unlike setNodeValue() and normalize(), this call hands
// over no navigator to be told of the change.
void BrenicNotationBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicNotationBridge::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(navigator());
}

// The number comes from the navigator, not from the Brenic node; isIndexed() tells whether it
// stands for document order.
unsigned long BrenicNotationBridge::getIndex() const {
    return navigator().getIndex();
}

// OvrinNotation

const OvrinDOMString& BrenicNotationBridge::getPublicId() const {
    // Both identifiers use the same pool call as the node value, not the one used for names.
    return navigator().getPooledString(m_brenicNode.getPublicId());
}

const OvrinDOMString& BrenicNotationBridge::getSystemId() const {
    return navigator().getPooledString(m_brenicNode.getSystemId());
}
