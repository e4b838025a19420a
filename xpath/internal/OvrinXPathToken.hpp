// OvrinXPathToken: one token of an XPath expression. Its text is a view
// into the expression's own text, which outlives the tokens.
#pragma once

#include <cstddef>
#include <string_view>

struct OvrinXPathToken {
    enum Kind {
        END,
        SLASH,
        DOUBLE_SLASH,
        LEFT_BRACKET,
        RIGHT_BRACKET,
        LEFT_PAREN,
        RIGHT_PAREN,
        AT,
        COMMA,
        COLON_COLON,
        DOT,
        DOT_DOT,
        PIPE,
        PLUS,
        MINUS,
        EQUAL,
        NOT_EQUAL,
        LESS,
        LESS_EQUAL,
        GREATER,
        GREATER_EQUAL,
        MULTIPLY,
        AND,
        OR,
        MOD,
        DIV,
        LITERAL,
        NUMBER,
        VARIABLE,       // text: the name after '$'
        FUNCTION_NAME,  // text: the QName; followed by '('
        NODE_TYPE,      // text: comment, text, processing-instruction or node; followed by '('
        AXIS_NAME,      // text: the axis; followed by '::'
        NAME_TEST       // text: '*', 'p:*' or a QName
    };

    Kind kind = END;
    std::size_t offset = 0;
    std::u16string_view text;
    double number = 0;
};
