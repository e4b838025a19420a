/*
 * Maps operator tokens to precedence levels and levels to the kind and type of the tree node that
 * holds them. The parser asks binary about the token after an operand, compares the level with the
 * loosest it may take, and then uses kindOf and typeOf for the new node.
 */
#include "xpath/internal/OvrinXPathOperators.hpp"

#include <cassert>

namespace {

using Expr = OvrinXPathExprNode;

struct LevelInfo {
    Expr::Kind kind;
    Expr::StaticType type;
};

// Indexed by Level, so the rows must stand in the order of that enum: level 4, ADDITIVE_LEVEL,
// finds the ADDITIVE row.
const LevelInfo kLevels[] = {
    {Expr::OR, Expr::BOOLEAN},           {Expr::AND, Expr::BOOLEAN},
    {Expr::EQUALITY, Expr::BOOLEAN},     {Expr::RELATIONAL, Expr::BOOLEAN},
    {Expr::ADDITIVE, Expr::NUMBER_TYPE}, {Expr::MULTIPLICATIVE, Expr::NUMBER_TYPE},
};

}  // namespace

// Works on kinds alone, so the lexer must already have told a multiplying '*' from a name test.
// When the answer is false, level and op keep their values, which parseBinary has to allow for.
bool OvrinXPathOperators::binary(OvrinXPathToken::Kind kind, int& level, Expr::Op& op) {
    switch (kind) {
        case OvrinXPathToken::OR:
            level = OR_LEVEL;
            return true;
        case OvrinXPathToken::AND:
            level = AND_LEVEL;
            return true;
        case OvrinXPathToken::EQUAL:
            level = EQUALITY_LEVEL;
            op = Expr::EQUAL;
            return true;
        case OvrinXPathToken::NOT_EQUAL:
            level = EQUALITY_LEVEL;
            op = Expr::NOT_EQUAL;
            return true;
        case OvrinXPathToken::LESS:
            level = RELATIONAL_LEVEL;
            op = Expr::LESS;
            return true;
        case OvrinXPathToken::LESS_EQUAL:
            level = RELATIONAL_LEVEL;
            op = Expr::LESS_EQUAL;
            return true;
        case OvrinXPathToken::GREATER:
            level = RELATIONAL_LEVEL;
            op = Expr::GREATER;
            return true;
        case OvrinXPathToken::GREATER_EQUAL:
            level = RELATIONAL_LEVEL;
            op = Expr::GREATER_EQUAL;
            return true;
        case OvrinXPathToken::PLUS:
            level = ADDITIVE_LEVEL;
            op = Expr::PLUS;
            return true;
        case OvrinXPathToken::MINUS:
            level = ADDITIVE_LEVEL;
            op = Expr::MINUS;
            return true;
        case OvrinXPathToken::MULTIPLY:
            level = MULTIPLICATIVE_LEVEL;
            op = Expr::MULTIPLY;
            return true;
        case OvrinXPathToken::DIV:
            level = MULTIPLICATIVE_LEVEL;
            op = Expr::DIV;
            return true;
        case OvrinXPathToken::MOD:
            level = MULTIPLICATIVE_LEVEL;
            op = Expr::MOD;
            return true;
        // Brackets, commas, END and '|' end up here; a union is parsed apart, below the unary
        // minus.
        default:
            return false;
    }
}

Expr::Kind OvrinXPathOperators::kindOf(int level) {
    // Any other level would read outside the table.
    assert(level >= OR_LEVEL && level <= MULTIPLICATIVE_LEVEL);
    return kLevels[level].kind;
}

Expr::StaticType OvrinXPathOperators::typeOf(int level) {
    assert(level >= OR_LEVEL && level <= MULTIPLICATIVE_LEVEL);
    return kLevels[level].type;
}
