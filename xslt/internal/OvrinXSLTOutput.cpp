/*
 * Turns a stream of result events into handler calls, holding each element start back until the
 * next event shows that its start tag is complete. Namespaces and attributes gather in the pending
 * lists meanwhile and are refused once the start has been sent. flush() then fixes prefixes,
 * reports the start, its declarations and its attributes in that order, and makes the element the
 * current one. The list of bindings in scope grows with each declaration and is cut back when the
 * element ends.
 */
#include "xslt/internal/OvrinXSLTOutput.hpp"

#include "xslt/OvrinXSLTResultHandler.hpp"

#include <algorithm>
#include <utility>

namespace {

// Where the local part of a qualified name starts (0 without a prefix).
OvrinDOMString::size_type localStart(const OvrinDOMString& qualifiedName) {
    // Scans to the terminating zero and stops at the first colon.
    const OvrinDOMChar* units = qualifiedName.c_str();
    for (OvrinDOMString::size_type i = 0; units[i] != 0; ++i) {
        if (units[i] == u':') {
            return i + 1;
        }
    }
    return 0;
}

OvrinDOMString prefixOf(const OvrinDOMString& qualifiedName) {
    const OvrinDOMString::size_type start = localStart(qualifiedName);
    return start == 0 ? OvrinDOMString() : OvrinDOMString(qualifiedName, 0, start - 1);
}

// Whether two qualified names have the same local part.
bool sameLocal(const OvrinDOMString& a, const OvrinDOMString& b) {
    const OvrinDOMString::size_type startA = localStart(a);
    const OvrinDOMString::size_type startB = localStart(b);
    const OvrinDOMString::size_type length = a.length() - startA;
    // The lengths are compared first, so std::equal never runs past the end of b.
    return length == b.length() - startB &&
           std::equal(a.c_str() + startA, a.c_str() + a.length(), b.c_str() + startB);
}

}  // namespace

void OvrinXSLTOutput::startElement(const OvrinDOMString& namespaceURI,
                                   const OvrinDOMString& qualifiedName) {
    // The previous element's start may still be held; it must go out before its pending data is
    // overwritten.
    flush();
    m_open = true;
    m_pending.namespaceURI = namespaceURI;
    m_pending.qualifiedName = qualifiedName;
    // m_pending can hold an old element swapped in by flush(), so its count must be reset, or
    // endElement() would remove too many bindings.
    m_pending.declared = 0;
    m_pendingNamespaces.clear();
    m_pendingAttributes.clear();
}

bool OvrinXSLTOutput::namespaceNode(const OvrinDOMString& prefix,
                                    const OvrinDOMString& namespaceURI) {
    // False tells the caller that no start tag is open to take the namespace.
    if (!m_open) {
        return false;
    }
    for (OvrinXSLTNamespaceBinding& binding : m_pendingNamespaces) {
        if (binding.first == prefix) {
            return true;  // The first of a prefix stays.
        }
    }
    m_pendingNamespaces.emplace_back(prefix, namespaceURI);
    return true;
}

bool OvrinXSLTOutput::attribute(const OvrinDOMString& namespaceURI,
                                const OvrinDOMString& qualifiedName, const OvrinDOMString& value) {
    if (!m_open) {
        return false;
    }
    // An attribute with the same expanded name replaces the earlier one but keeps its position.
    // The prefix may differ: p:a and q:a in one namespace are the same attribute, and the later
    // prefix stays.
    for (Attribute& attribute : m_pendingAttributes) {
        if (attribute.namespaceURI == namespaceURI &&
            sameLocal(attribute.qualifiedName, qualifiedName)) {
            attribute.qualifiedName = qualifiedName;
            attribute.value = value;
            return true;
        }
    }
    m_pendingAttributes.push_back({namespaceURI, qualifiedName, value});
    return true;
}

// The result points into m_scope, so it must not be used after a declaration has been added. Null
// means that no open element declared the prefix.
const OvrinDOMString* OvrinXSLTOutput::inScope(const OvrinDOMString& prefix) const {
    for (auto binding = m_scope.rbegin(); binding != m_scope.rend(); ++binding) {
        if (binding->first == prefix) {
            return &binding->second;
        }
    }
    return nullptr;
}

void OvrinXSLTOutput::declare(const OvrinDOMString& prefix, const OvrinDOMString& uri,
                              Element& element) {
    const OvrinDOMString* current = inScope(prefix);
    // An unbound prefix counts as bound to the empty URI, so an unprefixed element in no namespace
    // normally declares nothing. Under a default namespace u the URIs differ, and an empty default
    // namespace is reported to cancel it.
    if (current != nullptr ? *current == uri : uri.empty()) {
        return;
    }
    m_scope.emplace_back(prefix, uri);
    // endElement() removes this many bindings, so each entry added to m_scope must be counted.
    ++element.declared;
    m_handler.namespaceDeclaration(prefix, uri);
}

