// OvrinXPathContext: what one evaluation starts from.
//
// - the context node (required), and the context position and size
//   (1 and 1 unless set);
// - namespace bindings for the prefixes of name tests and variable names:
//   those set with setNamespace, then, for a prefix not set so, the
//   declarations in scope at the node given to setNamespaceNode (when one is
//   given). The empty prefix is never bound: an unprefixed name test means no
//   namespace, as XPath 1.0 says;
// - variables by name: the name as written after '$' ("x", or "p:x" as
//   written; prefixes of variable names are not resolved).
//
// A context is a plain value. Evaluations only read it, so one context may
// serve several threads at once as long as none of them changes it.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "ovrinxpath_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPathResult.hpp"

class OvrinNode;

class OVRINXPATH_EXPORT OvrinXPathContext {
public:
    OvrinXPathContext();
    explicit OvrinXPathContext(const OvrinNode& contextNode);

    void setContextNode(const OvrinNode& node) { m_contextNode = &node; }
    const OvrinNode* getContextNode() const { return m_contextNode; }

    // Position and size as position() and last() see them at the top level;
    // position must lie in 1..size.
    void setPosition(std::size_t position, std::size_t size);
    std::size_t getPosition() const { return m_position; }
    std::size_t getSize() const { return m_size; }

    // Binds `prefix` to `uri` (an empty URI is allowed and binds to no
    // namespace).
    void setNamespace(const OvrinDOMString& prefix, const OvrinDOMString& uri);
    // Resolves prefixes not bound by setNamespace from the namespace
    // declarations in scope at `node` (an element, or for another node its
    // nearest element ancestor); the node must outlive the evaluations.
    void setNamespaceNode(const OvrinNode& node) { m_namespaceNode = &node; }
    // The URI bound to `prefix`, or null when it is not bound.
    const OvrinDOMString* lookupNamespace(const OvrinDOMString& prefix) const;

    void setVariable(const OvrinDOMString& name, const OvrinXPathResult& value);
    // The value bound to `name`, or null.
    const OvrinXPathResult* lookupVariable(const OvrinDOMString& name) const;

private:
    const OvrinNode* m_contextNode = nullptr;
    const OvrinNode* m_namespaceNode = nullptr;
    std::size_t m_position = 1;
    std::size_t m_size = 1;
    std::unordered_map<OvrinDOMString, OvrinDOMString> m_namespaces;
    std::unordered_map<OvrinDOMString, OvrinXPathResult> m_variables;
};
