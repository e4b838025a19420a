/*
 * Presents a Brenic document type node as a childless node that has a parent and siblings.
 * Relatives, cloning and the index come from the navigator found beside the bridge, strings are
 * read from the Brenic node and pooled on each call, and child operations are refused. The entity
 * and notation maps are members built with the bridge, so they share its lifetime.
 */
#include "bridges/BrenicDocumentTypeBridge.hpp"

#include <cassert>

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

// Both maps receive the navigator as an argument while the bridge itself keeps no reference to it.
// They are made from the maps the Brenic node returns at this moment. The cast to void matches the
// other bridges, where the assertion may be the parameter's only use.
BrenicDocumentTypeBridge::BrenicDocumentTypeBridge(const DOM_DocumentType& theNode,
                                                   const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode),
      m_entities(theNode.getEntities(), theNavigator),
      m_notations(theNode.getNotations(), theNavigator) {
    // Made in an arena slot only, over the slot's navigator.
    assert(BrenicBridgeSlot::isNavigatorOf(this, theNavigator));
    (void)theNavigator;
}

BrenicDocumentTypeBridge::~BrenicDocumentTypeBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicDocumentTypeBridge::getNodeName() const {
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicDocumentTypeBridge::getNodeValue() const {
    return navigator().getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicDocumentTypeBridge::getNodeType() const {
    return DOCUMENT_TYPE_NODE;
}

OvrinNode* BrenicDocumentTypeBridge::getParentNode() const {
    return navigator().getParentNode(m_brenicNode);
}

const OvrinNodeList* BrenicDocumentTypeBridge::getChildNodes() const {
    // Null, not an empty list: code that walks children must test the pointer before it asks for a
    // length.
    return nullptr;
}

OvrinNode* BrenicDocumentTypeBridge::getFirstChild() const {
    return nullptr;
}

OvrinNode* BrenicDocumentTypeBridge::getLastChild() const {
    return nullptr;
}

OvrinNode* BrenicDocumentTypeBridge::getPreviousSibling() const {
    // Unlike a fragment, this node stands among other nodes, so its siblings and parent are looked
    // up through the navigator from the Brenic node.
    return navigator().getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicDocumentTypeBridge::getNextSibling() const {
    return navigator().getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicDocumentTypeBridge::getAttributes() const {
    // Null as for the child list; the entities and notations are reached through their own
    // getters, not as attributes.
    return nullptr;
}

OvrinDocument* BrenicDocumentTypeBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(navigator());
}

OvrinNode* BrenicDocumentTypeBridge::cloneNode(bool deep) const {
    return navigator().cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicDocumentTypeBridge::insertBefore(OvrinNode*, OvrinNode*) {
    // The parameters are unnamed because the refusal does not depend on them: a null child and a
    // valid one are treated alike. The same holds for the three operations below.
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicDocumentTypeBridge::replaceChild(OvrinNode*, OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicDocumentTypeBridge::removeChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicDocumentTypeBridge::appendChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

bool BrenicDocumentTypeBridge::hasChildNodes() const {
    // Fixed to agree with the null child list and null first and last child; a change to one of
    // these answers needs the others changed too.
    return false;
}

void BrenicDocumentTypeBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, navigator());
}

void BrenicDocumentTypeBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, navigator());
}

bool BrenicDocumentTypeBridge::supports(const OvrinDOMString& feature,
                                        const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicDocumentTypeBridge::getNamespaceURI() const {
    return navigator().getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicDocumentTypeBridge::getPrefix() const {
    return navigator().getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicDocumentTypeBridge::getLocalName() const {
    return navigator().getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicDocumentTypeBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicDocumentTypeBridge::isIndexed() const {
    // The answer comes from the navigator, unlike the fragment's constant false, so it can differ
    // between documents.
    return BrenicNodeBridgeSupport::isIndexed(navigator());
}

unsigned long BrenicDocumentTypeBridge::getIndex() const {
    return navigator().getIndex();
}

// OvrinDocumentType

const OvrinDOMString& BrenicDocumentTypeBridge::getName() const {
    // Pools the name through getPooledString, while getNodeName() uses getPooledName on a view.
    // Compare the two results by content, not by address.
    return navigator().getPooledString(m_brenicNode.getName());
}

const OvrinNamedNodeMap* BrenicDocumentTypeBridge::getEntities() const {
    // Points to a member, so it is never null, even when no entities are declared; the same goes
    // for the notations.
    return &m_entities;
}

const OvrinNamedNodeMap* BrenicDocumentTypeBridge::getNotations() const {
    return &m_notations;
}

const OvrinDOMString& BrenicDocumentTypeBridge::getPublicId() const {
    // Pooling gives the result a lifetime beyond this call, which returning a reference requires;
    // the system identifier and internal subset below follow the same path.
    return navigator().getPooledString(m_brenicNode.getPublicId());
}

const OvrinDOMString& BrenicDocumentTypeBridge::getSystemId() const {
    return navigator().getPooledString(m_brenicNode.getSystemId());
}

const OvrinDOMString& BrenicDocumentTypeBridge::getInternalSubset() const {
    return navigator().getPooledString(m_brenicNode.getInternalSubset());
}
