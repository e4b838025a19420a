// Positions in document order, the service DOM_Node gives its subclasses:
// the document's tree is numbered in the order of an independent walk, the
// nodes outside it have none, and a change renumbers.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

class Positions : public DOM_Node {
public:
    static std::uint32_t of(const DOM_Node& document, const DOM_Node& node) {
        return documentPosition(impl(document), impl(node));
    }

private:
    static const NodeImpl* impl(const DOM_Node& node) {
        return static_cast<const Positions&>(node).m_impl;
    }
};

DOM_Document parse(const std::string& xml) {
    DOMParser parser;
    MemBufInputSource source = memory(xml);
    parser.parse(source);
    return parser.getDocument();
}

// The tree in document order, by a walk of its own: each node, then an
// element's attributes each with its children, then the children.
void inOrder(const DOM_Node& node, std::vector<DOM_Node>& out) {
    out.push_back(node);
    const DOM_NamedNodeMap attributes = node.getAttributes();
    for (unsigned i = 0; i < attributes.getLength(); ++i) {
        inOrder(attributes.item(i), out);
    }
    for (DOM_Node c = node.getFirstChild(); !c.isNull(); c = c.getNextSibling()) {
        inOrder(c, out);
    }
}

const char* const kDocument =
    "<!DOCTYPE r [<!ENTITY e '<i a=\"1\">x</i>'><!ENTITY w 'word'><!NOTATION n SYSTEM 'n'>]>"
    "<?pi before?><r p='a &w; b' q='v'><a b='c'>t<!--c--></a>&e;<d/></r><!--after-->";

TEST(DocumentPosition, TheTreeIsNumberedInDocumentOrderFromOne) {
    const DOM_Document document = parse(kDocument);
    ASSERT_FALSE(document.isNull());
    std::vector<DOM_Node> order;
    inOrder(document, order);
    ASSERT_GT(order.size(), 15u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(Positions::of(document, order[i]), i + 1)
            << "node " << i << " " << utf8(order[i].getNodeName());
    }
}

TEST(DocumentPosition, NodesOutsideTheTreeHaveNone) {
    DOM_Document document = parse(kDocument);
    ASSERT_FALSE(document.isNull());
    const DOM_DocumentType doctype = document.getDoctype();
    const DOM_Node entity = doctype.getEntities().item(0);
    const DOM_Node detached = document.createElement(u"loose");
    const DOM_Node removed = document.getDocumentElement().getLastChild();
    document.getDocumentElement().removeChild(removed);
    const struct {
        const char* what;
        DOM_Node node;
    } outside[] = {
        {"an entity", entity},
        {"the entity's content", entity.getFirstChild()},
        {"a notation", doctype.getNotations().item(0)},
        {"a new node", detached},
        {"a removed node", removed},
        {"a null node", DOM_Node()},
    };
    for (const auto& o : outside) {
        EXPECT_EQ(Positions::of(document, o.node), 0u) << o.what;
    }
    EXPECT_EQ(Positions::of(document, document), 1u);
    // Only a document numbers a tree, and only its own.
    EXPECT_EQ(Positions::of(document.getDocumentElement(), document.getDocumentElement()), 0u);
    EXPECT_EQ(Positions::of(parse("<r/>"), document.getDocumentElement()), 0u);
}

// A change drops the numbering; the next read numbers the tree as it now
// stands.
TEST(DocumentPosition, AChangeRenumbersTheTree) {
    DOM_Document document = parse("<r><a/><b/><c/></r>");
    ASSERT_FALSE(document.isNull());
    DOM_Element root = document.getDocumentElement();
    const DOM_Node a = root.getFirstChild();
    const DOM_Node c = root.getLastChild();
    EXPECT_EQ(Positions::of(document, a), 3u);
    EXPECT_EQ(Positions::of(document, c), 5u);
    root.insertBefore(c, a);
    EXPECT_EQ(Positions::of(document, c), 3u);
    EXPECT_EQ(Positions::of(document, a), 4u);
    root.setAttribute(u"x", u"1");
    EXPECT_EQ(Positions::of(document, root.getAttributeNode(u"x")), 3u);
    EXPECT_EQ(Positions::of(document, c), 5u);
    root.removeChild(a);
    EXPECT_EQ(Positions::of(document, a), 0u);
}

}  // namespace
