/*
 * Presents one Brenic entity reference as a bridge node, with the same division of work as the
 * entity bridge: the handle supplies names, value and child presence, and the navigator supplies
 * pooled strings, links, clones and child changes. Nodes below the reference are reached through
 * the member child list or the first and last child links. Nothing is cached here, so a query
 * reflects the Brenic node and the navigator as they are at the call.
 */
#include "bridges/BrenicEntityReferenceBridge.hpp"

#include <cassert>

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

// The handle is copied, and the child list is built from the parameter, so the order of the two
// members does not matter to these initialisers.
BrenicEntityReferenceBridge::BrenicEntityReferenceBridge(const DOM_EntityReference& theNode,
                                                         const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode), m_children(theNode.getChildNodes()) {
    // Made in an arena slot only, over the slot's navigator; the child list
    // finds this bridge from its place.
    assert(BrenicBridgeSlot::isNavigatorOf(this, theNavigator));
    // The check compares the list's place with this bridge, so the list must remain a direct
    // member and cannot be moved to the heap.
    assert(m_children.standsIn(this));
    (void)theNavigator;
}

BrenicEntityReferenceBridge::~BrenicEntityReferenceBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicEntityReferenceBridge::getNodeName() const {
    // The name of a reference is that of the entity it refers to: for &chap; it is chap, without
    // the ampersand and the semicolon.
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicEntityReferenceBridge::getNodeValue() const {
    // DOM defines no value for an entity reference; a null one from Brenic reaches the caller as
    // the empty string.
    return navigator().getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicEntityReferenceBridge::getNodeType() const {
    return ENTITY_REFERENCE_NODE;
}

OvrinNode* BrenicEntityReferenceBridge::getParentNode() const {
    return navigator().getParentNode(m_brenicNode);
}

const OvrinNodeList* BrenicEntityReferenceBridge::getChildNodes() const {
    // The same list object on every call, empty and not null when the reference has no children.
    return &m_children;
}

OvrinNode* BrenicEntityReferenceBridge::getFirstChild() const {
    return navigator().getFirstChild(m_brenicNode);
}

OvrinNode* BrenicEntityReferenceBridge::getLastChild() const {
    return navigator().getLastChild(m_brenicNode);
}

OvrinNode* BrenicEntityReferenceBridge::getPreviousSibling() const {
    return navigator().getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicEntityReferenceBridge::getNextSibling() const {
    return navigator().getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicEntityReferenceBridge::getAttributes() const {
    // Only elements have attributes in DOM, so callers must expect null here.
    return nullptr;
}

OvrinDocument* BrenicEntityReferenceBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(navigator());
}

OvrinNode* BrenicEntityReferenceBridge::cloneNode(bool deep) const {
    // The navigator gets both this bridge and its Brenic handle, and the deep flag unchanged.
    return navigator().cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicEntityReferenceBridge::insertBefore(OvrinNode* newChild, OvrinNode* refChild) {
    // The children of a reference are read-only in DOM; this method and the three below leave that
    // to the code they call and test nothing themselves.
    return navigator().insertBefore(m_brenicNode, newChild, refChild);
}

OvrinNode* BrenicEntityReferenceBridge::replaceChild(OvrinNode* newChild, OvrinNode* oldChild) {
    return navigator().replaceChild(m_brenicNode, newChild, oldChild);
}

OvrinNode* BrenicEntityReferenceBridge::removeChild(OvrinNode* oldChild) {
    return navigator().removeChild(m_brenicNode, oldChild);
}

OvrinNode* BrenicEntityReferenceBridge::appendChild(OvrinNode* newChild) {
    return navigator().appendChild(m_brenicNode, newChild);
}

bool BrenicEntityReferenceBridge::hasChildNodes() const {
    // False is a normal answer, for instance when the entity referred to has no known replacement
    // content.
    return m_brenicNode.hasChildNodes();
}

void BrenicEntityReferenceBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, navigator());
}

void BrenicEntityReferenceBridge::normalize() {
    // Takes the navigator as well as the handle, because joining text nodes can change the tree
    // that the bridges mirror.
    BrenicNodeBridgeSupport::normalize(m_brenicNode, navigator());
}

bool BrenicEntityReferenceBridge::supports(const OvrinDOMString& feature,
                                           const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicEntityReferenceBridge::getNamespaceURI() const {
    return navigator().getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicEntityReferenceBridge::getPrefix() const {
    return navigator().getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicEntityReferenceBridge::getLocalName() const {
    return navigator().getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicEntityReferenceBridge::setPrefix(const OvrinDOMString& prefix) {
    // Goes to the helper with the handle alone, so the navigator is not told of the call.
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicEntityReferenceBridge::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(navigator());
}

unsigned long BrenicEntityReferenceBridge::getIndex() const {
    // Comes from the navigator only, so the Brenic node is not consulted for its position.
    return navigator().getIndex();
}
