#include "xslt/internal/OvrinXSLTNamespaceScope.hpp"

namespace {

const OvrinDOMString& xmlPrefix() {
    static const OvrinDOMString s_prefix("xml");
    return s_prefix;
}

const OvrinDOMString& xmlNamespace() {
    static const OvrinDOMString s_uri("http://www.w3.org/XML/1998/namespace");
    return s_uri;
}

}  // namespace

OvrinXSLTNamespaceScope::OvrinXSLTNamespaceScope() = default;

const OvrinDOMString* OvrinXSLTNamespaceScope::lookup(const OvrinDOMString& prefix) const {
    if (prefix == xmlPrefix()) {
        return &xmlNamespace();
    }
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it) {
        if (it->prefix == prefix) {
            return &it->namespaceURI;
        }
    }
    return prefix.empty() ? &OvrinDOMString::emptyString() : nullptr;
}

const OvrinDOMString* OvrinXSLTNamespaceScope::prefixFor(const OvrinDOMString& namespaceURI) const {
    if (namespaceURI == xmlNamespace()) {
        return &xmlPrefix();
    }
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it) {
        // A binding counts only while no nearer one shadows its prefix.
        if (!it->prefix.empty() && it->namespaceURI == namespaceURI &&
            lookup(it->prefix) == &it->namespaceURI) {
            return &it->prefix;
        }
    }
    return nullptr;
}

void OvrinXSLTNamespaceScope::push() {
    m_marks.push_back(m_bindings.size());
}

void OvrinXSLTNamespaceScope::declare(const OvrinDOMString& prefix,
                                      const OvrinDOMString& namespaceURI) {
    for (auto it = beginHere(); it != m_bindings.end(); ++it) {
        if (it->prefix == prefix) {
            m_bindings[static_cast<std::size_t>(it - m_bindings.begin())].namespaceURI =
                namespaceURI;
            return;
        }
    }
    m_bindings.push_back({prefix, namespaceURI});
}

bool OvrinXSLTNamespaceScope::declaredHere(const OvrinDOMString& prefix) const {
    for (auto it = beginHere(); it != m_bindings.end(); ++it) {
        if (it->prefix == prefix) {
            return true;
        }
    }
    return false;
}

std::vector<OvrinXSLTNamespaceScope::Binding>::const_iterator OvrinXSLTNamespaceScope::beginHere()
    const {
    const std::size_t mark = m_marks.empty() ? 0 : m_marks.back();
    return m_bindings.begin() + static_cast<std::ptrdiff_t>(mark);
}

void OvrinXSLTNamespaceScope::pop() {
    m_bindings.resize(m_marks.back());
    m_marks.pop_back();
}
