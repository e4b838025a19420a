// Attributes: values as children, the element's attribute operations, the
// attribute map, owner elements and INUSE_ATTRIBUTE_ERR.

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

using domtest::codeOf;
using domtest::str;

namespace {

const DOMString kNs = u"urn:n";

struct Fixture {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element e = doc.createElement(u"e");
    DOM_Element other = doc.createElement(u"other");
    Fixture() {
        doc.appendChild(e);
        e.appendChild(other);
        e.setAttribute(u"a", u"1");
        e.setAttributeNS(kNs, u"p:b", u"2");
    }
    std::string attrs() const {
        std::string out;
        DOM_NamedNodeMap m = e.getAttributes();
        for (unsigned int i = 0; i < m.getLength(); ++i) {
            out += str(m.item(i).getNodeName()) + "=" + str(m.item(i).getNodeValue()) + ";";
        }
        return out;
    }
};

TEST(AttributeValue, IsItsChildren) {
    Fixture f;
    DOM_Attr a = f.doc.createAttribute(u"v");
    EXPECT_EQ(str(a.getValue()), "");
    EXPECT_FALSE(a.getValue().isNull());
    a.appendChild(f.doc.createTextNode(u"x"));
    DOM_EntityReference ref = f.doc.createEntityReference(u"ent");
    a.appendChild(ref);
    a.appendChild(f.doc.createTextNode(u"y"));
    EXPECT_EQ(str(a.getValue()), "xy");
    EXPECT_EQ(str(a.getNodeValue()), "xy");

    a.setValue(u"new");
    EXPECT_EQ(domtest::childNames(a), "#text");
    EXPECT_EQ(str(a.getFirstChild().getNodeValue()), "new");
    EXPECT_TRUE(ref.getParentNode().isNull());  // the old children left
    a.setNodeValue(u"again");
    EXPECT_EQ(str(a.getValue()), "again");
    a.setValue(u"");
    EXPECT_FALSE(a.hasChildNodes());
}

TEST(AttributeValue, FlattensEntityReferenceText) {
    DocumentBuilder b;
    b.documentType("e", nullptr, nullptr, nullptr);
    b.entityDecl("ent", nullptr, nullptr, nullptr);
    b.beginEntity("ent");
    b.text("E");
    b.endEntity();
    b.startElement("e");
    b.beginAttribute("v");
    b.text("a");
    b.entityReference("ent");
    b.text("b");
    b.endAttribute();
    b.endElement();
    DOM_Document doc = b.finish();
    DOM_Attr v = doc.getDocumentElement().getAttributeNode(u"v");
    EXPECT_EQ(str(v.getValue()), "aEb");
    EXPECT_EQ(domtest::childNames(v), "#text ent #text");
    EXPECT_EQ(str(doc.getDocumentElement().getAttribute(u"v")), "aEb");
}

TEST(ElementAttributes, OperationsByNameAndNamespace) {
    Fixture f;
    EXPECT_EQ(f.attrs(), "a=1;p:b=2;");
    EXPECT_EQ(str(f.e.getAttribute(u"a")), "1");
    EXPECT_EQ(str(f.e.getAttribute(u"missing")), "");
    EXPECT_EQ(str(f.e.getAttributeNS(kNs, u"b")), "2");
    EXPECT_EQ(str(f.e.getAttributeNS(u"urn:other", u"b")), "");
    EXPECT_TRUE(f.e.hasAttribute(u"p:b"));
    EXPECT_TRUE(f.e.hasAttributeNS(kNs, u"b"));
    EXPECT_FALSE(f.e.hasAttributeNS(DOMString(), u"a"));  // a Level 1 attribute has no local name
    EXPECT_TRUE(f.e.hasAttributes());

    f.e.setAttribute(u"a", u"one");           // replaces the value in place
    f.e.setAttributeNS(kNs, u"q:b", u"two");  // same namespace and local name: new prefix
    EXPECT_EQ(f.attrs(), "a=one;q:b=two;");
    DOM_Attr b = f.e.getAttributeNodeNS(kNs, u"b");
    EXPECT_EQ(str(b.getPrefix()), "q");
    EXPECT_EQ(str(b.getLocalName()), "b");
    EXPECT_EQ(str(b.getNamespaceURI()), "urn:n");

    f.e.removeAttribute(u"missing");  // no such attribute: nothing happens
    f.e.removeAttribute(u"a");
    f.e.removeAttributeNS(kNs, u"b");
    EXPECT_EQ(f.attrs(), "");
    EXPECT_FALSE(f.e.hasAttributes());
    EXPECT_TRUE(b.getOwnerElement().isNull());
}

TEST(ElementAttributes, SetAttributeNodeReplacesByNameAndReturnsTheOld) {
    Fixture f;
    DOM_Attr oldA = f.e.getAttributeNode(u"a");
    DOM_Attr newA = f.doc.createAttribute(u"a");
    newA.setValue(u"fresh");
    EXPECT_EQ(f.e.setAttributeNode(newA), oldA);
    EXPECT_TRUE(oldA.getOwnerElement().isNull());
    EXPECT_EQ(newA.getOwnerElement(), f.e);
    EXPECT_EQ(f.attrs(), "a=fresh;p:b=2;");
    EXPECT_TRUE(f.e.setAttributeNode(f.doc.createAttribute(u"c")).isNull());
    EXPECT_EQ(f.e.removeAttributeNode(newA), newA);
    EXPECT_EQ(f.attrs(), "p:b=2;c=;");
    // The removed attribute can now go on another element.
    f.other.setAttributeNode(oldA);
    EXPECT_EQ(oldA.getOwnerElement(), f.other);
    EXPECT_TRUE(oldA.getParentNode().isNull());
    EXPECT_TRUE(oldA.getNextSibling().isNull());
}

struct AttrFailure {
    const char* name;
    std::function<void(Fixture&)> action;
    int code;
};

std::ostream& operator<<(std::ostream& os, const AttrFailure& c) {
    return os << c.name;
}

class AttributeFailure : public ::testing::TestWithParam<AttrFailure> {};

TEST_P(AttributeFailure, RaisesItsCodeAndChangesNothing) {
    Fixture f;
    std::string before = f.attrs();
    std::string otherBefore = domtest::dump(f.other);
    EXPECT_EQ(codeOf([&] { GetParam().action(f); }), GetParam().code);
    EXPECT_EQ(f.attrs(), before);
    EXPECT_EQ(domtest::dump(f.other), otherBefore);
}

const AttrFailure kAttrFailures[] = {
    {"InUseByAnotherElement",
     [](Fixture& f) { f.other.setAttributeNode(f.e.getAttributeNode(u"a")); },
     DOM_DOMException::INUSE_ATTRIBUTE_ERR},
    {"InUseThroughMap",
     [](Fixture& f) { f.other.getAttributes().setNamedItem(f.e.getAttributeNode(u"a")); },
     DOM_DOMException::INUSE_ATTRIBUTE_ERR},
    {"InUseNS", [](Fixture& f) { f.other.setAttributeNodeNS(f.e.getAttributeNodeNS(kNs, u"b")); },
     DOM_DOMException::INUSE_ATTRIBUTE_ERR},
    {"AttributeOfAnotherDocument",
     [](Fixture& f) {
         DOM_Document d = DOM_Document::createDocument();
         f.e.setAttributeNode(d.createAttribute(u"x"));
     },
     DOM_DOMException::WRONG_DOCUMENT_ERR},
    {"RemoveNodeNotOnElement",
     [](Fixture& f) { f.e.removeAttributeNode(f.doc.createAttribute(u"a")); },
     DOM_DOMException::NOT_FOUND_ERR},
    {"MapRemoveMissing", [](Fixture& f) { f.e.getAttributes().removeNamedItem(u"zz"); },
     DOM_DOMException::NOT_FOUND_ERR},
    {"MapRemoveMissingNS", [](Fixture& f) { f.e.getAttributes().removeNamedItemNS(kNs, u"a"); },
     DOM_DOMException::NOT_FOUND_ERR},
    {"MapSetNonAttribute",
     [](Fixture& f) { f.e.getAttributes().setNamedItem(f.doc.createElement(u"x")); },
     DOM_DOMException::HIERARCHY_REQUEST_ERR},
    {"BadName", [](Fixture& f) { f.e.setAttribute(u"1a", u"v"); },
     DOM_DOMException::INVALID_CHARACTER_ERR},
    {"BadQualifiedName", [](Fixture& f) { f.e.setAttributeNS(kNs, u"p:", u"v"); },
     DOM_DOMException::NAMESPACE_ERR},
};

INSTANTIATE_TEST_SUITE_P(Rules, AttributeFailure, ::testing::ValuesIn(kAttrFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AttributeMap, LiveInOrderAndNullPastTheEnd) {
    Fixture f;
    DOM_NamedNodeMap m = f.e.getAttributes();
    ASSERT_EQ(m.getLength(), 2u);
    EXPECT_TRUE(m.item(2).isNull());
    EXPECT_EQ(str(m.getNamedItem(u"a").getNodeValue()), "1");
    EXPECT_EQ(str(m.getNamedItemNS(kNs, u"b").getNodeValue()), "2");
    EXPECT_TRUE(m.getNamedItem(u"b").isNull());
    f.e.setAttribute(u"c", u"3");
    EXPECT_EQ(m.getLength(), 3u);
    EXPECT_EQ(str(m.item(2).getNodeName()), "c");
    DOM_Node removed = m.removeNamedItem(u"a");
    EXPECT_EQ(str(removed.getNodeName()), "a");
    EXPECT_EQ(m.getLength(), 2u);
    EXPECT_EQ(m, f.e.getAttributes());
    EXPECT_TRUE(f.e.getFirstChild().getAttributes().getLength() == 0);
    EXPECT_TRUE(f.doc.createTextNode(u"t").getAttributes().isNull());
}

TEST(AttributeReadOnly, AttributesInsideEntityContentRefuseChanges) {
    DocumentBuilder b;
    b.startElement("r");
    b.beginEntityReference("e");
    b.startElement("in");
    b.attribute("a", "v");
    b.endElement();
    b.endEntityReference();
    b.endElement();
    DOM_Document doc = b.finish();
    DOM_Element in(doc.getDocumentElement().getFirstChild().getFirstChild());
    ASSERT_FALSE(in.isNull());
    DOM_Attr a = in.getAttributeNode(u"a");
    const std::function<void()> changes[] = {
        [&] { in.setAttribute(u"a", u"x"); },
        [&] { in.setAttribute(u"n", u"x"); },
        [&] { in.removeAttribute(u"a"); },
        [&] { in.removeAttributeNode(a); },
        [&] { in.getAttributes().removeNamedItem(u"a"); },
        [&] { in.setAttributeNode(doc.createAttribute(u"n")); },
        [&] { a.setValue(u"x"); },
        [&] { in.setAttributeNS(kNs, u"p:n", u"x"); },
    };
    for (const auto& change : changes) {
        EXPECT_EQ(codeOf(change), DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
    EXPECT_EQ(str(in.getAttribute(u"a")), "v");
    EXPECT_EQ(in.getAttributes().getLength(), 1u);
}

}  // namespace
