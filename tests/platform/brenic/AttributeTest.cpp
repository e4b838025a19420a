// Attributes: values as children, the element's attribute operations, the
// attribute map, owner elements and INUSE_ATTRIBUTE_ERR.

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using domtest::codeOf;
using domtest::str;

namespace {

const DOMString kNs = u"urn:n";

// Starts with one attribute set by plain name and one set by namespace, so both families of lookup
// have something to find. `doc` must stay declared first, because the initialisers of the two
// elements use it.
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
    // Writes the attributes in map order, so comparing the string checks order as well as names
    // and values: the initial state is "a=1;p:b=2;".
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
    // An attribute without children has an empty value, which is distinct from a null string.
    EXPECT_FALSE(a.getValue().isNull());
    a.appendChild(f.doc.createTextNode(u"x"));
    // This document declares no entity "ent", so the reference has no text to add and the value is
    // "x" plus nothing plus "y".
    DOM_EntityReference ref = f.doc.createEntityReference(u"ent");
    a.appendChild(ref);
    a.appendChild(f.doc.createTextNode(u"y"));
    EXPECT_EQ(str(a.getValue()), "xy");
    EXPECT_EQ(str(a.getNodeValue()), "xy");

    // Setting the value drops all three children and puts a single text node in their place.
    a.setValue(u"new");
    EXPECT_EQ(domtest::childNames(a), "#text");
    EXPECT_EQ(str(a.getFirstChild().getNodeValue()), "new");
    EXPECT_TRUE(ref.getParentNode().isNull());  // the old children left
    a.setNodeValue(u"again");
    EXPECT_EQ(str(a.getValue()), "again");
    // An empty value leaves the attribute with no child at all, not with an empty text node.
    a.setValue(u"");
    EXPECT_FALSE(a.hasChildNodes());
}

TEST(AttributeValue, FlattensEntityReferenceText) {
    DocumentBuilder b;
    b.documentType("e", nullptr, nullptr, nullptr);
    // The entity's content, "E", is built before the attribute refers to it. The value then reads
    // through the reference, "a" + "E" + "b", while the attribute still has three children.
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
    // A missing attribute reads as an empty string, just like one whose value is empty;
    // hasAttribute tells the two apart.
    EXPECT_EQ(str(f.e.getAttribute(u"missing")), "");
    EXPECT_EQ(str(f.e.getAttributeNS(kNs, u"b")), "2");
    EXPECT_EQ(str(f.e.getAttributeNS(u"urn:other", u"b")), "");
    // The plain form matches the whole qualified name "p:b"; the namespace form matches the URI
    // and the local name "b", whatever the prefix.
    EXPECT_TRUE(f.e.hasAttribute(u"p:b"));
    EXPECT_TRUE(f.e.hasAttributeNS(kNs, u"b"));
    EXPECT_FALSE(f.e.hasAttributeNS(DOMString(), u"a"));  // a Level 1 attribute has no local name
    EXPECT_TRUE(f.e.hasAttributes());

    f.e.setAttribute(u"a", u"one");           // replaces the value in place
    f.e.setAttributeNS(kNs, u"q:b", u"two");  // same namespace and local name: new prefix
    EXPECT_EQ(f.attrs(), "a=one;q:b=two;");
    // This handle is kept across the removals below, to show that a removed attribute remains a
    // usable node and merely loses its owner.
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
    // The new attribute takes the place of the old one in the list, so "a" still comes before
    // "p:b", and the displaced node is handed back to the caller.
    EXPECT_EQ(f.e.setAttributeNode(newA), oldA);
    EXPECT_TRUE(oldA.getOwnerElement().isNull());
    EXPECT_EQ(newA.getOwnerElement(), f.e);
    EXPECT_EQ(f.attrs(), "a=fresh;p:b=2;");
    // No attribute "c" existed, so there is no old node to return. The new one goes to the end
    // with an empty value, seen below as "c=;".
    EXPECT_TRUE(f.e.setAttributeNode(f.doc.createAttribute(u"c")).isNull());
    EXPECT_EQ(f.e.removeAttributeNode(newA), newA);
    EXPECT_EQ(f.attrs(), "p:b=2;c=;");
    // The removed attribute can now go on another element.
    f.other.setAttributeNode(oldA);
    EXPECT_EQ(oldA.getOwnerElement(), f.other);
    // An attribute is not a child of its element: even with an owner element it has neither parent
    // nor sibling.
    EXPECT_TRUE(oldA.getParentNode().isNull());
    EXPECT_TRUE(oldA.getNextSibling().isNull());
}

// `action` receives the fixture and must raise a DOM exception whose code is `code`.
struct AttrFailure {
    const char* name;
    std::function<void(Fixture&)> action;
    int code;
};

