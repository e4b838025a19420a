#pragma once

// DOM_NamedNodeMap: the attributes of an element, or the entities or the
// notations of a document type; live, in declaration order. A default map is
// null, and every operation on it does nothing (see DOM_Node).
//
// The maps of a document type are read-only: setNamedItem(NS) and
// removeNamedItem(NS) raise NO_MODIFICATION_ALLOWED_ERR. item() past the end
// gives a null node. The length of an attribute map is kept on its element,
// and a map handle remembers the item it gave last, so that getLength() and
// reading the items in order through one handle cost constant time per call.
//
// Ownership: a map keeps its node's document alive, like a node handle.
// Thread-safety as for DOM_Node.

#include "platform/brenic/DOM_Node.hpp"

#include <cstdint>

class BRENIC_EXPORT DOM_NamedNodeMap {
public:
    // Inline, as DOM_Node's: a map is made for every element a walk visits.
    DOM_NamedNodeMap() noexcept : m_node(nullptr), m_kind(ATTRIBUTES) {}
    DOM_NamedNodeMap(const DOM_NamedNodeMap& other) noexcept
        : m_node(other.m_node), m_kind(other.m_kind) {
        retain(m_node);
    }
    DOM_NamedNodeMap(DOM_NamedNodeMap&& other) noexcept
        : m_node(other.m_node), m_kind(other.m_kind) {
        other.m_node = nullptr;
    }
    DOM_NamedNodeMap& operator=(const DOM_NamedNodeMap& other) noexcept {
        retain(other.m_node);
        release(m_node);
        m_node = other.m_node;
        m_kind = other.m_kind;
        m_cursorStamp = 0;
        return *this;
    }
    DOM_NamedNodeMap& operator=(DOM_NamedNodeMap&& other) noexcept {
        if (this != &other) {
            release(m_node);
            m_node = other.m_node;
            m_kind = other.m_kind;
            m_cursorStamp = 0;
            other.m_node = nullptr;
        }
        return *this;
    }
    ~DOM_NamedNodeMap() { release(m_node); }

    bool operator==(const DOM_NamedNodeMap& other) const noexcept {
        return m_node == other.m_node && m_kind == other.m_kind;
    }
    bool operator!=(const DOM_NamedNodeMap& other) const noexcept { return !(*this == other); }
    bool isNull() const noexcept { return m_node == nullptr; }

    unsigned int getLength() const;
    DOM_Node item(unsigned int index) const;
    DOM_Node getNamedItem(const DOMString& name) const;
    // Adds or replaces by node name; returns the replaced node or null.
    DOM_Node setNamedItem(const DOM_Node& arg);
    // NOT_FOUND_ERR when there is no such item.
    DOM_Node removeNamedItem(const DOMString& name);
    DOM_Node getNamedItemNS(const DOMString& namespaceURI, const DOMString& localName) const;
    DOM_Node setNamedItemNS(const DOM_Node& arg);
    DOM_Node removeNamedItemNS(const DOMString& namespaceURI, const DOMString& localName);

    // What the map holds.
    enum Kind { ATTRIBUTES = 0, ENTITIES = 1, NOTATIONS = 2 };

private:
    friend struct HandleAccess;
    DOM_NamedNodeMap(NodeImpl* node, Kind kind) noexcept : m_node(node), m_kind(kind) {
        retain(m_node);
    }
    static void retain(NodeImpl* node) noexcept {
        if (node) {
            SharedHolder::ofNode(node)->addRef();
        }
    }
    static void release(NodeImpl* node) noexcept {
        if (node) {
            SharedHolder::ofNode(node)->release();
        }
    }

    NodeImpl* m_node;
    Kind m_kind;
    // Where item() got to last (m_cursorIndex, m_cursorNode), valid while the
    // document's change stamp is m_cursorStamp (0: no cursor; stamps start
    // at 1). A handle object is used by one thread at a time, so item() may
    // move it although it is const.
    mutable unsigned int m_cursorIndex = 0;
    mutable NodeImpl* m_cursorNode = nullptr;
    mutable std::uint64_t m_cursorStamp = 0;
};
