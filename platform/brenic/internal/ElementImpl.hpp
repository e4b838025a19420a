#pragma once

// ElementImpl: an element (48 bytes): nameIndex(), children, the
// head of its attribute list (linked like children: the first attribute's
// m_prev is the last attribute) and, in m_spare, the number of attributes,
// so that an attribute map's length costs no walk of the list.

#include "platform/brenic/internal/AttrImpl.hpp"
#include "platform/brenic/internal/ParentNodeImpl.hpp"

class ElementImpl : public ParentNodeImpl {
public:
    NodeImpl* m_firstAttr;  // an AttrImpl

    // m_spare counts the attributes up to kManyAttributes; from there on it
    // stays at that value and the list itself is counted.
    static constexpr std::uint16_t kManyAttributes = 0xFFFF;

    // Kept by TreeOps::link and unlink, the only ways in and out of the
    // attribute list.
    void countAttribute(int change) noexcept {
        if (m_spare != kManyAttributes) {
            m_spare = static_cast<std::uint16_t>(m_spare + change);
        }
    }
    unsigned int attributeCount() const noexcept {
        if (m_spare != kManyAttributes) {
            return m_spare;
        }
        unsigned int count = 0;
        for (const NodeImpl* a = m_firstAttr; a; a = a->m_next) {
            ++count;
        }
        return count;
    }
};

static_assert(sizeof(ElementImpl) == 48, "element must stay compact");
