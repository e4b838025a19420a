/*
 * Presents one Brenic entity as a bridge node by forwarding each query to the Brenic handle or to
 * the navigator in front of this object. Strings come back from the document's pool, and links and
 * child changes pass through the navigator, which is given the handle. The child list is a member
 * built from the entity's children, while the attribute map is always null. The identifiers and
 * the notation name are read from Brenic on each call.
 */
#include "bridges/BrenicEntityBridge.hpp"

#include <cassert>

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

// Both members are built from the parameter, which is copied and not moved, so unlike in the
// element bridge neither initialiser depends on the other.
BrenicEntityBridge::BrenicEntityBridge(const DOM_Entity& theNode,
                                       const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode), m_children(theNode.getChildNodes()) {
    // Made in an arena slot only, over the slot's navigator; the child list
    // finds this bridge from its place.
    assert(BrenicBridgeSlot::isNavigatorOf(this, theNavigator));
    // Checked in debug builds only; a child list placed anywhere else could not find its bridge.
    assert(m_children.standsIn(this));
    (void)theNavigator;
}

BrenicEntityBridge::~BrenicEntityBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicEntityBridge::getNodeName() const {
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicEntityBridge::getNodeValue() const {
    // Read from the Brenic node, unlike in the element bridge, which returns the empty string
    // without looking.
    return navigator().getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicEntityBridge::getNodeType() const {
    return ENTITY_NODE;
}

OvrinNode* BrenicEntityBridge::getParentNode() const {
    return navigator().getParentNode(m_brenicNode);
}

const OvrinNodeList* BrenicEntityBridge::getChildNodes() const {
    // Never null: an entity without children gives an empty list.
    return &m_children;
}

OvrinNode* BrenicEntityBridge::getFirstChild() const {
    return navigator().getFirstChild(m_brenicNode);
}

OvrinNode* BrenicEntityBridge::getLastChild() const {
    return navigator().getLastChild(m_brenicNode);
}

OvrinNode* BrenicEntityBridge::getPreviousSibling() const {
    return navigator().getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicEntityBridge::getNextSibling() const {
    return navigator().getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicEntityBridge::getAttributes() const {
    // Callers walking a mixed tree must test for null before using the map.
    return nullptr;
}

OvrinDocument* BrenicEntityBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(navigator());
}

OvrinNode* BrenicEntityBridge::cloneNode(bool deep) const {
    return navigator().cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicEntityBridge::insertBefore(OvrinNode* newChild, OvrinNode* refChild) {
    // DOM makes entity nodes read-only, but no test for that is made here or in the three methods
    // below; the request goes on to the navigator as it is.
    return navigator().insertBefore(m_brenicNode, newChild, refChild);
}

OvrinNode* BrenicEntityBridge::replaceChild(OvrinNode* newChild, OvrinNode* oldChild) {
    return navigator().replaceChild(m_brenicNode, newChild, oldChild);
}

OvrinNode* BrenicEntityBridge::removeChild(OvrinNode* oldChild) {
    return navigator().removeChild(m_brenicNode, oldChild);
}

OvrinNode* BrenicEntityBridge::appendChild(OvrinNode* newChild) {
    return navigator().appendChild(m_brenicNode, newChild);
}

bool BrenicEntityBridge::hasChildNodes() const {
    return m_brenicNode.hasChildNodes();
}

void BrenicEntityBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    // The navigator is passed along with the handle and the new value; nothing is stored in this
    // bridge.
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, navigator());
}

void BrenicEntityBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, navigator());
}

bool BrenicEntityBridge::supports(const OvrinDOMString& feature,
                                  const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicEntityBridge::getNamespaceURI() const {
    // DOM gives entities no namespace, and a null value comes out as the pooled empty string.
    return navigator().getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicEntityBridge::getPrefix() const {
    return navigator().getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicEntityBridge::getLocalName() const {
    return navigator().getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicEntityBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicEntityBridge::isIndexed() const {
    // Both index queries are answered from the navigator, without reading the Brenic entity.
    return BrenicNodeBridgeSupport::isIndexed(navigator());
}

unsigned long BrenicEntityBridge::getIndex() const {
    return navigator().getIndex();
}

// OvrinEntity

const OvrinDOMString& BrenicEntityBridge::getPublicId() const {
    // An entity declared without a public identifier has a null one, which reaches the caller as
    // the empty string.
    return navigator().getPooledString(m_brenicNode.getPublicId());
}

const OvrinDOMString& BrenicEntityBridge::getSystemId() const {
    return navigator().getPooledString(m_brenicNode.getSystemId());
}

const OvrinDOMString& BrenicEntityBridge::getNotationName() const {
    // Empty for a parsed entity, since only unparsed entities name a notation; that makes an empty
    // result the sign of a parsed one.
    return navigator().getPooledString(m_brenicNode.getNotationName());
}
