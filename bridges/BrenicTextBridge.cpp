#include "bridges/BrenicTextBridge.hpp"

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "platform/ovrin/OvrinStringFunctions.hpp"

BrenicTextBridge::BrenicTextBridge(const DOM_Text& theNode,
                                   const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode), m_navigator(theNavigator) {}

BrenicTextBridge::~BrenicTextBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicTextBridge::getNodeName() const {
    return m_navigator.getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicTextBridge::getNodeValue() const {
    return m_navigator.getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicTextBridge::getNodeType() const {
    return TEXT_NODE;
}

OvrinNode* BrenicTextBridge::getParentNode() const {
    return m_navigator.getParentNode(m_brenicNode);
}

const OvrinNodeList* BrenicTextBridge::getChildNodes() const {
    return nullptr;
}

OvrinNode* BrenicTextBridge::getFirstChild() const {
    return nullptr;
}

OvrinNode* BrenicTextBridge::getLastChild() const {
    return nullptr;
}

OvrinNode* BrenicTextBridge::getPreviousSibling() const {
    return m_navigator.getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicTextBridge::getNextSibling() const {
    return m_navigator.getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicTextBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicTextBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(m_navigator);
}

OvrinNode* BrenicTextBridge::cloneNode(bool deep) const {
    return m_navigator.cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicTextBridge::insertBefore(OvrinNode*, OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicTextBridge::replaceChild(OvrinNode*, OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicTextBridge::removeChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicTextBridge::appendChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

bool BrenicTextBridge::hasChildNodes() const {
    return false;
}

void BrenicTextBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, m_navigator);
}

void BrenicTextBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, m_navigator);
}

bool BrenicTextBridge::supports(const OvrinDOMString& feature,
                                const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicTextBridge::getNamespaceURI() const {
    return m_navigator.getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicTextBridge::getPrefix() const {
    return m_navigator.getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicTextBridge::getLocalName() const {
    return m_navigator.getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicTextBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicTextBridge::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(m_navigator);
}

unsigned long BrenicTextBridge::getIndex() const {
    return m_navigator.getIndex();
}

// OvrinCharacterData. The data edits change no structure: the navigator
// needs no word of them.

const OvrinDOMString& BrenicTextBridge::getData() const {
    return m_navigator.getPooledString(m_brenicNode.getNodeValueView());
}

unsigned int BrenicTextBridge::getLength() const {
    return m_brenicNode.getLength();
}

OvrinDOMString BrenicTextBridge::substringData(unsigned int offset, unsigned int count) const {
    return BrenicBridgeHelper::substringData(m_brenicNode, offset, count);
}

void BrenicTextBridge::appendData(const OvrinDOMString& arg) {
    BrenicBridgeHelper::appendData(m_brenicNode, arg);
}

void BrenicTextBridge::insertData(unsigned int offset, const OvrinDOMString& arg) {
    BrenicBridgeHelper::insertData(m_brenicNode, offset, arg);
}

void BrenicTextBridge::deleteData(unsigned int offset, unsigned int count) {
    BrenicBridgeHelper::deleteData(m_brenicNode, offset, count);
}

void BrenicTextBridge::replaceData(unsigned int offset, unsigned int count,
                                   const OvrinDOMString& arg) {
    BrenicBridgeHelper::replaceData(m_brenicNode, offset, count, arg);
}

// OvrinText

OvrinText* BrenicTextBridge::splitText(unsigned int offset) {
    return m_navigator.splitText(m_brenicNode, offset);
}

bool BrenicTextBridge::isIgnorableWhitespace() const {
    return isXMLWhitespace(getData());
}
