#include "xpath/OvrinXPath.hpp"

#include <utility>

#include "xpath/internal/OvrinXPathCoreFunctions.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathExpression.hpp"

OvrinXPath::OvrinXPath(std::shared_ptr<const OvrinXPathExpression> expression)
    : m_expression(std::move(expression)) {}

OvrinXPath OvrinXPath::compile(const OvrinDOMString& expression) {
    return OvrinXPath(OvrinXPathExpression::compile(expression, nullptr));
}

OvrinXPath OvrinXPath::compile(const std::string& utf8Expression) {
    return compile(OvrinDOMString::fromUTF8(utf8Expression));
}

OvrinXPath OvrinXPath::compile(const OvrinDOMString& expression,
                               const OvrinXPathContext& staticContext) {
    return OvrinXPath(OvrinXPathExpression::compile(expression, &staticContext));
}

OvrinXPath OvrinXPath::compile(const std::string& utf8Expression,
                               const OvrinXPathContext& staticContext) {
    return compile(OvrinDOMString::fromUTF8(utf8Expression), staticContext);
}

bool OvrinXPath::isCoreFunction(const OvrinDOMString& localName) {
    return OvrinXPathCoreFunctions::find(std::u16string(localName.c_str(), localName.length())) !=
           nullptr;
}

OvrinXPathResult OvrinXPath::evaluate(const OvrinXPathContext& context) const {
    return m_expression->evaluate(context);
}

OvrinXPathResult OvrinXPath::evaluate(const OvrinNode& contextNode) const {
    return m_expression->evaluate(OvrinXPathContext(contextNode));
}

bool OvrinXPath::evaluateBoolean(const OvrinXPathContext& context) const {
    return m_expression->evaluateBoolean(context);
}

double OvrinXPath::evaluateNumber(const OvrinXPathContext& context) const {
    return m_expression->evaluateNumber(context);
}

OvrinDOMString OvrinXPath::evaluateString(const OvrinXPathContext& context) const {
    return m_expression->evaluateString(context);
}

OvrinXPathResult OvrinXPath::evaluateFirstNode(const OvrinXPathContext& context) const {
    return m_expression->evaluateFirstNode(context);
}

const OvrinDOMString& OvrinXPath::getExpression() const {
    return m_expression->getText();
}

OvrinDOMString OvrinXPath::stringValue(const OvrinNode& node) {
    std::u16string text;
    OvrinXPathDataModel::appendStringValue(&node, text);
    return OvrinDOMString(text.data(), static_cast<OvrinDOMString::size_type>(text.size()));
}
