#pragma once

// BrenicDocumentBridge: one Brenic document presented as an OvrinDocument,
// and the owner of everything that presents it.
//
// A document bridge works in one of two modes. In build mode (the build flag
// or the thread-safe flag) it walks the Brenic tree once and makes a bridge
// node for every node there is: the tree nodes, every attribute and its
// children, and the entities (with their subtrees) and notations of the
// document type; it links their navigators explicitly and numbers the
// document 1 and the document type, its entities, the elements, their
// attributes and the other tree nodes from 2 in document order (the
// children of attributes and entities and the notations get 0). Navigation
// of a built document then only reads: it creates no bridge and writes no
// link. In mapping mode only the document exists at first; a bridge node is
// made, with index 0, the first time its Brenic node is mapped, and its
// navigator works its links out on demand.
//
// Every bridge node is entered in the node map, which also leads back from a
// bridge to its Brenic node in constant time. Modifications through the node
// interface keep the bridge true in both modes: the child operations, the
// attribute and value setters, normalize, splitText, the named map
// operations and the factories update the links they affect (build mode) or
// make the links on demand be worked out again (mapping mode), and bridge
// every Brenic node they bring into being. A structural change makes
// isIndexed() false until rebuildBridge(). Modifying the Brenic document
// directly, behind the bridge, leaves the bridge stale: rebuildBridge() is
// the remedy.
//
// Ownership and lifetime, for the whole bridge layer: the document bridge
// owns every bridge object of its document. Every bridge node but the
// document lives in a slot of its one bridge arena (BrenicBridgeArena), the
// slot holding the bridge's navigator and, right after it, the bridge,
// slots of every kind one after another in the order they were made; the
// three allocators are typed views of that arena. Element lists belong to
// its named node list caches. A bridge never frees another, and nothing is
// freed one node at a time. Every bridge node, navigator and list pointer
// stays valid until destroyBridge(), rebuildBridge() or the document
// bridge's destruction; every pooled string a bridge returns by reference
// stays valid until destroyBridge() clears the pool or the document bridge
// is destroyed. The document bridge holds a handle of its Brenic document
// and releases it last, after every bridge has released its own.
//
// Bytes per Brenic node of a built document (x86-64, glibc), as sizeof and
// the containers give them. Every bridge node has a slot in the arena: its
// navigator (56: the owner, five links, the 32-bit index and the stamp of
// links on demand; no vtable), then its bridge; and one association in the
// node map (about 16: the key and the bridge, 32 to a B+tree node of the
// map's own chunks; the navigator is found at its fixed place before the
// bridge, not stored). The bridges:
//
//   element               56  vtable, handle, child list (16: vtable, a
//                             Brenic list handle of 8), attribute map
//                             (24: vtable, a Brenic map handle of 8, the
//                             built run)                                 -> 128
//   attribute             48  vtable, handle, child list (16), the kept
//                             value (16: BrenicPooledValue); plus its
//                             place in the list of built attributes (8)  -> 128
//   text of an attribute  32  its value child, bridged so that navigation
//                             of a built document makes nothing          -> 104
//   text, comment, CDATA  32  vtable, handle, the kept value (16)        -> 104
//   PI                    16  vtable, handle                             ->  88
//
// The kept value departs from a bridge that only reads through to its
// Brenic node: a text, CDATA, comment or attribute bridge keeps its pooled
// value and the Brenic document's change count it was pooled at, so that a
// value read again costs no read of the Brenic node and no lookup by
// storage address (whose table piled storages that lie a few bytes apart
// into long probe runs); any change of the Brenic document makes the next
// read pool the value again.
//
// A bridge keeps no reference to its navigator: it finds it at the fixed
// place before itself (BrenicBridgeSlot); an element's child list and
// attribute map, and the child list of the other kinds, find their bridge
// from their own fixed places in it (BrenicMemberNodeListBridge,
// BrenicAttributeMapBridge) and keep nothing but their Brenic handle. So an
// element with one attribute and one text child costs 128 + 232 + 104
// bytes, 116 for each of its four Brenic nodes. The arena's chunks grow from 1 KB
// to 64 KB; a bridge of `<r/>` alone holds about 21 KB of heap as the bridge
// benchmark measures it: the first chunk, the map's first node and the
// pool's first tables among it. Strings cost nothing until they are read
// (see getPooledValue).
//
// The layout is chosen for what a walk pays (docs/architecture.md, "The
// layout"): each navigator in its bridge's slot, with no vtable and no
// reference to it stored (BrenicBridgeSlot); one arena for the bridges of
// every kind in the order they are made (BrenicBridgeArena, with the
// allocators as its typed views); the node map as a B+tree in chunks of its
// own, appending in constant time (BrenicNodeAddressTree).
//
// The class is one object, but its sources are split by concern:
// BrenicDocumentBridge.cpp (construction, modes, teardown, the document's own
// node operations and lookups), ...BuildWalker.cpp (the build walk),
// ...Mapping.cpp (mapping and the creation of bridges), ...Strings.cpp
// (pooled strings), ...Links.cpp (keeping the links true after
// modifications), ...ElementLists.cpp (the element-list caches) and
// ...Factories.cpp (the factories).
//
// Thread-safety: a built thread-safe document: many readers at once (its
// pool and its element lists lock); everything else, modifications and
// every use of a mapping-mode document included: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "allocation/BrenicAttributeBridgeAllocator.hpp"
#include "allocation/BrenicBridgeArena.hpp"
#include "allocation/BrenicElementBridgeAllocator.hpp"
#include "allocation/BrenicTextBridgeAllocator.hpp"
#include "brenicliaison_export.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicNodeListBridge.hpp"
#include "document/BrenicToOvrinNodeMap.hpp"
#include "document/BrenicTreeWalker.hpp"
#include "interface/OvrinDocument.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_CDATASection.hpp"
#include "platform/brenic/DOM_Comment.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentFragment.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_EntityReference.hpp"
#include "platform/brenic/DOM_NodeCursor.hpp"
#include "platform/brenic/DOM_Notation.hpp"
#include "platform/brenic/DOM_ProcessingInstruction.hpp"
#include "platform/brenic/DOM_Text.hpp"
#include "platform/brenic/XMLMutex.hpp"

