/*
 * Exposes a document type's name, identifiers, internal subset and two maps. The strings are
 * shared from the node's storage through TreeOps, and a null handle yields null strings.
 */
#include "platform/brenic/DOM_DocumentType.hpp"

#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

namespace {

const DocumentTypeImpl* self(const NodeImpl* n) {
    return static_cast<const DocumentTypeImpl*>(n);
}

}  // namespace

DOM_DocumentType::DOM_DocumentType(const DOM_Node& node)
    : DOM_Node(HandleAccess::ifType(node, DOCUMENT_TYPE_NODE)) {}

DOMString DOM_DocumentType::getName() const {
    return getNodeName();
}

DOM_NamedNodeMap DOM_DocumentType::getEntities() const {
    // Entities and notations use the same map type; the constant selects which set the map shows.
    // A null node is passed on unchanged.
    return HandleAccess::map(m_impl, DOM_NamedNodeMap::ENTITIES);
}

DOM_NamedNodeMap DOM_DocumentType::getNotations() const {
    return HandleAccess::map(m_impl, DOM_NamedNodeMap::NOTATIONS);
}

DOMString DOM_DocumentType::getPublicId() const {
    // createDocumentType() records whether each identifier was null, so null and empty are stored
    // as different cases.
    return m_impl ? TreeOps::share(self(m_impl)->m_publicId, m_impl) : DOMString();
}

DOMString DOM_DocumentType::getSystemId() const {
    return m_impl ? TreeOps::share(self(m_impl)->m_systemId, m_impl) : DOMString();
}

DOMString DOM_DocumentType::getInternalSubset() const {
    return m_impl ? TreeOps::share(self(m_impl)->m_internalSubset, m_impl) : DOMString();
}
