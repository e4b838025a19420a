#pragma once

// DOM_NamedNodeMap: the attributes of an element, or the entities or the
// notations of a document type; live, in declaration order. A default map is
// null, and every operation on it does nothing (see DOM_Node).
//
// The maps of a document type are read-only: setNamedItem(NS) and
// removeNamedItem(NS) raise NO_MODIFICATION_ALLOWED_ERR. item() past the end
// gives a null node. The length of an attribute map is kept on its element.
// A map reads its first eight items from the first; past them it remembers
// the item it gave last (until the document changes), in a position made on
// first use and shared by every handle on the map (see DOM_NodeList), so
// that getLength() of an attribute map and reading the items in order cost
// constant time per call.
//
// Cost: a handle is one pointer (the node whose map it is, with the kind in
// its low bits); a map nobody reads past its first items costs nothing more.
// Ownership: a map keeps its node's document alive, like a node handle.
// Thread-safety as for DOM_Node: one thread at a time per handle object;
// handles of one map may read on several threads at once.

#include "platform/brenic/DOM_Node.hpp"

#include <cstdint>

class BRENIC_EXPORT DOM_NamedNodeMap {
public:
    // Inline, as DOM_Node's: a map is made for every element a walk visits.
    DOM_NamedNodeMap() noexcept : m_map(0) {}
    DOM_NamedNodeMap(const DOM_NamedNodeMap& other) noexcept : m_map(other.m_map) { retain(m_map); }
    DOM_NamedNodeMap(DOM_NamedNodeMap&& other) noexcept : m_map(other.m_map) { other.m_map = 0; }
    DOM_NamedNodeMap& operator=(const DOM_NamedNodeMap& other) noexcept {
        retain(other.m_map);
        release(m_map);
        m_map = other.m_map;
        return *this;
    }
    DOM_NamedNodeMap& operator=(DOM_NamedNodeMap&& other) noexcept {
        if (this != &other) {
            release(m_map);
            m_map = other.m_map;
            other.m_map = 0;
        }
        return *this;
    }
    ~DOM_NamedNodeMap() { release(m_map); }

    bool operator==(const DOM_NamedNodeMap& other) const noexcept { return m_map == other.m_map; }
    bool operator!=(const DOM_NamedNodeMap& other) const noexcept { return !(*this == other); }
    bool isNull() const noexcept { return m_map == 0; }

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
    DOM_NamedNodeMap(NodeImpl* node, Kind kind) noexcept
        : m_map(node ? reinterpret_cast<std::uintptr_t>(node) | kind : 0) {
        retain(m_map);
    }
    // A node's block finds its document whatever the low bits.
    static void retain(std::uintptr_t map) noexcept {
        if (map) {
            SharedHolder::ofNode(reinterpret_cast<const void*>(map))->addRef();
        }
    }
    static void release(std::uintptr_t map) noexcept {
        if (map) {
            SharedHolder::ofNode(reinterpret_cast<const void*>(map))->release();
        }
    }
    NodeImpl* node() const noexcept { return reinterpret_cast<NodeImpl*>(m_map & ~kKindBits); }
    Kind kind() const noexcept { return static_cast<Kind>(m_map & kKindBits); }

    static constexpr std::uintptr_t kKindBits = 3;
    // The NodeImpl* of the element or document type (nodes are aligned on
    // 8 bytes), with the Kind in the two lowest bits; 0 for a null map.
    std::uintptr_t m_map;
};

static_assert(sizeof(DOM_NamedNodeMap) == sizeof(void*), "a map handle is one pointer");
