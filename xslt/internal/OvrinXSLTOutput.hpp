// OvrinXSLTOutput: the result as the instructions make it, passed on to a
// result handler in the order the handler expects.
//
// An element's start is held back until its first content (or its end), so
// that xsl:attribute can still add attributes and namespaces to it: a later
// attribute of the same expanded name replaces an earlier one (§7.1.3).
// Namespaces are made consistent on the way: an element or attribute whose
// prefix is not bound to its namespace where it stands gets a declaration
// (or, for an attribute, a new prefix), and a declaration already in scope
// with the same URI is not repeated.
#pragma once

#include <string>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xslt/internal/OvrinXSLTNames.hpp"

class OvrinXSLTResultHandler;

class OvrinXSLTOutput {
public:
    explicit OvrinXSLTOutput(OvrinXSLTResultHandler& handler) : m_handler(handler) {}

    OvrinXSLTResultHandler& handler() { return m_handler; }

    void startElement(const OvrinDOMString& namespaceURI, const OvrinDOMString& qualifiedName);
    // A namespace the open element should declare; false when no element
    // start is open.
    bool namespaceNode(const OvrinDOMString& prefix, const OvrinDOMString& namespaceURI);
    // False when no element start is open (an attribute after content, or
    // outside any element).
    bool attribute(const OvrinDOMString& namespaceURI, const OvrinDOMString& qualifiedName,
                   const OvrinDOMString& value);
    void endElement();
    void characters(const OvrinDOMString& text, bool disableOutputEscaping);
    void comment(const OvrinDOMString& text);
    void processingInstruction(const OvrinDOMString& target, const OvrinDOMString& data);

    // Writes an element start still held back.
    void flush();
    // Whether an element start is held back.
    bool isOpen() const { return m_open; }

private:
    struct Attribute {
        OvrinDOMString namespaceURI;
        OvrinDOMString qualifiedName;
        OvrinDOMString value;
    };
    struct Element {
        OvrinDOMString namespaceURI;
        OvrinDOMString qualifiedName;
        // How many bindings the element added to m_scope.
        std::size_t declared = 0;
    };

    const OvrinDOMString* inScope(const OvrinDOMString& prefix) const;
    void declare(const OvrinDOMString& prefix, const OvrinDOMString& uri, Element& element);

    OvrinXSLTResultHandler& m_handler;
    bool m_open = false;
    Element m_pending;
    std::vector<OvrinXSLTNamespaceBinding> m_pendingNamespaces;
    std::vector<Attribute> m_pendingAttributes;
    // The open elements are the first m_depth; those after them are spare.
    std::vector<Element> m_elements;
    std::size_t m_depth = 0;
    // The namespace bindings written, innermost last.
    std::vector<OvrinXSLTNamespaceBinding> m_scope;
    unsigned m_generated = 0;
};
