/*
 * Turns the text of an XPath expression into a shared, constant object and starts evaluations of
 * it. compile() parses once, collects the prefixes and slot counts from the parser, looks up the
 * prefixes in the static context and moves it all into the new object. Each evaluation builds its
 * own evaluator from that object and the caller's context, so evaluations share the tree but not
 * an evaluator. The evaluate methods differ in which run method they call, and so in the kind of
 * result.
 */
#include "xpath/internal/OvrinXPathExpression.hpp"

#include <utility>

#include "xpath/internal/OvrinXPathEvaluator.hpp"
#include "xpath/internal/OvrinXPathParser.hpp"

std::shared_ptr<const OvrinXPathExpression> OvrinXPathExpression::compile(
    OvrinDOMString text, const OvrinXPathContext* staticContext) {
    // The tokens view the text; the tree keeps copies of what it needs, so
    // the text can move into the expression after the parse.
    OvrinXPathParser parser(std::u16string_view(text.c_str(), text.length()), staticContext);
    // Must come before the getters below, which report what the parse found.
    std::unique_ptr<OvrinXPathExprNode> root = parser.parse();
    Slots slots;
    slots.cache = parser.getCacheSlots();
    slots.variables = parser.getVariableSlots();
    slots.functions = parser.getFunctionSlots();
    std::vector<std::u16string> prefixes = parser.takePrefixes();
    // Runs parallel to `prefixes`: entry i belongs to prefix i. An entry without a value means the
    // static context gave no URI, which differs from holding an empty string.
    std::vector<std::optional<std::u16string>> fixed(prefixes.size());
    if (staticContext != nullptr) {
        for (std::size_t i = 0; i < prefixes.size(); ++i) {
            const std::u16string& prefix = prefixes[i];
            const OvrinDOMString* uri = staticContext->lookupNamespace(OvrinDOMString(
                prefix.data(), static_cast<OvrinDOMString::size_type>(prefix.size())));
            if (uri != nullptr) {
                fixed[i] = std::u16string(uri->c_str(), uri->length());
            }
        }
    }
    // The parser's view of the text must not be used after this move.
    return std::make_shared<const OvrinXPathExpression>(
        std::move(text), std::move(root), std::move(prefixes), std::move(fixed), slots);
}

OvrinXPathExpression::OvrinXPathExpression(OvrinDOMString text,
                                           std::unique_ptr<OvrinXPathExprNode> root,
                                           std::vector<std::u16string> prefixes,
                                           std::vector<std::optional<std::u16string>> fixedURIs,
                                           Slots slots)
    : m_text(std::move(text)),
      m_root(std::move(root)),
      m_prefixes(std::move(prefixes)),
      m_fixedURIs(std::move(fixedURIs)),
      m_slots(slots) {}

OvrinXPathExpression::~OvrinXPathExpression() = default;

OvrinXPathResult OvrinXPathExpression::evaluate(const OvrinXPathContext& context) const {
    OvrinXPathEvaluator evaluator(*this, context);
    return evaluator.run();
}

bool OvrinXPathExpression::evaluateBoolean(const OvrinXPathContext& context) const {
    OvrinXPathEvaluator evaluator(*this, context);
    return evaluator.runBoolean();
}

double OvrinXPathExpression::evaluateNumber(const OvrinXPathContext& context) const {
    OvrinXPathEvaluator evaluator(*this, context);
    return evaluator.runNumber();
}

OvrinDOMString OvrinXPathExpression::evaluateString(const OvrinXPathContext& context) const {
    OvrinXPathEvaluator evaluator(*this, context);
    // The evaluator works with standard UTF-16 strings; only the final value is copied into a DOM
    // string.
    std::u16string text = evaluator.runString();
    return OvrinDOMString(text.data(), static_cast<OvrinDOMString::size_type>(text.size()));
}

OvrinXPathResult OvrinXPathExpression::evaluateFirstNode(const OvrinXPathContext& context) const {
    OvrinXPathEvaluator evaluator(*this, context);
    return evaluator.runFirstNode();
}
