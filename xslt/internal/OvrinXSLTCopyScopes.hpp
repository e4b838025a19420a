// OvrinXSLTCopyScopes: the namespaces in scope at the source elements that
// xsl:copy is copying, one entry for each copy whose content is running.
//
// xsl:copy of an element copies every namespace in scope there. Walking all
// the ancestors' attributes for each copied element makes an identity
// transform quadratic in the depth; but an element's in-scope namespaces
// are its parent's with its own declarations put first, and the parent is
// usually the element that the enclosing xsl:copy is copying. The entry of
// that copy holds a node that is alive for as long as the entry exists (it
// is that copy's context node), so comparing the parent's address with it
// can never be fooled by an address used again.
#pragma once

#include <deque>
#include <vector>

#include "xslt/internal/OvrinXSLTNames.hpp"

class OvrinNode;

class OvrinXSLTCopyScopes {
public:
    // Enters the copy of `element` and returns its in-scope namespaces,
    // nearest first, as OvrinXSLTNames::inScope gives them. The reference
    // stays valid until the matching leave().
    const std::vector<OvrinXSLTNamespaceBinding>& enter(const OvrinNode& element);
    void leave();

    // enter() now, leave() at the end of the scope, however it ends.
    class Entered {
    public:
        Entered(OvrinXSLTCopyScopes& scopes, const OvrinNode& element)
            : m_scopes(scopes), m_bindings(scopes.enter(element)) {}
        ~Entered() { m_scopes.leave(); }
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;
        const std::vector<OvrinXSLTNamespaceBinding>& bindings() const { return m_bindings; }

    private:
        OvrinXSLTCopyScopes& m_scopes;
        const std::vector<OvrinXSLTNamespaceBinding>& m_bindings;
    };

private:
    struct Entry {
        const OvrinNode* element = nullptr;
        // This element's bindings when they differ from its parent's entry.
        std::vector<OvrinXSLTNamespaceBinding> own;
        // The bindings in scope: `own`, or those of the entry below.
        const std::vector<OvrinXSLTNamespaceBinding>* scope = nullptr;
    };
    // Pushes `entry` whose bindings are `inherited`, or its own when null.
    const std::vector<OvrinXSLTNamespaceBinding>& push(
        Entry&& entry, const std::vector<OvrinXSLTNamespaceBinding>* inherited);
    // A deque: entries never move, so `scope` may point into another one.
    std::deque<Entry> m_entries;
};
