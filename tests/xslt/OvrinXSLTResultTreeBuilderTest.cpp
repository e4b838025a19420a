// The tree builder: a result built through the node interface's factories
// into a liaison's document, then read back through the node interface and
// queried with XPath.

#include <gtest/gtest.h>

#include <string>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "tests/xslt/support/XSLTTestSupport.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathResult.hpp"
#include "xslt/OvrinXSLTResultTreeBuilder.hpp"
#include "xslt/OvrinXSLTStylesheet.hpp"

namespace {

// Builds result trees by sending events to an OvrinXSLTResultTreeBuilder and then inspects the
// document they produced. Some tests send the events by hand, and the last one lets a compiled
// stylesheet send them. Every builder writes into the fixture's document, either at its top or
// under an element the test supplies. Checks read the tree through the node interface or through
// str, which evaluates an XPath expression and returns the answer as a string.
OvrinDOMString s(const std::string& utf8) {
    return OvrinDOMString::fromUTF8(utf8);
}

// Numbers are converted by XPath's own rules, so a count of three comes back as "3" and is
// compared as text.
std::string str(const std::string& expression, const OvrinNode& node) {
    return OvrinXPath::compile(expression).evaluate(node).toString().toUTF8();
}

class ResultTreeBuilderTest : public ::testing::Test {
protected:
    // Must stay declared before m_document, whose initializer calls it; members are initialized in
    // declaration order. Each test gets a new fixture and so starts with a new document.
    BrenicParserLiaison m_liaison;
    OvrinDocument* m_document = m_liaison.createDocument();
};

TEST_F(ResultTreeBuilderTest, BuildsADocumentXPathCanQuery) {
    OvrinXSLTResultTreeBuilder builder(*m_document);
    builder.startDocument();
    // White space outside the root element is dropped rather than refused, which is why only two
    // top-level nodes are counted below.
    builder.characters(s("\n "), false);
    builder.comment(s("first"));
    builder.startElement(s("urn:r"), s("r:root"));
    builder.namespaceDeclaration(s("r"), s("urn:r"));
    builder.namespaceDeclaration(s("q"), s("urn:q"));
    builder.attribute(s(""), s("id"), s("1"));
    // No declaration for prefix a is sent; the builder has to add xmlns:a by itself, as checked
    // below.
    builder.attribute(s("urn:a"), s("a:x"), s("ax"));
    // A second attribute of the same name replaces the first, so id ends as 2.
    builder.attribute(s(""), s("id"), s("2"));
    for (int i = 0; i < 3; ++i) {
        builder.startElement(s("urn:r"), s("r:item"));
        builder.namespaceDeclaration(s("r"), s("urn:r"));
        // Three calls, one with the flag set, must end up as a single text node such as item0.
        builder.characters(s("it"), false);
        builder.characters(s("em"), true);
        builder.characters(s(std::to_string(i)), false);
        builder.endElement(s("urn:r"), s("r:item"));
    }
    builder.startElement(s(""), s("plain"));
    builder.processingInstruction(s("pi"), s("data"));
    builder.endElement(s(""), s("plain"));
    builder.endElement(s("urn:r"), s("r:root"));
    builder.endDocument();

    const OvrinElement* root = m_document->getDocumentElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getNamespaceURI().toUTF8(), "urn:r");
    EXPECT_EQ(root->getLocalName().toUTF8(), "root");
    EXPECT_EQ(root->getAttribute(s("id")).toUTF8(), "2");
    EXPECT_EQ(root->getAttributeNS(s("urn:a"), s("x")).toUTF8(), "ax");
    EXPECT_EQ(root->getAttribute(s("xmlns:r")).toUTF8(), "urn:r");
    EXPECT_EQ(root->getAttribute(s("xmlns:a")).toUTF8(), "urn:a");

