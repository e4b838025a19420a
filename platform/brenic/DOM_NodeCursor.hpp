#pragma once

// DOM_NodeCursor: a position in a document that moves from node to node, for
// walks that read many nodes.
//
// Every handle that navigation returns takes a reference on its document and
// drops it again: an atomic operation on the document's one count, which all
// the threads reading that document share and which stalls the walk behind
// its own memory loads. A cursor holds one reference and moves it along:
// every move stays within one document (a node's relatives all live in its
// document), so no move touches the count. With the borrowed getters of
// DOM_Node (getNodeNameView, ...) on getNode(), a walk over a whole document
// takes no reference per node and makes no object.
//
// A move that finds no such relative returns false and leaves the cursor
// where it was, so a walk can try a move and go on from the same place. The
// moves follow the DOM's links: parent, children and siblings of a node, and
// the attributes of an element in their map's order (an attribute has no
// siblings and no parent, only its owner element). A null cursor moves
// nowhere. A depth-first walk of a whole document, elements' attributes
// included:
//
//     DOM_NodeCursor at(document), attribute;
//     bool more = at.moveToFirstChild();
//     while (more) {
//         read(at.getNode());
//         attribute.moveTo(at.getNode());
//         for (bool a = attribute.moveToFirstAttribute(); a; a = attribute.moveToNextAttribute())
//             read(attribute.getNode());
//         if (at.moveToFirstChild()) continue;
//         while (!(more = at.moveToNextSibling()) && at.moveToParentNode() &&
//                at.getNode() != document) {
//         }
//     }
//
// Ownership: a cursor keeps the document of its node alive, like a handle.
// The reference getNode() returns stays valid while the cursor lives and
// names whatever node the cursor is on at the time; copy it to keep a node.
//
// Thread-safety as for a handle (DOM_Node): one cursor is used by one thread
// at a time, and cursors on one document may move on many threads at once.

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/DOM_Node.hpp"

class BRENIC_EXPORT DOM_NodeCursor {
public:
    // A null cursor.
    DOM_NodeCursor() noexcept = default;
    // A cursor on `start` (null when `start` is null).
    explicit DOM_NodeCursor(const DOM_Node& start) noexcept : m_node(start) {}

    // The node the cursor is on.
    const DOM_Node& getNode() const noexcept { return m_node; }
    bool isNull() const noexcept { return m_node.isNull(); }

    // Puts the cursor on `node` (null: a null cursor). Within the cursor's
    // document this touches no reference count either.
    void moveTo(const DOM_Node& node) noexcept { m_node = node; }

    bool moveToParentNode() noexcept;
    bool moveToFirstChild() noexcept;
    bool moveToLastChild() noexcept;
    bool moveToPreviousSibling() noexcept;
    bool moveToNextSibling() noexcept;
    // From an element to its first attribute.
    bool moveToFirstAttribute() noexcept;
    // From an attribute to the next one of its element.
    bool moveToNextAttribute() noexcept;
    // From an attribute to the element that carries it.
    bool moveToOwnerElement() noexcept;

private:
    DOM_Node m_node;
};
