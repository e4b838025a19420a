/*
 * Answers for one attribute by dividing the work between the Brenic handle, which supplies names,
 * flags and the raw value, and the navigator, which turns Brenic nodes into bridge nodes and name
 * views into pooled strings. Both value getters go through pooledValue and share its cached
 * m_value. Child edits are handed to the navigator together with the handle, while setValue
 * changes Brenic itself and then reports the change. All of this needs the bridge to stand in its
 * arena slot, because navigator() is worked out from the bridge's own address.
 */
#include "bridges/BrenicAttrBridge.hpp"

#include <cassert>
#include <utility>

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"

// The child list is built from m_brenicNode, not from theNode, which has already been moved from.
// This relies on m_brenicNode being declared before m_children, since members are initialised in
// declaration order.
BrenicAttrBridge::BrenicAttrBridge(DOM_Attr theNode, const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(std::move(theNode)), m_children(m_brenicNode.getChildNodes()) {
    // Made in an arena slot only, over the slot's navigator; the child list
    // finds this bridge from its place.
    assert(BrenicBridgeSlot::isNavigatorOf(this, theNavigator));
    // With NDEBUG both assertions disappear and theNavigator has no other use, as it is not
    // stored; the void cast below keeps that build free of an unused-parameter warning.
    assert(m_children.standsIn(this));
    (void)theNavigator;
}

BrenicAttrBridge::~BrenicAttrBridge() = default;

// The lambda spells out its reference return type because a deduced one would return the string by
// value, and the caller would no longer be handed the pooled string itself.
const OvrinDOMString& BrenicAttrBridge::pooledValue() const {
    const BrenicBridgeNavigator& theNavigator = navigator();
    return m_value.get(theNavigator, [&]() -> const OvrinDOMString& {
        // The value borrowed when it is one text child's data; a value made
        // of several children exists only as the flattened string getValue
        // makes.
        const DOMStringView value = m_brenicNode.getNodeValueView();
        // A null view means that no single text could be borrowed, not that the value is empty:
        // text, an entity reference and more text make three children, so getValue has to build
        // the string.
        return value.isNull() ? theNavigator.getPooledString(m_brenicNode.getValue())
                              : theNavigator.getPooledValue(value);
    });
}

// OvrinNode

const OvrinDOMString& BrenicAttrBridge::getNodeName() const {
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicAttrBridge::getNodeValue() const {
    return pooledValue();
}

OvrinNode::NodeType BrenicAttrBridge::getNodeType() const {
    return ATTRIBUTE_NODE;
}

OvrinNode* BrenicAttrBridge::getParentNode() const {
    return nullptr;
}

// The list is a member of the bridge, so the pointer stays the same on each call and must not be
// deleted by the caller.
const OvrinNodeList* BrenicAttrBridge::getChildNodes() const {
    return &m_children;
}

// The handle knows Brenic children only; the navigator supplies the bridge node that the caller
// needs.
OvrinNode* BrenicAttrBridge::getFirstChild() const {
    return navigator().getFirstChild(m_brenicNode);
}

OvrinNode* BrenicAttrBridge::getLastChild() const {
    return navigator().getLastChild(m_brenicNode);
}

OvrinNode* BrenicAttrBridge::getPreviousSibling() const {
    return nullptr;
}

OvrinNode* BrenicAttrBridge::getNextSibling() const {
    return nullptr;
}

const OvrinNamedNodeMap* BrenicAttrBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicAttrBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(navigator());
}

OvrinNode* BrenicAttrBridge::cloneNode(bool deep) const {
    return navigator().cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicAttrBridge::insertBefore(OvrinNode* newChild, OvrinNode* refChild) {
    return navigator().insertBefore(m_brenicNode, newChild, refChild);
}

OvrinNode* BrenicAttrBridge::replaceChild(OvrinNode* newChild, OvrinNode* oldChild) {
    return navigator().replaceChild(m_brenicNode, newChild, oldChild);
}

OvrinNode* BrenicAttrBridge::removeChild(OvrinNode* oldChild) {
    return navigator().removeChild(m_brenicNode, oldChild);
}

OvrinNode* BrenicAttrBridge::appendChild(OvrinNode* newChild) {
    return navigator().appendChild(m_brenicNode, newChild);
}

// Answered by Brenic directly, so no child bridge is looked up.
bool BrenicAttrBridge::hasChildNodes() const {
    return m_brenicNode.hasChildNodes();
}

void BrenicAttrBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, navigator());
}

void BrenicAttrBridge::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, navigator());
}

bool BrenicAttrBridge::supports(const OvrinDOMString& feature,
                                const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicAttrBridge::getNamespaceURI() const {
    return navigator().getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicAttrBridge::getPrefix() const {
    return navigator().getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicAttrBridge::getLocalName() const {
    return navigator().getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicAttrBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicAttrBridge::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(navigator());
}

unsigned long BrenicAttrBridge::getIndex() const {
    return navigator().getIndex();
}

// OvrinAttr

const OvrinDOMString& BrenicAttrBridge::getName() const {
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

bool BrenicAttrBridge::getSpecified() const {
    return m_brenicNode.getSpecified();
}

const OvrinDOMString& BrenicAttrBridge::getValue() const {
    return pooledValue();
}

void BrenicAttrBridge::setValue(const OvrinDOMString& value) {
    BrenicNodeBridgeSupport::translate(
        [&] { m_brenicNode.setValue(BrenicNodeBridgeSupport::toTerminatedDOMString(value)); });
    // Reached only when the set succeeded: an exception leaving translate skips it, so the
    // navigator is not told of a change that never happened.
    navigator().noteValueChanged(m_brenicNode);
}

OvrinElement* BrenicAttrBridge::getOwnerElement() const {
    return navigator().getOwnerElement(m_brenicNode);
}
