/*
 * Presents one Brenic element by forwarding: a call reads or changes the element through its
 * handle, and the navigator in front of this object turns the strings and nodes that come back
 * into pooled strings and bridge nodes. The attribute changers share one order of steps: convert
 * the arguments, call Brenic inside translate, then report the element with noteAttributesChanged.
 * An exception leaving the Brenic call skips the report. Changes of children go whole to the
 * navigator, which gets this element's handle as the parent.
 */
#include "bridges/BrenicElementBridge.hpp"

#include <cassert>
#include <utility>

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "interface/OvrinAttr.hpp"

// The initialisers read m_brenicNode and not theNode, because theNode has been moved from by then.
// This rests on the declaration order in the class: the handle must stay declared before the child
// list and the attribute map, or they would be built from an unconstructed handle.
BrenicElementBridge::BrenicElementBridge(DOM_Element theNode,
                                         const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(std::move(theNode)),
      m_children(m_brenicNode.getChildNodes()),
      // The map finds this element from its place, so that set and remove
      // through the map are reported as changes of its attributes.
      m_attributes(m_brenicNode.getAttributes()) {
    // Made in an arena slot only, over the slot's navigator; the child list
    // and the attribute map find this bridge from their places.
    assert(BrenicBridgeSlot::isNavigatorOf(this, theNavigator));
    // With NDEBUG defined these checks vanish, and theNavigator then has no use but the cast to
    // void, which keeps the compiler from warning.
    assert(m_children.standsIn(this));
    assert(m_attributes.standsIn(this));
    (void)theNavigator;
}

// The attribute map and the child list are destroyed before the handle they were built from, the
// reverse of their declaration order.
BrenicElementBridge::~BrenicElementBridge() = default;

// OvrinNode

const OvrinDOMString& BrenicElementBridge::getNodeName() const {
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicElementBridge::getNodeValue() const {
    // An element has no value: the pooled empty string, as for every null
    // value, found again by its address without reading the Brenic node.
    return navigator().getPooledName(DOMStringView());
}

OvrinNode::NodeType BrenicElementBridge::getNodeType() const {
    return ELEMENT_NODE;
}

OvrinNode* BrenicElementBridge::getParentNode() const {
    return navigator().getParentNode(m_brenicNode);
}

const OvrinNodeList* BrenicElementBridge::getChildNodes() const {
    // The address of a member: the same list on every call, never null even for an element without
    // children, and not to be deleted by the caller.
    return &m_children;
}

OvrinNode* BrenicElementBridge::getFirstChild() const {
    return navigator().getFirstChild(m_brenicNode);
}

OvrinNode* BrenicElementBridge::getLastChild() const {
    return navigator().getLastChild(m_brenicNode);
}

OvrinNode* BrenicElementBridge::getPreviousSibling() const {
    return navigator().getPreviousSibling(m_brenicNode);
}

OvrinNode* BrenicElementBridge::getNextSibling() const {
    return navigator().getNextSibling(m_brenicNode);
}

const OvrinNamedNodeMap* BrenicElementBridge::getAttributes() const {
    // Never null, even for an element without attributes; entity and entity reference bridges
    // return null here.
    return &m_attributes;
}

OvrinDocument* BrenicElementBridge::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(navigator());
}

OvrinNode* BrenicElementBridge::cloneNode(bool deep) const {
    return navigator().cloneNode(this, m_brenicNode, deep);
}

OvrinNode* BrenicElementBridge::insertBefore(OvrinNode* newChild, OvrinNode* refChild) {
    // As in the three methods below, the arguments are handed on unchecked, and this bridge
    // updates nothing of its own: the child list is a live view of the Brenic children.
    return navigator().insertBefore(m_brenicNode, newChild, refChild);
}

OvrinNode* BrenicElementBridge::replaceChild(OvrinNode* newChild, OvrinNode* oldChild) {
    return navigator().replaceChild(m_brenicNode, newChild, oldChild);
}

OvrinNode* BrenicElementBridge::removeChild(OvrinNode* oldChild) {
    return navigator().removeChild(m_brenicNode, oldChild);
}

OvrinNode* BrenicElementBridge::appendChild(OvrinNode* newChild) {
    return navigator().appendChild(m_brenicNode, newChild);
}

bool BrenicElementBridge::hasChildNodes() const {
    // Answered by Brenic alone, so no child bridge has to be looked up.
    return m_brenicNode.hasChildNodes();
}

void BrenicElementBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    // Whatever comes of this call, getNodeValue goes on returning the empty string, since it does
    // not read the Brenic node.
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, navigator());
}

