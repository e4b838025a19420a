#pragma once

// EntityImpl: a declared entity (nameIndex(), its document type in
// m_parent, siblings in the entity list, replacement content as children).

#include "platform/brenic/internal/ParentNodeImpl.hpp"
#include "platform/brenic/internal/StrRef.hpp"

class EntityImpl : public ParentNodeImpl {
public:
    StrRef m_publicId;
    StrRef m_systemId;
    StrRef m_notationName;
};
