// The jaxen XPath corpus (../shared/xpath/jaxen) through the evaluator, on
// documents parsed by the liaison in build and in mapping mode.
//
// Every case must pass, except those that call the jaxen harness's own
// extension functions, which XPath 1.0 does not have: the evaluator refuses
// them as unknown functions, and the test checks that it does and lists
// them as skipped with their reason.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "tests/xpath/support/XPathTestSupport.hpp"
#include "xpath/OvrinXPathException.hpp"

using namespace xpath_test;

namespace {

const std::string kCorpus = std::string(BRENIC_SHARED_DIR) + "/xpath/jaxen";

// The harness's extension functions, and why each is outside XPath 1.0.
const std::map<std::string, std::string> kExtensions = {
    {"evaluate", "jaxen's evaluate(): evaluates a string as an expression"},
    {"document", "XSLT's document(): loads another document"},
    {"upper-case", "XPath 2.0's upper-case()"},
    {"lower-case", "XPath 2.0's lower-case()"},
    {"ends-with", "XPath 2.0's ends-with()"},
};

// Takes direct children only, in document order, and compares the full node name, so a prefixed
// element matches only when its prefix is part of the name given. Text and comments between
// elements are passed over.
std::vector<const OvrinNode*> childElements(const OvrinNode* node, const char* name) {
    std::vector<const OvrinNode*> out;
    for (const OvrinNode* child = node->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == OvrinNode::ELEMENT_NODE && utf8(child->getNodeName()) == name) {
            out.push_back(child);
        }
    }
    return out;
}

// The cast is unchecked, so the node passed in must be an element. runCase reads a missing count
// as an empty string.
std::string attribute(const OvrinNode* element, const char* name) {
    return utf8(static_cast<const OvrinElement*>(element)->getAttribute(u16(name)));
}

// The extension function an expression calls, or "".
std::string extensionCalled(const std::string& select) {
    // A plain text search, with at most one space before the parenthesis. The map is walked in key
    // order, so an expression that calls both document() and evaluate() is put down to document().
    for (const auto& [name, reason] : kExtensions) {
        if (select.find(name + "(") != std::string::npos ||
            select.find(name + " (") != std::string::npos) {
            return name;
        }
    }
    return "";
}

// A finished runCase leaves one entry here, in one of the three members. The exception is a test
// with cases inside and no count of its own, which leaves only the entries of its cases.
struct Tally {
    int passed = 0;
    std::vector<std::string> failures;
    std::vector<std::string> skipped;
};

// Two trees meet here: the case comes from tests.xml, while the context node comes from the
// document under test. The context is shared by the cases of one context element and changed by
// each run, so its namespace node and context node are set anew before compiling.
void runCase(const OvrinNode* testElement, const OvrinNode& contextNode, OvrinXPathContext& context,
             const std::string& where, Tally& tally) {
    std::string select = attribute(testElement, "select");
    std::string kind = utf8(testElement->getNodeName());
    std::string label = where + " " + kind + " '" + select + "'";
    bool wantException = attribute(testElement, "exception") == "true";
    std::string extension = extensionCalled(select);
    context.setNamespaceNode(*testElement);
    context.setContextNode(contextNode);
    try {
        OvrinXPath path = OvrinXPath::compile(select);
        // An extension call has to be refused while compiling. An expression that gets this far
        // with one is a failure, whatever it would evaluate to.
        if (!extension.empty()) {
            tally.failures.push_back(label + ": compiled, though it calls " + extension + "()");
            return;
        }
        OvrinXPathResult result = path.evaluate(context);
        // An expected exception may come from compiling or from evaluating, since both stand
        // inside the try block. Only a case that got through both arrives here.
        if (wantException) {
            tally.failures.push_back(label + ": no exception");
            return;
        }
        if (kind == "valueOf") {
            // The wanted value is the text inside the test element itself, and the result is
            // turned into a string whatever its type, so numbers and booleans are compared as
            // text.
            std::string want = utf8(OvrinXPath::stringValue(*testElement));
            std::string got = utf8(result.toString());
            if (got != want) {
                tally.failures.push_back(label + ": got '" + got + "', want '" + want + "'");
                return;
            }
        } else {
            if (!result.isNodeSet()) {
                tally.failures.push_back(label + ": not a node-set");
                return;
            }
            // A test with cases inside runs them at the first node it
            // selects, and checks its own count when it has one.
            bool nested = false;
            for (const OvrinNode* child = testElement->getFirstChild(); child != nullptr;
                 child = child->getNextSibling()) {
                if (child->getNodeType() == OvrinNode::ELEMENT_NODE) {
                    nested = true;
                    if (result.getNodes().empty()) {
                        tally.failures.push_back(label + ": selects nothing for its cases");
                        return;
                    }
                    // The label becomes the inner case's location, so a failure message names the
                    // whole chain of selections. The inner run catches its own XPath exceptions
                    // and adds to the same tally, so a failing inner case does not stop the ones
                    // after it.
                    runCase(child, *result.getNodes().front(), context, label, tally);
                }
            }
            // Inner runs leave the shared context on their own element and node; this puts it back
            // to the present case.
            context.setNamespaceNode(*testElement);
            context.setContextNode(contextNode);
            std::string count = attribute(testElement, "count");
            if (nested && count.empty()) {
                return;
            }
            std::size_t want = std::stoul(count);
            if (result.getNodes().size() != want) {
                tally.failures.push_back(label + ": " + std::to_string(result.getNodes().size()) +
                                         " nodes, want " + std::to_string(want));
                return;
            }
        }
        ++tally.passed;
    } catch (const OvrinXPathException& error) {
        // This is asked before wantException, so an extension case that also expects an exception
        // counts as skipped, not passed. An unknown function with no listed extension in the text
        // falls through to the other branches.
        if (error.getKind() == OvrinXPathException::UNKNOWN_FUNCTION && !extension.empty()) {
            tally.skipped.push_back(label + ": " + kExtensions.at(extension));
        } else if (wantException) {
            ++tally.passed;
        } else {
            tally.failures.push_back(label + ": " + error.what());
        }
    }
}

