#pragma once

// DOM_NodeList: a live, ordered list of nodes, either the children of a node
// or the descendant elements of a node that match a name (see
// DOM_Element::getElementsByTagName). A default list is null.
//
// item(i) and getLength() follow the current tree. The list remembers the
// last position it reached (checked against the document's change counter)
// and moves from there, forwards or backwards, or from the first item when
// that is nearer: a read costs one step per position moved, so a list read
// in order, backwards or any other way costs O(distance) per read; nothing
// recurses on the depth of the tree. item() past the end gives a null node.
//
// Ownership: a list keeps its node's document alive, like a node handle.
// Thread-safety: one thread at a time per list object (it caches its last
// position); several lists may read one document from several threads.

#include "platform/brenic/DOM_Node.hpp"

#include <cstdint>

class ElementListImpl;

class BRENIC_EXPORT DOM_NodeList {
public:
    DOM_NodeList() noexcept;
    DOM_NodeList(const DOM_NodeList& other) noexcept;
    DOM_NodeList& operator=(const DOM_NodeList& other) noexcept;
    ~DOM_NodeList();

    bool operator==(const DOM_NodeList& other) const noexcept;
    bool operator!=(const DOM_NodeList& other) const noexcept { return !(*this == other); }
    bool isNull() const noexcept { return m_node == nullptr; }

    DOM_Node item(unsigned int index) const;
    unsigned int getLength() const;

private:
    friend struct HandleAccess;
    DOM_NodeList(NodeImpl* node, ElementListImpl* filter) noexcept;

    NodeImpl* m_node;
    ElementListImpl* m_filter;
    mutable NodeImpl* m_cacheNode;
    mutable unsigned int m_cacheIndex;
    mutable std::uint64_t m_cacheStamp;
    mutable unsigned int m_length;
    mutable std::uint64_t m_lengthStamp;
};
