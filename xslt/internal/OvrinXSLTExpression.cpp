#include "xslt/internal/OvrinXSLTExpression.hpp"

#include "xslt/internal/OvrinXSLTNames.hpp"

OvrinXSLTExpression::Shortcut OvrinXSLTExpression::shortcutOf(const OvrinDOMString& text,
                                                              OvrinDOMString& variable) {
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
    if (tokens.size() > 1 && tokens[0] == u'$') {
        OvrinDOMString name(tokens.data() + 1,
                            static_cast<OvrinDOMString::size_type>(tokens.size() - 1));
        // A prefixed name would need the namespaces in scope: not taken.
        if (OvrinXSLTNames::isNCName(name)) {
            variable = name;
            return VARIABLE;
        }
    }
    return NONE;
}
