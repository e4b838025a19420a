#include "bridges/BrenicCDATASectionBridge.hpp"

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "platform/ovrin/OvrinStringFunctions.hpp"

BrenicCDATASectionBridge::BrenicCDATASectionBridge(const DOM_CDATASection& theNode,
                                                   const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(theNode), m_navigator(theNavigator) {}

BrenicCDATASectionBridge::~BrenicCDATASectionBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicCDATASectionBridge::getNodeName() const {
    return m_navigator.getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicCDATASectionBridge::getNodeValue() const {
    return m_navigator.getPooledString(m_brenicNode.getNodeValueView());
}

OvrinNode::NodeType BrenicCDATASectionBridge::getNodeType() const {
    return CDATA_SECTION_NODE;
}

OvrinNode* BrenicCDATASectionBridge::getParentNode() const {
    return m_navigator.getParentNode(m_brenicNode);
}

const OvrinNodeList* BrenicCDATASectionBridge::getChildNodes() const {
    return nullptr;
}

OvrinNode* BrenicCDATASectionBridge::getFirstChild() const {
    return nullptr;
}

OvrinNode* BrenicCDATASectionBridge::getLastChild() const {
    return nullptr;
}

OvrinNode* BrenicCDATASectionBridge::getPreviousSibling() const {
    return m_navigator.getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicCDATASectionBridge::getNextSibling() const {
    return m_navigator.getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicCDATASectionBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicCDATASectionBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(m_navigator);
}

OvrinNode* BrenicCDATASectionBridge::cloneNode(bool deep) const {
    return m_navigator.cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicCDATASectionBridge::insertBefore(OvrinNode*, OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicCDATASectionBridge::replaceChild(OvrinNode*, OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicCDATASectionBridge::removeChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

OvrinNode* BrenicCDATASectionBridge::appendChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

bool BrenicCDATASectionBridge::hasChildNodes() const {
    return false;
}

void BrenicCDATASectionBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, m_navigator);
}

void BrenicCDATASectionBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, m_navigator);
}

bool BrenicCDATASectionBridge::supports(const OvrinDOMString& feature,
                                        const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicCDATASectionBridge::getNamespaceURI() const {
    return m_navigator.getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicCDATASectionBridge::getPrefix() const {
    return m_navigator.getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicCDATASectionBridge::getLocalName() const {
    return m_navigator.getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicCDATASectionBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicCDATASectionBridge::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(m_navigator);
}

unsigned long BrenicCDATASectionBridge::getIndex() const {
    return m_navigator.getIndex();
}

// OvrinCharacterData. The data edits change no structure: the navigator
// needs no word of them.

const OvrinDOMString& BrenicCDATASectionBridge::getData() const {
    return m_navigator.getPooledString(m_brenicNode.getNodeValueView());
}

unsigned int BrenicCDATASectionBridge::getLength() const {
    return m_brenicNode.getLength();
}

OvrinDOMString BrenicCDATASectionBridge::substringData(unsigned int offset,
                                                       unsigned int count) const {
    return BrenicBridgeHelper::substringData(m_brenicNode, offset, count);
}

void BrenicCDATASectionBridge::appendData(const OvrinDOMString& arg) {
    BrenicBridgeHelper::appendData(m_brenicNode, arg);
}

void BrenicCDATASectionBridge::insertData(unsigned int offset, const OvrinDOMString& arg) {
    BrenicBridgeHelper::insertData(m_brenicNode, offset, arg);
}

void BrenicCDATASectionBridge::deleteData(unsigned int offset, unsigned int count) {
    BrenicBridgeHelper::deleteData(m_brenicNode, offset, count);
}

void BrenicCDATASectionBridge::replaceData(unsigned int offset, unsigned int count,
                                           const OvrinDOMString& arg) {
    BrenicBridgeHelper::replaceData(m_brenicNode, offset, count, arg);
}

// OvrinText

OvrinText* BrenicCDATASectionBridge::splitText(unsigned int offset) {
    return m_navigator.splitText(m_brenicNode, offset);
}

bool BrenicCDATASectionBridge::isIgnorableWhitespace() const {
    return isXMLWhitespace(getData());
}