class BrenicAttrBridge;
class BrenicCDATASectionBridge;
class BrenicCommentBridge;
class BrenicDOMImplementationBridge;
class BrenicDocumentFragmentBridge;
class BrenicDocumentNamedNodeListCache;
class BrenicDocumentTypeBridge;
class BrenicElementBridge;
class BrenicElementNamedNodeListCache;
class BrenicEntityBridge;
class BrenicEntityReferenceBridge;
class BrenicNotationBridge;
class BrenicProcessingInstructionBridge;
class BrenicTextBridge;
class NodeImpl;
class OvrinDOMStringPool;

class BRENICLIAISON_EXPORT BrenicDocumentBridge : public OvrinDocument {
public:
    // Wraps `brenicDocument` with the number `number`. Mapping mode when
    // both flags are false, build mode otherwise; `threadSafe` also selects
    // the locking string pool and the locks of the element lists. An
    // exception while building passes on, and no document bridge results.
    BrenicDocumentBridge(const DOM_Document& brenicDocument, unsigned long number, bool threadSafe,
                         bool buildBridge);
    BrenicDocumentBridge(const BrenicDocumentBridge&) = delete;
    BrenicDocumentBridge& operator=(const BrenicDocumentBridge&) = delete;
    ~BrenicDocumentBridge() override;

    // A document bridge made with new (as the liaison makes every one) gets
    // an address that none of the tens of thousands of document bridges
    // made before it had (BrenicUniqueAddressAllocator states the
    // quarantine exactly): a pointer to a destroyed document names no later
    // one until that many documents were made after it, so destroying or
    // looking up a document twice within that window never reaches another.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

