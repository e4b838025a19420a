#pragma once

// ElementListImpl: the filter of a live element list (getElementsByTagName
// and getElementsByTagNameNS): a name, or a namespace URI and local name,
// with "*" matching anything. Reference counted; immutable once made.

#include "platform/brenic/SharedHolder.hpp"
#include "platform/brenic/internal/DocumentImpl.hpp"

#include <string>

class ElementListImpl final : public SharedHolder {
public:
    // Level 1: matches the node name. NS: matches namespace URI (null or
    // empty: none) and local name.
    static ElementListImpl* create(std::u16string_view name);
    static ElementListImpl* create(std::u16string_view namespaceURI, bool nullNamespace,
                                   std::u16string_view localName);

    bool matches(const NodeImpl* node, const DocumentImpl* doc) const noexcept;

protected:
    void destroy() noexcept override { delete this; }

private:
    ElementListImpl() = default;
    ~ElementListImpl() override = default;

    bool m_namespaced = false;
    bool m_anyName = false;
    bool m_anyNamespace = false;
    std::u16string m_name;
    std::u16string m_namespaceURI;
};
