// OvrinXPathExprNode: one node of a compiled expression's tree, and
// OvrinXPathStep, one step of a location path.
//
// Chains of one operator family are held flat (operands with the operators
// between them), so that long chains cost no depth: only parentheses,
// predicates and function arguments nest.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/internal/OvrinXPathStep.hpp"

struct OvrinXPathExprNode {
    enum Kind {
        OR,              // operands joined by 'or'
        AND,             // operands joined by 'and'
        EQUALITY,        // operands with ops EQUAL / NOT_EQUAL between them, left to right
        RELATIONAL,      // ops LESS, LESS_EQUAL, GREATER, GREATER_EQUAL
        ADDITIVE,        // ops PLUS, MINUS
        MULTIPLICATIVE,  // ops MULTIPLY, DIV, MOD
        NEGATE,          // operand 0, negated `negations` times
        UNION,           // operands joined by '|'
        PATH,            // [filter] then steps; absolute when no filter and `absolute`
        FILTER,          // operand 0 with predicates
        LITERAL,
        NUMBER,
        VARIABLE,
        FUNCTION
    };

    enum Op {
        EQUAL,
        NOT_EQUAL,
        LESS,
        LESS_EQUAL,
        GREATER,
        GREATER_EQUAL,
        PLUS,
        MINUS,
        MULTIPLY,
        DIV,
        MOD
    };

    enum Function {
        F_LAST,
        F_POSITION,
        F_COUNT,
        F_ID,
        F_LOCAL_NAME,
        F_NAMESPACE_URI,
        F_NAME,
        F_STRING,
        F_CONCAT,
        F_STARTS_WITH,
        F_CONTAINS,
        F_SUBSTRING_BEFORE,
        F_SUBSTRING_AFTER,
        F_SUBSTRING,
        F_STRING_LENGTH,
        F_NORMALIZE_SPACE,
        F_TRANSLATE,
        F_BOOLEAN,
        F_NOT,
        F_TRUE,
        F_FALSE,
        F_LANG,
        F_NUMBER,
        F_SUM,
        F_FLOOR,
        F_CEILING,
        F_ROUND,
        F_EXTENSION  // a function of the caller's resolver
    };

    // The type an expression always has, where the grammar fixes it.
    enum StaticType { ANY, NODE_SET, BOOLEAN, NUMBER_TYPE, STRING };

    Kind kind = LITERAL;
    std::size_t offset = 0;  // where the expression starts in the text
    std::vector<std::unique_ptr<OvrinXPathExprNode>> operands;
    std::vector<Op> ops;
    std::vector<std::unique_ptr<OvrinXPathExprNode>> predicates;  // FILTER
    std::vector<OvrinXPathStep> steps;                            // PATH
    bool absolute = false;                                        // PATH
    unsigned negations = 0;                                       // NEGATE
    double number = 0;                                            // NUMBER
    std::u16string text;  // LITERAL value, VARIABLE and F_EXTENSION local name
    Function function = F_TRUE;
    // VARIABLE and F_EXTENSION: the local name, and the expression's slot
    // for its prefix (-1 for none: no namespace).
    OvrinDOMString localName;
    int prefixSlot = -1;
    // VARIABLE and F_EXTENSION: the index of what an evaluation looks up
    // for the name once (the variable's value, the function).
    int nameSlot = -1;

    StaticType type = ANY;
    // Whether the value reads the context position or size at this level
    // (position() or last() outside any predicate of its own).
    bool usesPosition = false;
    bool usesLast = false;
    // Whether the value depends on the context node (beyond its document):
    // false for literals, numbers, variables, absolute paths and what is
    // made of them only. Such a value is computed once per document root in
    // an evaluation.
    bool usesContextNode = false;
    // The index of this expression's slot in an evaluation's cache, for
    // the expressions worth caching (node-sets that do not use the context
    // node); -1 otherwise.
    int cacheSlot = -1;
};