    // OvrinNode. Strings are pooled (valid as the header says).
    const OvrinDOMString& getNodeName() const override;
    const OvrinDOMString& getNodeValue() const override;
    NodeType getNodeType() const override;
    OvrinNode* getParentNode() const override;
    const OvrinNodeList* getChildNodes() const override;
    OvrinNode* getFirstChild() const override;
    OvrinNode* getLastChild() const override;
    OvrinNode* getPreviousSibling() const override;
    OvrinNode* getNextSibling() const override;
    const OvrinNamedNodeMap* getAttributes() const override;
    OvrinDocument* getOwnerDocument() const override;
    // A new document bridge (number 4294967295, thread-safe, built) around a
    // copy of the Brenic document; the caller owns it.
    OvrinNode* cloneNode(bool deep) const override;
    OvrinNode* insertBefore(OvrinNode* newChild, OvrinNode* refChild) override;
    OvrinNode* replaceChild(OvrinNode* newChild, OvrinNode* oldChild) override;
    OvrinNode* removeChild(OvrinNode* oldChild) override;
    OvrinNode* appendChild(OvrinNode* newChild) override;
    bool hasChildNodes() const override;
    void setNodeValue(const OvrinDOMString& nodeValue) override;
    void normalize() override;
    bool supports(const OvrinDOMString& feature, const OvrinDOMString& version) const override;
    const OvrinDOMString& getNamespaceURI() const override;
    const OvrinDOMString& getPrefix() const override;
    const OvrinDOMString& getLocalName() const override;
    void setPrefix(const OvrinDOMString& prefix) override;
    // True while every bridge node carries its index in document order: from
    // a build until the first structural change or destroyBridge().
    bool isIndexed() const override;
    unsigned long getIndex() const override;

    // OvrinDocument. Each factory makes a Brenic node and its bridge, which
    // can at once be inserted with the child operations of this document's
    // nodes; a Brenic refusal comes out as a BrenicDOMException with the
    // translated code. Names and data are taken up to their first 0 unit.
    OvrinElement* createElement(const OvrinDOMString& tagName) override;
    OvrinDocumentFragment* createDocumentFragment() override;
    OvrinText* createTextNode(const OvrinDOMString& data) override;
    OvrinComment* createComment(const OvrinDOMString& data) override;
    OvrinCDATASection* createCDATASection(const OvrinDOMString& data) override;
    OvrinProcessingInstruction* createProcessingInstruction(const OvrinDOMString& target,
                                                            const OvrinDOMString& data) override;
    OvrinAttr* createAttribute(const OvrinDOMString& name) override;
    OvrinEntityReference* createEntityReference(const OvrinDOMString& name) override;
    // The bridge of the Brenic document type, whenever there is one.
    OvrinDocumentType* getDoctype() const override;
    OvrinDOMImplementation* getImplementation() const override;
    OvrinElement* getDocumentElement() const override;
    // Live lists, the same one for the same name, owned by the document.
    OvrinNodeList* getElementsByTagName(const OvrinDOMString& tagName) const override;
    // Always throws BrenicDOMException(NOT_SUPPORTED_ERR).
    OvrinNode* importNode(OvrinNode* importedNode, bool deep) override;
    OvrinElement* createElementNS(const OvrinDOMString& namespaceURI,
                                  const OvrinDOMString& qualifiedName) override;
    OvrinAttr* createAttributeNS(const OvrinDOMString& namespaceURI,
                                 const OvrinDOMString& qualifiedName) override;
    OvrinNodeList* getElementsByTagNameNS(const OvrinDOMString& namespaceURI,
                                          const OvrinDOMString& localName) const override;
    OvrinElement* getElementById(const OvrinDOMString& elementId) const override;
    unsigned long getNumber() const override;

