#pragma once

// NotationImpl: a declared notation (nameIndex(), its document
// type in m_parent, siblings in the notation list).

#include "platform/brenic/internal/NodeImpl.hpp"
#include "platform/brenic/internal/StrRef.hpp"

class NotationImpl : public NodeImpl {
public:
    StrRef m_publicId;
    StrRef m_systemId;
};
