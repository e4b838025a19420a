#pragma once

// ElementListImpl: a live element list (getElementsByTagName and
// getElementsByTagNameNS): the node below which it looks, and its filter, a
// name, or a namespace URI and local name, with "*" matching anything; and
// the list's position (see ListPosition). Reference counted: every handle on
// the list holds one reference, and the list holds one on its node's
// document. The node and filter are fixed once bound.

#include "platform/brenic/SharedHolder.hpp"
#include "platform/brenic/internal/DocumentImpl.hpp"
#include "platform/brenic/internal/ListPosition.hpp"

#include <string>

class ElementListImpl final : public SharedHolder {
public:
    // Level 1: matches the node name. NS: matches namespace URI (null or
    // empty: none) and local name.
    static ElementListImpl* create(std::u16string_view name);
    static ElementListImpl* create(std::u16string_view namespaceURI, bool nullNamespace,
                                   std::u16string_view localName);

    bool matches(const NodeImpl* node, const DocumentImpl* doc) const noexcept;

    // Makes the list look below `root` (once, before any read), taking a
    // reference on its document.
    void bind(NodeImpl* root) noexcept {
        m_root = root;
        storageOf(root)->addRef();
    }
    NodeImpl* root() const noexcept { return m_root; }
    ListPosition& position() noexcept { return m_position; }

protected:
    void destroy() noexcept override {
        if (m_root != nullptr) {
            storageOf(m_root)->release();
        }
        delete this;
    }

private:
    ElementListImpl() = default;
    ~ElementListImpl() override = default;

    bool m_namespaced = false;
    bool m_anyName = false;
    bool m_anyNamespace = false;
    std::u16string m_name;
    std::u16string m_namespaceURI;
    NodeImpl* m_root = nullptr;
    ListPosition m_position;
};