    // A copy of the handle of the Brenic document.
    DOM_Document getBrenicDocument() const;

    // Builds the bridge tree over the current Brenic tree and enters build
    // mode; expects no bridge node but the document's own.
    void buildBridgeNodes();
    // Destroys every bridge node, navigator and list but the document's own
    // (each bridge releasing its Brenic handle) and clears the pool; their
    // memory is given back or kept for the next build, so that building
    // again and again holds no more than one build. The document is then in
    // mapping mode and works.
    void destroyBridge();
    // destroyBridge(), then buildBridgeNodes(): every bridge made anew.
    void rebuildBridge();

    // Destroys the bridge in the slot of the bridge arena at `slot` and
    // returns the slot's size (the destroyer of every document's arena).
    static std::size_t destroyBridgeSlot(void* slot);

    // From a Brenic node to its bridge: the bridge in the node map; else, in
    // mapping mode, a new bridge; else null. A null handle gives null; a node
    // of another document throws OvrinDOMException(WRONG_DOCUMENT_ERR).
    OvrinNode* mapNode(const DOM_Node& node) const;
    OvrinElement* mapNode(const DOM_Element& element) const;
    OvrinAttr* mapNode(const DOM_Attr& attr) const;
    // From a bridge node back to its Brenic node, in constant time. Null
    // gives a null handle; a bridge not of this document throws
    // OvrinDOMException(WRONG_DOCUMENT_ERR).
    DOM_Node mapNode(const OvrinNode* node) const;
    DOM_Attr mapNode(const OvrinAttr* attr) const;
    NodeImpl* mapNodeToImpl(const OvrinNode* node) const;

    // The pooled string with the given content.
    const OvrinDOMString& getPooledString(const OvrinDOMString& string) const;
    const OvrinDOMString& getPooledString(const OvrinDOMChar* units, unsigned int count) const;
    // The same for units that stay put and unchanged while the Brenic
    // document lives (its interned names, or static text): a document that
    // is not shared between threads remembers the pooled string of recent
    // ones by address, in a small table, so a name asked for again skips the
    // pool's hashing and comparison.
    const OvrinDOMString& getPooledName(const OvrinDOMChar* units, unsigned int count) const;
    // The same for units borrowed from a node of the Brenic document (its
    // value or data): a document that is not shared between threads keeps,
    // for each storage it has pooled, the pooled string it made and the
    // Brenic document's change count at the time. While the document is
    // unchanged, a value read again costs a lookup by address and no
    // hashing or comparison of its units; any change of the Brenic document
    // makes the next read of each storage go to the pool once more.
    //
    // The pool keeps every string it hands out until destroyBridge(), and
    // the table one entry (24 bytes) for each storage read: a document whose
    // values are edited again and again grows by the new value's pooled
    // string and, for new storage, one entry per edit that is read back.
    const OvrinDOMString& getPooledValue(const OvrinDOMChar* units, unsigned int count) const;

    // The lock under which the Brenic lists of a thread-safe document are
    // used; null in a document that is not thread-safe.
    XMLMutex* getCollectionMutex() const { return m_threadSafe ? &m_collectionMutex : nullptr; }

    // The list of attributes the build walks recorded, each element's in a
    // run (see BrenicNamedNodeMapBridge); valid while isIndexed().
    OvrinNode* const* getBuiltAttributes() const { return m_builtAttributes.data(); }

private:
    friend class BrenicBridgeNavigator;

    // Builds the bridge tree: the callbacks of the Brenic tree walk make a
    // bridge for each node entered and link it to its parent and previous
    // sibling through two stacks.
    class BuildBridgeTreeWalker : public BrenicTreeWalker {
    public:
        // A walk below the document, numbering from `startIndex`.
        BuildBridgeTreeWalker(BrenicDocumentBridge* document,
                              BrenicBridgeNavigator* documentNavigator, unsigned long startIndex);
        // A walk below `parent` (null for a detached start node) whose
        // bridges all get `index`, without numbering.
        BuildBridgeTreeWalker(BrenicDocumentBridge* document,
                              BrenicBridgeNavigator* parentNavigator, OvrinNode* parent,
                              unsigned long index, bool number);
        ~BuildBridgeTreeWalker() override;

