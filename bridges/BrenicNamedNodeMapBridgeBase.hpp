#pragma once

// BrenicNamedNodeMapBridgeBase<Derived>: what every named node map bridge
// does, once, over how the derived class finds its owner's navigator and
// owner element (navigator() and ownerElement(), which it lets this base
// call). The two uses, BrenicNamedNodeMapBridge (the maps of a document
// type, with both stored) and BrenicAttributeMapBridge (an element's
// attributes, with both found from the map's place in the element), are
// instantiated once, in the library.
//
// A Brenic named node map (an element's attributes,
// a document type's entities or notations) presented as an OvrinNamedNodeMap.
//
// The map is live: every call asks the Brenic map and turns each node it
// gives into its bridge through the navigator of the map's owner. The set
// and remove operations report a Brenic refusal as a BrenicDOMException with
// the translated code; a null node, or one of another document, fails with
// WRONG_DOCUMENT_ERR before the Brenic map is touched. When the map belongs
// to an element (the third constructor argument), a successful set or remove
// tells the document that the element's attributes changed, so that the
// bridge tree follows. The build walk records where the bridges of an
// element's attributes stand, in order, in the document bridge; while the
// document's structure has not changed since (isIndexed), item() reads them
// there instead of looking each Brenic attribute up in the node map.
//
// Ownership and lifetime: see BrenicDocumentBridge.hpp. A map is a member of
// its owner bridge and dies with it.
// Thread-safety: a built thread-safe document: many readers at once;
// everything else: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "brenicliaison_export.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_Node.hpp"

template <class Derived>
class BrenicNamedNodeMapBridgeBase : public OvrinNamedNodeMap {
public:
    BrenicNamedNodeMapBridgeBase(const BrenicNamedNodeMapBridgeBase&) = delete;
    BrenicNamedNodeMapBridgeBase& operator=(const BrenicNamedNodeMapBridgeBase&) = delete;
    ~BrenicNamedNodeMapBridgeBase() override;

    // Returns the bridge of the node replaced, or null.
    OvrinNode* setNamedItem(OvrinNode* node) override;
    OvrinNode* item(unsigned int index) const override;
    // Names are taken up to their first 0 code unit.
    OvrinNode* getNamedItem(const OvrinDOMString& name) const override;
    unsigned int getLength() const override;
    // Returns the bridge of the node removed.
    OvrinNode* removeNamedItem(const OvrinDOMString& name) override;
    OvrinNode* getNamedItemNS(const OvrinDOMString& namespaceURI,
                              const OvrinDOMString& localName) const override;
    OvrinNode* setNamedItemNS(OvrinNode* node) override;
    OvrinNode* removeNamedItemNS(const OvrinDOMString& namespaceURI,
                                 const OvrinDOMString& localName) override;

    // Called by the build walk: the bridges of this element's `count`
    // attributes stand from `first` on in the document bridge's list of
    // built attributes.
    void recordBuiltItems(std::size_t first, std::size_t count);

protected:
    explicit BrenicNamedNodeMapBridgeBase(DOM_NamedNodeMap brenicNamedNodeMap)
        : m_brenicNamedNodeMap(std::move(brenicNamedNodeMap)) {}

private:
    const Derived& derived() const { return static_cast<const Derived&>(*this); }
    void noteChanged() const;
    // setNamedItem or setNamedItemNS, by the Brenic map's operation `set`.
    OvrinNode* setItem(OvrinNode* node, DOM_Node (DOM_NamedNodeMap::*set)(const DOM_Node&));

    // No built attributes recorded (maps of document types, elements made
    // apart from a build walk, or more attributes than the fields hold).
    static constexpr std::uint32_t kNoBuiltItems = UINT32_MAX;

    DOM_NamedNodeMap m_brenicNamedNodeMap;
    std::uint32_t m_builtFirst = kNoBuiltItems;
    std::uint32_t m_builtCount = 0;
};

class BrenicNamedNodeMapBridge;
class BrenicAttributeMapBridge;
extern template class BRENICLIAISON_EXPORT BrenicNamedNodeMapBridgeBase<BrenicNamedNodeMapBridge>;
extern template class BRENICLIAISON_EXPORT BrenicNamedNodeMapBridgeBase<BrenicAttributeMapBridge>;
