/*
 * Presents one prefix and URI pair as a read-only leaf of the node interface. The node points up
 * to its element, but the element does not list it among its children, so a walk can leave it only
 * through the parent. Modifying calls end in refuseModification, except normalize, which does
 * nothing.
 */
#include "xpath/OvrinXPathNamespaceNode.hpp"

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinElement.hpp"

namespace {

// The noreturn mark lets callers with a return type end in this call without a return statement.
[[noreturn]] void refuseModification() {
    throw OvrinDOMException(OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
}

}  // namespace

// The element is held by reference and must outlive this node; prefix and URI are kept as the
// node's own members.
OvrinXPathNamespaceNode::OvrinXPathNamespaceNode(const OvrinElement& element,
                                                 const OvrinDOMString& prefix,
                                                 const OvrinDOMString& uri)
    : m_element(element), m_prefix(prefix), m_uri(uri) {}

OvrinXPathNamespaceNode::~OvrinXPathNamespaceNode() = default;

const OvrinDOMString& OvrinXPathNamespaceNode::getNodeName() const {
    return m_prefix;
}
const OvrinDOMString& OvrinXPathNamespaceNode::getNodeValue() const {
    return m_uri;
}
OvrinNode::NodeType OvrinXPathNamespaceNode::getNodeType() const {
    return NAMESPACE_NODE;
}
OvrinNode* OvrinXPathNamespaceNode::getParentNode() const {
    // The interface hands out a mutable parent from a const method, so the const of the stored
    // reference is cast away here.
    return const_cast<OvrinElement*>(&m_element);
}
const OvrinNodeList* OvrinXPathNamespaceNode::getChildNodes() const {
    // Callers get null rather than an empty list, so they must test the pointer before using it.
    return nullptr;
}
OvrinNode* OvrinXPathNamespaceNode::getFirstChild() const {
    return nullptr;
}
OvrinNode* OvrinXPathNamespaceNode::getLastChild() const {
    return nullptr;
}
OvrinNode* OvrinXPathNamespaceNode::getPreviousSibling() const {
    return nullptr;
}
OvrinNode* OvrinXPathNamespaceNode::getNextSibling() const {
    return nullptr;
}
const OvrinNamedNodeMap* OvrinXPathNamespaceNode::getAttributes() const {
    return nullptr;
}
OvrinDocument* OvrinXPathNamespaceNode::getOwnerDocument() const {
    return m_element.getOwnerDocument();
}
OvrinNode* OvrinXPathNamespaceNode::cloneNode(bool) const {
    // No copy is made, for a deep or a shallow request alike; callers must expect null.
    return nullptr;
}
OvrinNode* OvrinXPathNamespaceNode::insertBefore(OvrinNode*, OvrinNode*) {
    refuseModification();
}
OvrinNode* OvrinXPathNamespaceNode::replaceChild(OvrinNode*, OvrinNode*) {
    refuseModification();
}
OvrinNode* OvrinXPathNamespaceNode::removeChild(OvrinNode*) {
    refuseModification();
}
OvrinNode* OvrinXPathNamespaceNode::appendChild(OvrinNode*) {
    refuseModification();
}
bool OvrinXPathNamespaceNode::hasChildNodes() const {
    return false;
}
void OvrinXPathNamespaceNode::setNodeValue(const OvrinDOMString&) {
    refuseModification();
}
// With no children there is no text to merge, so this returns quietly instead of refusing.
void OvrinXPathNamespaceNode::normalize() {}
bool OvrinXPathNamespaceNode::supports(const OvrinDOMString&, const OvrinDOMString&) const {
    return false;
}
const OvrinDOMString& OvrinXPathNamespaceNode::getNamespaceURI() const {
    // The URI this node declares is its value, not its own namespace; read it through
    // getNodeValue.
    return OvrinDOMString::emptyString();
}
const OvrinDOMString& OvrinXPathNamespaceNode::getPrefix() const {
    return m_prefix;
}
const OvrinDOMString& OvrinXPathNamespaceNode::getLocalName() const {
    return m_prefix;
}
void OvrinXPathNamespaceNode::setPrefix(const OvrinDOMString&) {
    refuseModification();
}
bool OvrinXPathNamespaceNode::isIndexed() const {
    return false;
}
unsigned long OvrinXPathNamespaceNode::getIndex() const {
    // Carries no order, as isIndexed() is false: each namespace node gives the same 0, so it must
    // not be used to compare positions.
    return 0;
}
