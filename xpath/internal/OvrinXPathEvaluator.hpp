// OvrinXPathEvaluator: one evaluation of a compiled expression.
#pragma once

#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathResult.hpp"

class OvrinXPathExpression;

class OvrinXPathEvaluator {
public:
    OvrinXPathEvaluator(const OvrinXPathExpression& expression, const OvrinXPathContext& context);
    ~OvrinXPathEvaluator();

    OvrinXPathResult run();

private:
    const OvrinXPathExpression& m_expression;
    const OvrinXPathContext& m_context;
};
