// OvrinXSLTInstruction: one compiled instruction of a template body, or a
// piece of literal content; a template's body is a list of them.
//
// One structure serves every kind; each kind uses the fields its comment
// names and leaves the others empty.
#pragma once

#include <memory>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xslt/internal/OvrinXSLTAttributeValueTemplate.hpp"
#include "xslt/internal/OvrinXSLTExpression.hpp"
#include "xslt/internal/OvrinXSLTNames.hpp"

struct OvrinXSLTNumber;
class OvrinXSLTPattern;

struct OvrinXSLTSortKey {
    OvrinXSLTExpression select;
    OvrinXSLTAttributeValueTemplate dataType;   // "text" or "number"
    OvrinXSLTAttributeValueTemplate order;      // "ascending" or "descending"
    OvrinXSLTAttributeValueTemplate caseOrder;  // "upper-first" or "lower-first"
    OvrinXSLTAttributeValueTemplate lang;
};

struct OvrinXSLTInstruction {
    enum Kind {
        TEXT,                    // text, disableOutputEscaping
        LITERAL_ELEMENT,         // namespaceURI, qualifiedName, namespaces, attributes,
                                 // attributeSets, children
        VALUE_OF,                // select, disableOutputEscaping
        APPLY_TEMPLATES,         // select (empty: child::node()), name (the mode), sorts, params
        CALL_TEMPLATE,           // name, params
        APPLY_IMPORTS,           //
        FOR_EACH,                // select, sorts, children
        IF,                      // select (the test), children
        CHOOSE,                  // children: IF for each xsl:when, then OTHERWISE
        OTHERWISE,               // children
        ELEMENT,                 // nameTemplate, namespaceTemplate, namespaces (in scope),
                                 // attributeSets, children
        ATTRIBUTE,               // nameTemplate, namespaceTemplate, namespaces, children
        COMMENT,                 // children
        PROCESSING_INSTRUCTION,  // nameTemplate, children
        COPY,                    // attributeSets, children
        COPY_OF,                 // select
        VARIABLE,                // name, select or children
        PARAM,                   // name, select or children (a template's xsl:param)
        MESSAGE,                 // terminate, children
        NUMBER,                  // number
        FALLBACK,                // children (run only in place of an unknown instruction)
        UNKNOWN,                 // qualifiedName, children (the xsl:fallback elements)
        ATTRIBUTE_SET_USE        // attributeSets (the sets a literal element names)
    };

    Kind kind = TEXT;
    OvrinDOMString text;
    bool disableOutputEscaping = false;
    bool terminate = false;
    OvrinXSLTQName name;
    OvrinXSLTExpression select;
    OvrinXSLTAttributeValueTemplate nameTemplate;
    OvrinXSLTAttributeValueTemplate namespaceTemplate;
    bool hasNamespaceTemplate = false;
    OvrinDOMString namespaceURI;
    OvrinDOMString qualifiedName;
    // Literal elements: the declarations to make; xsl:element and
    // xsl:attribute: the declarations in scope, to resolve a computed
    // QName's prefix.
    std::vector<OvrinXSLTNamespaceBinding> namespaces;
    struct LiteralAttribute {
        OvrinDOMString namespaceURI;
        OvrinDOMString qualifiedName;
        OvrinXSLTAttributeValueTemplate value;
    };
    std::vector<LiteralAttribute> attributes;
    std::vector<OvrinXSLTQName> attributeSets;
    std::vector<OvrinXSLTSortKey> sorts;
    // xsl:with-param of apply-templates and call-template, as VARIABLEs.
    std::vector<OvrinXSLTInstruction> params;
    std::vector<OvrinXSLTInstruction> children;
    std::shared_ptr<const OvrinXSLTNumber> number;
    // The stylesheet module the instruction comes from, for messages.
    const std::string* moduleURI = nullptr;
};
