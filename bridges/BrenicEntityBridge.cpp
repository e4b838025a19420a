/*
 * Answers the node and entity interfaces for one Brenic entity by keeping its handle and passing
 * the work on. Text read from the handle goes through the navigator's pools, which supply the
 * references that the getters return. Relatives, clones and child changes go through the
 * navigator, because callers deal in bridges and the handle deals in Brenic nodes. Steps that also
 * need a report to the navigator go through BrenicNodeBridgeSupport.
 */
#include "bridges/BrenicEntityBridge.hpp"

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

// The Brenic child list is fetched once, here, and wrapped in m_children, so getChildNodes() has
// nothing to create later.
BrenicEntityBridge::BrenicEntityBridge(const DOM_Entity& theNode,
                                       const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode),
      m_navigator(theNavigator),
      m_children(theNode.getChildNodes(), theNavigator) {}

BrenicEntityBridge::~BrenicEntityBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicEntityBridge::getNodeName() const {
    return m_navigator.getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicEntityBridge::getNodeValue() const {
    // Values use the string pool, while the node name above uses the name pool.
    return m_navigator.getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicEntityBridge::getNodeType() const {
    return ENTITY_NODE;
}

OvrinNode* BrenicEntityBridge::getParentNode() const {
    return m_navigator.getParentNode(m_brenicNode);
}

const OvrinNodeList* BrenicEntityBridge::getChildNodes() const {
    // The list is a member, so the pointer is the same on each call, is non-null even for an
    // entity without children, and dies with this bridge.
    return &m_children;
}

OvrinNode* BrenicEntityBridge::getFirstChild() const {
    return m_navigator.getFirstChild(m_brenicNode);
}

OvrinNode* BrenicEntityBridge::getLastChild() const {
    return m_navigator.getLastChild(m_brenicNode);
}

OvrinNode* BrenicEntityBridge::getPreviousSibling() const {
    return m_navigator.getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicEntityBridge::getNextSibling() const {
    return m_navigator.getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicEntityBridge::getAttributes() const {
    // Null rather than an empty map: callers must test the result before using it.
    return nullptr;
}

OvrinDocument* BrenicEntityBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(m_navigator);
}

OvrinNode* BrenicEntityBridge::cloneNode(bool deep) const {
    // Both the bridge and its Brenic node are handed over, since the navigator's clone call takes
    // the two together with the unchanged deep flag.
    return m_navigator.cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicEntityBridge::insertBefore(OvrinNode* newChild, OvrinNode* refChild) {
    // The handle stands for the parent. Both arguments are still bridges and are passed on
    // unchecked, null included, so any refusal comes from the navigator.
    return m_navigator.insertBefore(m_brenicNode, newChild, refChild);
}

OvrinNode* BrenicEntityBridge::replaceChild(OvrinNode* newChild, OvrinNode* oldChild) {
    return m_navigator.replaceChild(m_brenicNode, newChild, oldChild);
}

OvrinNode* BrenicEntityBridge::removeChild(OvrinNode* oldChild) {
    return m_navigator.removeChild(m_brenicNode, oldChild);
}

OvrinNode* BrenicEntityBridge::appendChild(OvrinNode* newChild) {
    return m_navigator.appendChild(m_brenicNode, newChild);
}

bool BrenicEntityBridge::hasChildNodes() const {
    return m_brenicNode.hasChildNodes();
}

void BrenicEntityBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    // Setting the value on m_brenicNode directly would skip the report to the navigator that the
    // support call makes afterwards.
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, m_navigator);
}

void BrenicEntityBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, m_navigator);
}

bool BrenicEntityBridge::supports(const OvrinDOMString& feature,
                                  const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicEntityBridge::getNamespaceURI() const {
    return m_navigator.getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicEntityBridge::getPrefix() const {
    return m_navigator.getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicEntityBridge::getLocalName() const {
    return m_navigator.getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicEntityBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicEntityBridge::isIndexed() const {
    // The answer belongs to the whole document, not to this node.
    return BrenicNodeBridgeSupport::isIndexed(m_navigator);
}

unsigned long BrenicEntityBridge::getIndex() const {
    // Returned without consulting isIndexed(), so a caller that relies on document order has to
    // ask that first.
    return m_navigator.getIndex();
}

// OvrinEntity

const OvrinDOMString& BrenicEntityBridge::getPublicId() const {
    return m_navigator.getPooledString(m_brenicNode.getPublicId());
}

const OvrinDOMString& BrenicEntityBridge::getSystemId() const {
    return m_navigator.getPooledString(m_brenicNode.getSystemId());
}

const OvrinDOMString& BrenicEntityBridge::getNotationName() const {
    // Although it is a name, this goes to the string pool like the two identifiers, not to the
    // pool getNodeName() uses.
    return m_navigator.getPooledString(m_brenicNode.getNotationName());
}
