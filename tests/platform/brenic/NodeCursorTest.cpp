// DOM_NodeCursor: a cursor walk meets the same nodes in the same order as a
// walk through handles, a move that finds nothing leaves the cursor where it
// was, and no move within a document touches the document's reference count.

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeCursor.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"

#include "support/DomTestSupport.hpp"
#include "support/ParseSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using domtest::str;

namespace {

// Namespace processing is on so that prefixed cases such as p:r get their namespace parts. The
// parser is local and gone on return, so the returned handle alone has to keep the document alive;
// a caller that depends on success tests it with isNull().
DOM_Document parse(const std::string& xml) {
    DOMParser parser;
    parser.setDoNamespaces(true);
    MemBufInputSource source = parse_test::memory(xml);
    parser.parse(source, false);
    return parser.getDocument();
}

// Taking the node by reference matters: a copied handle would add to the count being measured.
std::uint32_t refsOf(const DOM_Node& node) {
    return storageOf(HandleAccess::impl(node))->refCount();
}

// Nodes are compared as text, so a text node "x" and an element x differ by the type number in
// front. Identity is not part of it: two empty elements of the same name give equal labels, and
// their place in the list tells them apart.
std::string label(const DOM_Node& n) {
    return std::to_string(n.getNodeType()) + ":" + str(n.getNodeName()) + "=" +
           str(n.getNodeValue());
}

// Every node below `node` in document order, each element followed by its
// attributes (and, with `intoValues`, each attribute by the children of its
// value), through handles: getFirstChild/getNextSibling, or with `backwards`
// getLastChild/getPreviousSibling.
void handleWalk(const DOM_Node& node, bool backwards, std::vector<std::string>& out,
                bool intoValues = true) {
    // The start node itself is not recorded, just what lies below it, which is also where
    // cursorWalk begins.
    for (DOM_Node c = backwards ? node.getLastChild() : node.getFirstChild(); !c.isNull();
         c = backwards ? c.getPreviousSibling() : c.getNextSibling()) {
        out.push_back(label(c));
        const DOM_NamedNodeMap attributes = c.getAttributes();
        // Attributes are read in index order even when walking backwards, because the cursor walk
        // it is compared with steps through them with moveToNextAttribute in both directions. For
        // nodes other than elements the loop counts on a length of 0.
        for (unsigned int i = 0; i < attributes.getLength(); ++i) {
            out.push_back(label(attributes.item(i)));
            if (intoValues) {
                handleWalk(attributes.item(i), backwards, out);
            }
        }
        // Going down after the attributes gives the order node, attributes, content. The flag must
        // be passed on here, or deeper levels would fall back to reading attribute values.
        handleWalk(c, backwards, out, intoValues);
    }
}

// The same walk with one cursor for the tree and one for attributes,
// without recursion. Returns to the start node at the end, or fails.
std::vector<std::string> cursorWalk(const DOM_Node& start, bool backwards) {
    std::vector<std::string> out;
    DOM_NodeCursor cursor(start);
    DOM_NodeCursor attribute;
    // The direction is settled in these two lambdas, so the loop below is the same for both walks.
    // They take the cursor by reference because a move changes the cursor itself.
    auto down = [&](DOM_NodeCursor& c) {
        return backwards ? c.moveToLastChild() : c.moveToFirstChild();
    };
    auto along = [&](DOM_NodeCursor& c) {
        return backwards ? c.moveToPreviousSibling() : c.moveToNextSibling();
    };
    // An empty result is normal here: the recursive call below gets it for an attribute that has
    // no child nodes.
    if (!down(cursor)) {
        return out;
    }
    // At the top of each round the cursor stands on a node that has not been recorded yet.
    for (;;) {
        out.push_back(label(cursor.getNode()));
        // The attribute cursor still stands on an attribute of an earlier element, or on a node
        // without attributes, so it is placed anew before looking for the first attribute.
        attribute.moveTo(cursor.getNode());
        for (bool more = attribute.moveToFirstAttribute(); more;
             more = attribute.moveToNextAttribute()) {
            // The nested call has cursors of its own, so this one keeps its place among the
            // attributes. Its walk ends when moveToParentNode leads from the value's children back
            // to the attribute it started from.
            out.push_back(label(attribute.getNode()));
            // An attribute's own children (its text, entity references).
            const std::vector<std::string> inside = cursorWalk(attribute.getNode(), backwards);
            out.insert(out.end(), inside.begin(), inside.end());
            // A separate cursor makes the jump to the element, since the loop still needs the
            // attribute cursor on its attribute to find the next one.
            DOM_NodeCursor owner(attribute.getNode());
            EXPECT_TRUE(owner.moveToOwnerElement());
            EXPECT_EQ(owner.getNode(), cursor.getNode());
        }
        if (down(cursor)) {
            continue;
        }
        // With no child to enter, climb until a node has a sibling in the walk's direction. In the
        // Deep case, forwards from text x, this climbs through g, e, d and c to b, whose next
        // sibling is y. Start is tested before a sibling of it is tried, so the walk stays inside
        // its subtree.
        while (!along(cursor)) {
            EXPECT_TRUE(cursor.moveToParentNode());
            if (cursor.getNode() == start) {
                return out;
            }
        }
    }
}

// The name becomes part of the generated test's name, so it must be unique in the table and made
// of letters and digits.
struct WalkCase {
    const char* name;
    const char* xml;
};

const WalkCase kWalks[] = {
    {"Flat", "<r>text</r>"},
    {"AllKinds",
     "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY e 'in <b>entity</b>'><!ENTITY w 'word'>"
     "<!ATTLIST r d CDATA 'default'>]><?pi before?><!--c--><r a='1' b='&w;x'>"
     "t<![CDATA[cd]]>&e;<?p d?><!--k--><s x='y'/>tail</r><!--after-->"},
    {"Namespaces", "<p:r xmlns:p='urn:p' xmlns='urn:d' p:a='1'><c q='2'><p:d/></c><c/></p:r>"},
    {"Deep", "<a><b><c><d><e f='1'><g>x</g></e></d></c></b>y</a>"},
};

class CursorWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CursorWalk, MeetsTheNodesTheHandlesMeetBothWays) {
    const DOM_Document doc = parse(GetParam().xml);
    ASSERT_FALSE(doc.isNull());
    for (bool backwards : {false, true}) {
        std::vector<std::string> expected;
        // Starting at the document takes in the nodes beside the root element too, such as the
        // comments and the processing instruction in AllKinds.
        handleWalk(doc, backwards, expected);
        EXPECT_EQ(cursorWalk(doc, backwards), expected) << (backwards ? "backwards" : "forwards");
    }
}