void OvrinXSLTOutput::flush() {
    if (!m_open) {
        return;
    }
    m_open = false;
    // The slot of this depth is reused: the swap leaves its buffers in
    // m_pending for the next element start.
    if (m_depth == m_elements.size()) {
        m_elements.emplace_back();
    }
    Element& element = m_elements[m_depth++];
    std::swap(element, m_pending);
    m_handler.startElement(element.namespaceURI, element.qualifiedName);
    // The element's own prefix first, then the namespaces asked for, then
    // those its attributes need.
    const OvrinDOMString elementPrefix = prefixOf(element.qualifiedName);
    declare(elementPrefix, element.namespaceURI, element);
    for (const OvrinXSLTNamespaceBinding& binding : m_pendingNamespaces) {
        // The element's name has already fixed its own prefix; a second binding of it would give
        // one element two declarations of the same prefix.
        if (binding.first != elementPrefix) {
            declare(binding.first, binding.second, element);
        }
    }
    for (Attribute& attribute : m_pendingAttributes) {
        // A prefixed name would claim a namespace, so an attribute in none keeps its local name
        // only.
        if (attribute.namespaceURI.empty()) {
            if (!prefixOf(attribute.qualifiedName).empty()) {
                OvrinDOMString prefix;
                OvrinDOMString local;
                OvrinXSLTNames::split(attribute.qualifiedName, prefix, local);
                attribute.qualifiedName = local;
            }
            continue;
        }
        OvrinDOMString prefix = prefixOf(attribute.qualifiedName);
        // An unprefixed attribute is treated as unbound even under a matching default namespace,
        // because that namespace does not apply to attributes.
        const OvrinDOMString* bound = prefix.empty() ? nullptr : inScope(prefix);
        if (bound != nullptr && *bound == attribute.namespaceURI) {
            continue;
        }
        // A prefix bound to another URI is never rebound for an attribute, since the element's
        // name or an earlier attribute may rely on it. A prefix that is still unbound is kept and
        // declared below.
        if (prefix.empty() || bound != nullptr || prefix == OvrinDOMString("xmlns")) {
            // Reuse a prefix already bound to the URI, or make one.
            const OvrinDOMString* found = nullptr;
            // A binding is usable only if it is the one inScope() finds, as a nearer declaration
            // of the same prefix would hide it.
            for (auto binding = m_scope.rbegin(); binding != m_scope.rend(); ++binding) {
                if (binding->second == attribute.namespaceURI && !binding->first.empty() &&
                    inScope(binding->first) == &binding->second) {
                    found = &binding->first;
                    break;
                }
            }
            if (found != nullptr) {
                prefix = *found;
            } else {
                // The counter is a member and runs on from element to element; names already in
                // scope are skipped.
                do {
                    prefix = OvrinDOMString::fromUTF8("ns" + std::to_string(m_generated++));
                } while (inScope(prefix) != nullptr);
            }
            OvrinDOMString prefixCopy;
            OvrinDOMString local;
            OvrinXSLTNames::split(attribute.qualifiedName, prefixCopy, local);
            attribute.qualifiedName = OvrinXSLTNames::qualify(prefix, local);
        }
        // The xml prefix is bound by definition and needs no declaration.
        if (prefix == OvrinDOMString("xml")) {
            continue;
        }
        // Does nothing when a prefix in scope was reused above, since it is already bound to this
        // URI.
        declare(prefix, attribute.namespaceURI, element);
    }
    // A separate loop, so that the handler has all the declarations before the first attribute
    // that uses one.
    for (const Attribute& attribute : m_pendingAttributes) {
        m_handler.attribute(attribute.namespaceURI, attribute.qualifiedName, attribute.value);
    }
}

void OvrinXSLTOutput::endElement() {
    // An element without content still has its start held here.
    flush();
    // An end without an open element is ignored.
    if (m_depth == 0) {
        return;
    }
    const Element& element = m_elements[m_depth - 1];
    // Uses the name stored by flush(), so the end matches the start that was reported.
    m_handler.endElement(element.namespaceURI, element.qualifiedName);
    m_scope.resize(m_scope.size() - element.declared);
    // The slot stays in m_elements for the next element at this depth.
    --m_depth;
}

void OvrinXSLTOutput::characters(const OvrinDOMString& text, bool disableOutputEscaping) {
    // Returning before flush() keeps the start tag open, so attributes can still be added after
    // empty text.
    if (text.empty()) {
        return;
    }
    flush();
    m_handler.characters(text, disableOutputEscaping);
}

void OvrinXSLTOutput::comment(const OvrinDOMString& text) {
    // Unlike empty text, an empty comment is still a node, so it closes the start tag and is
    // reported.
    flush();
    m_handler.comment(text);
}

void OvrinXSLTOutput::processingInstruction(const OvrinDOMString& target,
                                            const OvrinDOMString& data) {
    flush();
    m_handler.processingInstruction(target, data);
}
