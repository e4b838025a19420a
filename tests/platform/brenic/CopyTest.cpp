// Copies: cloneNode shallow and deep, cloning a whole document, and
// importNode between documents.

#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentFragment.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

using domtest::codeOf;
using domtest::dump;
using domtest::str;

namespace {

// <!DOCTYPE r [<!ENTITY e "<x/>">]>
// <r><s a="1" d="dflt"(default) id="i"(ID)>t<![CDATA[c]]><!--m--><?p q?>&e;</s></r>
DOM_Document source() {
    // The entity's content is made between beginEntity and endEntity, before the element that
    // refers to it, and the reference then shows it as its child: &e{<x></x>} in the dumps.
    DocumentBuilder b;
    b.documentType("r", "pub", "sys", "<!ENTITY e \"<x/>\">");
    b.entityDecl("e", nullptr, nullptr, nullptr);
    b.beginEntity("e");
    b.startElement("x");
    b.endElement();
    b.endEntity();
    b.notationDecl("n", "np", nullptr);
    b.startElement("r");
    b.startElementNS("urn:s", "p", "s");
    b.attribute("a", "1");
    // The false marks "d" as defaulted, not specified, which decides whether importNode carries it
    // over; the fourth argument on the next line makes "id" an ID, so getElementById finds the
    // element under "i".
    b.attribute("d", "dflt", false);
    b.attribute("id", "i", true, true);
    b.text("t");
    b.cdata("c");
    b.comment("m");
    b.processingInstruction("p", "q");
    b.entityReference("e");
    b.endElement();
    b.endElement();
    return b.finish();
}

TEST(CloneNode, ShallowAndDeepByKind) {
    DOM_Document doc = source();
    DOM_Element s(doc.getDocumentElement().getFirstChild());
    ASSERT_FALSE(s.isNull());
    struct Case {
        const char* label;
        DOM_Node node;
        bool deep;
        const char* expected;
    };
    // A shallow element clone drops the children but keeps the attributes, the defaulted "d"
    // included. An attribute's value is copied even without deep, while a shallow entity reference
    // stays empty although e is declared.
    const Case cases[] = {
        {"element shallow keeps attributes", s, false, "<p:s a=\"1\" d=\"dflt\" id=\"i\"></p:s>"},
        {"element deep", s, true, "<p:s a=\"1\" d=\"dflt\" id=\"i\">t[c](m)?p q?&e{<x></x>}</p:s>"},
        {"text", s.getFirstChild(), false, "t"},
        {"cdata", s.getFirstChild().getNextSibling(), true, "[c]"},
        {"entity reference shallow", s.getLastChild(), false, "&e{}"},
        {"entity reference deep", s.getLastChild(), true, "&e{<x></x>}"},
        {"attribute copies its value", s.getAttributeNode(u"a"), false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DOM_Node copy = c.node.cloneNode(c.deep);
        // Handles compare by the node they refer to, so this shows a new node and not merely an
        // equal one.
        EXPECT_NE(copy, c.node);
        EXPECT_EQ(dump(copy), c.expected);
        EXPECT_TRUE(copy.getParentNode().isNull());
        EXPECT_EQ(copy.getOwnerDocument(), doc);
        EXPECT_EQ(copy.getNodeType(), c.node.getNodeType());
        EXPECT_EQ(str(copy.getNodeName()), str(c.node.getNodeName()));
        EXPECT_EQ(str(copy.getNodeValue()), str(c.node.getNodeValue()));
        EXPECT_EQ(str(copy.getNamespaceURI()), str(c.node.getNamespaceURI()));
    }
}

TEST(CloneNode, AttributesKeepSpecifiedFlagsAndCopiesAreIndependent) {
    DOM_Document doc = source();
    DOM_Element s(doc.getDocumentElement().getFirstChild());
    // The clone takes each attribute as a new node but keeps its specified flag, so "d" stays a
    // default within the copied element.
    DOM_Element copy(s.cloneNode(false));
    EXPECT_TRUE(copy.getAttributeNode(u"a").getSpecified());
    EXPECT_FALSE(copy.getAttributeNode(u"d").getSpecified());
    EXPECT_EQ(copy.getAttributeNode(u"a").getOwnerElement(), copy);
    EXPECT_NE(copy.getAttributeNode(u"a"), s.getAttributeNode(u"a"));
    // Writing to the copy and then reading the source shows that the two do not share attribute
    // nodes.
    copy.setAttribute(u"a", u"changed");
    EXPECT_EQ(str(s.getAttribute(u"a")), "1");
    // A directly cloned attribute is always specified and has no owner.
    DOM_Attr d(s.getAttributeNode(u"d").cloneNode(false));
    EXPECT_TRUE(d.getSpecified());
    EXPECT_TRUE(d.getOwnerElement().isNull());
    EXPECT_EQ(str(d.getValue()), "dflt");
}

TEST(CloneNode, ReadOnlyOnlyInsideEntityReferences) {
    DOM_Document doc = source();
    DOM_Element s(doc.getDocumentElement().getFirstChild());
    DOM_Node refCopy = s.getLastChild().cloneNode(true);
    EXPECT_EQ(codeOf([&] { refCopy.appendChild(doc.createComment(u"x")); }),
              DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // The lock covers the subtree: the copied x inside the reference refuses children just as the
    // reference does.
    EXPECT_EQ(codeOf([&] { refCopy.getFirstChild().appendChild(doc.createComment(u"x")); }),
              DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // A clone of read-only entity content itself is writable.
    DOM_Node x = s.getLastChild().getFirstChild().cloneNode(true);
    EXPECT_EQ(codeOf([&] { x.appendChild(doc.createComment(u"x")); }), 0);
    DOM_Node entity = doc.getDoctype().getEntities().item(0);
    DOM_Node entityCopy = entity.cloneNode(true);
    EXPECT_EQ(dump(entityCopy.getFirstChild()), "<x></x>");
}

TEST(CloneNode, WholeDocumentIsIndependent) {
    DOM_Document doc = source();
    DOM_Document copy(doc.cloneNode(true));
    ASSERT_FALSE(copy.isNull());
    EXPECT_NE(copy, doc);
    EXPECT_EQ(dump(copy), dump(doc));
    // Equal dumps are not taken as enough: the doctype's public identifier and internal subset,
    // its entity with its content and its notation are checked one by one.
    DOM_DocumentType dt = copy.getDoctype();
    EXPECT_EQ(str(dt.getPublicId()), "pub");
    EXPECT_EQ(str(dt.getInternalSubset()), "<!ENTITY e \"<x/>\">");
    EXPECT_EQ(dt.getEntities().getLength(), 1u);
    EXPECT_EQ(str(DOM_Entity(dt.getEntities().item(0)).getFirstChild().getNodeName()), "x");
    EXPECT_EQ(dt.getNotations().getLength(), 1u);
    EXPECT_FALSE(copy.getElementById(u"i").isNull());
    // The ID lookup must lead to the copy's own element, not back into the source document.
    EXPECT_EQ(copy.getElementById(u"i").getOwnerDocument(), copy);
    copy.getDocumentElement().appendChild(copy.createElement(u"only"));
    EXPECT_NE(dump(copy), dump(doc));
    // A shallow document clone is quite empty, without even the document type.
    DOM_Document shallow(doc.cloneNode(false));
    EXPECT_FALSE(shallow.hasChildNodes());
}

TEST(ImportNode, CopiesIntoTheTargetDocument) {
    DOM_Document doc = source();
    DOM_Element s(doc.getDocumentElement().getFirstChild());
    // The target has no document type, so it has neither attribute defaults nor a declaration of e
    // to offer.
    DOM_Document target = DOM_Document::createDocument();
    struct Case {
        const char* label;
        DOM_Node node;
        bool deep;
        const char* expected;
    };
    // Import differs from cloning in that defaulted attributes are left behind, since defaults
    // come from the target's own declarations: "d" is gone, "a" and "id" stay. The reference keeps
    // its name but not its content.
    const Case cases[] = {
        {"element shallow: specified attributes only", s, false, "<p:s a=\"1\" id=\"i\"></p:s>"},
        {"element deep; reference without declaration is empty", s, true,
         "<p:s a=\"1\" id=\"i\">t[c](m)?p q?&e{}</p:s>"},
        {"attribute always deep", s.getAttributeNode(u"a"), false, "1"},
        {"comment", s.getFirstChild().getNextSibling().getNextSibling(), false, "(m)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DOM_Node copy = target.importNode(c.node, c.deep);
        EXPECT_EQ(dump(copy), c.expected);
        EXPECT_EQ(copy.getOwnerDocument(), target);
        EXPECT_TRUE(copy.getParentNode().isNull());
        EXPECT_EQ(str(copy.getNodeValue()), str(c.node.getNodeValue()));
        EXPECT_EQ(str(copy.getNamespaceURI()), str(c.node.getNamespaceURI()));
        EXPECT_EQ(str(copy.getLocalName()), str(c.node.getLocalName()));
    }
    // The source node stays where it is, and the import can be attached to the target at once.
    // Putting it under s fails because its owner is now the target.
    DOM_Node imported = target.importNode(s, true);
    target.appendChild(imported);
    EXPECT_EQ(codeOf([&] { s.appendChild(imported); }), DOM_DOMException::WRONG_DOCUMENT_ERR);
    EXPECT_TRUE(DOM_Attr(DOM_Element(imported).getAttributeNode(u"a")).getSpecified());
}

TEST(ImportNode, EntityReferenceTakesTheTargetsDeclaration) {
    DOM_Document doc = source();
    DOM_Document target = source();
    DOM_Node ref = doc.getDocumentElement().getFirstChild().getLastChild();
    // Even with deep false the reference is filled, from the target's declaration of e and not
    // from the source node's children; the owner check below tells the two apart, as both contents
    // look the same.
    DOM_Node copy = target.importNode(ref, false);
    EXPECT_EQ(dump(copy), "&e{<x></x>}");
    EXPECT_EQ(copy.getFirstChild().getOwnerDocument(), target);
}

TEST(ImportNode, TargetDefaultsAreAssigned) {
    DocumentBuilder b;
    b.documentType("r", nullptr, nullptr, nullptr);
    // Both defaults belong to element s; the true on "fresh" makes it an ID, which the lookup of
    // "f" below relies on.
    b.attributeDefault("s", "a", "target-default");
    b.attributeDefault("s", "fresh", "f", true);
    b.startElement("r");
    b.endElement();
    DOM_Document target = b.finish();
    // Neither temporary document has a handle of its own after its statement, so the test also
    // needs a node handle to keep its document usable.
    DOM_Element s(source().getDocumentElement().getFirstChild());
    DOM_Element plain = DOM_Document::createDocument().createElement(u"s");
    plain.setAttribute(u"a", u"given");
    DOM_Element copy(target.importNode(plain, false));
    // The given "a" wins over the default "target-default", and "fresh", which the source lacks,
    // is added as not specified.
    EXPECT_EQ(dump(copy), "<s a=\"given\" fresh=\"f\"></s>");
    EXPECT_TRUE(copy.getAttributeNode(u"a").getSpecified());
    EXPECT_FALSE(copy.getAttributeNode(u"fresh").getSpecified());
    target.getDocumentElement().appendChild(copy);
    EXPECT_EQ(target.getElementById(u"f"), copy);
    // The source's own defaulted "d" is not carried over.
    DOM_Element other(target.importNode(s, false));
    EXPECT_FALSE(other.hasAttribute(u"d"));
}

// Each default's name is new to the target, so the target's name table grows
// while the defaults are added; under AddressSanitizer a read of the
// element's name from before the growth shows as a use after free.
TEST(ImportNode, DefaultsWithNamesNewToTheTarget) {
    constexpr int kDefaults = 40;
    DocumentBuilder b;
    b.documentType("r", nullptr, nullptr, nullptr);
    std::string expected = "<s";
    for (int i = 0; i < kDefaults; ++i) {
        const std::string name = "d" + std::to_string(i);
        const std::string value = "v" + std::to_string(i);
        b.attributeDefault("s", name.c_str(), value.c_str());
        // The expected text follows the order of declaration: i = 0 adds d0="v0" and i = 39 adds
        // d39="v39" last, so a lost or misplaced default fails the comparison.
        expected += " " + name + "=\"" + value + "\"";
    }
    expected += "></s>";
    b.startElement("r");
    b.endElement();
    DOM_Document target = b.finish();
    DOM_Element copy(target.importNode(DOM_Document::createDocument().createElement(u"s"), false));
    EXPECT_EQ(dump(copy), expected);
    EXPECT_FALSE(DOM_Attr(copy.getAttributeNode(u"d39")).getSpecified());
}

// A fragment has no name. A fragment of a document that has interned no
// name yet must still import, and a deep copy brings its children.
TEST(ImportNode, FragmentsCarryNoName) {
    DOM_Document target = source();
    DOM_Document empty = DOM_Document::createDocument();
    DOM_Node bare = target.importNode(empty.createDocumentFragment(), true);
    EXPECT_EQ(bare.getNodeType(), DOM_Node::DOCUMENT_FRAGMENT_NODE);
    EXPECT_EQ(str(bare.getNodeName()), "#document-fragment");
    EXPECT_FALSE(bare.hasChildNodes());

    DOM_Document other = DOM_Document::createDocument();
    DOM_DocumentFragment fragment = other.createDocumentFragment();
    fragment.appendChild(other.createElement(u"x"));
    fragment.appendChild(other.createTextNode(u"y"));
    DOM_Node copy = target.importNode(fragment, true);
    EXPECT_EQ(copy.getOwnerDocument(), target);
    EXPECT_EQ(dump(copy), "<x></x>y");
    // Without deep the fragment comes over without its children, so its dump is empty; this is not
    // an error.
    EXPECT_EQ(dump(target.importNode(fragment, false)), "");
}

TEST(ImportNode, RefusesDocumentsAndDocumentTypes) {
    DOM_Document doc = source();
    DOM_Document target = DOM_Document::createDocument();
    // A null handle is refused with the same code as a document or a document type.
    const DOM_Node refused[] = {doc, doc.getDoctype(), DOM_Node()};
    for (const DOM_Node& n : refused) {
        EXPECT_EQ(codeOf([&] { target.importNode(n, true); }), DOM_DOMException::NOT_SUPPORTED_ERR);
    }
    // Nothing may be left behind in the target by the refused calls.
    EXPECT_FALSE(target.hasChildNodes());
}

}  // namespace
