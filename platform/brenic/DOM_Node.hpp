#pragma once

// DOM_Node: the handle of one node of a Brenic document, and the base of the
// handle classes of every node kind.
//
// Ownership model. Every node of a document is carved out of that document's
// memory blocks (4 KiB blocks aligned on their size, each of which records
// its document; the document object sits in its first block) and lives until
// the document itself is destroyed; the document, and nothing else, carries a
// reference count (atomic). Every handle holds exactly one implementation
// pointer and one reference on the node's owner document, found from the
// node's address; a DOMString that shares a node's name or data holds one
// reference on the document (or on the heap buffer of changed data). Nodes
// carry no count of their own, so links between nodes (parents, attributes,
// owner elements, owner documents) make no cycles: the document dies when its
// last handle and its last shared string go, and frees all its blocks at
// once, without walking the tree. A node removed from the tree stays valid,
// detached, while any handle of its document exists; a handle keeps its
// whole document alive after every other handle is gone. The memory of
// removed nodes comes back only with the document. The library keeps up to
// 64 MiB of the 1 MiB chunks of dead documents in a process-wide reserve
// (shared by all threads, under a mutex) and gives them to the next
// documents, so that parsing one document after another reuses memory
// already touched; that much may stay allocated after the last document.
//
// Costs. Navigation (parent, children, siblings, owner document, owner
// element, attributes and item()) and the name and value getters allocate
// nothing: they follow a pointer and take a reference (an atomic operation
// on the document's count; a DOM_NodeCursor moves without one, and the
// borrowed getters below take none). On a 64-bit build a node costs (in its
// document's blocks): element 48 bytes, attribute 40 bytes plus its value's
// text node, text, CDATA section and comment 32 bytes plus their data (2
// bytes per code unit, at least 8 bytes). An attribute value made of one
// text node is shared like any data; one made of several children (entity
// references) is flattened into a new string. Names are interned once per
// document (each element and attribute keeps a 32-bit index into the
// document's name table). No operation recurses on the depth of the tree.
//
// Null handles. A default-constructed handle of any class of this library
// (the node kinds, DOM_NodeList and DOM_NamedNodeMap) is null, and every
// operation on it is safe: it changes nothing, throws nothing, and returns
// a null handle, a null string, 0 or false. The one operation that returns
// something all the same is DOM_Document::getImplementation, which gives
// the process-wide DOM_DOMImplementation whatever the handle. Null
// arguments given to a live handle follow the DOM rules of each operation.
//
// Casting: every handle class has exactly the layout of DOM_Node (one
// pointer), and each kind class also has an explicit constructor from a
// DOM_Node that gives a null handle when the node is of another kind.
//
// Thread-safety: a document may be read (navigation, getters, lists, maps,
// getElementById) from several threads at once, and handles and strings of
// it may be copied and dropped on any thread. Every change to a document
// needs one thread at a time and no concurrent readers; making nodes in it
// (the factories, cloneNode, importNode into it, splitText) counts as a
// change. One handle object is used by one thread at a time.

#include <cstdint>

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/SharedHolder.hpp"

class NodeImpl;
class DOM_Document;
class DOM_NodeList;
class DOM_NamedNodeMap;

class BRENIC_EXPORT DOM_Node {
public:
    enum NodeType {
        ELEMENT_NODE = 1,
        ATTRIBUTE_NODE = 2,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        ENTITY_REFERENCE_NODE = 5,
        ENTITY_NODE = 6,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
        NOTATION_NODE = 12
    };

    // A null handle.
    DOM_Node() noexcept : m_impl(nullptr) {}
    DOM_Node(const DOM_Node& other) noexcept : m_impl(other.m_impl) { retain(m_impl); }
    DOM_Node(DOM_Node&& other) noexcept : m_impl(other.m_impl) { other.m_impl = nullptr; }
    DOM_Node& operator=(const DOM_Node& other) noexcept {
        // Two handles on nodes of one document hold a reference each on the
        // same count, so moving this one to the other's node changes no count.
        if (m_impl == nullptr || other.m_impl == nullptr ||
            SharedHolder::ofNode(m_impl) != SharedHolder::ofNode(other.m_impl)) {
            retain(other.m_impl);
            release(m_impl);
        }
        m_impl = other.m_impl;
        return *this;
    }
    DOM_Node& operator=(DOM_Node&& other) noexcept {
        if (this != &other) {
            release(m_impl);
            m_impl = other.m_impl;
            other.m_impl = nullptr;
        }
        return *this;
    }
    ~DOM_Node() { release(m_impl); }

    // Identity: the same node (or both null).
    bool operator==(const DOM_Node& other) const noexcept { return m_impl == other.m_impl; }
    bool operator!=(const DOM_Node& other) const noexcept { return m_impl != other.m_impl; }
    bool isNull() const noexcept { return m_impl == nullptr; }

