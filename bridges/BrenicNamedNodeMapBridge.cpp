#include "bridges/BrenicNamedNodeMapBridge.hpp"

#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicDOMException.hpp"
#include "bridges/BrenicDOM_ElementHack.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Element.hpp"

BrenicNamedNodeMapBridge::BrenicNamedNodeMapBridge(const DOM_NamedNodeMap& brenicNamedNodeMap,
                                                   const BrenicBridgeNavigator& navigator,
                                                   const DOM_Node& ownerElement)
    : m_brenicNamedNodeMap(brenicNamedNodeMap),
      m_navigator(navigator),
      m_ownerElement(ownerElement) {}

BrenicNamedNodeMapBridge::~BrenicNamedNodeMapBridge() = default;

void BrenicNamedNodeMapBridge::noteChanged() const {
    if (!m_ownerElement.isNull()) {
        m_navigator.noteAttributesChanged(DOM_Element(m_ownerElement));
    }
}

OvrinNode* BrenicNamedNodeMapBridge::setNamedItem(OvrinNode* node) {
    const DOM_Node brenicNode = m_navigator.mapNode(static_cast<const OvrinNode*>(node));
    if (brenicNode.isNull()) {
        throw BrenicDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    DOM_Node replaced;
    BrenicNodeBridgeSupport::translate(
        [&] { replaced = m_brenicNamedNodeMap.setNamedItem(brenicNode); });
    noteChanged();
    return m_navigator.mapNode(replaced);
}

OvrinNode* BrenicNamedNodeMapBridge::item(unsigned int index) const {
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
        if (OvrinNode* const* const built = m_navigator.getBuiltAttributes()) {
            return index < m_builtCount ? built[m_builtFirst + index] : nullptr;
        }
    }
    if (m_navigator.getCollectionMutex() != nullptr) {
        if (!m_ownerElement.isNull()) {
            return m_navigator.mapNodeImpl(
                BrenicDOM_ElementHack::getAttributeImpl(m_ownerElement, index));
        }
        const DOM_NamedNodeMap map(m_brenicNamedNodeMap);
        return m_navigator.mapNode(map.item(index));
    }
    return m_navigator.mapNode(m_brenicNamedNodeMap.item(index));
}

void BrenicNamedNodeMapBridge::recordBuiltItems(std::size_t first, std::size_t count) {
    if (first + count < kNoBuiltItems) {
        m_builtFirst = static_cast<std::uint32_t>(first);
        m_builtCount = static_cast<std::uint32_t>(count);
    }
}

OvrinNode* BrenicNamedNodeMapBridge::getNamedItem(const OvrinDOMString& name) const {
    return m_navigator.mapNode(
        m_brenicNamedNodeMap.getNamedItem(BrenicNodeBridgeSupport::toTerminatedDOMString(name)));
}

unsigned int BrenicNamedNodeMapBridge::getLength() const {
    // As item() reads them: the recorded run of a built element answers
    // without reading the Brenic element, which a walk that asks every
    // element for its attributes would otherwise bring into the cache.
    if (m_builtFirst != kNoBuiltItems && m_navigator.getBuiltAttributes() != nullptr) {
        return m_builtCount;
    }
    return m_brenicNamedNodeMap.getLength();
}

OvrinNode* BrenicNamedNodeMapBridge::removeNamedItem(const OvrinDOMString& name) {
    DOM_Node removed;
    BrenicNodeBridgeSupport::translate([&] {
        removed = m_brenicNamedNodeMap.removeNamedItem(
            BrenicNodeBridgeSupport::toTerminatedDOMString(name));
    });
    noteChanged();
    return m_navigator.mapNode(removed);
}

OvrinNode* BrenicNamedNodeMapBridge::getNamedItemNS(const OvrinDOMString& namespaceURI,
                                                    const OvrinDOMString& localName) const {
    return m_navigator.mapNode(m_brenicNamedNodeMap.getNamedItemNS(
        BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
        BrenicNodeBridgeSupport::toTerminatedDOMString(localName)));
}

OvrinNode* BrenicNamedNodeMapBridge::setNamedItemNS(OvrinNode* node) {
    const DOM_Node brenicNode = m_navigator.mapNode(static_cast<const OvrinNode*>(node));
    if (brenicNode.isNull()) {
        throw BrenicDOMException(OvrinDOMException::WRONG_DOCUMENT_ERR);
    }
    DOM_Node replaced;
    BrenicNodeBridgeSupport::translate(
        [&] { replaced = m_brenicNamedNodeMap.setNamedItemNS(brenicNode); });
    noteChanged();
    return m_navigator.mapNode(replaced);
}

OvrinNode* BrenicNamedNodeMapBridge::removeNamedItemNS(const OvrinDOMString& namespaceURI,
                                                       const OvrinDOMString& localName) {
    DOM_Node removed;
    BrenicNodeBridgeSupport::translate([&] {
        removed = m_brenicNamedNodeMap.removeNamedItemNS(
            BrenicNodeBridgeSupport::toTerminatedDOMString(namespaceURI),
            BrenicNodeBridgeSupport::toTerminatedDOMString(localName));
    });
    noteChanged();
    return m_navigator.mapNode(removed);
}
