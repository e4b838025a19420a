// The borrowed getters of DOM_Node: every view has exactly the units, the
// length and the nullness of the owning getter it stands for, on every kind
// of node, and follows the node's data after an edit; an attribute value
// made of several children is the one case without a view.

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_CharacterData.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_EntityReference.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_ProcessingInstruction.hpp"

#include "support/ParseSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every kind of node: namespaces, default attributes, entity references in
// content and (expanded) in an attribute value, CDATA, comments, a
// processing instruction, entities with content and a notation.
const char* const kDocument =
    "<?xml version='1.0'?>\n"
    "<!DOCTYPE p:doc [\n"
    "<!NOTATION gif SYSTEM 'gif-viewer'>\n"
    "<!ENTITY pic SYSTEM 'pic.gif' NDATA gif>\n"
    "<!ENTITY who 'the <b>team</b>'>\n"
    "<!ENTITY co 'Acme'>\n"
    "<!ATTLIST p:doc kind CDATA 'plain'>\n"
    "]>\n"
    "<p:doc xmlns:p='urn:p' p:id='d1' title='by &co;' empty=''>"
    "<!-- note --><?run fast?>text &who; more<![CDATA[<raw>]]><p:leaf/></p:doc>";

DOM_Document parsed() {
    DOMParser parser;
    parser.setDoNamespaces(true);
    // References stay nodes, in content and in attribute values.
    parser.setExpandEntityReferences(false);
    parse_test::RecordingErrorHandler errors;
    parser.setErrorHandler(&errors);
    MemBufInputSource source = parse_test::memory(kDocument);
    parser.parse(source);
    return parser.getDocument();
}

// Every node of the document: the tree, each element's attributes and their
// children, the document type's entities (with their content) and
// notations.
std::vector<DOM_Node> everyNode(const DOM_Document& doc) {
    std::vector<DOM_Node> nodes;
    std::vector<DOM_Node> pending = {doc};
    while (!pending.empty()) {
        const DOM_Node node = pending.back();
        pending.pop_back();
        nodes.push_back(node);
        for (DOM_Node child = node.getLastChild(); !child.isNull();
             child = child.getPreviousSibling()) {
            pending.push_back(child);
        }
        const DOM_NamedNodeMap attributes = node.getAttributes();
        for (unsigned int i = 0; i < attributes.getLength(); ++i) {
            pending.push_back(attributes.item(i));
        }
        if (node.getNodeType() == DOM_Node::DOCUMENT_TYPE_NODE) {
            const DOM_DocumentType doctype(node);
            for (const DOM_NamedNodeMap& map : {doctype.getEntities(), doctype.getNotations()}) {
                for (unsigned int i = 0; i < map.getLength(); ++i) {
                    pending.push_back(map.item(i));
                }
            }
        }
    }
    return nodes;
}

// "null", or the length and the units.
std::string describe(const DOMChar* units, unsigned int length, bool isNull) {
    if (isNull) {
        return "null";
    }
    return std::to_string(length) + ":" + DOMString(units, length).toUTF8();
}
std::string describe(const DOMString& s) {
    return describe(s.rawBuffer(), s.length(), s.isNull());
}
std::string describe(const DOMStringView& v) {
    return describe(v.rawBuffer(), v.length(), v.isNull());
}

// The five borrowed getters against their owning ones, on one node.
void expectViewsMatch(const DOM_Node& node, const std::string& where) {
    const std::string name = node.getNodeName().toUTF8();
    EXPECT_EQ(describe(node.getNodeNameView()), describe(node.getNodeName())) << where << name;
    EXPECT_EQ(describe(node.getNamespaceURIView()), describe(node.getNamespaceURI()))
        << where << name;
    EXPECT_EQ(describe(node.getPrefixView()), describe(node.getPrefix())) << where << name;
    EXPECT_EQ(describe(node.getLocalNameView()), describe(node.getLocalName())) << where << name;
    const DOMStringView value = node.getNodeValueView();
    const bool flattened = node.getNodeType() == DOM_Node::ATTRIBUTE_NODE && value.isNull();
    if (!flattened) {
        EXPECT_EQ(describe(value), describe(node.getNodeValue())) << where << name;
    }
}

