#include "platform/brenic/DOM_NodeCursor.hpp"

#include "platform/brenic/internal/ElementImpl.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

#include <cassert>

namespace {

using Relative = NodeImpl* (*)(const NodeImpl*) noexcept;

NodeImpl* lastChild(const NodeImpl* n) noexcept {
    NodeImpl* first = TreeOps::firstChild(n);
    return first != nullptr ? first->m_prev : nullptr;
}

NodeImpl* firstAttribute(const NodeImpl* n) noexcept {
    return n->m_type == DOM_Node::ELEMENT_NODE ? static_cast<const ElementImpl*>(n)->m_firstAttr
                                               : nullptr;
}

// A removed attribute has no owner element, and no next attribute.
NodeImpl* nextAttribute(const NodeImpl* n) noexcept {
    return n->m_type == DOM_Node::ATTRIBUTE_NODE && n->m_parent != nullptr ? n->m_next : nullptr;
}

NodeImpl* ownerElement(const NodeImpl* n) noexcept {
    return n->m_type == DOM_Node::ATTRIBUTE_NODE ? n->m_parent : nullptr;
}

// Moves `at` to its relative, when it is on a node that has one. Every
// relative lives in the blocks of the same document, so the one reference
// the cursor holds covers the node it moves to.
inline bool moveBy(NodeImpl*& at, Relative relative) noexcept {
    NodeImpl* const target = at != nullptr ? relative(at) : nullptr;
    if (target == nullptr) {
        return false;
    }
    assert(storageOf(target) == storageOf(at));
    at = target;
    return true;
}

}  // namespace

bool DOM_NodeCursor::moveToParentNode() noexcept {
    return moveBy(m_node.m_impl, TreeOps::parentOf);
}

bool DOM_NodeCursor::moveToFirstChild() noexcept {
    return moveBy(m_node.m_impl, TreeOps::firstChild);
}

bool DOM_NodeCursor::moveToLastChild() noexcept {
    return moveBy(m_node.m_impl, lastChild);
}

bool DOM_NodeCursor::moveToPreviousSibling() noexcept {
    return moveBy(m_node.m_impl, TreeOps::previousSibling);
}

bool DOM_NodeCursor::moveToNextSibling() noexcept {
    return moveBy(m_node.m_impl, TreeOps::nextSibling);
}

bool DOM_NodeCursor::moveToFirstAttribute() noexcept {
    return moveBy(m_node.m_impl, firstAttribute);
}

bool DOM_NodeCursor::moveToNextAttribute() noexcept {
    return moveBy(m_node.m_impl, nextAttribute);
}

bool DOM_NodeCursor::moveToOwnerElement() noexcept {
    return moveBy(m_node.m_impl, ownerElement);
}
