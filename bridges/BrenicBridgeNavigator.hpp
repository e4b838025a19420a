#pragma once

// BrenicBridgeNavigator: a bridge node's owner document, relatives and index.
//
// Every bridge node, and the document bridge itself, has one navigator. It
// holds the five links of its node in the bridge tree (parent, previous and
// next sibling, first and last child) and the node's index in document
// order, and carries for its node every call that needs the document bridge:
// mapping between Brenic nodes and bridge nodes, the four child operations,
// cloning, text splitting, string pooling and the element lists.
//
// A link holds a bridge node, null (there is none), or the unresolved-link
// marker (not worked out yet). Navigators made with links on demand (mapping
// mode, and the document's own after destroyBridge) work an unresolved link
// out from the Brenic node on first use and keep it until the document's
// structure changes through the node interface; navigators made with
// explicit links (build mode) are only read by navigation, and the document
// bridge rewrites the links a modification affects. The owner element of an
// attribute is never stored: getOwnerElement asks the Brenic attribute while
// the parent link is the marker, which the document bridge leaves it as, so
// it is always right and never written by a reader.
//
// The navigator is never subclassed and has no virtual function: it costs
// its fields alone (56 bytes), with no vtable pointer.
//
// Ownership and lifetime: see BrenicDocumentBridge.hpp. The navigator owns
// nothing; every bridge's navigator lies in the bridge's slot of the
// document bridge's arena, right before the bridge (BrenicBridgeSlot), and
// never moves; the document bridge's own is a member of it.
// Thread-safety: a built thread-safe document: many readers at once;
// everything else: one thread at a time.

#include <cstddef>
#include <cstdint>

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/brenic/DOM_Text.hpp"

class BrenicDocumentBridge;
class NodeImpl;
class OvrinAttr;
class OvrinDOMString;
class OvrinElement;
class OvrinNode;
class OvrinNodeList;
class OvrinText;
class XMLMutex;

class BRENICLIAISON_EXPORT BrenicBridgeNavigator {
public:
    // The index of a navigator whose node has not been numbered.
    static constexpr unsigned long s_unsetIndex = 4294967295UL;

    // A navigator for a node of `ownerDocument`. With `linksOnDemand` every
    // link starts as the unresolved-link marker; otherwise every link starts
    // null and waits for the document bridge to set it. The index is unset.
    explicit BrenicBridgeNavigator(BrenicDocumentBridge* ownerDocument = nullptr,
                                   bool linksOnDemand = true);
    BrenicBridgeNavigator(const BrenicBridgeNavigator& other) = default;
    BrenicBridgeNavigator& operator=(const BrenicBridgeNavigator& other) = default;
    // Trivial: a slot of the bridge arena needs nothing done for it.
    ~BrenicBridgeNavigator() = default;

    // The unresolved-link marker: an address no node can have.
    static OvrinNode* unresolvedLink() { return reinterpret_cast<OvrinNode*>(std::uintptr_t(1)); }

    BrenicDocumentBridge* getOwnerDocument() const { return m_ownerDocument; }
    void setOwnerDocument(BrenicDocumentBridge* ownerDocument) { m_ownerDocument = ownerDocument; }

    unsigned long getIndex() const { return m_index; }
    void setIndex(unsigned long index) { m_index = static_cast<std::uint32_t>(index); }

    // The links as stored, the marker included.
    OvrinNode* getParentNode() const { return m_parentNode; }
    OvrinNode* getPreviousSibling() const { return m_previousSibling; }
    OvrinNode* getNextSibling() const { return m_nextSibling; }
    OvrinNode* getFirstChild() const { return m_firstChild; }
    OvrinNode* getLastChild() const { return m_lastChild; }
    void setParentNode(OvrinNode* node) { m_parentNode = node; }
    void setPreviousSibling(OvrinNode* node) { m_previousSibling = node; }
    void setNextSibling(OvrinNode* node) { m_nextSibling = node; }
    void setFirstChild(OvrinNode* node) { m_firstChild = node; }
    void setLastChild(OvrinNode* node) { m_lastChild = node; }

    // Whether the links are worked out on demand (and forgotten when the
    // document's structure changes) rather than set by the document bridge.
    bool hasLinksOnDemand() const { return m_structureStamp != 0; }
    // Makes the links explicit (all null) or on demand (all unresolved).
    void setLinksOnDemand(bool linksOnDemand);

    // The links of the node whose Brenic node is `node`: the stored link, or,
    // unresolved, the Brenic answer mapped to its bridge and stored. Once a
    // link is known, these allocate nothing and make no Brenic call.
    OvrinNode* getParentNode(const DOM_Node& node) const {
        return known(m_parentNode) ? m_parentNode : resolveParentNode(node);
    }
    OvrinNode* getPreviousSibling(const DOM_Node& node) const {
        return known(m_previousSibling) ? m_previousSibling : resolvePreviousSibling(node);
    }
    OvrinNode* getNextSibling(const DOM_Node& node) const {
        return known(m_nextSibling) ? m_nextSibling : resolveNextSibling(node);
    }
    OvrinNode* getFirstChild(const DOM_Node& node) const {
        return known(m_firstChild) ? m_firstChild : resolveFirstChild(node);
    }
    OvrinNode* getLastChild(const DOM_Node& node) const {
        return known(m_lastChild) ? m_lastChild : resolveLastChild(node);
    }

