// OvrinXPathCoreFunctions: XPath 1.0's function library as the parser
// knows it: each function's name, argument counts and result type.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "xpath/internal/OvrinXPathExprNode.hpp"

class OvrinXPathCoreFunctions {
public:
    struct Info {
        std::u16string_view name;  // compared length first
        OvrinXPathExprNode::Function function;
        std::size_t minArgs;
        std::size_t maxArgs;
        OvrinXPathExprNode::StaticType type;
    };

    OvrinXPathCoreFunctions() = delete;

    // The core function of this name, or null.
    static const Info* find(std::u16string_view name);

    // Makes `node` (a call with its arguments) a call of the function:
    // checks the number of arguments (an OvrinXPathException of kind ARITY
    // otherwise), sets its type and what it reads of its context. `name` is
    // for the message.
    static void resolve(const Info& info, std::u16string_view name, OvrinXPathExprNode& node);
};
