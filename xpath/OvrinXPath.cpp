/*
 * Compiles XPath expression text and evaluates the result against a context or a single node. The
 * compile overloads differ in the form of the text and in whether a static context goes with it;
 * UTF-8 text is first turned into an OvrinDOMString, so both forms meet in
 * OvrinXPathExpression::compile. Evaluation goes straight to the compiled expression held in
 * m_expression, which the const methods here do not replace.
 */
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

namespace {

// The expression's text from UTF-8: a short ASCII text is widened on the
// stack, so that the string's own copy is the only allocation.
OvrinDOMString fromUTF8(const std::string& utf8) {
    constexpr std::size_t kShort = 256;
    // A text of exactly 256 bytes still fits the buffer, since ASCII gives one unit per byte.
    if (utf8.size() > kShort) {
        return OvrinDOMString::fromUTF8(utf8);
    }
    char16_t units[kShort];
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Where plain char is signed, a byte such as 0xC3 would read as -61 and pass for ASCII
        // without this cast.
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80) {
            // One byte outside ASCII drops the units widened so far and decodes the whole text
            // again from its start.
            return OvrinDOMString::fromUTF8(utf8);
        }
        units[i] = byte;
    }
    // The buffer is not initialised or terminated, so the length must limit the copy to the units
    // written.
    return OvrinDOMString(units, static_cast<OvrinDOMString::size_type>(utf8.size()));
}

}  // namespace

OvrinXPath OvrinXPath::compile(const std::string& utf8Expression) {
    return OvrinXPath(OvrinXPathExpression::compile(fromUTF8(utf8Expression), nullptr));
}

OvrinXPath OvrinXPath::compile(const OvrinDOMString& expression,
                               const OvrinXPathContext& staticContext) {
    return OvrinXPath(OvrinXPathExpression::compile(expression, &staticContext));
}

OvrinXPath OvrinXPath::compile(const std::string& utf8Expression,
                               const OvrinXPathContext& staticContext) {
    return OvrinXPath(OvrinXPathExpression::compile(fromUTF8(utf8Expression), &staticContext));
}

bool OvrinXPath::isCoreFunction(const OvrinDOMString& localName) {
    // The view borrows the units of localName, which outlives the lookup.
    return OvrinXPathCoreFunctions::find(
               std::u16string_view(localName.c_str(), localName.length())) != nullptr;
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