class JaxenCorpusTest : public ::testing::TestWithParam<Mode> {};

TEST_P(JaxenCorpusTest, EveryCasePassesButTheHarnessExtensions) {
    // The corpus file is parsed in build mode in both instantiations; only the documents it names
    // follow the mode under test.
    Parsed corpus(Mode::BUILD);
    OvrinDocument* tests = corpus.file(kCorpus + "/tests.xml");
    ASSERT_NE(tests, nullptr);
    Parsed documents(GetParam());
    std::map<std::string, OvrinDocument*> parsed;
    Tally tally;
    for (const OvrinNode* documentElement :
         childElements(tests->getDocumentElement(), "document")) {
        std::string url = attribute(documentElement, "url");
        // A reference into the map: a new url starts as null and is filled in through it, so a
        // document named by several elements is parsed once.
        OvrinDocument*& document = parsed[url];
        if (document == nullptr) {
            document = documents.file(kCorpus + "/" + url);
        }
        ASSERT_NE(document, nullptr) << url;
        for (const OvrinNode* contextElement : childElements(documentElement, "context")) {
            std::string contextSelect = attribute(contextElement, "select");
            // A new context for each context element keeps the variables of one from reaching the
            // next.
            OvrinXPathContext context(*document);
            context.setNamespaceNode(*contextElement);
            const OvrinNamedNodeMap* attributes = contextElement->getAttributes();
            for (unsigned int i = 0; i < attributes->getLength(); ++i) {
                const OvrinNode* attr = attributes->item(i);
                // An attribute such as var:foo='bar' binds $foo to the string 'bar'. The prefix is
                // compared as written, and the value is a string even where it looks like a
                // number.
                if (utf8(attr->getPrefix()) == "var") {
                    context.setVariable(attr->getLocalName(),
                                        OvrinXPathResult::fromString(attr->getNodeValue()));
                }
            }
            // Evaluated after the variables are bound, so that the select expression can use them.
            // An empty result ends the test, since the cases below would otherwise be dropped
            // unseen.
            OvrinXPathResult contextNodes = OvrinXPath::compile(contextSelect).evaluate(context);
            ASSERT_FALSE(contextNodes.getNodes().empty()) << url << " " << contextSelect;
            std::size_t position = 0;
            for (const OvrinNode* contextNode : contextNodes.getNodes()) {
                ++position;
                std::string where = url + " [" + contextSelect + "]#" + std::to_string(position);
                for (const OvrinNode* child = contextElement->getFirstChild(); child != nullptr;
                     child = child->getNextSibling()) {
                    if (child->getNodeType() != OvrinNode::ELEMENT_NODE) {
                        continue;
                    }
                    // The cases run once for each selected context node, so a context that selects
                    // two nodes doubles its share of the total.
                    runCase(child, *contextNode, context, where, tally);
                }
            }
        }
    }
    std::cout << "jaxen corpus, " << modeName(GetParam()) << " mode: " << tally.passed
              << " passed, " << tally.failures.size() << " failed, " << tally.skipped.size()
              << " skipped\n";
    for (const std::string& skip : tally.skipped) {
        std::cout << "  skipped: " << skip << "\n";
    }
    // Failures are reported together at the end and do not stop the test, so one run shows them
    // all.
    for (const std::string& failure : tally.failures) {
        ADD_FAILURE() << failure;
    }
    // Nothing but the extension cases is skipped, and every case ran: 288
    // runs (a test with cases inside counts once for each; the document()
    // test, skipped, takes its two cases with it).
    EXPECT_EQ(tally.skipped.size(), 17u);
    EXPECT_EQ(tally.passed + tally.failures.size() + tally.skipped.size(), 288u);
}

INSTANTIATE_TEST_SUITE_P(Modes, JaxenCorpusTest, ::testing::Values(Mode::BUILD, Mode::MAPPING),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(modeName(info.param));
                         });

}  // namespace
