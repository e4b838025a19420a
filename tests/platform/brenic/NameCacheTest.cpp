// The names a parser or builder reuses from earlier elements and earlier
// documents: each node still gets the name its own markup gives, whatever
// the cache held before.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"
#include "platform/brenic/internal/NameCache.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

std::string nameOf(const DOM_Node& n) {
    return utf8(n.getNodeName()) + "{" + utf8(n.getNamespaceURI()) + "|" + utf8(n.getLocalName()) +
           "}";
}

// Every element and attribute of the document, in document order, as
// qualified name{namespace URI|local name} (empty when absent); attributes follow their element.
std::string names(const DOM_Document& document) {
    std::string out;
    std::vector<DOM_Node> stack{document.getDocumentElement()};
    while (!stack.empty()) {
        DOM_Node n = stack.back();
        stack.pop_back();
        if (n.getNodeType() != DOM_Node::ELEMENT_NODE) {
            continue;
        }
        out += nameOf(n);
        DOM_NamedNodeMap attributes = n.getAttributes();
        for (unsigned i = 0; i < attributes.getLength(); ++i) {
            out += " @" + nameOf(attributes.item(i));
        }
        out += "; ";
        std::vector<DOM_Node> children;
        for (DOM_Node c = n.getFirstChild(); !c.isNull(); c = c.getNextSibling()) {
            children.push_back(c);
        }
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return out;
}

// One parser for the whole table, so that each document meets the names
// the ones before it left in the cache: the same names in another order,
// a prefix bound to another URI, the same markup with namespaces off, and a
// parse that fails half-way.
TEST(ParserNameCache, EachDocumentGetsItsOwnNames) {
    struct Case {
        bool namespaces;
        const char* xml;
        const char* expected;  // null: the parse fails
    };
    const Case cases[] = {
        {true, "<a><b x='1'/><p:c xmlns:p='u1' p:y='2'/></a>",
         "a{|a}; b{|b} @x{|x}; "
         "p:c{u1|c} @xmlns:p{http://www.w3.org/2000/xmlns/|p} @p:y{u1|y}; "},
        {true, "<b><a/><p:c xmlns:p='u2' p:y='2'/></b>",
         "b{|b}; a{|a}; "
         "p:c{u2|c} @xmlns:p{http://www.w3.org/2000/xmlns/|p} @p:y{u2|y}; "},
        {false, "<b><a/><p:c xmlns:p='u2' p:y='2'/></b>",
         "b{|}; a{|}; "
         "p:c{|} @xmlns:p{|} @p:y{|}; "},
        {true, "<q:d xmlns:q='u3'><e/><f", nullptr},
        {true, "<f><q:d xmlns:q='u4'/><e/></f>",
         "f{|f}; q:d{u4|d} @xmlns:q{http://www.w3.org/2000/xmlns/|q}; e{|e}; "},
    };
    DOMParser parser;
    RecordingErrorHandler errors;
    parser.setErrorHandler(&errors);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        parser.setDoNamespaces(c.namespaces);
        MemBufInputSource source = memory(c.xml);
        parser.parse(source);
        if (c.expected == nullptr) {
            EXPECT_TRUE(parser.getDocument().isNull());
            EXPECT_GT(errors.count("fatal"), 0u);
            continue;
        }
        ASSERT_FALSE(parser.getDocument().isNull());
        EXPECT_EQ(names(parser.getDocument()), c.expected);
    }
}

// The cache finds a name's slot by the address of its bytes; bytes that
// change in place must not be taken for the name that was there before.
TEST(BuilderNameCache, AnAddressNowHoldingAnotherNameIsAnotherName) {
    char local[] = "abc";
    char uri[] = "urn:1";
    DocumentBuilder b;
    b.startElement("root");
    auto add = [&b](DocumentBuilder::Utf8 name) {
        b.startElement(name);
        b.endElement();
    };
    auto addNS = [&b](DocumentBuilder::Utf8 namespaceURI, DocumentBuilder::Utf8 name) {
        b.startElementNS(namespaceURI, DocumentBuilder::Utf8(), name);
        b.endElement();
    };
    add(DocumentBuilder::Utf8(local, 3));
    std::memcpy(local, "xyz", 3);
    add(DocumentBuilder::Utf8(local, 3));
    add(DocumentBuilder::Utf8(local, 2));
    addNS(DocumentBuilder::Utf8(uri, 5), DocumentBuilder::Utf8(local, 3));
    uri[4] = '2';
    addNS(DocumentBuilder::Utf8(uri, 5), DocumentBuilder::Utf8(local, 3));
    b.endElement();
    DOM_Document doc = b.finish();
    std::string got;
    for (DOM_Node c = doc.getDocumentElement().getFirstChild(); !c.isNull();
         c = c.getNextSibling()) {
        got += nameOf(c) + " ";
    }
    EXPECT_EQ(got,
              "abc{|} xyz{|} xy{|} xyz{urn:1|xyz} "
              "xyz{urn:2|xyz} ");
}

// A cache lent to one builder after another: the second document must not
// use the name table places of the first, here a builder abandoned half-way
// that met the same names, at the same addresses, in the other order.
TEST(BuilderNameCache, LentToBuildersOneAfterAnother) {
    NameCache cache;
    {
        DocumentBuilder abandoned(cache);
        abandoned.startElementNS("urn:x", "p", "one");
        abandoned.startElement("two");
        abandoned.attribute("three", "3");
    }
    for (int round = 0; round < 2; ++round) {
        DocumentBuilder b(cache);
        b.startElement("two");
        b.attribute("three", "3");
        b.startElementNS("urn:x", "p", "one");
        b.endElement();
        b.endElement();
        DOM_Document doc = b.finish();
        EXPECT_EQ(names(doc), "two{|} @three{|}; p:one{urn:x|one}; ");
    }
}

}  // namespace
