#include "platform/brenic/DOM_NodeCursor.hpp"

#include "platform/brenic/internal/ElementImpl.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

#include <cassert>

namespace {

// Moves `at` to `target`, a relative of the node it is on, when there is
// one. Every relative lives in the blocks of the same document, so the one
// reference the cursor holds covers the node it moves to.
inline bool step(NodeImpl*& at, NodeImpl* target) noexcept {
    if (target == nullptr) {
        return false;
    }
    assert(storageOf(target) == storageOf(at));
    at = target;
    return true;
}

}  // namespace

bool DOM_NodeCursor::moveToParentNode() noexcept {
    const NodeImpl* n = m_node.m_impl;
    return n != nullptr && step(m_node.m_impl, TreeOps::parentOf(n));
}

bool DOM_NodeCursor::moveToFirstChild() noexcept {
    const NodeImpl* n = m_node.m_impl;
    return n != nullptr && step(m_node.m_impl, TreeOps::firstChild(n));
}

bool DOM_NodeCursor::moveToLastChild() noexcept {
    const NodeImpl* n = m_node.m_impl;
    NodeImpl* first = n != nullptr ? TreeOps::firstChild(n) : nullptr;
    return first != nullptr && step(m_node.m_impl, first->m_prev);
}

bool DOM_NodeCursor::moveToPreviousSibling() noexcept {
    const NodeImpl* n = m_node.m_impl;
    return n != nullptr && step(m_node.m_impl, TreeOps::previousSibling(n));
}

bool DOM_NodeCursor::moveToNextSibling() noexcept {
    const NodeImpl* n = m_node.m_impl;
    return n != nullptr && step(m_node.m_impl, TreeOps::nextSibling(n));
}

bool DOM_NodeCursor::moveToFirstAttribute() noexcept {
    const NodeImpl* n = m_node.m_impl;
    return n != nullptr && n->m_type == DOM_Node::ELEMENT_NODE &&
           step(m_node.m_impl, static_cast<const ElementImpl*>(n)->m_firstAttr);
}

bool DOM_NodeCursor::moveToNextAttribute() noexcept {
    // A removed attribute has no owner element, and no next attribute.
    const NodeImpl* n = m_node.m_impl;
    return n != nullptr && n->m_type == DOM_Node::ATTRIBUTE_NODE && n->m_parent != nullptr &&
           step(m_node.m_impl, n->m_next);
}

bool DOM_NodeCursor::moveToOwnerElement() noexcept {
    const NodeImpl* n = m_node.m_impl;
    return n != nullptr && n->m_type == DOM_Node::ATTRIBUTE_NODE &&
           step(m_node.m_impl, n->m_parent);
}
