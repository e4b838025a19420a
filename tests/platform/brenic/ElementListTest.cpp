// Live element lists (getElementsByTagName, getElementsByTagNameNS) and
// getElementById.

#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

using domtest::str;

namespace {

// <r><a:x xmlns:a="urn:a" id="1"><y/><a:y/></a:x><y id="2"><x/></y>&e{<y/>}</r>
DOM_Document sample() {
    // Calls nest like tags: attributes come right after their element's start, and each start
    // needs its own end. The inner x is in urn:b but has no prefix, so its node name is plain "x".
    DocumentBuilder b;
    b.startElementNS(nullptr, nullptr, "r");
    b.startElementNS("urn:a", "a", "x");
    b.attribute("id", "1", true, true);
    b.startElementNS(nullptr, nullptr, "y");
    b.endElement();
    b.startElementNS("urn:a", "a", "y");
    b.endElement();
    b.endElement();
    b.startElementNS(nullptr, nullptr, "y");
    b.attribute("id", "2", true, true);
    b.startElementNS("urn:b", nullptr, "x");
    b.endElement();
    b.endElement();
    // The y built between these two calls becomes a child of the reference node, and the lists
    // below count it as the last y in the document.
    b.beginEntityReference("e");
    b.startElementNS(nullptr, nullptr, "y");
    b.endElement();
    b.endEntityReference();
    b.endElement();
    return b.finish();
}

// Joins the node names with single spaces and none at the end, so an empty list gives an empty
// string.
std::string names(const DOM_NodeList& list) {
    std::string out;
    for (unsigned int i = 0; i < list.getLength(); ++i) {
        out += str(list.item(i).getNodeName()) + (i + 1 < list.getLength() ? " " : "");
    }
    return out;
}

TEST(ElementList, MatchesInDocumentOrder) {
    DOM_Document doc = sample();
    DOM_Element firstX(doc.getDocumentElement().getFirstChild());
    struct Case {
        const char* label;
        DOM_NodeList list;
        const char* expected;
    };
    // The plain lookups compare the whole qualified name, so "y" skips a:y. The NS lookups compare
    // the local name, so "x" in any namespace finds both a:x and x. A default-constructed
    // DOMString asks for elements in no namespace, which leaves out a:y.
    const Case cases[] = {
        {"all", doc.getElementsByTagName(u"*"), "r a:x y a:y y x y"},
        {"by name", doc.getElementsByTagName(u"y"), "y y y"},
        {"by qualified name", doc.getElementsByTagName(u"a:y"), "a:y"},
        {"below an element, itself excluded", firstX.getElementsByTagName(u"*"), "y a:y"},
        {"none", doc.getElementsByTagName(u"zz"), ""},
        {"NS any any", doc.getElementsByTagNameNS(u"*", u"*"), "r a:x y a:y y x y"},
        {"NS one namespace", doc.getElementsByTagNameNS(u"urn:a", u"*"), "a:x a:y"},
        {"NS local in any namespace", doc.getElementsByTagNameNS(u"*", u"x"), "a:x x"},
        {"NS no namespace", doc.getElementsByTagNameNS(DOMString(), u"y"), "y y y"},
        {"NS exact", doc.getElementsByTagNameNS(u"urn:b", u"x"), "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(names(c.list), c.expected);
        // The index one past the end must give a null node. For the empty list this is item(0).
        EXPECT_TRUE(c.list.item(c.list.getLength()).isNull());
    }
}

TEST(ElementList, IsLive) {
    DOM_Document doc = sample();
    DOM_NodeList ys = doc.getElementsByTagName(u"y");
    ASSERT_EQ(ys.getLength(), 3u);
    // The first y sits inside a:x, the second is the one with id 2, and the third is inside the
    // entity reference.
    DOM_Node first = ys.item(0);
    DOM_Node second = ys.item(1);
    DOM_Element r = doc.getDocumentElement();
    // Reading position 2 caches it; the change must be seen at once.
    EXPECT_FALSE(ys.item(2).isNull());
    // The new y goes ahead of the others, so each moves up by one: position 2, just read as the
    // entity's y, must now give the second.
    r.insertBefore(doc.createElement(u"y"), r.getFirstChild());
    EXPECT_EQ(ys.getLength(), 4u);
    EXPECT_EQ(ys.item(2), second);
    // Removing a:x takes the first y along with it. What remains is the new y, the second and the
    // entity's, so the second is now at position 1.
    r.removeChild(first.getParentNode());
    EXPECT_EQ(ys.getLength(), 3u);
    EXPECT_EQ(ys.item(1), second);
    DOM_NodeList copy = ys;
    EXPECT_EQ(copy, ys);
    EXPECT_EQ(copy.getLength(), 3u);
}

TEST(ChildList, IsLiveAndWalksInOrder) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element r = doc.createElement(u"r");
    // The list is taken while r has no children and is not fetched again, so the later checks see
    // additions and removals through the same object.
    DOM_NodeList children = r.getChildNodes();
    EXPECT_EQ(children.getLength(), 0u);
    EXPECT_TRUE(children.item(0).isNull());
    for (const char16_t* n : {u"a", u"b", u"c"}) {
        r.appendChild(doc.createElement(n));
    }
    EXPECT_EQ(names(children), "a b c");
    EXPECT_EQ(str(children.item(2).getNodeName()), "c");
    // Position 2 was read just before this removal; afterwards counting from the front must start
    // at b.
    r.removeChild(r.getFirstChild());
    EXPECT_EQ(names(children), "b c");
    EXPECT_EQ(str(children.item(0).getNodeName()), "b");
    // A text node has no children, yet its child list can still be asked and gives null.
    EXPECT_TRUE(doc.createTextNode(u"t").getChildNodes().item(0).isNull());
}

TEST(ElementById, FindsAttributesOfTypeIdInTheTree) {
    DOM_Document doc = sample();
    struct Case {
        const char16_t* id;
        const char* element;
    };
    // "<null>" is the text expected for the name of a null node, so a failed lookup can be
    // compared like a found one. An empty id must find nothing.
    const Case cases[] = {{u"1", "a:x"}, {u"2", "y"}, {u"3", "<null>"}, {u"", "<null>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.id));
        EXPECT_EQ(str(doc.getElementById(c.id).getNodeName()), c.element);
    }
    // An attribute named "id" that a DOM call made is not of type ID.
    DOM_Element made = doc.createElement(u"made");
    made.setAttribute(u"id", u"9");
    // The element is put into the tree first, so a failed lookup cannot be due to its being
    // detached.
    doc.getDocumentElement().appendChild(made);
    EXPECT_TRUE(doc.getElementById(u"9").isNull());
    // Changes show at once: a removed element is not found, a changed value is.
    DOM_Element two = doc.getElementById(u"2");
    doc.getDocumentElement().removeChild(two);
    EXPECT_TRUE(doc.getElementById(u"2").isNull());
    DOM_Element one = doc.getElementById(u"1");
    // Setting a new value keeps the type of the attribute that the builder made: the element is
    // found under "uno" and no longer under "1". The attribute on made was created by the same
    // call and never had that type.
    one.setAttribute(u"id", u"uno");
    EXPECT_TRUE(doc.getElementById(u"1").isNull());
    EXPECT_EQ(doc.getElementById(u"uno"), one);
}

}  // namespace
