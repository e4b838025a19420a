// OvrinXPathConversions: XPath's conversions between its four types
// (boolean(), number(), string() on values of the evaluator), and the
// comparisons of numbers and of single nodes with a number or string.
#pragma once

#include <string>
#include <string_view>

#include "interface/OvrinNode.hpp"
#include "xpath/internal/OvrinXPathExprNode.hpp"
#include "xpath/internal/OvrinXPathValue.hpp"

class OvrinXPathConversions {
public:
    using Op = OvrinXPathExprNode::Op;

    OvrinXPathConversions() = delete;

    static bool booleanOf(const OvrinXPathValue& value);
    static std::u16string stringOf(const OvrinXPathValue& value);
    static double numberOf(const OvrinXPathValue& value);
    // number() of a node's string value; `scratch` may be overwritten.
    static double nodeNumber(const OvrinNode* node, std::u16string& scratch);

    static bool compareNumbers(double a, Op op, double b);
    // The operator with its operands swapped: a op b == b swapped(op) a.
    static Op swapped(Op op);
    static bool isRelational(Op op);
    // Whether one node compares true with a number or string, `op` read as
    // node op value: as numbers when `numeric` (the value is a number or
    // the operator relational), else as strings.
    static bool nodeComparesWith(const OvrinNode* node, Op op, bool numeric, double number,
                                 std::u16string_view string, std::u16string& scratch);
};
