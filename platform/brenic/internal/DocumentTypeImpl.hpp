#pragma once

// DocumentTypeImpl: nameIndex(), identifiers, internal subset and
// the heads of its entity and notation lists (linked like children).

#include "platform/brenic/internal/EntityImpl.hpp"
#include "platform/brenic/internal/NodeImpl.hpp"
#include "platform/brenic/internal/NotationImpl.hpp"
#include "platform/brenic/internal/StrRef.hpp"

class DocumentTypeImpl : public NodeImpl {
public:
    NodeImpl* m_firstEntity;    // an EntityImpl
    NodeImpl* m_firstNotation;  // a NotationImpl
    StrRef m_publicId;
    StrRef m_systemId;
    StrRef m_internalSubset;
};
