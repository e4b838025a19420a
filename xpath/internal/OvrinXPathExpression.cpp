/*
 * Compiles expression text into a shared, immutable tree through the parser, and evaluates that
 * tree against a context. An evaluation makes its own evaluator, so the values it remembers are
 * dropped when the call returns and the expression stays unchanged.
 */
#include "xpath/internal/OvrinXPathExpression.hpp"

#include <utility>

#include "xpath/internal/OvrinXPathEvaluator.hpp"
#include "xpath/internal/OvrinXPathParser.hpp"

std::shared_ptr<const OvrinXPathExpression> OvrinXPathExpression::compile(
    const OvrinDOMString& text) {
    std::u16string units(text.c_str(), text.length());
    OvrinXPathParser parser(units);
    std::unique_ptr<OvrinXPathExprNode> root = parser.parse();
    // Read after parse() has run; evaluate() hands the whole expression to the evaluator, which
    // needs this count together with the tree.
    std::size_t slots = parser.getCacheSlots();
    return std::make_shared<const OvrinXPathExpression>(text, std::move(root),
                                                        parser.takePrefixes(), slots);
}

OvrinXPathExpression::OvrinXPathExpression(OvrinDOMString text,
                                           std::unique_ptr<OvrinXPathExprNode> root,
                                           std::vector<std::u16string> prefixes,
                                           std::size_t cacheSlots)
    : m_text(std::move(text)),
      m_root(std::move(root)),
      m_prefixes(std::move(prefixes)),
      m_cacheSlots(cacheSlots) {}

OvrinXPathExpression::~OvrinXPathExpression() = default;

OvrinXPathResult OvrinXPathExpression::evaluate(const OvrinXPathContext& context) const {
    OvrinXPathEvaluator evaluator(*this, context);
    return evaluator.run();
}
