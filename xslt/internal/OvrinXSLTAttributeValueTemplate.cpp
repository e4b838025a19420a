/*
 * Cuts an attribute value template into literal text and expression texts, and tells whether a
 * parsed template needs evaluating at all. split() only finds the boundaries and leaves the
 * expression texts unparsed, while isConstant() and constant() work on parts, where an empty
 * expression marks literal text. constant() joins the literals alone, so it is the whole value
 * only when isConstant() is true.
 */
#include "xslt/internal/OvrinXSLTAttributeValueTemplate.hpp"

bool OvrinXSLTAttributeValueTemplate::isConstant() const {
    for (const Part& part : parts) {
        if (!part.expression.empty()) {
            return false;
        }
    }
    return true;
}

OvrinDOMString OvrinXSLTAttributeValueTemplate::constant() const {
    OvrinDOMString out;
    for (const Part& part : parts) {
        out.append(part.literal);
    }
    return out;
}

bool OvrinXSLTAttributeValueTemplate::split(const OvrinDOMString& text,
                                            std::vector<OvrinDOMString>& pieces,
                                            std::vector<bool>& isExpression, std::string& error) {
    std::u16string literal;
    const OvrinDOMString::size_type length = text.length();
    OvrinDOMString::size_type i = 0;
    // Empty literals give no piece, so "{a}{b}" yields two expressions with nothing between them.
    const auto flush = [&]() {
        if (!literal.empty()) {
            pieces.emplace_back(literal.c_str(),
                                static_cast<OvrinDOMString::size_type>(literal.size()));
            isExpression.push_back(false);
            literal.clear();
        }
    };
    while (i < length) {
        const OvrinDOMChar c = text[i];
        if (c == u'}') {
            if (i + 1 < length && text[i + 1] == u'}') {
                literal += u'}';
                i += 2;
                continue;
            }
            error = "a '}' in an attribute value template is not doubled";
            return false;
        }
        if (c != u'{') {
            literal += c;
            ++i;
            continue;
        }
        if (i + 1 < length && text[i + 1] == u'{') {
            literal += u'{';
            i += 2;
            continue;
        }
        // An expression: up to the first '}' outside string literals.
        const OvrinDOMString::size_type start = ++i;
        // A '}' inside quotes does not end the expression: "{concat('}', x)}" gives the piece
        // concat('}', x). An unclosed quote runs to the end of the text and is reported as a
        // missing '}'.
        while (i < length && text[i] != u'}') {
            if (text[i] == u'"' || text[i] == u'\'') {
                const OvrinDOMChar quote = text[i++];
                while (i < length && text[i] != quote) {
                    ++i;
                }
            }
            if (i < length) {
                ++i;
            }
        }
        if (i >= length) {
            error = "an expression in an attribute value template has no closing '}'";
            return false;
        }
        flush();
        pieces.emplace_back(text, start, i - start);
        isExpression.push_back(true);
        ++i;
    }
    flush();
    return true;
}
