/*
 * Builds the filter of an element list and tests nodes against it. The wildcard comparisons are
 * made once, at creation, and matches() reads only the resulting flags.
 */
#include "platform/brenic/internal/ElementListImpl.hpp"

ElementListImpl* ElementListImpl::create(std::u16string_view name) {
    auto* list = new ElementListImpl();
    list->m_anyName = name == u"*";
    list->m_name.assign(name);
    return list;
}

ElementListImpl* ElementListImpl::create(std::u16string_view namespaceURI, bool nullNamespace,
                                         std::u16string_view localName) {
    auto* list = new ElementListImpl();
    list->m_namespaced = true;
    list->m_anyName = localName == u"*";
    // A null namespace wins over the URI text, so the wildcard needs a namespace that is really
    // given.
    list->m_anyNamespace = !nullNamespace && namespaceURI == u"*";
    list->m_name.assign(localName);
    list->m_namespaceURI.assign(namespaceURI);
    return list;
}

bool ElementListImpl::matches(const NodeImpl* node, const DocumentImpl* doc) const noexcept {
    if (node->m_type != 1) {
        return false;
    }
    const DocumentImpl::Name& name = doc->name(node->nameIndex());
    if (!m_namespaced) {
        return m_anyName || name.qname.view() == m_name;
    }
    if (!m_anyNamespace && name.namespaceURI.view() != m_namespaceURI) {
        return false;
    }
    if (m_anyName) {
        return true;
    }
    // A name made without namespace support has no local name to compare, so only the "*" above
    // accepts it.
    return name.namespaced && name.localName().view() == m_name;
}
