// OvrinXSLTOutputProperties: what a stylesheet's xsl:output elements ask of
// the serializer, merged by import precedence.
//
// A property that no xsl:output sets keeps its default; `method` is empty
// when none is set, and the serializer then applies the default-method rule
// (html when the result's first element is named html in no namespace and
// only whitespace text comes before it, xml otherwise).
#pragma once

#include <vector>

#include "ovrinxslt_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OVRINXSLT_EXPORT OvrinXSLTOutputProperties {
public:
    // An expanded name: a namespace URI (empty for none) and a local name.
    struct ExpandedName {
        OvrinDOMString namespaceURI;
        OvrinDOMString localName;
    };

    // "xml", "html", "text", a QName with a prefix for a method of another
    // processor (written as the URI in braces and the local name), or empty.
    OvrinDOMString method;
    OvrinDOMString version;
    // Empty means UTF-8.
    OvrinDOMString encoding;
    bool omitXmlDeclaration = false;
    bool standaloneSet = false;
    bool standalone = false;
    OvrinDOMString doctypePublic;
    OvrinDOMString doctypeSystem;
    std::vector<ExpandedName> cdataSectionElements;
    // Unset means the method's default: yes for html, no for xml.
    bool indentSet = false;
    bool indent = false;
    OvrinDOMString mediaType;
};