TEST(DOMStringViewTest, EveryViewHasTheUnitsOfItsOwningGetter) {
    DOM_Document doc = parsed();
    ASSERT_FALSE(doc.isNull());
    // The parser expands references in attribute values; a reference
    // appended to one gives it a value of several children.
    DOM_Attr title = doc.getDocumentElement().getAttributeNode(u"title");
    ASSERT_FALSE(title.isNull());
    title.appendChild(doc.createEntityReference(u"co"));
    const std::vector<DOM_Node> nodes = everyNode(doc);
    ASSERT_GT(nodes.size(), 20u);
    std::vector<std::string> flattened;
    for (const DOM_Node& node : nodes) {
        expectViewsMatch(node, "parsed ");
        if (node.getNodeType() == DOM_Node::ATTRIBUTE_NODE && node.getNodeValueView().isNull()) {
            flattened.push_back(node.getNodeName().toUTF8());
        }
    }
    // Only the value with a reference among its children has no view.
    EXPECT_EQ(flattened, std::vector<std::string>{"title"});
    EXPECT_EQ(title.getValue().toUTF8(), "by AcmeAcme");
}

TEST(DOMStringViewTest, ViewsFollowEditsOfTheData) {
    DOM_Document doc = parsed();
    ASSERT_FALSE(doc.isNull());
    DOM_Element root = doc.getDocumentElement();
    // Edited data moves into a buffer of its own; an attribute set to a
    // plain value has one text child again.
    DOM_CharacterData comment(root.getFirstChild());
    ASSERT_FALSE(comment.isNull());
    comment.appendData(u" and more");
    DOM_ProcessingInstruction pi(comment.getNextSibling());
    ASSERT_FALSE(pi.isNull());
    pi.setData(u"slow");
    root.setAttribute(u"title", u"plain now");
    root.setAttribute(u"empty", u"");
    const DOM_Node made = root.appendChild(doc.createTextNode(u"made"));
    for (const DOM_Node& node : everyNode(doc)) {
        expectViewsMatch(node, "edited ");
    }
    EXPECT_EQ(describe(comment.getNodeValueView()), "15: note  and more");
    EXPECT_EQ(describe(pi.getNodeValueView()), "4:slow");
    EXPECT_EQ(describe(root.getAttributeNode(u"title").getNodeValueView()), "9:plain now");
    EXPECT_EQ(describe(root.getAttributeNode(u"empty").getNodeValueView()), "0:");
    EXPECT_EQ(describe(made.getNodeValueView()), "4:made");
}

// The units of the name views are the document's own interned names: they
// keep their content after the node is renamed, edited or removed, and a
// node whose name did not change lends the same units again.
TEST(DOMStringViewTest, NameViewsStayPutWhileTheDocumentLives) {
    DOM_Document doc = parsed();
    ASSERT_FALSE(doc.isNull());
    struct Lent {
        DOM_Node node;
        DOMStringView view;
        std::string content;
    };
    std::vector<Lent> lent;
    for (const DOM_Node& node : everyNode(doc)) {
        for (const DOMStringView& view : {node.getNodeNameView(), node.getNamespaceURIView(),
                                          node.getPrefixView(), node.getLocalNameView()}) {
            lent.push_back({node, view, describe(view)});
        }
    }
    DOM_Element root = doc.getDocumentElement();
    const DOM_Attr id = root.getAttributeNodeNS(u"urn:p", u"id");
    ASSERT_FALSE(id.isNull());
    const DOMStringView idName = id.getNodeNameView();
    root.setPrefix(u"other");
    DOM_CharacterData(root.getFirstChild()).appendData(u" and more");
    while (!root.getFirstChild().isNull()) {
        root.removeChild(root.getFirstChild());
    }
    doc.normalize();
    for (const Lent& l : lent) {
        EXPECT_EQ(describe(l.view), l.content) << l.node.getNodeName().toUTF8();
    }
    // The renamed element lends new units; a node left alone the same ones.
    EXPECT_EQ(describe(root.getNodeNameView()), "9:other:doc");
    EXPECT_EQ(id.getNodeNameView().rawBuffer(), idName.rawBuffer());
}

TEST(DOMStringViewTest, ANullHandleGivesNullViews) {
    const DOM_Node none;
    for (const DOMStringView& view :
         {none.getNodeNameView(), none.getNodeValueView(), none.getNamespaceURIView(),
          none.getPrefixView(), none.getLocalNameView()}) {
        EXPECT_TRUE(view.isNull());
        EXPECT_EQ(view.length(), 0u);
    }
}

}  // namespace
