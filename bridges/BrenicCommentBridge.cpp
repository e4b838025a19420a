#include "bridges/BrenicCommentBridge.hpp"

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

BrenicCommentBridge::BrenicCommentBridge(const DOM_Comment& theNode,
                                         const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode), m_navigator(theNavigator) {}

BrenicCommentBridge::~BrenicCommentBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicCommentBridge::getNodeName() const {
    return m_navigator.getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicCommentBridge::getNodeValue() const {
    return m_navigator.getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicCommentBridge::getNodeType() const {
    return COMMENT_NODE;
}

OvrinNode* BrenicCommentBridge::getParentNode() const {
    return m_navigator.getParentNode(m_brenicNode);
}

const OvrinNodeList* BrenicCommentBridge::getChildNodes() const {
    return nullptr;
}

OvrinNode* BrenicCommentBridge::getFirstChild() const {
    return nullptr;
}

OvrinNode* BrenicCommentBridge::getLastChild() const {
    return nullptr;
}

OvrinNode* BrenicCommentBridge::getPreviousSibling() const {
    return m_navigator.getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicCommentBridge::getNextSibling() const {
    return m_navigator.getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicCommentBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicCommentBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(m_navigator);
}

OvrinNode* BrenicCommentBridge::cloneNode(bool deep) const {
    return m_navigator.cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicCommentBridge::insertBefore(OvrinNode*, OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicCommentBridge::replaceChild(OvrinNode*, OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicCommentBridge::removeChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicCommentBridge::appendChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

bool BrenicCommentBridge::hasChildNodes() const {
    return false;
}

void BrenicCommentBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, m_navigator);
}

void BrenicCommentBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, m_navigator);
}

bool BrenicCommentBridge::supports(const OvrinDOMString& feature,
                                   const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicCommentBridge::getNamespaceURI() const {
    return m_navigator.getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicCommentBridge::getPrefix() const {
    return m_navigator.getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicCommentBridge::getLocalName() const {
    return m_navigator.getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicCommentBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicCommentBridge::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(m_navigator);
}

unsigned long BrenicCommentBridge::getIndex() const {
    return m_navigator.getIndex();
}

// OvrinCharacterData. The data edits change no structure: the navigator
// needs no word of them.

const OvrinDOMString& BrenicCommentBridge::getData() const {
    return m_navigator.getPooledString(m_brenicNode.getNodeValueView());
}

unsigned int BrenicCommentBridge::getLength() const {
    return m_brenicNode.getLength();
}

OvrinDOMString BrenicCommentBridge::substringData(unsigned int offset, unsigned int count) const {
    return BrenicBridgeHelper::substringData(m_brenicNode, offset, count);
}

void BrenicCommentBridge::appendData(const OvrinDOMString& arg) {
    BrenicBridgeHelper::appendData(m_brenicNode, arg);
}

void BrenicCommentBridge::insertData(unsigned int offset, const OvrinDOMString& arg) {
    BrenicBridgeHelper::insertData(m_brenicNode, offset, arg);
}

void BrenicCommentBridge::deleteData(unsigned int offset, unsigned int count) {
    BrenicBridgeHelper::deleteData(m_brenicNode, offset, count);
}

void BrenicCommentBridge::replaceData(unsigned int offset, unsigned int count,
                                      const OvrinDOMString& arg) {
    BrenicBridgeHelper::replaceData(m_brenicNode, offset, count, arg);
}
