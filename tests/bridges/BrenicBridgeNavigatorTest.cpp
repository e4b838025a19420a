/*
 * A navigator holds a node's index and its links to parent, siblings and first and last child, and
 * these tests check when a link is looked up and when it is simply returned. With links on demand,
 * a link starts as a marker and is worked out from the Brenic node passed to the getter. With
 * explicit links it starts as null and changes only when set. The getters without a Brenic node
 * show what is stored at that moment.
 */
#include "bridges/BrenicBridgeNavigator.hpp"

#include <gtest/gtest.h>

#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "tests/document/support/BridgeTestSupport.hpp"

namespace {

// Stands for a link not yet worked out. It differs from null, which is an answer: there is no such
// node. It is only compared, never followed.
OvrinNode* const s_marker = BrenicBridgeNavigator::unresolvedLink();

class NavigatorTest : public testing::Test {
protected:
    NavigatorTest()
        : m_brenic(bridge_test::parse("<r a='v'><leaf/><last/></r>")),
          m_document(m_brenic, 1, false, false),
          m_root(m_brenic.getDocumentElement()),
          m_leaf(m_root.getFirstChild()) {}

    // The members are initialised in this order, and each of the later ones needs `m_brenic` or
    // `m_root` to be ready. Reordering them would break the constructor.
    DOM_Document m_brenic;
    BrenicDocumentBridge m_document;
    DOM_Element m_root;
    DOM_Node m_leaf;
};

}  // namespace

TEST_F(NavigatorTest, LinksOnDemandAreWorkedOutOnceAndKept) {
    BrenicBridgeNavigator navigator(&m_document, true);
    // The value a navigator's index has before setIndex is called.
    EXPECT_EQ(navigator.getIndex(), 4294967295UL);
    EXPECT_EQ(navigator.getFirstChild(), s_marker);
    // The leaf has no child and no previous sibling: worked out as null and
    // kept as null, not asked again.
    EXPECT_EQ(navigator.getFirstChild(m_leaf), nullptr);
    EXPECT_EQ(navigator.getFirstChild(), nullptr);
    EXPECT_EQ(navigator.getPreviousSibling(m_leaf), nullptr);
    OvrinNode* const next = navigator.getNextSibling(m_leaf);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(navigator.getNextSibling(), next);
    // mapNode leads from the bridge back to its Brenic node, which must be the next sibling that
    // the Brenic tree reports, here `last`.
    EXPECT_EQ(m_document.mapNode(next), m_leaf.getNextSibling());
    EXPECT_EQ(navigator.getParentNode(m_leaf), m_document.getDocumentElement());
    // A stored link is returned whatever node is given.
    EXPECT_EQ(navigator.getNextSibling(DOM_Node()), next);
}

TEST_F(NavigatorTest, ExplicitLinksAreReturnedAsSet) {
    BrenicBridgeNavigator navigator(&m_document, false);
    EXPECT_FALSE(navigator.hasLinksOnDemand());
    EXPECT_EQ(navigator.getParentNode(m_leaf), nullptr);
    EXPECT_EQ(navigator.getNextSibling(m_leaf), nullptr);
    // The root does have a first child, `leaf`. The answer is null all the same, because explicit
    // links do not consult the Brenic node.
    EXPECT_EQ(navigator.getFirstChild(m_root), nullptr);
    // The document is no sibling of the leaf. Using it shows that the stored link is returned
    // without being checked against the tree.
    navigator.setNextSibling(&m_document);
    EXPECT_EQ(navigator.getNextSibling(m_leaf), &m_document);
}

TEST_F(NavigatorTest, LinksOnDemandAreForgottenWhenTheStructureChanges) {
    OvrinElement* const root = m_document.getDocumentElement();
    OvrinNode* const leaf = root->getFirstChild();
    OvrinNode* const last = root->getLastChild();
    // This read is needed: it makes the leaf store its link before the insertion. Without it the
    // later checks could pass even if old links were never forgotten.
    ASSERT_EQ(leaf->getNextSibling(), last);
    OvrinElement* const added = m_document.createElement(u"added");
    root->insertBefore(added, last);
    EXPECT_EQ(leaf->getNextSibling(), added);
    EXPECT_EQ(last->getPreviousSibling(), added);
}

TEST_F(NavigatorTest, OwnerElementIsAskedUnlessKnown) {
    const DOM_Attr attr(m_root.getAttributes().item(0));
    BrenicBridgeNavigator navigator(&m_document, true);
    EXPECT_EQ(navigator.getOwnerElement(attr), m_document.getDocumentElement());
    // Not stored: the link stays unresolved and the next call asks again.
    EXPECT_EQ(navigator.getParentNode(), s_marker);
    // A known link is the answer, whatever the Brenic attribute says.
    OvrinElement* const leaf = m_document.mapNode(DOM_Element(m_leaf));
    // Owner element and parent share one link, so setting the parent decides the owner as well.
    // The leaf is deliberately the wrong element for this attribute.
    navigator.setParentNode(leaf);
    EXPECT_EQ(navigator.getOwnerElement(attr), leaf);
}

TEST_F(NavigatorTest, CopiesHoldTheSameFieldsAndChangeApart) {
    BrenicBridgeNavigator navigator(&m_document, true);
    navigator.setIndex(12);
    navigator.setLastChild(&m_document);
    BrenicBridgeNavigator copy(navigator);
    EXPECT_EQ(copy.getOwnerDocument(), &m_document);
    EXPECT_EQ(copy.getIndex(), 12UL);
    EXPECT_EQ(copy.getLastChild(), &m_document);
    // A link that was unresolved in the original is unresolved in the copy too; copying does not
    // look it up.
    EXPECT_EQ(copy.getFirstChild(), s_marker);
    copy.setIndex(13);
    copy.setFirstChild(nullptr);
    EXPECT_EQ(navigator.getIndex(), 12UL);
    EXPECT_EQ(navigator.getFirstChild(), s_marker);
    BrenicBridgeNavigator assigned;
    // Assignment carries the same fields as copying, including a link set to null, over those of a
    // default navigator.
    assigned = copy;
    EXPECT_EQ(assigned.getIndex(), 13UL);
    EXPECT_EQ(assigned.getFirstChild(), nullptr);
}

TEST_F(NavigatorTest, PoolsStrings) {
    BrenicBridgeNavigator navigator(&m_document, true);
    const OvrinDOMString& first = navigator.getPooledString(m_root.getNodeName());
    // Node name and tag name are both `r`, and equal text must give the same pooled object, so the
    // addresses are compared.
    EXPECT_EQ(&navigator.getPooledString(m_root.getTagName()), &first);
    // The navigator uses its document's pool, so asking the document for the same string returns
    // that very object.
    EXPECT_EQ(&m_document.getPooledString(first), &first);
    EXPECT_EQ(bridge_test::utf8(first), "r");
}