std::ostream& operator<<(std::ostream& os, const AttrFailure& c) {
    return os << c.name;
}

class AttributeFailure : public ::testing::TestWithParam<AttrFailure> {};

// Both elements are compared with their state before the call, because an action may move an
// attribute from one to the other. A refused move must neither take it off `e` nor leave it on
// `other`.
TEST_P(AttributeFailure, RaisesItsCodeAndChangesNothing) {
    Fixture f;
    std::string before = f.attrs();
    std::string otherBefore = domtest::dump(f.other);
    EXPECT_EQ(codeOf([&] { GetParam().action(f); }), GetParam().code);
    EXPECT_EQ(f.attrs(), before);
    EXPECT_EQ(domtest::dump(f.other), otherBefore);
}

// The lambdas capture nothing and take the fixture as an argument, since the table exists before
// any fixture does. MapRemoveMissingNS asks for "a", which is present but has no namespace, so the
// pair does not match. "1a" is no XML name at all, whereas "p:" fails as a qualified name because
// its local part is empty, hence the two different codes.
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
         // The attribute has no owner element, so what is refused here is its document, not its
         // being in use.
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
    // Plain lookup goes by the qualified name, so "b" does not find "p:b".
    EXPECT_TRUE(m.getNamedItem(u"b").isNull());
    // The handle was taken before this change and must show it without being fetched again.
    f.e.setAttribute(u"c", u"3");
    EXPECT_EQ(m.getLength(), 3u);
    EXPECT_EQ(str(m.item(2).getNodeName()), "c");
    DOM_Node removed = m.removeNamedItem(u"a");
    EXPECT_EQ(str(removed.getNodeName()), "a");
    EXPECT_EQ(m.getLength(), 2u);
    // Two handles obtained separately for the same element compare equal.
    EXPECT_EQ(m, f.e.getAttributes());
    // An element without attributes has an empty map; a text node has no map, so its handle is
    // null.
    EXPECT_TRUE(f.e.getFirstChild().getAttributes().getLength() == 0);
    EXPECT_TRUE(f.doc.createTextNode(u"t").getAttributes().isNull());
}

