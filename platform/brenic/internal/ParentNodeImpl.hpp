#pragma once

// ParentNodeImpl: a node that can have children (40 bytes). Document
// fragments and entity references are exactly this; elements, attributes,
// entities and documents extend it.

#include "platform/brenic/internal/NodeImpl.hpp"

class ParentNodeImpl : public NodeImpl {
public:
    NodeImpl* m_firstChild;

    NodeImpl* lastChild() const noexcept { return m_firstChild ? m_firstChild->m_prev : nullptr; }
};

static_assert(sizeof(ParentNodeImpl) == 40, "parent node must stay compact");
