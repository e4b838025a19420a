#include "bridges/BrenicNamedNodeMapBridgeBase.hpp"

#include "bridges/BrenicAttributeMapBridge.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicDOMException.hpp"
#include "bridges/BrenicDOM_ElementHack.hpp"
#include "bridges/BrenicNamedNodeMapBridge.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Element.hpp"

template <class Derived>
BrenicNamedNodeMapBridgeBase<Derived>::~BrenicNamedNodeMapBridgeBase() = default;

template <class Derived>
void BrenicNamedNodeMapBridgeBase<Derived>::noteChanged() const {
    if (!derived().ownerElement().isNull()) {
        derived().navigator().noteAttributesChanged(DOM_Element(derived().ownerElement()));
    }
}

template <class Derived>
OvrinNode* BrenicNamedNodeMapBridgeBase<Derived>::setItem(
    OvrinNode* node, DOM_Node (DOM_NamedNodeMap::*set)(const DOM_Node&)) {
    const DOM_Node brenicNode = derived().navigator().mapNode(static_cast<const OvrinNode*>(node));
    if (brenicNode.isNull()) {
        throw BrenicDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    DOM_Node replaced;
    BrenicNodeBridgeSupport::translate([&] { replaced = (m_brenicNamedNodeMap.*set)(brenicNode); });
    noteChanged();
    return derived().navigator().mapNode(replaced);
}

template <class Derived>
OvrinNode* BrenicNamedNodeMapBridgeBase<Derived>::setNamedItem(OvrinNode* node) {
    return setItem(node, &DOM_NamedNodeMap::setNamedItem);
}

template <class Derived>
OvrinNode* BrenicNamedNodeMapBridgeBase<Derived>::item(unsigned int index) const {
    // A Brenic map handle remembers the item it gave last, so one handle
    // object serves one thread at a time. In a document shared between
    // threads (the one with a collection lock) an element's attribute is
    // read straight from the element instead, with no handle made: a handle
    // is an atomic add and subtract on the document's reference count, one
    // cache line for every reader. The other maps read through a copy of
    // their own. The maps are short, and no lock is taken.
    // The attributes that the build walk recorded, while no change has
    // touched the document's structure: their bridges in order, read in
    // place (a lookup in the node map costs a walk down a tree).
    if (m_builtFirst != kNoBuiltItems) {
        if (OvrinNode* const* const built = derived().navigator().getBuiltAttributes()) {
            return index < m_builtCount ? built[m_builtFirst + index] : nullptr;
        }
    }
    if (derived().navigator().getCollectionMutex() != nullptr) {
        if (!derived().ownerElement().isNull()) {
            return derived().navigator().mapNodeImpl(
                BrenicDOM_ElementHack::getAttributeImpl(derived().ownerElement(), index));
        }
        const DOM_NamedNodeMap map(m_brenicNamedNodeMap);
        return derived().navigator().mapNode(map.item(index));
    }
    return derived().navigator().mapNode(m_brenicNamedNodeMap.item(index));
}

template <class Derived>
void BrenicNamedNodeMapBridgeBase<Derived>::recordBuiltItems(std::size_t first, std::size_t count) {
    if (first + count < kNoBuiltItems) {
        m_builtFirst = static_cast<std::uint32_t>(first);
        m_builtCount = static_cast<std::uint32_t>(count);
    }
}

template <class Derived>
OvrinNode* BrenicNamedNodeMapBridgeBase<Derived>::getNamedItem(const OvrinDOMString& name) const {
    return derived().navigator().mapNode(
        m_brenicNamedNodeMap.getNamedItem(BrenicNodeBridgeSupport::toTerminatedDOMString(name)));
}

template <class Derived>
unsigned int BrenicNamedNodeMapBridgeBase<Derived>::getLength() const {
    // As item() reads them: the recorded run of a built element answers
    // without reading the Brenic element, which a walk that asks every
    // element for its attributes would otherwise bring into the cache.
    if (m_builtFirst != kNoBuiltItems && derived().navigator().getBuiltAttributes() != nullptr) {
        return m_builtCount;
    }
    return m_brenicNamedNodeMap.getLength();
}

template <class Derived>
OvrinNode* BrenicNamedNodeMapBridgeBase<Derived>::removeNamedItem(const OvrinDOMString& name) {
    DOM_Node removed;
    BrenicNodeBridgeSupport::translate([&] {
        removed = m_brenicNamedNodeMap.removeNamedItem(
            BrenicNodeBridgeSupport::toTerminatedDOMString(name));
    });
    noteChanged();
    return derived().navigator().mapNode(removed);
}

template <class Derived>
OvrinNode* BrenicNamedNodeMapBridgeBase<Derived>::getNamedItemNS(
    const OvrinDOMString& namespaceURI, const OvrinDOMString& localName) const {
    return derived().navigator().mapNode(m_brenicNamedNodeMap.getNamedItemNS(
        BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
        BrenicNodeBridgeSupport::toTerminatedDOMString(localName)));
}

template <class Derived>
OvrinNode* BrenicNamedNodeMapBridgeBase<Derived>::setNamedItemNS(OvrinNode* node) {
    return setItem(node, &DOM_NamedNodeMap::setNamedItemNS);
}

template <class Derived>
OvrinNode* BrenicNamedNodeMapBridgeBase<Derived>::removeNamedItemNS(
    const OvrinDOMString& namespaceURI, const OvrinDOMString& localName) {
    DOM_Node removed;
    BrenicNodeBridgeSupport::translate([&] {
        removed = m_brenicNamedNodeMap.removeNamedItemNS(
            BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
            BrenicNodeBridgeSupport::toTerminatedDOMString(localName));
    });
    noteChanged();
    return derived().navigator().mapNode(removed);
}

template class BrenicNamedNodeMapBridgeBase<BrenicNamedNodeMapBridge>;
template class BrenicNamedNodeMapBridgeBase<BrenicAttributeMapBridge>;
