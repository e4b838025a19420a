/*
 * Narrows a node handle to a notation and reads its identifiers, a null handle giving a default
 * string.
 */
#include "platform/brenic/DOM_Notation.hpp"

#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

DOM_Notation::DOM_Notation(const DOM_Node& node)
    : DOM_Node(HandleAccess::ifType(node, NOTATION_NODE)) {}

// The cast relies on the converting constructor leaving other node kinds null.
DOMString DOM_Notation::getPublicId() const {
    return m_impl ? TreeOps::share(static_cast<NotationImpl*>(m_impl)->m_publicId, m_impl)
                  : DOMString();
}

DOMString DOM_Notation::getSystemId() const {
    return m_impl ? TreeOps::share(static_cast<NotationImpl*>(m_impl)->m_systemId, m_impl)
                  : DOMString();
}