    // Names and values (null strings where DOM says null).
    DOMString getNodeName() const;
    DOMString getNodeValue() const;
    short getNodeType() const;
    // Sets the value of an attribute, of character data or of a processing
    // instruction (read-only node: NO_MODIFICATION_ALLOWED_ERR). The other
    // kinds have no value: for them it does nothing, read-only or not.
    void setNodeValue(const DOMString& value);

    // Navigation; a missing relative is a null handle.
    DOM_Node getParentNode() const;
    DOM_NodeList getChildNodes() const;
    DOM_Node getFirstChild() const;
    DOM_Node getLastChild() const;
    DOM_Node getPreviousSibling() const;
    DOM_Node getNextSibling() const;
    // The attributes of an element; a null map for other kinds.
    DOM_NamedNodeMap getAttributes() const;
    // The document the node belongs to; null for a document, and for a
    // document type that no document uses yet.
    DOM_Document getOwnerDocument() const;
    bool hasChildNodes() const;
    bool hasAttributes() const;

    // Child changes, with the DOM rules and exceptions. A null newChild
    // raises HIERARCHY_REQUEST_ERR. A document fragment gives its children,
    // in order; a node that has a parent leaves it first.
    DOM_Node insertBefore(const DOM_Node& newChild, const DOM_Node& refChild);
    DOM_Node replaceChild(const DOM_Node& newChild, const DOM_Node& oldChild);
    DOM_Node removeChild(const DOM_Node& oldChild);
    DOM_Node appendChild(const DOM_Node& newChild);

    // A copy without parent, in the same document; deep copies the subtree.
    // An element's attributes are always copied.
    DOM_Node cloneNode(bool deep) const;
    // Merges adjacent text nodes and drops empty ones in the whole subtree,
    // attributes included.
    void normalize();
    // True for "XML" and "Core" (any case) with version "1.0", "2.0" or "".
    bool supports(const DOMString& feature, const DOMString& version) const;
    bool isSupported(const DOMString& feature, const DOMString& version) const {
        return supports(feature, version);
    }

    // Namespaces (null for nodes made without namespace processing).
    DOMString getNamespaceURI() const;
    DOMString getPrefix() const;
    DOMString getLocalName() const;
    // The getters above, borrowed (see DOMStringView): the same units and
    // length, with no reference taken and nothing made, valid while the
    // document lives and the node is unchanged. The data of character data
    // and processing instructions is their node value, and the tag name of
    // an element, the name of an attribute and the target of a processing
    // instruction their node name. An attribute whose value is made of
    // several children (entity references) has no units to lend, since
    // getNodeValue flattens them into a new string: its getNodeValueView is
    // null (the value of an attribute is otherwise never null), and the
    // caller asks getNodeValue instead. The units of the four name views
    // (node name, namespace URI, prefix, local name) are more durable: they
    // are the document's interned names or static text, which stay put and
    // unchanged for as long as the document lives, whatever happens to the
    // node.
    DOMStringView getNodeNameView() const noexcept;
    DOMStringView getNodeValueView() const noexcept;
    DOMStringView getNamespaceURIView() const noexcept;
    DOMStringView getPrefixView() const noexcept;
    DOMStringView getLocalNameView() const noexcept;

    // Gives an element or attribute a new prefix (null or empty: none).
    // NAMESPACE_ERR for a malformed or reserved prefix, and for a node
    // without namespace URI, a Level 1 node included; other kinds ignore it.
    void setPrefix(const DOMString& prefix);

protected:
    // A handle on `impl` (which may be null); takes a reference on its
    // document.
    explicit DOM_Node(NodeImpl* impl) noexcept : m_impl(impl) { retain(impl); }

    // The attribute at `index` of the element `element` (null past the end,
    // or when `element` is not an element), without making a handle: for
    // subclasses that key on node identity and must not touch the
    // document's reference count while other threads read it.
    static NodeImpl* attributeAt(const NodeImpl* element, unsigned int index) noexcept;

    // The position of `node` in the tree of the document `document`, in
    // document order, for the same subclasses: the document is 1 and every
    // node of its tree counts up from 2, each after its ancestors and
    // preceding siblings with their subtrees; an element's attributes, in
    // their map's order and each with its children, come after the element
    // and before its children; the nodes below entity references count as
    // children. A node outside that tree (detached, of another document, or
    // among the document type's entities and notations) and a null one give
    // 0; so does any node when `document` is null or not a document. The
    // first call after a change to the document numbers the whole tree once
    // (time linear in its size, about 18 to 36 bytes a node, kept until the
    // next change); every other call costs constant time. May run on the
    // document's reader threads at once.
    static std::uint32_t documentPosition(const NodeImpl* document, const NodeImpl* node);

    NodeImpl* m_impl;

private:
    static void retain(NodeImpl* impl) noexcept {
        if (impl) {
            SharedHolder::ofNode(impl)->addRef();
        }
    }
    static void release(NodeImpl* impl) noexcept {
        if (impl) {
            SharedHolder::ofNode(impl)->release();
        }
    }

    friend struct HandleAccess;
    friend class DOM_NodeCursor;
};