// The walk that the cursor's header shows, as written there.
TEST_P(CursorWalk, TheWalkOfTheHeaderReadsEveryNodeOnce) {
    const DOM_Document document = parse(GetParam().xml);
    // Every node through handles, elements followed by their attributes
    // (without going into attribute values, as the header's walk does not).
    std::vector<std::string> wanted;
    handleWalk(document, false, wanted, false);
    std::vector<std::string> seen;
    auto read = [&](const DOM_Node& n) { seen.push_back(label(n)); };

    DOM_NodeCursor at(document), attribute;
    bool more = at.moveToFirstChild();
    while (more) {
        read(at.getNode());
        attribute.moveTo(at.getNode());
        for (bool a = attribute.moveToFirstAttribute(); a; a = attribute.moveToNextAttribute())
            read(attribute.getNode());
        if (at.moveToFirstChild())
            continue;
        // The loop ends with more true when a sibling is found, and false when the climb reaches
        // the document or has no parent. That value then decides whether the outer loop goes on,
        // so it has to be assigned first in the condition.
        while (!(more = at.moveToNextSibling()) && at.moveToParentNode() &&
               at.getNode() != document) {
        }
    }
    EXPECT_EQ(seen, wanted);
    // Two empty lists would also compare equal, so this makes sure something was walked.
    EXPECT_FALSE(wanted.empty());
}

