// DOM support on real bridge documents, in each mode the liaison makes:
// namespace lookup through nested scopes, document order of every pair of
// nodes (attributes included), and unparsed entity URIs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "liaison/BrenicDOMSupport.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "tests/liaison/support/LiaisonTestSupport.hpp"

using liaison_test::memory;

namespace {

// One enumerator per combination of liaison settings that the suite runs in. Thread-safe mode
// without built bridge nodes has none, because the liaison couples the two settings and does not
// allow that pair.
enum class Mode { BUILD, MAPPING, THREAD_SAFE };

// The result becomes the suffix of a test's name, where GoogleTest accepts letters and digits, so
// a new enumerator needs a plain, distinct word here.
std::string modeName(Mode mode) {
    switch (mode) {
        case Mode::BUILD:
            return "Build";
        case Mode::MAPPING:
            return "Mapping";
        case Mode::THREAD_SAFE:
            return "ThreadSafe";
    }
    // Reached only by a value outside the three enumerators. The switch has no default, which lets
    // a compiler warn when a new enumerator lacks a case.
    return "";
}

class BrenicDOMSupportModes : public ::testing::TestWithParam<Mode> {
protected:
    // Turns the test parameter into the two liaison settings before parsing: BUILD gives true and
    // false, MAPPING false and false, THREAD_SAFE true and true.
    OvrinDocument* parse(const std::string& xml) {
        m_liaison.setBuildBridgeNodes(GetParam() != Mode::MAPPING);
        m_liaison.setThreadSafe(GetParam() == Mode::THREAD_SAFE);
        OvrinDocument* document = m_liaison.parseXMLStream(*memory(xml), OvrinDOMString());
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function returning
        // void. The pointer is therefore returned even when null, and callers must assert on it
        // themselves.
        EXPECT_NE(document, nullptr);
        return document;
    }

    // Owns the documents that parse returns, so those pointers hold for the whole test body.
    // GoogleTest makes a new fixture for each test, and nothing carries over between modes.
    BrenicParserLiaison m_liaison;
    BrenicDOMSupport m_support;
};

// Every element of the document, in document order, found by name.
const OvrinElement* elementNamed(const OvrinDocument& document, const std::string& name) {
    // An explicit stack replaces recursion. The document needs a document element, since the first
    // node popped is dereferenced at once.
    std::vector<const OvrinNode*> pending{document.getDocumentElement()};
    while (!pending.empty()) {
        const OvrinNode* node = pending.back();
        pending.pop_back();
        if (node->getNodeType() == OvrinNode::ELEMENT_NODE &&
            node->getNodeName().toUTF8() == name) {
            // The node type was checked in the condition above, which is what makes this downcast
            // valid.
            return static_cast<const OvrinElement*>(node);
        }
        // Children go on the stack last to first, so the first child is popped next and the walk
        // stays in document order.
        for (const OvrinNode* c = node->getLastChild(); c != nullptr; c = c->getPreviousSibling()) {
            pending.push_back(c);
        }
    }
    return nullptr;
}

// Nested scopes: a default namespace redeclared and undeclared, a prefix
// rebound, one declared only on a sibling branch.
const std::string kScopes =
    "<a xmlns='urn:default' xmlns:p='urn:p1'>"
    "<b xmlns:p='urn:p2' xmlns:q='urn:q'><c xmlns=''/></b>"
    "<d/>"
    "</a>";

struct PrefixCase {
    const char* element;
    const char* prefix;
    const char* expected;  // null: no binding
};

// Looks up prefixes from elements at different depths of kScopes. From c, p gives urn:p2 because
// b's rebinding is nearer than a's, and the empty prefix gives null because xmlns='' removes the
// default. From d, q gives null because b is a sibling and not an ancestor.
TEST_P(BrenicDOMSupportModes, NamespaceForPrefixInScope) {
    const OvrinDocument* document = parse(kScopes);
    ASSERT_NE(document, nullptr);
    const PrefixCase cases[] = {
        {"a", "", "urn:default"},
        {"a", "p", "urn:p1"},
        {"a", "q", nullptr},
        {"b", "p", "urn:p2"},
        {"b", "", "urn:default"},
        {"c", "", nullptr},
        {"c", "p", "urn:p2"},
        {"c", "q", "urn:q"},
        {"d", "p", "urn:p1"},
        {"d", "q", nullptr},
        {"d", "xml", "http://www.w3.org/XML/1998/namespace"},
        {"d", "undeclared", nullptr},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " prefix '" + c.prefix + "'");
        const OvrinElement* element = elementNamed(*document, c.element);
        ASSERT_NE(element, nullptr);
        const OvrinDOMString* uri =
            m_support.getNamespaceForPrefix(OvrinDOMString(c.prefix), *element);
        if (c.expected == nullptr) {
            // The streamed message is evaluated only when the check fails, and then uri is not
            // null, so the dereference is valid.
            EXPECT_EQ(uri, nullptr) << uri->toUTF8();
        } else {
            ASSERT_NE(uri, nullptr);
            EXPECT_EQ(uri->toUTF8(), c.expected);
        }
    }
}

