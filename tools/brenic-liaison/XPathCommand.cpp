/*
 * Evaluates a compiled XPath expression over a parsed document and prints the result as a count, a
 * string or a line for each node. compileExpressions() has to succeed before evaluate(), which
 * dereferences the compiled expression; after that, evaluate() can run for one document after
 * another. evaluateAndPrint() builds the context and evaluates once, or once for each node the
 * context expression selects. Its inContext flag tells evaluate() which of the two expressions an
 * exception should be reported against.
 */
#include "tools/brenic-liaison/XPathCommand.hpp"

#include <cstddef>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "tools/brenic-liaison/DisplayText.hpp"
#include "tools/brenic-liaison/OutlinePrinter.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"
#include "xpath/OvrinXPathResult.hpp"

namespace {

constexpr int s_exitSuccess = 0;
// Returned for an error raised during evaluation, such as one that compiling could not find.
constexpr int s_exitUsageError = 2;

// Says what went wrong in an expression, and where.
void reportExpressionError(const char* which, const std::string& expression,
                           const OvrinXPathException& error) {
    std::cerr << "brenic-liaison: xpath: error in " << which;
    const std::size_t offset = error.getOffset();
    // npos means the error has no position, so no caret line can be drawn.
    if (offset == OvrinXPathException::npos) {
        std::cerr << ": " << error.getMessage() << '\n';
        return;
    }
    std::cerr << " at offset " << offset << ": " << error.getMessage() << '\n';
    // The expression with a caret under the offset, which counts UTF-16
    // units: one column a character.
    const OvrinDOMString units = OvrinDOMString::fromUTF8(expression);
    std::size_t column = 0;
    for (std::size_t i = 0; i < offset && i < units.length(); ++i) {
        const char16_t unit = units[static_cast<OvrinDOMString::size_type>(i)];
        // A low surrogate (DC00 to DFFF) is the second half of a character and adds no column.
        // With a character outside the BMP at the start, offset 3 covers two surrogates and one
        // more unit, so the caret goes under column 2.
        if (unit < 0xDC00 || unit > 0xDFFF) {
            ++column;
        }
    }
    // Both lines start with the same two spaces, which keeps the caret aligned with the
    // expression.
    std::cerr << "  " << expression << "\n  " << std::string(column, ' ') << "^\n";
}

void printNode(std::ostream& out, const OvrinNode& node) {
    if (OvrinXPathNamespaceNode::isNamespaceNode(node)) {
        const OvrinDOMString& prefix = node.getNodeName();
        const OvrinDOMString& uri = node.getNodeValue();
        // A default namespace has no prefix and prints as xmlns="URI", without the colon.
        out << "#- namespace xmlns" << (prefix.empty() ? "" : ":") << prefix << '='
            << DisplayText::quoted(uri.c_str(), uri.length()) << '\n';
    } else {
        OutlinePrinter::printLine(out, node);
    }
}

void printResult(std::ostream& out, const OvrinXPathResult& result, ToolXPathOutput output) {
    switch (output) {
        case ToolXPathOutput::Count:
            out << result.getNodes().size() << '\n';
            break;
        case ToolXPathOutput::String:
            // string(): a node-set's first node's string value, any other
            // value's own.
            out << result.toString() << '\n';
            break;
        case ToolXPathOutput::Nodes:
            if (!result.isNodeSet()) {
                out << result.toString() << '\n';
                break;
            }
            // An empty node-set prints nothing in this mode, whereas the count mode prints 0.
            for (const OvrinNode* node : result.getNodes()) {
                printNode(out, *node);
            }
            break;
    }
}

// Evaluates and prints; exceptions of the evaluator go to the caller, with
// `inContext` telling whether the --context expression raised them.
void evaluateAndPrint(const ToolXPathOptions& options, const OvrinDocument& document,
                      const OvrinXPath& expression, const OvrinXPath* context, bool& inContext) {
    OvrinXPathContext base(document);
    base.setMaxSteps(options.maxSteps);
    for (const auto& binding : options.namespaces) {
        base.setNamespace(OvrinDOMString::fromUTF8(binding.first),
                          OvrinDOMString::fromUTF8(binding.second));
    }
    // The document element supplies the prefixes that the explicit bindings above do not; a
    // document without one leaves just those bindings.
    if (const OvrinElement* root = document.getDocumentElement()) {
        base.setNamespaceNode(*root);
    }
    for (const auto& binding : options.variables) {
        base.setVariable(OvrinDOMString::fromUTF8(binding.first),
                         OvrinXPathResult::fromString(OvrinDOMString::fromUTF8(binding.second)));
    }
    if (context == nullptr) {
        printResult(std::cout, expression.evaluate(base), options.output);
        return;
    }
    // The flag covers getNodes() as well, so an exception from reading the result as nodes is also
    // blamed on the context expression. It is cleared before the main expression runs.
    inContext = true;
    const OvrinXPathResult contextNodes = context->evaluate(base);
    const std::vector<const OvrinNode*>& nodes = contextNodes.getNodes();
    inContext = false;
    // The copy keeps the step limit, namespaces and variables of `base`; the loop replaces just
    // the context node and its position.
    OvrinXPathContext each = base;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) {
            std::cout << "--\n";
        }
        each.setContextNode(*nodes[i]);
        // XPath positions start at 1: with three nodes the rounds see 1, 2 and 3 of 3, so
        // position() and last() work as in a predicate.
        each.setPosition(i + 1, nodes.size());
        printResult(std::cout, expression.evaluate(each), options.output);
    }
}

// Compiles `text`; on an error, reports it as `which` and gives null.
std::unique_ptr<OvrinXPath> compile(const char* which, const std::string& text) {
    try {
        return std::make_unique<OvrinXPath>(OvrinXPath::compile(text));
    } catch (const OvrinXPathException& e) {
        reportExpressionError(which, text, e);
        return nullptr;
    }
}

}  // namespace

XPathCommand::XPathCommand(const ToolXPathOptions& options) : m_options(options) {}

// Defined here because the header merely declares OvrinXPath, and destroying a unique_ptr needs
// the complete type.
XPathCommand::~XPathCommand() = default;

bool XPathCommand::compileExpressions() {
    m_expression = compile("EXPRESSION", m_options.expression);
    // The context expression is compiled after the main one succeeds, so a single call reports at
    // most one error.
    if (m_expression != nullptr && m_options.contextGiven) {
        m_context = compile("--context", m_options.context);
    }
    // A null m_context is a failure only when a context expression was given; otherwise it tells
    // evaluateAndPrint() to use the document node.
    return m_expression != nullptr && (m_context != nullptr || !m_options.contextGiven);
}

int XPathCommand::evaluate(const OvrinDocument& document) const {
    bool inContext = false;
    try {
        evaluateAndPrint(m_options, document, *m_expression, m_context.get(), inContext);
    } catch (const OvrinXPathException& e) {
        // Results already printed for earlier context nodes stay valid output, and flushing puts
        // them before the error message.
        std::cout.flush();
        if (inContext) {
            reportExpressionError("--context", m_options.context, e);
        } else {
            reportExpressionError("EXPRESSION", m_options.expression, e);
        }
        return s_exitUsageError;
    }
    return s_exitSuccess;
}
