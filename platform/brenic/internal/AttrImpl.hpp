#pragma once

// AttrImpl: an attribute (40 bytes): nameIndex(), owner element in
// m_parent, siblings in its element's attribute list, value as children.

#include "platform/brenic/internal/ParentNodeImpl.hpp"

class AttrImpl : public ParentNodeImpl {};

static_assert(sizeof(AttrImpl) == 40, "attribute must stay compact");
