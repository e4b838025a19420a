#pragma once

// ElementImpl: an element (48 bytes): name index in m_word, children, and
// the head of its attribute list (linked like children: the first
// attribute's m_prev is the last attribute).

#include "platform/brenic/internal/AttrImpl.hpp"
#include "platform/brenic/internal/ParentNodeImpl.hpp"

class BRENIC_EXPORT ElementImpl : public ParentNodeImpl {
public:
    NodeImpl* m_firstAttr;  // an AttrImpl
};

static_assert(sizeof(ElementImpl) == 48, "element must stay compact");
