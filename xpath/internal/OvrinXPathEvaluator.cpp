#include "xpath/internal/OvrinXPathEvaluator.hpp"

#include "xpath/OvrinXPathException.hpp"
#include "xpath/internal/OvrinXPathExpression.hpp"

OvrinXPathEvaluator::OvrinXPathEvaluator(const OvrinXPathExpression& expression,
                                         const OvrinXPathContext& context)
    : m_expression(expression), m_context(context) {}

OvrinXPathEvaluator::~OvrinXPathEvaluator() = default;

OvrinXPathResult OvrinXPathEvaluator::run() {
    throw OvrinXPathException("evaluation is not implemented yet");
}
