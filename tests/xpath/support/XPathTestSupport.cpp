/*
 * Gives the XPath tests short ways to parse a document, evaluate an expression and turn results or
 * errors into values that are easy to compare. Each parser object sets its mode once and then
 * parses through the same liaison.
 */
#include "tests/xpath/support/XPathTestSupport.hpp"

#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"

namespace xpath_test {

Parsed::Parsed(Mode mode) {
    test_support::setMode(m_liaison, mode);
}

OvrinDocument* Parsed::text(const std::string& xml) {
    MemBufInputSource source(xml, u"mem.xml");
    return m_liaison.parseXMLStream(source, OvrinDOMString());
}

OvrinDocument* Parsed::file(const std::string& path) {
    // Keeps its own copy of the characters, because the converted string is a temporary that ends
    // with this statement while the pointer is used below.
    const std::u16string units = OvrinDOMString::fromUTF8(path).c_str();
    LocalFileInputSource source(units.c_str());
    return m_liaison.parseXMLStream(source, OvrinDOMString());
}

std::string utf8(const OvrinDOMString& text) {
    return text.toUTF8();
}

OvrinDOMString u16(const std::string& text) {
    return OvrinDOMString::fromUTF8(text);
}

OvrinXPathResult eval(const std::string& expression, const OvrinNode& node,
                      OvrinXPathContext* context) {
    OvrinXPath path = OvrinXPath::compile(expression);
    if (context == nullptr) {
        return path.evaluate(node);
    }
    // Changes the caller's context, which keeps this node after the call.
    context->setContextNode(node);
    return path.evaluate(*context);
}

std::string str(const std::string& expression, const OvrinNode& node, OvrinXPathContext* context) {
    return utf8(eval(expression, node, context).toString());
}

std::optional<OvrinXPathException::Kind> errorKind(const std::string& expression,
                                                   const OvrinNode& node,
                                                   OvrinXPathContext* context) {
    try {
        // Only the evaluator's own exception is turned into a kind; others pass through to the
        // test. An empty optional means that nothing was thrown.
        eval(expression, node, context);
    } catch (const OvrinXPathException& error) {
        return error.getKind();
    }
    return std::nullopt;
}

std::optional<OvrinXPathException::Kind> compileErrorKind(const std::string& expression) {
    try {
        // Compiles without a context, so no resolver and no prefix bindings take part.
        OvrinXPath::compile(expression);
    } catch (const OvrinXPathException& error) {
        return error.getKind();
    }
    return std::nullopt;
}

std::vector<std::string> describe(const OvrinXPathResult& result) {
    std::vector<std::string> out;
    for (const OvrinNode* node : result.getNodes()) {
        // Asked before the node type, so that a namespace node gets its own form, such as
        // "ns:p=urn:p".
        if (OvrinXPathNamespaceNode::isNamespaceNode(*node)) {
            out.push_back("ns:" + utf8(node->getNodeName()) + "=" + utf8(node->getNodeValue()));
            continue;
        }
        switch (node->getNodeType()) {
            case OvrinNode::TEXT_NODE:
            // Text and CDATA sections share one label, so an expected list does not depend on how
            // the characters were written.
            case OvrinNode::CDATA_SECTION_NODE:
                out.push_back("#text:" + utf8(OvrinXPath::stringValue(*node)));
                break;
            case OvrinNode::ATTRIBUTE_NODE:
                out.push_back("@" + utf8(node->getNodeName()) + "=" + utf8(node->getNodeValue()));
                break;
            default:
                out.push_back(utf8(node->getNodeName()));
                break;
        }
    }
    return out;
}

}  // namespace xpath_test