        // Bridges what hangs off `node` besides its children: an element's
        // attributes with their children, a document type's entities with
        // their subtrees and its notations.
        void bridgeExtras(const DOM_Node& node, OvrinNode* bridge);

    protected:
        void enterNode(const DOM_Node& node) override;
        void leaveNode(const DOM_Node& node) override;

    private:
        struct NavigatorStackEntryType {
            BrenicBridgeNavigator* m_navigator;
            OvrinNode* m_node;
        };

        // The next index to give, counted on when numbering.
        unsigned long takeIndex();
        // Bridges the children of `parent` (an attribute or an entity) below
        // its bridge, with index 0.
        void bridgeChildren(const DOM_Node& parent, BrenicBridgeNavigator& parentNavigator,
                            OvrinNode* parentBridge);

        BrenicDocumentBridge* m_document;
        unsigned long m_currentIndex;
        bool m_number;
        std::vector<NavigatorStackEntryType> m_parentNavigatorStack;
        std::vector<NavigatorStackEntryType> m_siblingNavigatorStack;
        // Cursors through an element's attributes and through an attribute's
        // or entity's children: moving them takes no reference per node,
        // where a handle per step would change the document's count twice.
        DOM_NodeCursor m_attributeCursor;
        DOM_NodeCursor m_childCursor;
    };

    // What the navigator of the bridge about to be made for `node` starts
    // as, with its index (the first step of every createBridgeNode).
    BrenicBridgeNavigator navigatorForNewBridge(const DOM_Node& node, unsigned long index,
                                                bool mappingFlag) const;
    // The bridge of `node` made in a new slot of the arena through
    // `allocator`, with its navigator, and entered in the node map. The
    // bridge's handle of the node is `handle`, moved into the bridge when it
    // is an rvalue (a handle made for the bridge costs one reference).
    template <class Allocator, class Handle>
    auto makeBridge(Allocator& allocator, const DOM_Node& node, Handle&& handle,
                    unsigned long index, bool mappingFlag) const;
    // What every new attribute bridge gets: its owner element is always
    // asked of the Brenic attribute.
    static BrenicAttrBridge* withUnresolvedParent(BrenicAttrBridge* attribute);

    OvrinNode* mapNode(NodeImpl* node) const;

    // The bridge of `node` made now, with a new navigator of index `index`,
    // links on demand when `mappingFlag` is true and explicit (null) links
    // otherwise, entered in the node map; null for a document.
    OvrinNode* createBridgeNode(const DOM_Node& node, unsigned long index, bool mappingFlag) const;
    BrenicElementBridge* createBridgeNode(const DOM_Element& node, unsigned long index,
                                          bool mappingFlag) const;
    BrenicAttrBridge* createBridgeNode(const DOM_Attr& node, unsigned long index,
                                       bool mappingFlag) const;
    BrenicTextBridge* createBridgeNode(const DOM_Text& node, unsigned long index,
                                       bool mappingFlag) const;
    BrenicCDATASectionBridge* createBridgeNode(const DOM_CDATASection& node, unsigned long index,
                                               bool mappingFlag) const;
    BrenicEntityReferenceBridge* createBridgeNode(const DOM_EntityReference& node,
                                                  unsigned long index, bool mappingFlag) const;
    BrenicEntityBridge* createBridgeNode(const DOM_Entity& node, unsigned long index,
                                         bool mappingFlag) const;
    BrenicProcessingInstructionBridge* createBridgeNode(const DOM_ProcessingInstruction& node,
                                                        unsigned long index,
                                                        bool mappingFlag) const;
    BrenicCommentBridge* createBridgeNode(const DOM_Comment& node, unsigned long index,
                                          bool mappingFlag) const;
    BrenicDocumentTypeBridge* createBridgeNode(const DOM_DocumentType& node, unsigned long index,
                                               bool mappingFlag) const;
    BrenicDocumentFragmentBridge* createBridgeNode(const DOM_DocumentFragment& node,
                                                   unsigned long index, bool mappingFlag) const;
    BrenicNotationBridge* createBridgeNode(const DOM_Notation& node, unsigned long index,
                                           bool mappingFlag) const;

