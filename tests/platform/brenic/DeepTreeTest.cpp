// A document nested 100,000 deep: built through the builder and through the
// DOM operations, then walked, cloned, imported, normalized, searched and
// destroyed. Every one of these would exhaust the stack if it recursed on
// the depth of the tree.

#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

constexpr unsigned int kDepth = 100000;

// Depth-first walk with getFirstChild/getNextSibling/getParentNode only;
// returns the number of nodes and the greatest depth reached.
std::pair<unsigned int, unsigned int> walk(const DOM_Node& root) {
    unsigned int nodes = 0;
    unsigned int depth = 0;
    unsigned int maxDepth = 0;
    DOM_Node n = root;
    while (!n.isNull()) {
        ++nodes;
        maxDepth = std::max(maxDepth, depth);
        DOM_Node next = n.getFirstChild();
        if (!next.isNull()) {
            ++depth;
            n = next;
            continue;
        }
        while (n != root && n.getNextSibling().isNull()) {
            n = n.getParentNode();
            --depth;
        }
        n = (n == root) ? DOM_Node() : n.getNextSibling();
    }
    return {nodes, maxDepth};
}

DOM_Document buildDeep() {
    DocumentBuilder b;
    for (unsigned int i = 0; i < kDepth; ++i) {
        b.startElement("d");
        if (i % 1000 == 0) {
            b.attribute("id", std::to_string(i), true, true);
        }
    }
    b.text("deepest");
    for (unsigned int i = 0; i < kDepth; ++i) {
        b.endElement();
    }
    return b.finish();
}

DOM_Document domDeep() {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Node parent = doc;
    for (unsigned int i = 0; i < kDepth; ++i) {
        DOM_Element e = doc.createElement(u"d");
        parent.appendChild(e);
        parent = e;
    }
    parent.appendChild(doc.createTextNode(u"dee"));
    parent.appendChild(doc.createTextNode(u""));
    parent.appendChild(doc.createTextNode(u"pest"));
    return doc;
}

TEST(DeepTree, BuiltDocumentSurvivesEveryOperation) {
    DOM_Document doc = buildDeep();
    EXPECT_EQ(walk(doc), std::make_pair(kDepth + 2, kDepth + 1));
    EXPECT_EQ(doc.getElementsByTagName(u"d").getLength(), kDepth);
    EXPECT_EQ(domtest::str(doc.getElementById(u"99000").getTagName()), "d");

    DOM_Node clone = doc.getDocumentElement().cloneNode(true);
    EXPECT_EQ(walk(clone), std::make_pair(kDepth + 1, kDepth));
    DOM_Document copy(doc.cloneNode(true));
    EXPECT_EQ(walk(copy), walk(doc));
    DOM_Document other = DOM_Document::createDocument();
    DOM_Node imported = other.importNode(doc.getDocumentElement(), true);
    EXPECT_EQ(walk(imported), std::make_pair(kDepth + 1, kDepth));
}

TEST(DeepTree, DomBuiltDocumentNormalizesAndDies) {
    DOM_Document doc = domDeep();
    EXPECT_EQ(walk(doc), std::make_pair(kDepth + 4, kDepth + 1));
    doc.normalize();
    EXPECT_EQ(walk(doc), std::make_pair(kDepth + 2, kDepth + 1));
    DOM_Node n = doc.getDocumentElement();
    while (n.getFirstChild().getNodeType() == DOM_Node::ELEMENT_NODE) {
        n = n.getFirstChild();
    }
    EXPECT_EQ(domtest::str(n.getFirstChild().getNodeValue()), "deepest");
    // Detach the deep chain in the middle and let everything go at once.
    DOM_Node middle = doc.getElementsByTagName(u"d").item(kDepth / 2);
    middle.getParentNode().removeChild(middle);
    EXPECT_EQ(walk(doc).first, kDepth / 2 + 1);
    doc = DOM_Document();
    EXPECT_EQ(walk(middle).first, kDepth / 2 + 1);
}

}  // namespace