INSTANTIATE_TEST_SUITE_P(Documents, CursorWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

// From each of the nodes of <r a="1" b="2"><e/>t</r>, each move that has no
// target answers false and leaves the cursor on its node.
TEST(NodeCursor, AMoveThatFindsNothingStaysPut) {
    const DOM_Document doc = parse("<r a='1' b='2'><e/>t</r>");
    const DOM_Element r = doc.getDocumentElement();
    const DOM_Node e = r.getFirstChild();
    const DOM_Node t = r.getLastChild();
    const DOM_Node a = r.getAttributeNode(u"a");
    const DOM_Node b = r.getAttributeNode(u"b");
    using Move = bool (DOM_NodeCursor::*)();
    struct Case {
        const char* what;
        DOM_Node from;
        Move move;
    };
    // Attribute a is followed by b, yet it has no next sibling: attributes are linked by
    // moveToNextAttribute, not by the sibling moves.
    const Case cases[] = {
        {"document parent", doc, &DOM_NodeCursor::moveToParentNode},
        {"document next", doc, &DOM_NodeCursor::moveToNextSibling},
        {"document attribute", doc, &DOM_NodeCursor::moveToFirstAttribute},
        {"empty element child", e, &DOM_NodeCursor::moveToFirstChild},
        {"empty element last child", e, &DOM_NodeCursor::moveToLastChild},
        {"first child previous", e, &DOM_NodeCursor::moveToPreviousSibling},
        {"element without attributes", e, &DOM_NodeCursor::moveToFirstAttribute},
        {"element next attribute", r, &DOM_NodeCursor::moveToNextAttribute},
        {"element owner element", r, &DOM_NodeCursor::moveToOwnerElement},
        {"last child next", t, &DOM_NodeCursor::moveToNextSibling},
        {"text attribute", t, &DOM_NodeCursor::moveToFirstAttribute},
        {"text owner element", t, &DOM_NodeCursor::moveToOwnerElement},
        {"attribute parent", a, &DOM_NodeCursor::moveToParentNode},
        {"attribute next sibling", a, &DOM_NodeCursor::moveToNextSibling},
        {"attribute previous sibling", b, &DOM_NodeCursor::moveToPreviousSibling},
        {"last attribute next", b, &DOM_NodeCursor::moveToNextAttribute},
    };
    for (const Case& c : cases) {
        DOM_NodeCursor cursor(c.from);
        EXPECT_FALSE((cursor.*c.move)()) << c.what;
        EXPECT_EQ(cursor.getNode(), c.from) << c.what;
    }
    // And the moves that do have a target from the same nodes.
    DOM_NodeCursor cursor(a);
    // One cursor goes on from move to move here: a, then b, then the text "2" inside b.
    EXPECT_TRUE(cursor.moveToNextAttribute());
    EXPECT_EQ(cursor.getNode(), b);
    EXPECT_TRUE(cursor.moveToFirstChild());
    EXPECT_EQ(str(cursor.getNode().getNodeValue()), "2");
    DOM_NodeCursor null;
    // The same moves on a cursor without a node must answer false as well and leave it null.
    for (const Case& c : cases) {
        EXPECT_FALSE((null.*c.move)()) << "null cursor, " << c.what;
        EXPECT_TRUE(null.isNull());
    }
}

TEST(NodeCursor, ARemovedAttributeHasNoNextAttributeAndNoOwner) {
    const DOM_Document doc = parse("<r a='1' b='2' c='3'/>");
    DOM_Element r = doc.getDocumentElement();
    const DOM_Attr b = r.getAttributeNode(u"b");
    r.removeAttributeNode(b);
    // The handle b keeps the removed attribute reachable, so the cursor can still stand on it
    // although c followed it in the element before.
    DOM_NodeCursor cursor(b);
    EXPECT_FALSE(cursor.moveToNextAttribute());
    EXPECT_FALSE(cursor.moveToOwnerElement());
    EXPECT_EQ(cursor.getNode(), b);
    // The element's own attributes close up behind it.
    DOM_NodeCursor walk(r);
    ASSERT_TRUE(walk.moveToFirstAttribute());
    ASSERT_TRUE(walk.moveToNextAttribute());
    EXPECT_EQ(str(walk.getNode().getNodeName()), "c");
}

TEST(NodeCursor, MovesWithinADocumentTakeNoReference) {
    const DOM_Document doc = parse("<r a='1'><s><t/>x</s><u b='2'/></r>");
    // Counts are compared with this starting value, because what else holds a reference at this
    // point is not the test's concern.
    const std::uint32_t before = refsOf(doc);
    {
        DOM_NodeCursor cursor(doc);
        DOM_NodeCursor attribute;
        EXPECT_EQ(refsOf(doc), before + 1);
        // The attribute cursor was null, so this placing takes a reference. The handle from
        // getNode() is a temporary and is gone before the count is read.
        attribute.moveTo(cursor.getNode());
        EXPECT_EQ(refsOf(doc), before + 2);
        std::vector<std::uint32_t> seen;
        // Down, along, into attributes, up, and back: every move at +2.
        const std::function<bool()> moves[] = {
            [&] { return cursor.moveToFirstChild(); },
            [&] { return cursor.moveToLastChild(); },
            [&] { return cursor.moveToPreviousSibling(); },
            [&] { return cursor.moveToFirstChild(); },
            [&] { return cursor.moveToNextSibling(); },
            [&] { return cursor.moveToParentNode(); },
            [&] { return cursor.moveToNextSibling(); },
            [&] {
                attribute.moveTo(cursor.getNode());
                return attribute.moveToFirstAttribute();
            },
            [&] { return attribute.moveToFirstChild(); },
            [&] { return attribute.moveToParentNode(); },
            [&] { return attribute.moveToOwnerElement(); },
            [&] { return cursor.moveToParentNode(); },
        };
        for (const auto& move : moves) {
            EXPECT_TRUE(move());
            seen.push_back(refsOf(doc));
        }
        // The expected vector takes its length from seen, so adding a move to the list needs no
        // change here.
        EXPECT_EQ(seen, std::vector<std::uint32_t>(seen.size(), before + 2));
        EXPECT_EQ(cursor.getNode(), doc.getDocumentElement());
    }
    EXPECT_EQ(refsOf(doc), before);
}

TEST(NodeCursor, CopiesBetweenHandlesOfOneDocumentKeepTheCount) {
    const DOM_Document one = parse("<r><a/><b/></r>");
    const DOM_Document two = parse("<q/>");
    const std::uint32_t oneBefore = refsOf(one);
    const std::uint32_t twoBefore = refsOf(two);
    // Document one is now held by h and other, two references above its starting count.
    DOM_Node h = one.getDocumentElement();
    DOM_Node other = h.getFirstChild();
    EXPECT_EQ(refsOf(one), oneBefore + 2);
    h = other;  // same document: no change
    EXPECT_EQ(refsOf(one), oneBefore + 2);
    EXPECT_EQ(h, other);
    const DOM_Node& self = h;
    h = self;  // assigning a handle to itself keeps the count too
    EXPECT_EQ(refsOf(one), oneBefore + 2);
    h = two.getDocumentElement();  // moves its reference to the other document
    EXPECT_EQ(refsOf(one), oneBefore + 1);
    EXPECT_EQ(refsOf(two), twoBefore + 1);
    // The cursor first adds a reference to document one, then moveTo(h) gives that up and takes
    // one on document two, which h holds as well.
    DOM_NodeCursor cursor(other);
    cursor.moveTo(h);
    EXPECT_EQ(refsOf(one), oneBefore + 1);
    EXPECT_EQ(refsOf(two), twoBefore + 2);
    cursor.moveTo(DOM_Node());
    EXPECT_TRUE(cursor.isNull());
    EXPECT_EQ(refsOf(two), twoBefore + 1);
}

TEST(NodeCursor, KeepsItsDocumentAliveAfterEveryHandleIsGone) {
    DOM_NodeCursor cursor;
    {
        // The document handle ends with this block, leaving the cursor as the holder of the tree.
        const DOM_Document doc = parse("<r><s>deep text</s></r>");
        cursor.moveTo(doc.getDocumentElement());
    }
    // Two moves down reach the text through s, and three moves up pass s and r to the document
    // node.
    ASSERT_TRUE(cursor.moveToFirstChild());
    ASSERT_TRUE(cursor.moveToFirstChild());
    EXPECT_EQ(str(cursor.getNode().getNodeValue()), "deep text");
    ASSERT_TRUE(cursor.moveToParentNode());
    ASSERT_TRUE(cursor.moveToParentNode());
    ASSERT_TRUE(cursor.moveToParentNode());
    EXPECT_EQ(cursor.getNode().getNodeType(), DOM_Node::DOCUMENT_NODE);
    // The copy outlives the cursor.
    DOM_NodeCursor copy = cursor;
    // Assigning an empty cursor drops the first cursor's hold, so the read below depends on the
    // copy having a reference of its own.
    cursor = DOM_NodeCursor();
    EXPECT_EQ(str(DOM_Document(copy.getNode()).getDocumentElement().getNodeName()), "r");
}

}  // namespace
