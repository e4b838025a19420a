#include "xslt/internal/OvrinXSLTExpression.hpp"

#include "xslt/internal/OvrinXSLTNames.hpp"

OvrinXSLTExpression::Shortcut OvrinXSLTExpression::shortcutOf(const OvrinDOMString& text) {
    // Whitespace between the tokens of a compiled expression means nothing.
    std::u16string tokens;
    for (OvrinDOMString::size_type i = 0; i < text.length(); ++i) {
        if (!OvrinXSLTNames::isWhitespace(text[i])) {
            tokens.push_back(text[i]);
        }
    }
    if (tokens == u".") {
        return CONTEXT_STRING;
    }
    if (tokens == u"name()" || tokens == u"name(.)") {
        return CONTEXT_NAME;
    }
    return NONE;
}
