#pragma once

// DOM_NodeList: a live, ordered list of nodes, either the children of a node
// or the descendant elements of a node that match a name (see
// DOM_Element::getElementsByTagName). A default list is null.
//
// item(i) and getLength() follow the current tree. A list remembers the
// last position it reached and its length (checked against the document's
// change counter) and moves from there, forwards or backwards, or from the
// first item, or, for a child list whose length it knows, from the last,
// whichever is nearest: a read costs one step per position moved, so a list
// read in order, backwards or any other way costs O(distance) per read;
// nothing recurses on the depth of the tree. A child list reads its first
// eight items from the first child and keeps no position for them. A child
// list keeps its position and length across a child appended at its end or
// its last child removed (the one change between two reads), so that
// removing the children from the end, each found as item(getLength() - 1),
// costs constant time per child. item() past the end gives a null node.
//
// Cost: a handle is one pointer (the node whose children it lists, or the
// element list); the position is made the first time any handle on the
// list reads past its first items or asks a child list's length, one per
// list for all its handles (kept by the document until it dies; an element
// list's by the element list), so that a list nobody indexes costs nothing.
//
// Ownership: a list keeps its node's document alive, like a node handle.
// Thread-safety: one thread at a time per list object; several list objects,
// of the same list or of others, may read one document from several
// threads (a reader that finds the list's position in use by another thread
// reads without it, from the first item).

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
    bool isNull() const noexcept { return m_list == 0; }

    DOM_Node item(unsigned int index) const;
    unsigned int getLength() const;

private:
    friend struct HandleAccess;
    // The children of `node`, or with a `filter`, the elements below `node`
    // that it matches (the list takes the filter over).
    DOM_NodeList(NodeImpl* node, ElementListImpl* filter) noexcept;

    static void retain(std::uintptr_t list) noexcept;
    static void release(std::uintptr_t list) noexcept;

    // The NodeImpl* whose children the list holds, or the ElementListImpl*
    // of an element list with its lowest bit set; 0 for a null list.
    std::uintptr_t m_list;
};

static_assert(sizeof(DOM_NodeList) == sizeof(void*), "a list handle is one pointer");
