/*
 * Presents a Brenic document fragment through the node interface, as the root of its own small
 * tree. Questions about children and all structural edits go to the navigator together with the
 * Brenic node, while parent, siblings, attributes and index are fixed answers that consult
 * nothing. Names and values are read from the Brenic node on each call and pooled, so that they
 * can be returned by reference. The navigator is found from the bridge's own address, so the
 * object works only in the arena slot where it was constructed.
 */
#include "bridges/BrenicDocumentFragmentBridge.hpp"

#include <cassert>

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

// The navigator argument is not kept: only the assertion reads it, and the cast to void keeps it
// used when NDEBUG removes the assertions. The child list is built from the fragment's Brenic list
// here and lives as long as the bridge.
BrenicDocumentFragmentBridge::BrenicDocumentFragmentBridge(
    const DOM_DocumentFragment& theNode, const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode), m_children(theNode.getChildNodes()) {
    // Made in an arena slot only, over the slot's navigator; the child list
    // finds this bridge from its place.
    assert(BrenicBridgeSlot::isNavigatorOf(this, theNavigator));
    assert(m_children.standsIn(this));
    (void)theNavigator;
}

BrenicDocumentFragmentBridge::~BrenicDocumentFragmentBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicDocumentFragmentBridge::getNodeName() const {
    // Names go to getPooledName and values to getPooledString; keep a new getter on the matching
    // call.
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicDocumentFragmentBridge::getNodeValue() const {
    return navigator().getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicDocumentFragmentBridge::getNodeType() const {
    return DOCUMENT_FRAGMENT_NODE;
}

OvrinNode* BrenicDocumentFragmentBridge::getParentNode() const {
    return nullptr;
}

const OvrinNodeList* BrenicDocumentFragmentBridge::getChildNodes() const {
    // The list is a member, so each call returns the same non-null pointer, for an empty fragment
    // too.
    return &m_children;
}

OvrinNode* BrenicDocumentFragmentBridge::getFirstChild() const {
    return navigator().getFirstChild(m_brenicNode);
}

OvrinNode* BrenicDocumentFragmentBridge::getLastChild() const {
    return navigator().getLastChild(m_brenicNode);
}

OvrinNode* BrenicDocumentFragmentBridge::getPreviousSibling() const {
    return nullptr;
}

OvrinNode* BrenicDocumentFragmentBridge::getNextSibling() const {
    return nullptr;
}

const OvrinNamedNodeMap* BrenicDocumentFragmentBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicDocumentFragmentBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(navigator());
}

OvrinNode* BrenicDocumentFragmentBridge::cloneNode(bool deep) const {
    // The navigator gets both this bridge and its Brenic node, as a clone concerns both trees.
    return navigator().cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicDocumentFragmentBridge::insertBefore(OvrinNode* newChild, OvrinNode* refChild) {
    // The fragment's Brenic node is passed as the parent; the child arguments go on unchecked, so
    // checking them is left to the navigator.
    return navigator().insertBefore(m_brenicNode, newChild, refChild);
}

OvrinNode* BrenicDocumentFragmentBridge::replaceChild(OvrinNode* newChild, OvrinNode* oldChild) {
    return navigator().replaceChild(m_brenicNode, newChild, oldChild);
}

OvrinNode* BrenicDocumentFragmentBridge::removeChild(OvrinNode* oldChild) {
    return navigator().removeChild(m_brenicNode, oldChild);
}

OvrinNode* BrenicDocumentFragmentBridge::appendChild(OvrinNode* newChild) {
    return navigator().appendChild(m_brenicNode, newChild);
}

bool BrenicDocumentFragmentBridge::hasChildNodes() const {
    // Asks the Brenic node directly, so the answer needs no bridge node for a child.
    return m_brenicNode.hasChildNodes();
}

void BrenicDocumentFragmentBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, navigator());
}

void BrenicDocumentFragmentBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, navigator());
}

bool BrenicDocumentFragmentBridge::supports(const OvrinDOMString& feature,
                                            const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicDocumentFragmentBridge::getNamespaceURI() const {
    return navigator().getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicDocumentFragmentBridge::getPrefix() const {
    return navigator().getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicDocumentFragmentBridge::getLocalName() const {
    return navigator().getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicDocumentFragmentBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicDocumentFragmentBridge::isIndexed() const {
    return false;
}

unsigned long BrenicDocumentFragmentBridge::getIndex() const {
    // Zero is no position here; callers must ask isIndexed() before they compare indexes.
    return 0;
}