void BrenicElementBridge::normalize() {
    // DOM normalisation joins adjacent text nodes, so descendants can disappear; the navigator
    // goes along with the handle for that reason.
    BrenicNodeBridgeSupport::normalize(m_brenicNode, navigator());
}

bool BrenicElementBridge::supports(const OvrinDOMString& feature,
                                   const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

const OvrinDOMString& BrenicElementBridge::getNamespaceURI() const {
    // A null namespace comes back as the pooled empty string, so a caller cannot tell null from
    // empty. The same holds for the prefix and the local name.
    return navigator().getPooledName(m_brenicNode.getNamespaceURIView());
}

const OvrinDOMString& BrenicElementBridge::getPrefix() const {
    return navigator().getPooledName(m_brenicNode.getPrefixView());
}

const OvrinDOMString& BrenicElementBridge::getLocalName() const {
    return navigator().getPooledName(m_brenicNode.getLocalNameView());
}

void BrenicElementBridge::setPrefix(const OvrinDOMString& prefix) {
    // No name is stored in the bridge, so a prefix accepted by Brenic shows in getNodeName,
    // getTagName and getPrefix at their next call.
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

bool BrenicElementBridge::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(navigator());
}

unsigned long BrenicElementBridge::getIndex() const {
    return navigator().getIndex();
}

// OvrinElement

namespace {

// setAttributeNode, setAttributeNodeNS and removeAttributeNode alike: the
// bridge attribute is mapped first, outside the guarded region, so that an
// attribute of another document fails before Brenic is touched; the element
// is reported changed only after Brenic made the change.
OvrinAttr* changeAttributeNode(DOM_Element& element, const BrenicBridgeNavigator& navigator,
                               const OvrinAttr* attribute,
                               DOM_Attr (DOM_Element::*operation)(const DOM_Attr&)) {
    // mapNode is chosen by its argument: here it takes a bridge pointer and gives the Brenic
    // handle, and in the return statement it goes the other way.
    const DOM_Attr brenicAttribute = navigator.mapNode(attribute);
    const DOM_Attr result =
        BrenicNodeBridgeSupport::translate([&] { return (element.*operation)(brenicAttribute); });
    // Reported before the result is mapped, so that the lookup of its bridge comes after the
    // document has been told of the change. Example: when a new attribute a="2" replaces a="1",
    // the result is the old a="1"; when nothing was replaced, the result is a null handle and the
    // caller gets null.
    navigator.noteAttributesChanged(element);
    return navigator.mapNode(result);
}

}  // namespace

const OvrinDOMString& BrenicElementBridge::getTagName() const {
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

const OvrinDOMString& BrenicElementBridge::getAttribute(const OvrinDOMString& name) const {
    // A missing attribute and one with an empty value both give the empty string; getAttributeNode
    // tells them apart. A name holding the units a, b, 0, c is looked up as ab.
    return navigator().getPooledString(
        m_brenicNode.getAttributeImpl(BrenicNodeBridgeSupport::toTerminatedDOMString(name)));
}

OvrinAttr* BrenicElementBridge::getAttributeNode(const OvrinDOMString& name) const {
    // Through the map's interface, so that the lookup is the one every
    // caller of the attribute map gets.
    const OvrinNamedNodeMap& attributes = m_attributes;
    // The cast is unchecked and relies on this map holding attributes only; a null result stays
    // null through it.
    return static_cast<OvrinAttr*>(attributes.getNamedItem(name));
}

OvrinNodeList* BrenicElementBridge::getElementsByTagName(const OvrinDOMString& name) const {
    return navigator().getElementsByTagName(m_brenicNode, name);
}

void BrenicElementBridge::setAttribute(const OvrinDOMString& name, const OvrinDOMString& value) {
    // Name and value are both converted inside the guarded region, and the converted strings live
    // until the Brenic call returns.
    BrenicNodeBridgeSupport::translate([&] {
        m_brenicNode.setAttribute(BrenicNodeBridgeSupport::toTerminatedDOMString(name),
                                  BrenicNodeBridgeSupport::toTerminatedDOMString(value));
    });
    // Only the element is passed, not the attribute's name, and the report is made even when the
    // new value equals the old one.
    navigator().noteAttributesChanged(m_brenicNode);
}

OvrinAttr* BrenicElementBridge::setAttributeNode(OvrinAttr* newAttr) {
    return changeAttributeNode(m_brenicNode, navigator(), newAttr, &DOM_Element::setAttributeNode);
}

OvrinAttr* BrenicElementBridge::removeAttributeNode(OvrinAttr* oldAttr) {
    return changeAttributeNode(m_brenicNode, navigator(), oldAttr,
                               &DOM_Element::removeAttributeNode);
}

void BrenicElementBridge::removeAttribute(const OvrinDOMString& name) {
    BrenicNodeBridgeSupport::translate([&] {
        m_brenicNode.removeAttribute(BrenicNodeBridgeSupport::toTerminatedDOMString(name));
    });
    // Reported after every call that returns normally, without asking whether an attribute of that
    // name was there.
    navigator().noteAttributesChanged(m_brenicNode);
}

const OvrinDOMString& BrenicElementBridge::getAttributeNS(const OvrinDOMString& namespaceURI,
                                                          const OvrinDOMString& localName) const {
    // The local name is given without its prefix: an attribute written p:a is found by its
    // namespace and a, not by p:a.
    return navigator().getPooledString(m_brenicNode.getAttributeNSImpl(
        BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
        BrenicNodeBridgeSupport::toTerminatedDOMString(localName)));
}

void BrenicElementBridge::setAttributeNS(const OvrinDOMString& namespaceURI,
                                         const OvrinDOMString& qualifiedName,
                                         const OvrinDOMString& value) {
    BrenicNodeBridgeSupport::translate([&] {
        // Here the name may carry a prefix: setting p:a stores an attribute that getAttributeNS
        // finds under the same namespace and the local name a.
        m_brenicNode.setAttributeNS(BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
                                    BrenicNodeBridgeSupport::toTerminatedDOMString(qualifiedName),
                                    BrenicNodeBridgeSupport::toTerminatedDOMString(value));
    });
    navigator().noteAttributesChanged(m_brenicNode);
}

void BrenicElementBridge::removeAttributeNS(const OvrinDOMString& namespaceURI,
                                            const OvrinDOMString& localName) {
    BrenicNodeBridgeSupport::translate([&] {
        m_brenicNode.removeAttributeNS(BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
                                       BrenicNodeBridgeSupport::toTerminatedDOMString(localName));
    });
    navigator().noteAttributesChanged(m_brenicNode);
}

OvrinAttr* BrenicElementBridge::getAttributeNodeNS(const OvrinDOMString& namespaceURI,
                                                   const OvrinDOMString& localName) const {
    // Asks Brenic directly and maps the handle, whereas getAttributeNode goes through the
    // attribute map.
    return navigator().mapNode(m_brenicNode.getAttributeNodeNS(
        BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
        BrenicNodeBridgeSupport::toTerminatedDOMString(localName)));
}

OvrinAttr* BrenicElementBridge::setAttributeNodeNS(OvrinAttr* newAttr) {
    // Differs from setAttributeNode in what counts as the attribute to replace: the one with the
    // same namespace and local name, not the one with the same node name.
    return changeAttributeNode(m_brenicNode, navigator(), newAttr,
                               &DOM_Element::setAttributeNodeNS);
}

OvrinNodeList* BrenicElementBridge::getElementsByTagNameNS(const OvrinDOMString& namespaceURI,
                                                           const OvrinDOMString& localName) const {
    // The strings go to the navigator as they are, without toTerminatedDOMString.
    return navigator().getElementsByTagNameNS(m_brenicNode, namespaceURI, localName);
}
