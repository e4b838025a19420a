// OvrinXSLTParameters: the values a caller gives the stylesheet's top-level
// xsl:param elements, by expanded name.
//
// A value is either an XPath expression, evaluated when the transformation
// starts with the source's root as context node and no variables in scope
// (like xsltproc's --param), or a plain string (--stringparam). A name the
// stylesheet does not declare as a top-level parameter is ignored.
#pragma once

#include <vector>

#include "ovrinxslt_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OVRINXSLT_EXPORT OvrinXSLTParameters {
public:
    struct Parameter {
        OvrinDOMString namespaceURI;
        OvrinDOMString localName;
        OvrinDOMString value;
        bool isExpression = false;
    };

    // Sets (or replaces) the parameter to the XPath expression `expression`.
    void setExpression(const OvrinDOMString& namespaceURI, const OvrinDOMString& localName,
                       const OvrinDOMString& expression);
    // Sets (or replaces) the parameter to the string `value`.
    void setString(const OvrinDOMString& namespaceURI, const OvrinDOMString& localName,
                   const OvrinDOMString& value);

    // The parameter of that name, or null.
    const Parameter* find(const OvrinDOMString& namespaceURI,
                          const OvrinDOMString& localName) const;
    const std::vector<Parameter>& getAll() const { return m_parameters; }

private:
    void set(Parameter parameter);

    std::vector<Parameter> m_parameters;
};
