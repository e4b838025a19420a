// OvrinXSLTResultHandler: where a transformation sends the result tree it
// makes, one event at a time, in document order.
//
// The processor calls, for each element: startElement, then every
// namespaceDeclaration and attribute of that element (before any content),
// then the element's content, then endElement with the same names. Names
// arrive resolved: a namespace URI (empty for none) and the qualified name
// as it is to be written. Text arrives in as many pieces as the processor
// makes; `disableOutputEscaping` is true for text that xsl:text or
// xsl:value-of asked to be written unescaped (a handler that builds a tree,
// rather than bytes, treats it as ordinary text).
//
// Two handlers come with the library: a serializer that writes bytes as
// xsl:output asks, and a builder that makes the result as a document through
// the node interface's factories.
//
// External synchronization required: one transformation at a time per
// handler.
#pragma once

#include "ovrinxslt_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OVRINXSLT_EXPORT OvrinXSLTResultHandler {
public:
    virtual ~OvrinXSLTResultHandler();

    virtual void startDocument() = 0;
    virtual void endDocument() = 0;

    virtual void startElement(const OvrinDOMString& namespaceURI,
                              const OvrinDOMString& qualifiedName) = 0;
    // A namespace declaration on the element just started; an empty prefix
    // is the default namespace, an empty URI undeclares it.
    virtual void namespaceDeclaration(const OvrinDOMString& prefix,
                                      const OvrinDOMString& namespaceURI) = 0;
    virtual void attribute(const OvrinDOMString& namespaceURI, const OvrinDOMString& qualifiedName,
                           const OvrinDOMString& value) = 0;
    virtual void endElement(const OvrinDOMString& namespaceURI,
                            const OvrinDOMString& qualifiedName) = 0;

    virtual void characters(const OvrinDOMString& text, bool disableOutputEscaping) = 0;
    virtual void comment(const OvrinDOMString& text) = 0;
    virtual void processingInstruction(const OvrinDOMString& target,
                                       const OvrinDOMString& data) = 0;
};
