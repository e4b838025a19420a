/*
 * Converts evaluator values between XPath's types and compares numbers and single nodes. Each
 * conversion branches on the value's type; a node-set becomes a number by way of its string.
 * Comparisons of a node take its text through the data model, then either parse it or match it as
 * it stands.
 */
#include "xpath/internal/OvrinXPathConversions.hpp"

#include <cmath>

#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathNumbers.hpp"

namespace {

using Model = OvrinXPathDataModel;
using Expr = OvrinXPathExprNode;

}  // namespace

bool OvrinXPathConversions::booleanOf(const OvrinXPathValue& value) {
    switch (value.type) {
        case OvrinXPathValue::NODE_SET:
            return !value.nodes.empty();
        case OvrinXPathValue::BOOLEAN:
            return value.boolean;
        case OvrinXPathValue::NUMBER:
            // NaN differs from 0, so it needs its own test to come out false.
            return value.number != 0 && !std::isnan(value.number);
        case OvrinXPathValue::STRING:
            // Only the length counts: the string "false" converts to true.
            return !value.string.empty();
    }
    return false;
}

std::u16string OvrinXPathConversions::stringOf(const OvrinXPathValue& value) {
    switch (value.type) {
        case OvrinXPathValue::NODE_SET: {
            std::u16string text;
            if (!value.nodes.empty()) {
                // XPath takes the first node in document order, so the nodes must already be in
                // that order.
                Model::appendStringValue(value.nodes.front(), text);
            }
            return text;
        }
        case OvrinXPathValue::BOOLEAN:
            return value.boolean ? u"true" : u"false";
        case OvrinXPathValue::NUMBER:
            return OvrinXPathNumbers::format(value.number);
        case OvrinXPathValue::STRING:
            return value.string;
    }
    return std::u16string();
}

double OvrinXPathConversions::numberOf(const OvrinXPathValue& value) {
    switch (value.type) {
        case OvrinXPathValue::NUMBER:
            return value.number;
        case OvrinXPathValue::BOOLEAN:
            return value.boolean ? 1 : 0;
        case OvrinXPathValue::STRING:
            return OvrinXPathNumbers::parse(value.string);
        case OvrinXPathValue::NODE_SET:
            return OvrinXPathNumbers::parse(stringOf(value));
    }
    return 0;
}

double OvrinXPathConversions::nodeNumber(const OvrinNode* node, std::u16string& scratch) {
    // The view may point into `scratch`, so it has to be parsed before the buffer is used again.
    std::u16string_view text = Model::stringView(node, scratch);
    return OvrinXPathNumbers::parse(text.data(), text.size());
}

// With NaN on either side each comparison is false except NOT_EQUAL, which is true. An operator
// that compares nothing gives false.
bool OvrinXPathConversions::compareNumbers(double a, Op op, double b) {
    switch (op) {
        case Expr::EQUAL:
            return a == b;
        case Expr::NOT_EQUAL:
            return a != b;
        case Expr::LESS:
            return a < b;
        case Expr::LESS_EQUAL:
            return a <= b;
        case Expr::GREATER:
            return a > b;
        case Expr::GREATER_EQUAL:
            return a >= b;
        default:
            return false;
    }
}

// Lets a value on the left be tested as node op value: 3 < x becomes x > 3. Equality is symmetric
// and comes back unchanged.
OvrinXPathConversions::Op OvrinXPathConversions::swapped(Op op) {
    switch (op) {
        case Expr::LESS:
            return Expr::GREATER;
        case Expr::LESS_EQUAL:
            return Expr::GREATER_EQUAL;
        case Expr::GREATER:
            return Expr::LESS;
        case Expr::GREATER_EQUAL:
            return Expr::LESS_EQUAL;
        default:
            return op;
    }
}

// Expects a comparison operator; anything other than the two equalities counts as relational.
bool OvrinXPathConversions::isRelational(Op op) {
    return op != Expr::EQUAL && op != Expr::NOT_EQUAL;
}

bool OvrinXPathConversions::nodeComparesWith(const OvrinNode* node, Op op, bool numeric,
                                             double number, std::u16string_view string,
                                             std::u16string& scratch) {
    if (numeric) {
        return compareNumbers(nodeNumber(node, scratch), op, number);
    }
    // Only EQUAL and NOT_EQUAL belong here. For "a" != "b" both sides are false, so the result is
    // true.
    return (Model::stringView(node, scratch) == string) == (op == Expr::EQUAL);
}
