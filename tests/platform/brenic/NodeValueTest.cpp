// setNodeValue on the kinds of node that have no value: it does nothing,
// whether the node is read-only (entities, references, notations, document
// types) or not; the kinds with a value still refuse a read-only change.

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"

#include "support/DomTestSupport.hpp"
#include "support/ParseSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Each case parses the document below afresh, takes one node from it through the case's own pick
// function, and compares text dumps from before and after setNodeValue. The table supplies the
// kinds without a value, and a plain test at the end covers a text and an attribute, which have
// one. Both rely on the shape of the input: the root's first child is the reference to e, which
// holds the element x, which holds the text "in".
const char* const kDocument =
    "<!DOCTYPE doc [\n"
    "<!ENTITY e '<x>in</x>'>\n"
    "<!NOTATION n SYSTEM 'viewer'>\n"
    "]>\n"
    "<doc a='1'>&e;</doc>";

// The type is checked against the picked node first, so a pick that lands on another kind of node
// fails the case instead of testing the wrong thing.
struct ValuelessCase {
    const char* name;
    short type;
    std::function<DOM_Node(const DOM_Document&)> pick;
};

std::ostream& operator<<(std::ostream& os, const ValuelessCase& c) {
    return os << c.name;
}

// The parser, its error handler and the source all end with this call; the returned handle keeps
// the document alive.
DOM_Document parsed() {
    DOMParser parser;
    parse_test::RecordingErrorHandler errors;
    parser.setErrorHandler(&errors);
    MemBufInputSource source = parse_test::memory(kDocument);
    parser.parse(source);
    return parser.getDocument();
}

class ValuelessNode : public ::testing::TestWithParam<ValuelessCase> {};

TEST_P(ValuelessNode, SetNodeValueDoesNothing) {
    const DOM_Document doc = parsed();
    ASSERT_FALSE(doc.isNull());
    DOM_Node node = GetParam().pick(doc);
    ASSERT_EQ(node.getNodeType(), GetParam().type);
    // The node is dumped separately because the new fragment hangs nowhere in the document, so the
    // document's dump could not show a change to it.
    const std::string before = domtest::dump(doc) + "|" + domtest::dump(node);
    EXPECT_EQ(domtest::codeOf([&] { node.setNodeValue(u"changed"); }), 0);
    EXPECT_TRUE(node.getNodeValue().isNull());
    EXPECT_EQ(domtest::dump(doc) + "|" + domtest::dump(node), before);
}

// This works only while &e; directly follows the start tag: white space before it would make a
// text node the first child.
DOM_Node reference(const DOM_Document& doc) {
    return doc.getDocumentElement().getFirstChild();
}

const ValuelessCase kValueless[] = {
    {"Element", DOM_Node::ELEMENT_NODE,
     [](const DOM_Document& d) { return d.getDocumentElement(); }},
    {"ReadOnlyElement", DOM_Node::ELEMENT_NODE,
     [](const DOM_Document& d) { return reference(d).getFirstChild(); }},
    {"EntityReference", DOM_Node::ENTITY_REFERENCE_NODE, reference},
    {"Entity", DOM_Node::ENTITY_NODE,
     [](const DOM_Document& d) { return d.getDoctype().getEntities().item(0); }},
    {"Notation", DOM_Node::NOTATION_NODE,
     [](const DOM_Document& d) { return d.getDoctype().getNotations().item(0); }},
    {"DocumentType", DOM_Node::DOCUMENT_TYPE_NODE,
     [](const DOM_Document& d) { return DOM_Node(d.getDoctype()); }},
    {"Document", DOM_Node::DOCUMENT_NODE, [](const DOM_Document& d) { return DOM_Node(d); }},
    {"DocumentFragment", DOM_Node::DOCUMENT_FRAGMENT_NODE,
     [](const DOM_Document& d) {
         // The copy is a second, non-const handle to the same document, so the fragment still
         // belongs to the parsed one.
         DOM_Document doc = d;
         return DOM_Node(doc.createDocumentFragment());
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ValuelessNode, ::testing::ValuesIn(kValueless),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValuedNode, ReadOnlyStillRefusesTheChange) {
    const DOM_Document doc = parsed();
    ASSERT_FALSE(doc.isNull());
    // From the reference down to x, then to its text "in", which is read-only as part of the
    // entity's expansion.
    DOM_Node text = reference(doc).getFirstChild().getFirstChild();
    ASSERT_EQ(text.getNodeType(), DOM_Node::TEXT_NODE);
    EXPECT_EQ(domtest::codeOf([&] { text.setNodeValue(u"changed"); }),
              DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(domtest::str(text.getNodeValue()), "in");
    // The attribute a lies outside the expansion, so the same call takes effect here and turns "1"
    // into "2".
    DOM_Node attr = doc.getDocumentElement().getAttributes().item(0);
    attr.setNodeValue(u"2");
    EXPECT_EQ(domtest::str(attr.getNodeValue()), "2");
}

}  // namespace
