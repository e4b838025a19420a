/*
 * Bindings of all open elements sit in one flat list, and a stack of marks records where each
 * element's own part begins, so closing an element is a truncation. Lookups walk the list from its
 * end, which makes the nearest declaration win. openElement() pushes a mark and then settles the
 * requested declarations, the element's name and the attributes' names in that order, each step
 * seeing the bindings the earlier ones added. Its push() has no matching pop() here, so the caller
 * pops when the element closes.
 */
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

OvrinDOMString prefixOf(const OvrinDOMString& qualifiedName) {
    for (OvrinDOMString::size_type i = 0; i < qualifiedName.length(); ++i) {
        if (qualifiedName[i] == u':') {
            return OvrinDOMString(qualifiedName, 0, i);
        }
    }
    return OvrinDOMString();
}

}  // namespace

OvrinDOMString OvrinXSLTNamespaceScope::localNameOf(const OvrinDOMString& qualifiedName) {
    for (OvrinDOMString::size_type i = 0; i < qualifiedName.length(); ++i) {
        if (qualifiedName[i] == u':') {
            return OvrinDOMString(qualifiedName, i + 1);
        }
    }
    return qualifiedName;
}

OvrinXSLTNamespaceScope::OvrinXSLTNamespaceScope() = default;

// The result can point into m_bindings, so copy it before a declare() or pop(). Null means an
// unbound prefix, while a pointer to an empty URI means no namespace.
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

// The default binding is passed over because an unprefixed attribute is in no namespace, so it
// could not serve the attributes that openElement() names with this.
const OvrinDOMString* OvrinXSLTNamespaceScope::prefixFor(const OvrinDOMString& namespaceURI) const {
    if (namespaceURI == xmlNamespace()) {
        return &xmlPrefix();
    }
    // Addresses are compared, not URIs. With p bound to u1 outside and to u2 inside, a search for
    // u1 reaches the outer p, but lookup("p") returns the inner entry, so the outer one is
    // refused.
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
    // Only the open element's part is searched: a prefix declared by an ancestor is shadowed by a
    // new entry, while one declared here is overwritten, which keeps one binding for each prefix
    // in an element.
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
    // With no scope open, the whole list counts as declared here.
    const std::size_t mark = m_marks.empty() ? 0 : m_marks.back();
    return m_bindings.begin() + static_cast<std::ptrdiff_t>(mark);
}

void OvrinXSLTNamespaceScope::pop() {
    // Needs an open scope, since back() on an empty vector is undefined.
    m_bindings.resize(m_marks.back());
    m_marks.pop_back();
}

void OvrinXSLTNamespaceScope::openElement(const std::vector<Binding>& declarations,
                                          const OvrinDOMString& namespaceURI,
                                          OvrinDOMString& qualifiedName,
                                          std::vector<Attribute>& attributes) {
    push();
    static const OvrinDOMString s_xml("xml");
    static const OvrinDOMString s_xmlns("xmlns");
    for (const Binding& declaration : declarations) {
        if (declaration.prefix == s_xml || declaration.prefix == s_xmlns ||
            (!declaration.prefix.empty() && declaration.namespaceURI.empty())) {
            continue;  // never declared, or not undeclarable in XML 1.0
        }
        // A request already in force adds nothing. An empty default namespace with none declared
        // above also compares equal and is dropped.
        const OvrinDOMString* bound = lookup(declaration.prefix);
        if (bound == nullptr || *bound != declaration.namespaceURI) {
            declare(declaration.prefix, declaration.namespaceURI);
        }
    }
    // The element's own name: its prefix must mean its namespace here.
    OvrinDOMString prefix = prefixOf(qualifiedName);
    // Namespaces in XML 1.0 cannot bind a prefix to no namespace, so the prefix has to go.
    if (namespaceURI.empty() && !prefix.empty()) {
        qualifiedName = localNameOf(qualifiedName);
        prefix.clear();
    }
    const OvrinDOMString* bound = lookup(prefix);
    // The element's name wins over the requested declarations: if they bound p to u1 and the name
    // is p:e in u2, declare() overwrites p with u2. An unprefixed name in no namespace under a
    // default namespace gets an empty default binding here.
    if (bound == nullptr || *bound != namespaceURI) {
        declare(prefix, namespaceURI);
    }
    // Attributes in a namespace need a prefix bound to it.
    unsigned generated = 0;
    for (Attribute& attribute : attributes) {
        OvrinDOMString attributePrefix = prefixOf(attribute.qualifiedName);
        if (attribute.namespaceURI.empty()) {
            if (!attributePrefix.empty()) {
                attribute.qualifiedName = localNameOf(attribute.qualifiedName);
            }
            continue;
        }
        if (!attributePrefix.empty() && attributePrefix != s_xmlns) {
            const OvrinDOMString* current = lookup(attributePrefix);
            if (current != nullptr && *current == attribute.namespaceURI) {
                continue;
            }
            if (!declaredHere(attributePrefix)) {
                declare(attributePrefix, attribute.namespaceURI);
                continue;
            }
        }
        // Reached when the attribute has no prefix, has xmlns, or has a prefix this element
        // already declares for another URI.
        const OvrinDOMString* existing = prefixFor(attribute.namespaceURI);
        OvrinDOMString chosen;
        if (existing != nullptr) {
            chosen = *existing;
        } else {
            // Numbering restarts for each element, so names in force must be skipped: if ns1 is
            // bound above, the first free name is ns2.
            do {
                chosen = OvrinDOMString("ns");
                chosen.append(std::to_string(++generated).c_str());
            } while (lookup(chosen) != nullptr);
            declare(chosen, attribute.namespaceURI);
        }
        OvrinDOMString renamed(chosen);
        renamed.append(":");
        renamed.append(localNameOf(attribute.qualifiedName));
        attribute.qualifiedName = renamed;
    }
}