    // A bridged copy of `node`, with no parent.
    OvrinNode* internalCloneNode(const OvrinNode* node, const DOM_Node& brenicNode, bool deep);

    // The bridge of a Brenic node that has just come into being: in build
    // mode with its whole subtree, attributes and their children, all with
    // explicit links and index 0; in mapping mode alone, links on demand.
    OvrinNode* bridgeNewNode(const DOM_Node& node);

    // The navigator of a bridge node of this document (the document's own,
    // or the one in the bridge's slot), found without a lookup; null for null.
    BrenicBridgeNavigator* navigatorOf(const OvrinNode* node) const;
    // The navigator in the slot of a bridge just made (never null).
    static BrenicBridgeNavigator& slotNavigatorOf(const OvrinNode* bridge);

    // The child operations of the navigators: the Brenic change, then the
    // bridge tree brought to match it.
    OvrinNode* insertChild(DOM_Node& parent, const BrenicBridgeNavigator& parentNavigator,
                           OvrinNode* newChild, OvrinNode* refChild);
    OvrinNode* replaceChildOf(DOM_Node& parent, const BrenicBridgeNavigator& parentNavigator,
                              OvrinNode* newChild, OvrinNode* oldChild);
    OvrinNode* removeChildOf(DOM_Node& parent, const BrenicBridgeNavigator& parentNavigator,
                             OvrinNode* oldChild);
    OvrinText* splitTextOf(DOM_Text& text, unsigned int offset);

    // Build mode: the bridges that inserting `newChild` moves, collected
    // from the links before the Brenic tree changes: the new child itself,
    // or the children of a fragment. Empty in mapping mode.
    std::vector<OvrinNode*> bridgesMovedBy(const DOM_Node& newNode, OvrinNode* newChild);
    // Build mode: links each of `moving` under `parent` before `next` (null:
    // last), out of wherever it stood; true when the document's own children
    // changed.
    bool moveBridges(const std::vector<OvrinNode*>& moving, const DOM_Node& parent,
                     const BrenicBridgeNavigator& parentNavigator, OvrinNode* next);
    // Build mode: takes `node` out of its sibling chain, mending its old
    // neighbours and parent, and leaves its own links null.
    void unlinkBridge(OvrinNode* node, BrenicBridgeNavigator& navigator);
    // Build mode: links `node` under `parent` before `next` (null: last).
    void linkBridge(OvrinNode* node, BrenicBridgeNavigator& navigator, OvrinNode* parent,
                    BrenicBridgeNavigator& parentNavigator, OvrinNode* next);
    // Build mode: sets the five links of the bridge of `node` from the Brenic
    // tree, bridging relatives that have no bridge yet.
    void relinkFromBrenic(const DOM_Node& node);
    // Build mode: brings the bridges of `node`'s children (and of theirs)
    // in line with the Brenic children, old and new.
    void relinkChildren(const DOM_Node& node);
    // Build mode: the bridge of `node` or, when it has none, a new one with
    // its subtree.
    OvrinNode* bridgeOf(const DOM_Node& node);

    // The structure changed through the node interface: the indexes are no
    // longer in document order and links on demand must be worked out again.
    void structureChanged();
    // Links changed but the order of the tree nodes did not: links on demand
    // must be worked out again.
    void linksChanged();
    // Build mode: a bridge for the Brenic node that has none, with its
    // subtree, attributes and their children; its own parent and sibling
    // links stay null for the caller to set.
    OvrinNode* bridgeInPlace(const DOM_Node& node);
    // The document's children may have changed.
    void documentChildrenChanged();

