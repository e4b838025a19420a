// OvrinXPathLexer: splits an expression into tokens by XPath 1.0's lexical
// rules, including the rules that tell '*' as multiplication and 'and',
// 'or', 'mod', 'div' as operators from name tests by the token before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xpath/internal/OvrinXPathToken.hpp"

class OvrinXPathLexer {
public:
    OvrinXPathLexer() = delete;

    // Throws an OvrinXPathException of kind SYNTAX for a character that starts no token
    // or an unterminated literal. The last token is END.
    static std::vector<OvrinXPathToken> tokenize(std::u16string_view expression);
};
