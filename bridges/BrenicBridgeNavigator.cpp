#include "bridges/BrenicBridgeNavigator.hpp"

#include <cassert>

#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinText.hpp"

// The body calls setLinksOnDemand, which may ask the owner for its structure stamp, so a non-null
// owner must already be able to answer when the navigator is made.
BrenicBridgeNavigator::BrenicBridgeNavigator(BrenicDocumentBridge* ownerDocument,
                                             bool linksOnDemand)
    : m_ownerDocument(ownerDocument),
      m_parentNode(nullptr),
      m_previousSibling(nullptr),
      m_nextSibling(nullptr),
      m_firstChild(nullptr),
      m_lastChild(nullptr),
      m_index(static_cast<std::uint32_t>(s_unsetIndex)),
      m_structureStamp(0) {
    setLinksOnDemand(linksOnDemand);
}

// Resets all five links, so links set earlier are lost; the index and the owner stay.
void BrenicBridgeNavigator::setLinksOnDemand(bool linksOnDemand) {
    OvrinNode* const link = linksOnDemand ? unresolvedLink() : nullptr;
    m_parentNode = link;
    m_previousSibling = link;
    m_nextSibling = link;
    m_firstChild = link;
    m_lastChild = link;
    if (!linksOnDemand) {
        m_structureStamp = 0;
    } else {
        // A navigator without a document never sees a structure change.
        m_structureStamp = m_ownerDocument != nullptr ? m_ownerDocument->getStructureStamp() : 1;
    }
}

// One stamp covers all five links, so they are forgotten together. With stamp 5 here and 6 in the
// document, every link becomes the marker, the stamp becomes 6 and the answer is false. The next
// call answers true, and it is then the marker test in known that sends the reader to the Brenic
// node.
bool BrenicBridgeNavigator::isCurrent() const {
    const std::uint32_t stamp =
        m_ownerDocument != nullptr ? m_ownerDocument->getStructureStamp() : m_structureStamp;
    if (stamp == m_structureStamp) {
        return true;
    }
    // Links worked out before the last structure change may be wrong now.
    m_parentNode = unresolvedLink();
    m_previousSibling = unresolvedLink();
    m_nextSibling = unresolvedLink();
    m_firstChild = unresolvedLink();
    m_lastChild = unresolvedLink();
    m_structureStamp = stamp;
    return false;
}

void BrenicBridgeNavigator::syncStamp() const {
    // A link stored now is stamped with the current structure; the other
    // links are forgotten if they are older.
    if (m_structureStamp != 0) {
        // Called for its effect, not its answer. The guard protects explicit links: with stamp 0
        // the comparison would fail against a nonzero document stamp, wipe the links and switch
        // the navigator to on demand.
        isCurrent();
    }
}

OvrinNode* BrenicBridgeNavigator::resolveParentNode(const DOM_Node& node) const {
    // The stamp is brought up to date before the link is stored; done afterwards, it could reset
    // the new link to the marker.
    syncStamp();
    OvrinNode* const result = mapNode(node.getParentNode());
    // A stored marker would read as unresolved, and every later call would look the link up again.
    assert(result != unresolvedLink());
    m_parentNode = result;
    return result;
}

OvrinNode* BrenicBridgeNavigator::resolvePreviousSibling(const DOM_Node& node) const {
    syncStamp();
    OvrinNode* const result = mapNode(node.getPreviousSibling());
    assert(result != unresolvedLink());
    // A null result is stored too and counts as known, so a first child does not ask Brenic again
    // until the structure changes.
    m_previousSibling = result;
    return result;
}

OvrinNode* BrenicBridgeNavigator::resolveNextSibling(const DOM_Node& node) const {
    syncStamp();
    OvrinNode* const result = mapNode(node.getNextSibling());
    assert(result != unresolvedLink());
    m_nextSibling = result;
    return result;
}

OvrinNode* BrenicBridgeNavigator::resolveFirstChild(const DOM_Node& node) const {
    syncStamp();
    OvrinNode* const result = mapNode(node.getFirstChild());
    assert(result != unresolvedLink());
    m_firstChild = result;
    return result;
}

OvrinNode* BrenicBridgeNavigator::resolveLastChild(const DOM_Node& node) const {
    syncStamp();
    OvrinNode* const result = mapNode(node.getLastChild());
    assert(result != unresolvedLink());
    m_lastChild = result;
    return result;
}

// Tests the raw link without the stamp check, and stores nothing, so concurrent readers do not
// write here. The cast relies on the parent link of an attribute, when set, being an element or
// null.
OvrinElement* BrenicBridgeNavigator::getOwnerElement(const DOM_Attr& attr) const {
    if (m_parentNode != unresolvedLink()) {
        return static_cast<OvrinElement*>(m_parentNode);
    }
    return m_ownerDocument->mapNode(attr.getOwnerElement());
}