    // The owner element of the attribute `attr`: the parent link when it is
    // known, otherwise the Brenic attribute's owner element mapped, asked on
    // every call and never stored.
    OvrinElement* getOwnerElement(const DOM_Attr& attr) const;

    // Mapping through the owner document (see BrenicDocumentBridge).
    OvrinNode* mapNode(const DOM_Node& node) const;
    // The same for the Brenic node of implementation pointer `node` (null
    // for null), for callers that hold no handle.
    OvrinNode* mapNodeImpl(NodeImpl* node) const;
    OvrinAttr* mapNode(const DOM_Attr& attr) const;
    DOM_Node mapNode(const OvrinNode* node) const;
    DOM_Attr mapNode(const OvrinAttr* attr) const;

    // The child operations of the node whose Brenic node is `node`. A bridge
    // argument of another document fails with WRONG_DOCUMENT_ERR before the
    // Brenic tree is touched; a Brenic refusal comes out as a
    // BrenicDOMException with the translated code and changes nothing. After
    // a change the bridge tree matches the Brenic tree again.
    OvrinNode* insertBefore(DOM_Node& node, OvrinNode* newChild, OvrinNode* refChild) const;
    OvrinNode* replaceChild(DOM_Node& node, OvrinNode* newChild, OvrinNode* oldChild) const;
    OvrinNode* removeChild(DOM_Node& node, OvrinNode* oldChild) const;
    OvrinNode* appendChild(DOM_Node& node, OvrinNode* newChild) const;

    // A bridged copy of `node` (whose Brenic node is `brenicNode`), with no
    // parent, made by the owner document.
    OvrinNode* cloneNode(const OvrinNode* node, const DOM_Node& brenicNode, bool deep) const;

    // Splits the Brenic text node at `offset` and returns the bridge of the
    // new node that holds the rest, placed as its next sibling.
    OvrinText* splitText(DOM_Text& text, unsigned int offset) const;

    // The owner document's pooled string with the code units of `string`;
    // valid until the document clears its pool or is destroyed.
    const OvrinDOMString& getPooledString(const DOMString& string) const;
    // The same for units borrowed from the Brenic document (a view of a
    // node's name, value or data): they are pooled at once, so the getters
    // that use this take no reference on the Brenic document.
    // Values go through the owner document's table by storage (see
    // BrenicDocumentBridge::getPooledValue).
    const OvrinDOMString& getPooledString(DOMStringView string) const;
    // The same for a name view of DOM_Node (node name, namespace URI,
    // prefix, local name), whose units stay put while the document lives:
    // the owner document may find it by address.
    const OvrinDOMString& getPooledName(DOMStringView name) const;
    // The pooled string of a value view straight from the pool, for a
    // bridge that keeps its pooled value itself (BrenicPooledValue).
    const OvrinDOMString& getPooledValue(DOMStringView value) const;
    // The Brenic document's change count (DOM_Document::getChangeCount).
    std::uint64_t getChangeCount() const;

    // The live list of the elements below `element` with the tag name, or
    // with the namespace URI and local name; the same list for the same
    // arguments, owned by the owner document.
    OvrinNodeList* getElementsByTagName(const DOM_Element& element,
                                        const OvrinDOMString& name) const;
    OvrinNodeList* getElementsByTagNameNS(const DOM_Element& element,
                                          const OvrinDOMString& namespaceURI,
                                          const OvrinDOMString& localName) const;

    // What the collections of the node ask of the owner document: the lock
    // of its Brenic lists (null unless it is thread-safe; see
    // BrenicDocumentBridge::getCollectionMutex), and, while it is indexed,
    // the attribute bridges that its build walks recorded (null otherwise).
    XMLMutex* getCollectionMutex() const;
    OvrinNode* const* getBuiltAttributes() const;

    // What a node bridge reports after a Brenic call of its own succeeded,
    // so that the bridge tree follows: a value set (an attribute's children
    // are replaced), an element's attributes changed (one may have been
    // added, removed or given a new value), a subtree normalised.
    void noteValueChanged(const DOM_Node& node) const;
    void noteAttributesChanged(const DOM_Element& element) const;
    void noteSubtreeChanged(const DOM_Node& node) const;

private:
    // Known: neither the marker nor a link forgotten by a structure change.
    // Navigators with explicit links carry the stamp 0 and skip the check.
    bool known(OvrinNode* link) const {
        return link != unresolvedLink() && (m_structureStamp == 0 || isCurrent());
    }
    // Whether the links on demand were worked out since the last structure
    // change; if not, forgets them.
    bool isCurrent() const;
    // Brings the stamp of links on demand up to date before a link is stored.
    void syncStamp() const;

    OvrinNode* resolveParentNode(const DOM_Node& node) const;
    OvrinNode* resolvePreviousSibling(const DOM_Node& node) const;
    OvrinNode* resolveNextSibling(const DOM_Node& node) const;
    OvrinNode* resolveFirstChild(const DOM_Node& node) const;
    OvrinNode* resolveLastChild(const DOM_Node& node) const;

    BrenicDocumentBridge* m_ownerDocument;
    mutable OvrinNode* m_parentNode;
    mutable OvrinNode* m_previousSibling;
    mutable OvrinNode* m_nextSibling;
    mutable OvrinNode* m_firstChild;
    mutable OvrinNode* m_lastChild;
    // Held in 32 bits: the unset value is the largest index.
    std::uint32_t m_index;
    // 0 for explicit links; otherwise the owner document's structure stamp
    // when the links on demand were last known to be current.
    mutable std::uint32_t m_structureStamp;
};