// The length kept on the element and the item a map handle remembers must
// follow every way an attribute list changes. One map handle, read in order
// (so that it steps on from its last item) and then backwards, must give
// the names a fresh handle gives, after each change in turn.
TEST(AttributeMap, LengthAndCursorFollowEveryChange) {
    DocumentBuilder b;
    b.documentType("doc", nullptr, nullptr, nullptr);
    // The default for "kind" matters later: removing the attribute brings it back from here, and
    // an import treats it differently from a specified one.
    b.attributeDefault("item", "kind", "plain");
    b.startElement("doc");
    b.startElement("item");
    b.attribute("kind", "special");
    b.attribute("a", "1");
    b.attribute("b", "2");
    b.endElement();
    b.endElement();
    DOM_Document doc = b.finish();
    DOM_Element item(doc.getDocumentElement().getFirstChild());
    // Taken once and used for all the cases, so anything it remembers from before a change is put
    // to the test.
    const DOM_NamedNodeMap kept = item.getAttributes();

    // The closing "." appears only when the item at index getLength() is null, so each expected
    // string also checks the end of the list.
    auto inOrder = [](const DOM_NamedNodeMap& m) {
        std::string out;
        for (unsigned int i = 0; i < m.getLength(); ++i) {
            out += str(m.item(i).getNodeName()) + " ";
        }
        return out + (m.item(m.getLength()).isNull() ? "." : "past the end not null");
    };
    auto backwards = [](const DOM_NamedNodeMap& m) {
        std::string out;
        // The test happens before the decrement, so the unsigned index stops after 0 without
        // wrapping: a length of 3 visits 2, 1, 0, and a length of 0 visits nothing. Names are put
        // in front, which gives the same text as reading forwards.
        for (unsigned int i = m.getLength(); i-- > 0;) {
            out = str(m.item(i).getNodeName()) + " " + out;
        }
        return out + ".";
    };
    struct Case {
        const char* label;
        std::function<void()> change;
        const char* names;
    };
    // The cases share one element and build on each other, so their order matters and each list is
    // the outcome of all changes so far. For example, removing "kind" from "kind a c" gives "a c
    // kind", because the default is added again at the end.
    const Case cases[] = {
        {"as parsed", [] {}, "kind a b ."},
        {"setAttribute adds at the end", [&] { item.setAttribute(u"c", u"3"); }, "kind a b c ."},
        {"setAttribute of an existing one keeps the list", [&] { item.setAttribute(u"a", u"9"); },
         "kind a b c ."},
        {"removeAttribute from the middle", [&] { item.removeAttribute(u"b"); }, "kind a c ."},
        {"a removed default comes back at the end", [&] { item.removeAttribute(u"kind"); },
         "a c kind ."},
        {"setAttributeNode replaces in place",
         [&] { item.setAttributeNode(doc.createAttribute(u"a")); }, "a c kind ."},
        {"setAttributeNS adds", [&] { item.setAttributeNS(u"urn:n", u"p:d", u"4"); },
         "a c kind p:d ."},
        {"removeNamedItem on another handle", [&] { item.getAttributes().removeNamedItem(u"a"); },
         "c kind p:d ."},
        {"removeAttributeNode of the first",
         [&] { item.removeAttributeNode(item.getAttributeNode(u"c")); }, "kind p:d ."},
        {"setNamedItem of a new one",
         [&] { item.getAttributes().setNamedItem(doc.createAttribute(u"e")); }, "kind p:d e ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Leave the kept handle's cursor on its last item before the change,
        // and ask for that index first after it.
        const unsigned int last = kept.getLength() - 1;
        kept.item(last);
        c.change();
        EXPECT_EQ(str(kept.item(last).getNodeName()),
                  str(item.getAttributes().item(last).getNodeName()));
        EXPECT_EQ(inOrder(kept), c.names);
        EXPECT_EQ(inOrder(item.getAttributes()), c.names);
        const std::string names(c.names);
        EXPECT_EQ(backwards(kept), names.substr(0, names.size() - 1) + ".");
    }

    // Copies of the element carry the count, and so do copies of the handle.
    DOM_Element clone(item.cloneNode(false));
    EXPECT_EQ(inOrder(clone.getAttributes()), "kind p:d e .");
    DOM_Document other = DOM_Document::createDocument();
    DOM_Element imported(other.importNode(item, false));
    // The default "kind" is not specified, and the other document has no
    // default for it: an import leaves it behind.
    EXPECT_EQ(inOrder(imported.getAttributes()), "p:d e .");
    DOM_NamedNodeMap assigned = clone.getAttributes();
    // Moves this handle's cursor to an item of the clone, so the assignment has an old position to
    // replace. Afterwards the handle must follow `item`: removing "e" from the clone leaves its
    // list unchanged.
    assigned.item(2);
    assigned = kept;
    clone.removeAttribute(u"e");
    EXPECT_EQ(inOrder(assigned), "kind p:d e .");
    EXPECT_EQ(inOrder(clone.getAttributes()), "kind p:d .");
}

// Past the count an element can hold, the map counts its list instead.
TEST(AttributeMap, ManyAttributes) {
    const unsigned int many = 70000;
    DocumentBuilder b;
    b.startElement("e");
    for (unsigned int i = 0; i < many; ++i) {
        // The temporary string holding the name lives until the call returns, which keeps the
        // pointer from c_str() valid for the call.
        b.attribute(("a" + std::to_string(i)).c_str(), "v");
    }
    b.endElement();
    DOM_Document doc = b.finish();
    DOM_Element e = doc.getDocumentElement();
    DOM_NamedNodeMap m = e.getAttributes();
    EXPECT_EQ(m.getLength(), many);
    // Names count from 0, so the last of the 70000 is "a69999".
    EXPECT_EQ(str(m.item(many - 1).getNodeName()), "a69999");
    // Removes a0 to a9 from the front, leaving 69990 attributes with "a10" first; both the length
    // and the lookup by index must follow.
    for (unsigned int i = 0; i < 10; ++i) {
        e.removeAttribute(DOMString::fromUTF8("a" + std::to_string(i)));
    }
    EXPECT_EQ(m.getLength(), many - 10);
    EXPECT_EQ(str(m.item(0).getNodeName()), "a10");
}

TEST(AttributeReadOnly, AttributesInsideEntityContentRefuseChanges) {
    DocumentBuilder b;
    b.startElement("r");
    // What is built inside an entity reference is read-only, and that extends to the element "in"
    // and to its attributes.
    b.beginEntityReference("e");
    b.startElement("in");
    b.attribute("a", "v");
    b.endElement();
    b.endEntityReference();
    b.endElement();
    DOM_Document doc = b.finish();
    // The first child of the root is the entity reference, and "in" is the first child of that.
    DOM_Element in(doc.getDocumentElement().getFirstChild().getFirstChild());
    ASSERT_FALSE(in.isNull());
    DOM_Attr a = in.getAttributeNode(u"a");
    // Covers replacing, adding and removing, through the element, its map and the attribute
    // itself. Creating the attribute "n" is allowed, since the document is not read-only;
    // attaching it is what must be refused.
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
    // Checked once after all the attempts: the old value is intact and no "n" was added, so the
    // refusals left nothing behind.
    EXPECT_EQ(str(in.getAttribute(u"a")), "v");
    EXPECT_EQ(in.getAttributes().getLength(), 1u);
}

}  // namespace