// The nodes of the tree in document order, collected by a walk of their own:
// each node, then its attributes in map order, then its children.
std::vector<const OvrinNode*> inDocumentOrder(const OvrinDocument& document) {
    std::vector<const OvrinNode*> order;
    std::vector<const OvrinNode*> pending{&document};
    while (!pending.empty()) {
        const OvrinNode* node = pending.back();
        pending.pop_back();
        // A node is recorded when popped and its attributes right after it, before a child can be
        // popped. That puts attributes between their element and its content.
        order.push_back(node);
        if (const OvrinNamedNodeMap* attributes = node->getAttributes()) {
            for (unsigned int i = 0; i < attributes->getLength(); ++i) {
                order.push_back(attributes->item(i));
            }
        }
        for (const OvrinNode* c = node->getLastChild(); c != nullptr; c = c->getPreviousSibling()) {
            pending.push_back(c);
        }
    }
    return order;
}

// The position in the collected list serves as the expected answer. When i equals j the result
// must be false, so a node does not come after itself.
TEST_P(BrenicDOMSupportModes, IsNodeAfterFollowsDocumentOrderForEveryPair) {
    const OvrinDocument* document = parse(
        "<?pi first?><r x='1' y='2'><a z='3'>t<b/></a><!--c--><d><e w='4'/></d>u</r><!--end-->");
    ASSERT_NE(document, nullptr);
    const std::vector<const OvrinNode*> order = inDocumentOrder(*document);
    // Fifteen nodes: the document, the processing instruction, r with x and y, a with z, t and b,
    // the comment, d, e with w, u, and the closing comment. Checking the count first keeps a walk
    // that missed nodes from passing on fewer pairs.
    ASSERT_EQ(order.size(), 15u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = 0; j < order.size(); ++j) {
            EXPECT_EQ(m_support.isNodeAfter(*order[i], *order[j]), i > j)
                << "node " << i << " (" << order[i]->getNodeName().toUTF8() << ") against node "
                << j << " (" << order[j]->getNodeName().toUTF8() << ")";
        }
    }
}

// Only an entity declared with NDATA is unparsed. The entity external has a system identifier but
// no notation, so it gives the empty string, just like the internal entity and the undeclared
// name.
TEST_P(BrenicDOMSupportModes, UnparsedEntityURIFromTheDocumentType) {
    const OvrinDocument* document = parse(
        "<!DOCTYPE r [\n"
        "<!NOTATION gif SYSTEM 'image/gif'>\n"
        "<!ENTITY logo SYSTEM 'logo.gif' NDATA gif>\n"
        "<!ENTITY parsed 'text'>\n"
        "<!ENTITY external SYSTEM 'external.xml'>\n"
        "]><r/>");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(m_support.getUnparsedEntityURI(OvrinDOMString("logo"), *document).toUTF8(),
              "logo.gif");
    EXPECT_EQ(m_support.getUnparsedEntityURI(OvrinDOMString("parsed"), *document).toUTF8(), "");
    EXPECT_EQ(m_support.getUnparsedEntityURI(OvrinDOMString("external"), *document).toUTF8(), "");
    EXPECT_EQ(m_support.getUnparsedEntityURI(OvrinDOMString("missing"), *document).toUTF8(), "");

    // The same lookup follows the reset, so an answer that depended on state kept from the earlier
    // calls would show up here.
    m_support.reset();
    EXPECT_EQ(m_support.getUnparsedEntityURI(OvrinDOMString("logo"), *document).toUTF8(),
              "logo.gif")
        << "reset changes no answer";
}

TEST_P(BrenicDOMSupportModes, NoDocumentTypeMeansNoUnparsedEntity) {
    const OvrinDocument* document = parse("<r/>");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(m_support.getUnparsedEntityURI(OvrinDOMString("logo"), *document).toUTF8(), "");
}

// Runs the four parameterized tests in each of the three modes, twelve tests in total.
INSTANTIATE_TEST_SUITE_P(Modes, BrenicDOMSupportModes,
                         ::testing::Values(Mode::BUILD, Mode::MAPPING, Mode::THREAD_SAFE),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return modeName(info.param);
                         });

}  // namespace
