/*
 * Pins the numeric codes of the node types and DOM exceptions, and checks that callers holding
 * only base-class references still reach the right behaviour. The code tests compare enumerators
 * with literal numbers, then throw, copy and assign exceptions. The dispatch tests build fake
 * nodes on the stack, pass them as interface pointers or references, and compare what comes back.
 * For nodes the path runs from getNodeType() through a downcast in derivedAnswer() to one accessor
 * of the derived interface. The tests share no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinNode.hpp"
#include "tests/platform/ovrin/support/FakeNodes.hpp"

namespace {

TEST(OvrinNodeTypeCodes, HaveTheirDomValues) {
    // Each number is written out rather than taken from its position, so an enumerator inserted or
    // moved in the enum fails here. If one were added before TEXT_NODE, for instance, that code
    // would become 4 and no longer match its 3.
    const struct {
        OvrinNode::NodeType code;
        int value;
    } cases[] = {
        {OvrinNode::ELEMENT_NODE, 1},
        {OvrinNode::ATTRIBUTE_NODE, 2},
        {OvrinNode::TEXT_NODE, 3},
        {OvrinNode::CDATA_SECTION_NODE, 4},
        {OvrinNode::ENTITY_REFERENCE_NODE, 5},
        {OvrinNode::ENTITY_NODE, 6},
        {OvrinNode::PROCESSING_INSTRUCTION_NODE, 7},
        {OvrinNode::COMMENT_NODE, 8},
        {OvrinNode::DOCUMENT_NODE, 9},
        {OvrinNode::DOCUMENT_TYPE_NODE, 10},
        {OvrinNode::DOCUMENT_FRAGMENT_NODE, 11},
        {OvrinNode::NOTATION_NODE, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value);
    }
}

// The values run from 1 to 15 and then jump to 201, so the last one cannot come from implicit
// numbering, which would give 16 after INVALID_ACCESS_ERR.
const struct {
    OvrinDOMException::ExceptionCode code;
    int value;
} kExceptionCodes[] = {
    {OvrinDOMException::INDEX_SIZE_ERR, 1},
    {OvrinDOMException::DOMSTRING_SIZE_ERR, 2},
    {OvrinDOMException::HIERARCHY_REQUEST_ERR, 3},
    {OvrinDOMException::WRONG_DOCUMENT_ERR, 4},
    {OvrinDOMException::INVALID_CHARACTER_ERR, 5},
    {OvrinDOMException::NO_DATA_ALLOWED_ERR, 6},
    {OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR, 7},
    {OvrinDOMException::NOT_FOUND_ERR, 8},
    {OvrinDOMException::NOT_SUPPORTED_ERR, 9},
    {OvrinDOMException::INUSE_ATTRIBUTE_ERR, 10},
    {OvrinDOMException::INVALID_STATE_ERR, 11},
    {OvrinDOMException::SYNTAX_ERR, 12},
    {OvrinDOMException::INVALID_MODIFICATION_ERR, 13},
    {OvrinDOMException::NAMESPACE_ERR, 14},
    {OvrinDOMException::INVALID_ACCESS_ERR, 15},
    {OvrinDOMException::UNKNOWN_ERR, 201},
};

// A subclass that, like the library's own exception, only carries a code.
class DerivedException : public OvrinDOMException {
public:
    // Adds no data of its own, so copying just the base part of a thrown object loses nothing.
    explicit DerivedException(ExceptionCode code) : OvrinDOMException(code) {}
};

TEST(OvrinDOMExceptionCodes, HaveTheirValuesAndSurviveThrowAndCopy) {
    for (const auto& c : kExceptionCodes) {
        EXPECT_EQ(static_cast<int>(c.code), c.value);
        try {
            // Thrown as the derived type but caught by base reference, which shows that a handler
            // for the base class is enough and that the code survives the throw.
            throw DerivedException(c.code);
        } catch (const OvrinDOMException& caught) {
            EXPECT_EQ(caught.getExceptionCode(), c.code);
            // Copies from a base reference, so the copy is a plain OvrinDOMException; the code has
            // to live in the base for this to hold.
            const OvrinDOMException copy(caught);
            EXPECT_EQ(copy.getExceptionCode(), c.code);
        }
    }
}

TEST(OvrinDOMExceptionCodes, AssignmentTakesTheOtherCode) {
    // Starts from a different code (8) than the one assigned (14), so an assignment that did
    // nothing would be noticed.
    OvrinDOMException e(OvrinDOMException::NOT_FOUND_ERR);
    e = OvrinDOMException(OvrinDOMException::NAMESPACE_ERR);
    EXPECT_EQ(e.getExceptionCode(), OvrinDOMException::NAMESPACE_ERR);
}

// What a processor holding only an OvrinNode reads through the derived
// interface after a downcast chosen by node type.
std::string derivedAnswer(const OvrinNode& node) {
    // The static_casts have no runtime check: each is valid only because the reported type matches
    // the object's real class. A node reporting the wrong type would make the cast undefined
    // behaviour.
    switch (node.getNodeType()) {
        case OvrinNode::ELEMENT_NODE:
            return static_cast<const OvrinElement&>(node).getTagName().toUTF8();
        case OvrinNode::ATTRIBUTE_NODE:
            return static_cast<const OvrinAttr&>(node).getValue().toUTF8();
        case OvrinNode::TEXT_NODE:
        case OvrinNode::CDATA_SECTION_NODE: {
            const auto& text = static_cast<const OvrinText&>(node);
            // Offset 1 and count 3 skip the first character: "<raw>" gives "raw", and " \n\t "
            // gives "\n\t " before the suffix is added.
            return text.substringData(1, 3).toUTF8() +
                   (text.isIgnorableWhitespace() ? " ignorable" : "");
        }
        case OvrinNode::COMMENT_NODE:
            return static_cast<const OvrinCharacterData&>(node).getData().toUTF8();
        case OvrinNode::ENTITY_NODE:
            return static_cast<const OvrinEntity&>(node).getNotationName().toUTF8();
        case OvrinNode::PROCESSING_INSTRUCTION_NODE:
            return static_cast<const OvrinProcessingInstruction&>(node).getTarget().toUTF8();
        case OvrinNode::DOCUMENT_NODE:
            return std::to_string(static_cast<const OvrinDocument&>(node).getNumber());
        case OvrinNode::DOCUMENT_TYPE_NODE:
            return static_cast<const OvrinDocumentType&>(node).getName().toUTF8();
        case OvrinNode::NOTATION_NODE:
            return static_cast<const OvrinNotation&>(node).getSystemId().toUTF8();
        case OvrinNode::ENTITY_REFERENCE_NODE:
        case OvrinNode::DOCUMENT_FRAGMENT_NODE:
            // No operations of their own.
            return node.getNodeName().toUTF8();
    }
    // Reached only when the type matches no case. The text equals none of the expected answers, so
    // such a node fails the comparison. With no default label, compilers can still warn about an
    // enumerator left out of the switch.
    return "unknown type";
}

TEST(OvrinInterfaceDispatch, EveryKindReachedThroughItsInterfaceAfterDowncastByType) {
    fake::Element element("para");
    fake::Attr attr("lang", "en");
    // The expected answer has two spaces before "ignorable": one is the last character of the
    // substring, the other opens the suffix.
    fake::Text text(" \n\t ", true);
    fake::CDATASection cdata("<raw>");
    fake::EntityReference reference("chap");
    fake::Entity entity("pic", "p.gif", "gif");
    fake::ProcessingInstruction pi("render", "fast");
    fake::Comment comment("note");
    fake::Document document;
    document.m_number = 42;
    fake::DocumentType doctype("book");
    fake::DocumentFragment fragment;
    fake::Notation notation("gif", "viewer");

    // Holds pointers to the locals above, one row for each of the twelve node types. The answers
    // are chosen to tell accessors apart: the entity must yield its notation name "gif", not its
    // own name "pic".
    const struct {
        const OvrinNode* node;
        OvrinNode::NodeType type;
        std::string answer;
    } cases[] = {
        {&element, OvrinNode::ELEMENT_NODE, "para"},
        {&attr, OvrinNode::ATTRIBUTE_NODE, "en"},
        {&text, OvrinNode::TEXT_NODE, "\n\t  ignorable"},
        {&cdata, OvrinNode::CDATA_SECTION_NODE, "raw"},
        {&reference, OvrinNode::ENTITY_REFERENCE_NODE, "chap"},
        {&entity, OvrinNode::ENTITY_NODE, "gif"},
        {&pi, OvrinNode::PROCESSING_INSTRUCTION_NODE, "render"},
        {&comment, OvrinNode::COMMENT_NODE, "note"},
        {&document, OvrinNode::DOCUMENT_NODE, "42"},
        {&doctype, OvrinNode::DOCUMENT_TYPE_NODE, "book"},
        {&fragment, OvrinNode::DOCUMENT_FRAGMENT_NODE, "#document-fragment"},
        {&notation, OvrinNode::NOTATION_NODE, "viewer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.node->getNodeType(), c.type);
        EXPECT_EQ(derivedAnswer(*c.node), c.answer) << "type " << c.type;
    }
}

TEST(OvrinInterfaceDispatch, ListsAndImplementationsThroughTheirInterfaces) {
    fake::Element a("a");
    fake::Element b("b");
    fake::NodeList list;
    // The list holds plain pointers, so both elements must outlive it; they do, being declared
    // first.
    list.m_nodes = {&a, &b};
    const OvrinNodeList& asList = list;
    EXPECT_EQ(asList.getLength(), 2u);
    EXPECT_EQ(asList.item(1), &b);
    // Index 2 equals the length, the first position past the end, and must give null rather than
    // throw.
    EXPECT_EQ(asList.item(2), nullptr);

    fake::DOMImplementation implementation;
    implementation.m_feature = OvrinDOMString(u"Core");
    OvrinDOMImplementation& asImplementation = implementation;
    EXPECT_TRUE(asImplementation.hasFeature(OvrinDOMString(u"Core"), OvrinDOMString(u"2.0")));
    // Same version as the line above with another feature name, so the name alone turns the answer
    // to false.
    EXPECT_FALSE(asImplementation.hasFeature(OvrinDOMString(u"XML"), OvrinDOMString(u"2.0")));
    fake::DocumentType doctype("d");
    try {
        asImplementation.createDocument(OvrinDOMString(), OvrinDOMString(u"d"), doctype);
        // Runs only if the call returned normally; it records a failure and leaves the test.
        FAIL() << "no exception";
    } catch (const OvrinDOMException& e) {
        EXPECT_EQ(e.getExceptionCode(), OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
}

TEST(OvrinInterfaceDispatch, FailuresArriveAsOvrinDOMException) {
    fake::Element element("e");
    OvrinNode& node = element;
    try {
        // Called through the base reference, so the override in the fake has to be found by
        // virtual dispatch, and its exception has to arrive as the interface's type.
        node.normalize();
        FAIL() << "no exception";
    } catch (const OvrinDOMException& e) {
        EXPECT_EQ(e.getExceptionCode(), OvrinDOMException::NOT_SUPPORTED_ERR);
    }
}

}  // namespace
