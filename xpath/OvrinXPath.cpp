/*
 * Forwards the public calls to a shared OvrinXPathExpression: compile makes it, evaluate hands it
 * a context, and stringValue works on a node without any expression.
 */
#include "xpath/OvrinXPath.hpp"

#include <utility>

#include "xpath/OvrinXPathException.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathExpression.hpp"

OvrinXPath::OvrinXPath(std::shared_ptr<const OvrinXPathExpression> expression)
    : m_expression(std::move(expression)) {}

OvrinXPath OvrinXPath::compile(const OvrinDOMString& expression) {
    return OvrinXPath(OvrinXPathExpression::compile(expression));
}

OvrinXPath OvrinXPath::compile(const std::string& utf8Expression) {
    // The text is converted before parsing, so error offsets count UTF-16 units, not the bytes of
    // the argument.
    return compile(OvrinDOMString::fromUTF8(utf8Expression));
}

OvrinXPathResult OvrinXPath::evaluate(const OvrinXPathContext& context) const {
    return m_expression->evaluate(context);
}

OvrinXPathResult OvrinXPath::evaluate(const OvrinNode& contextNode) const {
    // The fresh context supplies position and size 1 and no bindings; this temporary lives until
    // the call returns.
    return m_expression->evaluate(OvrinXPathContext(contextNode));
}

const OvrinDOMString& OvrinXPath::getExpression() const {
    return m_expression->getText();
}

OvrinDOMString OvrinXPath::stringValue(const OvrinNode& node) {
    std::u16string text;
    OvrinXPathDataModel::appendStringValue(&node, text);
    return OvrinDOMString(text.data(), static_cast<OvrinDOMString::size_type>(text.size()));
}