// Requires an owner document, as do the other forwarding methods below, apart from
// getCollectionMutex and getBuiltAttributes, which accept its absence.
OvrinNode* BrenicBridgeNavigator::mapNode(const DOM_Node& node) const {
    return m_ownerDocument->mapNode(node);
}

OvrinNode* BrenicBridgeNavigator::mapNodeImpl(NodeImpl* node) const {
    return m_ownerDocument->mapNode(node);
}

OvrinAttr* BrenicBridgeNavigator::mapNode(const DOM_Attr& attr) const {
    return m_ownerDocument->mapNode(attr);
}

DOM_Node BrenicBridgeNavigator::mapNode(const OvrinNode* node) const {
    return m_ownerDocument->mapNode(node);
}

DOM_Attr BrenicBridgeNavigator::mapNode(const OvrinAttr* attr) const {
    return m_ownerDocument->mapNode(attr);
}

// Passes this navigator along with the Brenic node, so the document bridge has the parent's own
// links at hand when it updates the tree.
OvrinNode* BrenicBridgeNavigator::insertBefore(DOM_Node& node, OvrinNode* newChild,
                                               OvrinNode* refChild) const {
    return m_ownerDocument->insertChild(node, *this, newChild, refChild);
}

OvrinNode* BrenicBridgeNavigator::replaceChild(DOM_Node& node, OvrinNode* newChild,
                                               OvrinNode* oldChild) const {
    return m_ownerDocument->replaceChildOf(node, *this, newChild, oldChild);
}

OvrinNode* BrenicBridgeNavigator::removeChild(DOM_Node& node, OvrinNode* oldChild) const {
    return m_ownerDocument->removeChildOf(node, *this, oldChild);
}

OvrinNode* BrenicBridgeNavigator::appendChild(DOM_Node& node, OvrinNode* newChild) const {
    // The null reference child means insertion at the end.
    return m_ownerDocument->insertChild(node, *this, newChild, nullptr);
}

OvrinNode* BrenicBridgeNavigator::cloneNode(const OvrinNode* node, const DOM_Node& brenicNode,
                                            bool deep) const {
    return m_ownerDocument->internalCloneNode(node, brenicNode, deep);
}

OvrinText* BrenicBridgeNavigator::splitText(DOM_Text& text, unsigned int offset) const {
    return m_ownerDocument->splitTextOf(text, offset);
}

// The argument may be a temporary, such as a flattened attribute value, so it does not go through
// the by-storage table that the view overload uses.
const OvrinDOMString& BrenicBridgeNavigator::getPooledString(const DOMString& string) const {
    return m_ownerDocument->getPooledString(string.rawBuffer(), string.length());
}

const OvrinDOMString& BrenicBridgeNavigator::getPooledString(DOMStringView string) const {
    return m_ownerDocument->getPooledValue(string.rawBuffer(), string.length());
}

const OvrinDOMString& BrenicBridgeNavigator::getPooledName(DOMStringView name) const {
    return m_ownerDocument->getPooledName(name.rawBuffer(), name.length());
}

const OvrinDOMString& BrenicBridgeNavigator::getPooledValue(DOMStringView value) const {
    return m_ownerDocument->getPooledString(value.rawBuffer(), value.length());
}

std::uint64_t BrenicBridgeNavigator::getChangeCount() const {
    return m_ownerDocument->m_brenicDocument.getChangeCount();
}

XMLMutex* BrenicBridgeNavigator::getCollectionMutex() const {
    return m_ownerDocument != nullptr ? m_ownerDocument->getCollectionMutex() : nullptr;
}

// The class-qualified call is bound statically, so an override of isIndexed in a derived class
// would not be consulted.
OvrinNode* const* BrenicBridgeNavigator::getBuiltAttributes() const {
    // One call for the map bridge's item: the index flag is read in place.
    return m_ownerDocument != nullptr && m_ownerDocument->BrenicDocumentBridge::isIndexed()
               ? m_ownerDocument->getBuiltAttributes()
               : nullptr;
}

OvrinNodeList* BrenicBridgeNavigator::getElementsByTagName(const DOM_Element& element,
                                                           const OvrinDOMString& name) const {
    return m_ownerDocument->getElementsByTagName(element, name);
}

OvrinNodeList* BrenicBridgeNavigator::getElementsByTagNameNS(
    const DOM_Element& element, const OvrinDOMString& namespaceURI,
    const OvrinDOMString& localName) const {
    return m_ownerDocument->getElementsByTagNameNS(element, namespaceURI, localName);
}

// Call this after the Brenic change has succeeded, as BrenicAttrBridge::setValue does; the
// document bridge needs the new state to follow it.
void BrenicBridgeNavigator::noteValueChanged(const DOM_Node& node) const {
    m_ownerDocument->noteValueChanged(node);
}

void BrenicBridgeNavigator::noteAttributesChanged(const DOM_Element& element) const {
    m_ownerDocument->noteAttributesChanged(element);
}

void BrenicBridgeNavigator::noteSubtreeChanged(const DOM_Node& node) const {
    m_ownerDocument->noteSubtreeChanged(node);
}
