// Node lists read in any order: every access order gives the item a plain
// walk finds, and an access costs one step per position moved from the last
// item read (or from the first item, or from the last when the length is
// known, when that is nearer; a child list's first eight items always from
// the first). A child list keeps its place across a last child removed or
// a child appended, so that emptying it from the end is linear.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/internal/NodeListSteps.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

DOM_Document parse(const std::string& xml) {
    DOMParser parser;
    MemBufInputSource source = memory(xml);
    parser.parse(source);
    return parser.getDocument();
}

// Elements named "e" nested at several depths, between text, comments and
// other elements, with an entity reference holding one: a previous node in
// document order is a sibling's deepest last descendant, a parent, or a
// node inside a reference.
const char* const kNested =
    "<!DOCTYPE r [<!ENTITY in '<e>in entity</e>'>]>"
    "<r><e>1<e>2<x><e/></x></e>t</e><!--c--><x><x><e>deep</e></x><e/></x>&in;<e><e/><e/></e>"
    "<x/>tail</r>";

// Every node of the list, found by a walk that does not use the list.
std::vector<DOM_Node> childrenOf(const DOM_Node& parent) {
    std::vector<DOM_Node> out;
    for (DOM_Node n = parent.getFirstChild(); !n.isNull(); n = n.getNextSibling()) {
        out.push_back(n);
    }
    return out;
}

std::vector<DOM_Node> elementsNamed(const DOM_Node& root, const std::string& name) {
    std::vector<DOM_Node> out;
    std::vector<DOM_Node> pending = childrenOf(root);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        const DOM_Node n = pending.back();
        pending.pop_back();
        if (n.getNodeType() == DOM_Node::ELEMENT_NODE && utf8(n.getNodeName()) == name) {
            out.push_back(n);
        }
        std::vector<DOM_Node> children = childrenOf(n);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return out;
}

std::vector<std::vector<unsigned>> accessOrders(unsigned length) {
    std::vector<unsigned> forward(length);
    for (unsigned i = 0; i < length; ++i) {
        forward[i] = i;
    }
    std::vector<unsigned> backward(forward.rbegin(), forward.rend());
    std::vector<unsigned> fromBothEnds;
    for (unsigned low = 0, high = length; low < high;) {
        fromBothEnds.push_back(low++);
        if (low < high) {
            fromBothEnds.push_back(--high);
        }
    }
    std::vector<unsigned> shuffled = forward;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<unsigned> repeated = {length - 1, length - 1, 0, 0, length / 2, length / 2};
    return {forward, backward, fromBothEnds, shuffled, repeated};
}

TEST(NodeListOrder, EveryAccessOrderFindsTheSameItems) {
    const DOM_Document document = parse(kNested);
    ASSERT_FALSE(document.isNull());
    const DOM_Element root = document.getDocumentElement();
    struct Subject {
        const char* name;
        DOM_NodeList list;
        std::vector<DOM_Node> expected;
    };
    const Subject subjects[] = {
        {"children", root.getChildNodes(), childrenOf(root)},
        {"elements named e", root.getElementsByTagName(DOMString::fromUTF8("e")),
         elementsNamed(root, "e")},
    };
    for (const Subject& s : subjects) {
        SCOPED_TRACE(s.name);
        ASSERT_GT(s.expected.size(), 5u);
        ASSERT_EQ(s.list.getLength(), s.expected.size());
        for (const std::vector<unsigned>& order : accessOrders(s.list.getLength())) {
            for (unsigned index : order) {
                EXPECT_TRUE(s.list.item(index) == s.expected[index]) << "item " << index;
            }
            EXPECT_TRUE(s.list.item(s.list.getLength()).isNull());
        }
    }
}

// After a read the list stands at that item: the next read moves from there
// or from the first item, whichever is nearer. The first eight items are
// always read from the first.
TEST(NodeListOrder, AReadCostsTheDistanceFromTheNearerStart) {
    std::string xml = "<r>";
    for (int i = 0; i < 1000; ++i) {
        xml += "<c/>";
    }
    xml += "</r>";
    const DOM_Document document = parse(xml);
    ASSERT_FALSE(document.isNull());
    const DOM_NodeList list = document.getDocumentElement().getChildNodes();
    struct Move {
        unsigned from;
        unsigned to;
        std::size_t steps;
    };
    const Move moves[] = {
        {0, 999, 999},   {999, 998, 1}, {999, 500, 499}, {600, 200, 200}, {300, 100, 100},
        {100, 300, 200}, {5, 5, 5},     {999, 0, 0},     {8, 9, 1},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
        ASSERT_FALSE(list.item(m.from).isNull());
        const std::size_t before = NodeListSteps::onThisThread();
        ASSERT_FALSE(list.item(m.to).isNull());
        EXPECT_EQ(NodeListSteps::onThisThread() - before, m.steps);
    }
}

