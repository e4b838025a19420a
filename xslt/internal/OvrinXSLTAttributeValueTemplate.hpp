// OvrinXSLTAttributeValueTemplate: an attribute value template (XSLT 1.0
// §7.6.2), parsed into literal parts and expressions in braces.
#pragma once

#include <string>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xslt/internal/OvrinXSLTExpression.hpp"

struct OvrinXSLTAttributeValueTemplate {
    struct Part {
        OvrinDOMString literal;
        // Empty for a literal part.
        OvrinXSLTExpression expression;
    };

    std::vector<Part> parts;

    // Whether there is no expression in it; its value is then `constant()`.
    bool isConstant() const;
    // The value of a template without expressions.
    OvrinDOMString constant() const;

    // Splits `text` into literal parts (with "{{" and "}}" made single) and
    // the texts of the expressions, in order; `isExpression` tells which is
    // which. Returns false, with `error` set, for an unclosed brace or a
    // lone "}".
    static bool split(const OvrinDOMString& text, std::vector<OvrinDOMString>& pieces,
                      std::vector<bool>& isExpression, std::string& error);
};
