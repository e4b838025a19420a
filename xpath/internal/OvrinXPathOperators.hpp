// OvrinXPathOperators: the binary operators of XPath by precedence, for the
// parser's precedence climbing. A chain of one level is held flat in one
// node; OR and AND keep no operators of their own.
#pragma once

#include "xpath/internal/OvrinXPathExprNode.hpp"
#include "xpath/internal/OvrinXPathToken.hpp"

class OvrinXPathOperators {
public:
    // The levels, loosest first.
    enum Level {
        OR_LEVEL,
        AND_LEVEL,
        EQUALITY_LEVEL,
        RELATIONAL_LEVEL,
        ADDITIVE_LEVEL,
        MULTIPLICATIVE_LEVEL
    };

    OvrinXPathOperators() = delete;

    // Whether the token is a binary operator, and if so its level and
    // operator (left alone for OR and AND).
    static bool binary(OvrinXPathToken::Kind kind, int& level, OvrinXPathExprNode::Op& op);
    // The node kind and the type of a chain of the level.
    static OvrinXPathExprNode::Kind kindOf(int level);
    static OvrinXPathExprNode::StaticType typeOf(int level);
};
