// Features and exceptions: hasFeature/supports and DOM_DOMException codes.

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_DOMImplementation.hpp"
#include "platform/brenic/DOM_Document.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

// Checks feature queries, exception codes and null handles of the DOM classes. The first test runs
// one table through four query routes, which must agree on every row. The second throws and
// catches each code from 1 to 15, and the third navigates from null handles and then converts live
// ones between kinds. No test depends on another.
TEST(Features, XmlAndCoreInVersionsOneTwoAndAny) {
    struct Case {
        const char16_t* feature;
        const char16_t* version;  // null: the null string
        bool expected;
    };
    // Feature names match in any case, but versions must match exactly: "2" is not "2.0". A null
    // or empty version accepts any version, yet an empty feature name still gives false.
    const Case cases[] = {
        {u"XML", u"1.0", true},   {u"XML", u"2.0", true},     {u"xml", u"", true},
        {u"Core", u"2.0", true},  {u"CORE", nullptr, true},   {u"core", u"1.0", true},
        {u"XML", u"3.0", false},  {u"Events", u"2.0", false}, {u"", u"", false},
        {u"XMLX", u"1.0", false}, {u"Core", u"2", false},
    };
    DOM_DOMImplementation& impl = DOM_DOMImplementation::getImplementation();
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Node text = doc.createTextNode(u"t");
    for (const Case& c : cases) {
        SCOPED_TRACE(DOMString(c.feature).toUTF8());
        DOMString version(c.version);
        EXPECT_EQ(impl.hasFeature(c.feature, version), c.expected);
        EXPECT_EQ(doc.getImplementation().hasFeature(c.feature, version), c.expected);
        EXPECT_EQ(text.supports(c.feature, version), c.expected);
        EXPECT_EQ(text.isSupported(c.feature, version), c.expected);
    }
    // Compares addresses, so an equal copy of the implementation object would fail.
    EXPECT_EQ(&doc.getImplementation(), &impl);
}

TEST(Exceptions, CarryTheirCodeByValue) {
    for (int code = 1; code <= 15; ++code) {
        SCOPED_TRACE(code);
        try {
            throw DOM_DOMException(static_cast<DOM_DOMException::ExceptionCode>(code));
        } catch (const DOM_DOMException& e) {
            EXPECT_EQ(e.code, code);
            EXPECT_EQ(e.getCode(), code);
            // No message is passed to the constructor, so msg falls back to the name of the code.
            EXPECT_EQ(e.msg.toUTF8(), DOM_DOMException::codeName(code));
            DOM_DOMException copy = e;
            EXPECT_EQ(copy.code, code);
        }
    }
    EXPECT_STREQ(DOM_DOMException::codeName(8), "NOT_FOUND_ERR");
    EXPECT_STREQ(DOM_DOMException::codeName(14), "NAMESPACE_ERR");
    // 16 and 0 lie just outside the range 1 to 15.
    EXPECT_STREQ(DOM_DOMException::codeName(16), "UNKNOWN_ERR");
    EXPECT_STREQ(DOM_DOMException::codeName(0), "UNKNOWN_ERR");
}

TEST(NullHandles, CompareAndNavigateToNull) {
    DOM_Node a;
    DOM_Element b;
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.getFirstChild().isNull());
    EXPECT_TRUE(a.getParentNode().isNull());
    EXPECT_TRUE(a.getNodeName().isNull());
    // DOM node types start at 1, so 0 cannot be mistaken for a real kind.
    EXPECT_EQ(a.getNodeType(), 0);
    EXPECT_TRUE(a.getChildNodes().isNull());
    EXPECT_TRUE(a.getAttributes().isNull());
    // A null list still answers with length 0, so a loop bounded by it runs no rounds.
    EXPECT_EQ(a.getChildNodes().getLength(), 0u);
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Node e = doc.createElement(u"e");
    DOM_Node same = e;
    EXPECT_TRUE(same == e);
    EXPECT_FALSE(same != e);
    EXPECT_TRUE(e != a);
    // Kind conversion: a handle of the kind, or null.
    EXPECT_FALSE(DOM_Element(e).isNull());
    EXPECT_TRUE(DOM_Text(e).isNull());
    EXPECT_TRUE(DOM_Attr(e).isNull());
    EXPECT_FALSE(DOM_CharacterData(doc.createComment(u"c")).isNull());
    // A comment is character data but not text, whereas a CDATA section converts to text.
    EXPECT_TRUE(DOM_Text(doc.createComment(u"c")).isNull());
    EXPECT_FALSE(DOM_Text(doc.createCDATASection(u"c")).isNull());
    // Converting an element does not yield its owner document.
    EXPECT_TRUE(DOM_Document(e).isNull());
    EXPECT_EQ(DOM_Document(DOM_Node(doc)), doc);
}

}  // namespace