// Read from the end, a list costs one step per item, not one walk from the
// start per item.
TEST(NodeListOrder, ReadingBackwardsCostsOneStepPerItem) {
    std::string xml = "<r>";
    for (int i = 0; i < 500; ++i) {
        xml += "<e><x>text</x><e/></e>";
    }
    xml += "</r>";
    const DOM_Document document = parse(xml);
    ASSERT_FALSE(document.isNull());
    const DOM_Element root = document.getDocumentElement();
    const DOM_NodeList children = root.getChildNodes();
    const DOM_NodeList named = root.getElementsByTagName(DOMString::fromUTF8("e"));
    struct Subject {
        const char* name;
        const DOM_NodeList& list;
        std::size_t nodesInRange;  // nodes a walk over the whole list passes
    };
    const Subject subjects[] = {{"children", children, 500}, {"elements named e", named, 2000}};
    for (const Subject& s : subjects) {
        SCOPED_TRACE(s.name);
        const std::size_t before = NodeListSteps::onThisThread();
        const unsigned length = s.list.getLength();
        ASSERT_EQ(length, s.name[0] == 'c' ? 500u : 1000u);
        for (unsigned i = length; i-- > 0;) {
            ASSERT_FALSE(s.list.item(i).isNull());
        }
        // Once through to count, once to the end, once back: a restart per
        // item would be about length * nodesInRange / 2.
        EXPECT_LE(NodeListSteps::onThisThread() - before, 3 * s.nodesInRange);
    }
}

// A child list follows the changes at its end: emptying it from the end,
// each child found as item(getLength() - 1), or filling it at the end and
// reading each new last item, costs a bounded number of steps per child,
// not a walk from the first. Another change in between (here an attribute
// set) makes it count its length again, and the answers stay right.
TEST(NodeListOrder, ChangesAtTheEndKeepTheListsPlace) {
    constexpr unsigned kChildren = 2000;
    std::string xml = "<r>";
    for (unsigned i = 0; i < kChildren; ++i) {
        xml += i % 3 == 0 ? "text" : "<c/>";
    }
    xml += "</r>";
    struct Case {
        const char* name;
        bool appending;
        bool otherChange;  // an unrelated change before each step
    };
    const Case cases[] = {
        {"removing from the end", false, false},
        {"removing from the end, another change between", false, true},
        {"appending at the end", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DOM_Document document = parse(c.appending ? "<r/>" : xml);
        ASSERT_FALSE(document.isNull());
        DOM_Element root = document.getDocumentElement();
        const DOM_NodeList list = root.getChildNodes();
        const std::size_t before = NodeListSteps::onThisThread();
        for (unsigned step = 0; step < kChildren; ++step) {
            if (c.otherChange) {
                root.setAttribute(u"step", u"x");
            }
            if (c.appending) {
                root.appendChild(step % 2 ? DOM_Node(document.createElement(u"c"))
                                          : DOM_Node(document.createTextNode(u"t")));
            }
            const unsigned length = list.getLength();
            ASSERT_EQ(length, c.appending ? step + 1 : kChildren - step);
            const DOM_Node last = list.item(length - 1);
            ASSERT_TRUE(last == root.getLastChild()) << "step " << step;
            ASSERT_TRUE(list.item(length).isNull());
            if (!c.appending) {
                root.removeChild(last);
            }
        }
        EXPECT_EQ(list.getLength(), c.appending ? kChildren : 0u);
        // A count or a walk from the first child per step would be about
        // kChildren * kChildren / 2 steps. Here the length is counted once
        // (removing) or never (appending), and at most the first eight items
        // are read from the first; with another change between, the length
        // is counted at every step.
        const std::size_t steps = NodeListSteps::onThisThread() - before;
        if (c.otherChange) {
            EXPECT_GT(steps, kChildren * kChildren / 4);
        } else {
            EXPECT_LE(steps, kChildren + 8 * 8u);
        }
    }
}

}  // namespace
