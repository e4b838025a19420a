/*
 * Narrows a general node handle to an entity, null for other kinds; the casts to EntityImpl in the
 * getters rest on that check, and the strings they return share the document's storage.
 */
#include "platform/brenic/DOM_Entity.hpp"

#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

DOM_Entity::DOM_Entity(const DOM_Node& node) : DOM_Node(HandleAccess::ifType(node, ENTITY_NODE)) {}

DOMString DOM_Entity::getPublicId() const {
    return m_impl ? TreeOps::share(static_cast<EntityImpl*>(m_impl)->m_publicId, m_impl)
                  : DOMString();
}

DOMString DOM_Entity::getSystemId() const {
    return m_impl ? TreeOps::share(static_cast<EntityImpl*>(m_impl)->m_systemId, m_impl)
                  : DOMString();
}

DOMString DOM_Entity::getNotationName() const {
    return m_impl ? TreeOps::share(static_cast<EntityImpl*>(m_impl)->m_notationName, m_impl)
                  : DOMString();
}