    void noteValueChanged(const DOM_Node& node);
    void noteAttributesChanged(const DOM_Element& element);
    void noteSubtreeChanged(const DOM_Node& node);

    OvrinNodeList* getElementsByTagName(const DOM_Element& element,
                                        const OvrinDOMString& name) const;
    OvrinNodeList* getElementsByTagNameNS(const DOM_Element& element,
                                          const OvrinDOMString& namespaceURI,
                                          const OvrinDOMString& localName) const;
    BrenicElementNamedNodeListCache& elementCache(const DOM_Element& element) const;

    // The current structure stamp, never 0; navigators with links on demand
    // keep their links while it stays the same.
    std::uint32_t getStructureStamp() const { return m_structureStamp; }

    // Deletes the caches of the element lists.
    void destroyCaches();

    // The mutable members are what const operations change without changing
    // the document as the node interface sees it: the containers that
    // creating a bridge on demand fills (node map, navigators, held nodes,
    // doctype, the three allocators), the element-list caches, the pool's
    // tables and the lock of the Brenic lists. Modifications are not const.
    const unsigned long m_number;
    const bool m_threadSafe;
    // Counts structure changes (skipping 0); made before any navigator.
    std::uint32_t m_structureStamp;
    DOM_Document m_brenicDocument;
    OvrinElement* m_documentElement;
    mutable BrenicToOvrinNodeMap m_nodeMap;
    BrenicDOMImplementationBridge* m_domImplementation;
    // The document's own navigator; every other lies in its bridge's slot.
    BrenicBridgeNavigator m_ownNavigator;
    BrenicBridgeNavigator* m_navigator;
    BrenicNodeListBridge m_children;
    // Every bridge node but the document, each with its navigator, in the
    // order they were made; the allocators are typed views of it.
    mutable BrenicBridgeArena m_bridgeArena;
    mutable BrenicDocumentTypeBridge* m_doctype;
    bool m_mappingMode;
    bool m_indexValid;
    // The attribute bridges that build walks made, each element's in a run
    // in map order; its map bridge knows where its run stands.
    std::vector<OvrinNode*> m_builtAttributes;
    mutable BrenicElementBridgeAllocator m_elementAllocator;
    mutable BrenicTextBridgeAllocator m_textAllocator;
    mutable BrenicAttributeBridgeAllocator m_attributeAllocator;
    OvrinDOMStringPool* m_stringPool;
    mutable XMLMutex m_collectionMutex;
    BrenicDocumentNamedNodeListCache* m_documentCache;
    mutable std::map<NodeImpl*, BrenicElementNamedNodeListCache*> m_elementCaches;

    // One remembered name: its units' address and length, and its pooled
    // string (units null: an empty entry).
    struct PooledName {
        const OvrinDOMChar* units;
        unsigned int count;
        const OvrinDOMString* pooled;
    };
    static constexpr std::size_t kPooledNameSlots = 512;

    // One pooled value: the storage's address, its pooled string and the
    // Brenic document's change count when it was pooled (units null: a
    // free slot).
    struct PooledValue {
        const OvrinDOMChar* units;
        const OvrinDOMString* pooled;
        std::uint64_t changeCount;
    };
    void insertPooledValue(const PooledValue& value) const;
    void growPooledValues() const;
    // Open addressing with linear probing, a power-of-two number of slots
    // at most three quarters full; made on first use, emptied with the pool.
    mutable std::vector<PooledValue> m_pooledValues;
    mutable std::size_t m_pooledValueCount = 0;
    // Direct-mapped by address; made on first use, emptied with the pool.
    mutable std::unique_ptr<PooledName[]> m_pooledNames;
};