    const OvrinNode& doc = *m_document;
    EXPECT_EQ(str("count(node())", doc), "2");  // the comment and the element
    EXPECT_EQ(str("name(comment()/following-sibling::*)", doc), "r:root");
    EXPECT_EQ(str("count(/*/*[local-name() = 'item'])", doc), "3");
    // Adjacent text arrives as one node.
    EXPECT_EQ(str("count(/*/*[1]/text())", doc), "1");
    // XPath positions start at 1, so the third item is the one built with i equal to 2.
    EXPECT_EQ(str("string(/*/*[3])", doc), "item2");
    EXPECT_EQ(str("namespace-uri(/*/*[1])", doc), "urn:r");
    // The child re-asked for r; only the root declares it, and the child
    // has it in scope.
    const OvrinNode* item = root->getFirstChild();
    ASSERT_NE(item, nullptr);
    // getAttribute gives an empty string for an attribute that is absent, so this shows that the
    // repeated declaration was left out.
    EXPECT_EQ(static_cast<const OvrinElement*>(item)->getAttribute(s("xmlns:r")).toUTF8(), "");
    EXPECT_EQ(str("string(namespace::r)", *item), "urn:r");
    EXPECT_EQ(str("namespace-uri(/*/plain)", doc), "");
    EXPECT_EQ(str("name(/*/plain/processing-instruction())", doc), "pi");
}

// With an element as parent, text at the top level of the result is allowed. The b element keeps
// the two pieces of text apart, so holder has three children and the string value ac.
TEST_F(ResultTreeBuilderTest, BuildsUnderACallersElement) {
    OvrinElement* holder = m_document->createElement(s("holder"));
    m_document->appendChild(holder);
    OvrinXSLTResultTreeBuilder builder(*m_document, holder);
    builder.startDocument();
    builder.characters(s("a"), false);
    builder.startElement(s(""), s("b"));
    builder.endElement(s(""), s("b"));
    builder.characters(s("c"), false);
    builder.endDocument();
    EXPECT_EQ(str("count(/holder/node())", *m_document), "3");
    EXPECT_EQ(str("string(/holder)", *m_document), "ac");
}

TEST_F(ResultTreeBuilderTest, TextAtTheTopOfADocumentIsRefused) {
    OvrinXSLTResultTreeBuilder builder(*m_document);
    builder.startDocument();
    builder.characters(s("loose text"), false);
    // The characters call itself succeeds; the error comes only when the document is ended.
    // Nothing may have been added to the document by then.
    EXPECT_THROW(builder.endDocument(), OvrinDOMException);
    EXPECT_EQ(m_document->getFirstChild(), nullptr);
}

// A transformation built into a liaison document, then queried: the
// processor's result is a document like any other.
TEST_F(ResultTreeBuilderTest, HoldsATransformationsResult) {
    xslt_test::Loader loader(xslt_test::Mode::BUILD);
    const OvrinDocument* sheet = loader.parse(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
        " xmlns:o='urn:out'>"
        "<xsl:template match='/'><o:list><xsl:apply-templates select='//n'/></o:list>"
        "</xsl:template>"
        "<xsl:template match='n'><o:item v='{. * 2}'><xsl:value-of select='.'/></o:item>"
        "</xsl:template></xsl:stylesheet>",
        "sheet.xsl");
    const OvrinDocument* source = loader.parse("<r><n>1</n><n>2</n><n>3</n></r>", "in.xml");
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(source, nullptr);
    const OvrinXSLTStylesheet compiled =
        OvrinXSLTStylesheet::compile(*sheet, s("file:///sheet.xsl"), loader);
    OvrinXSLTResultTreeBuilder builder(*m_document);
    // The test sends no events of its own: transform drives the builder directly, with no
    // serialized text in between.
    compiled.transform(*source, builder, OvrinXSLTParameters(), loader);

    const OvrinNode& doc = *m_document;
    EXPECT_EQ(str("namespace-uri(/*)", doc), "urn:out");
    EXPECT_EQ(str("count(/*/*)", doc), "3");
    // Each v is twice its source number: 2 + 4 + 6 is 12.
    EXPECT_EQ(str("sum(/*/*/@v)", doc), "12");
    EXPECT_EQ(str("string(/*/*[last()])", doc), "3");
}

}  // namespace
