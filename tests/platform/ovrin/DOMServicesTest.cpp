/*
 * Checks document order and namespace lookup in DOMServices against small trees of fake nodes. The
 * order tests use two parallel lists of SampleTree, the nodes in document order and their links;
 * setting a link's indexed flag and index switches isNodeAfter from the tree to the numbers. The
 * namespace tests ask for prefixes at several depths and check both the text and the address of
 * the result. Each test builds its own nodes, so changed links do not carry over.
 */
#include "platform/ovrin/DOMServices.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/platform/ovrin/support/FakeNodes.hpp"
#include "tests/platform/ovrin/support/SampleTree.hpp"

namespace {

std::string describe(const OvrinNode* node) {
    return node->getNodeName().toUTF8();
}

// Every ordered pair of the sample's nodes: the tree alone decides, so
// siblings, ancestors, attributes before children and attribute map order
// are all covered.
TEST(DOMServicesIsNodeAfter, FollowsTreeOrderWhenNotIndexed) {
    SampleTree tree;
    const auto& nodes = tree.inDocumentOrder;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            // Pairs with i equal to j are included, so a node must not come after itself.
            EXPECT_EQ(DOMServices::isNodeAfter(*nodes[i], *nodes[j]), i > j)
                << describe(nodes[i]) << " (" << i << ") after " << describe(nodes[j]) << " (" << j
                << ")";
        }
    }
}

// The numbers of an indexed document decide, even where they disagree with
// the tree (here they run backwards), so no tree walk happens.
TEST(DOMServicesIsNodeAfter, UsesIndexesOfAnIndexedDocument) {
    SampleTree tree;
    const auto& nodes = tree.inDocumentOrder;
    const unsigned long count = nodes.size();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        tree.links[i]->indexed = true;
        // With n nodes the indexes run from n + 1 down to 2, so none is the unusable 0, and the
        // expected answer flips to i < j.
        tree.links[i]->index = count + 1 - i;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            EXPECT_EQ(DOMServices::isNodeAfter(*nodes[i], *nodes[j]), i < j)
                << describe(nodes[i]) << " after " << describe(nodes[j]);
        }
    }
}

// A node made after the numbering (index 0) or not numbered yet has no
// usable index: the tree decides for it.
TEST(DOMServicesIsNodeAfter, NodesWithoutUsableIndexFallBackToTheTree) {
    for (unsigned long unusable : {0ul, 4294967295ul}) {
        SampleTree tree;
        for (std::size_t i = 0; i < tree.links.size(); ++i) {
            tree.links[i]->indexed = true;
            tree.links[i]->index = 100 - i;  // backwards again
        }
        // Only leaf loses its index. One unusable number must be enough to send a pair to the
        // tree, even though first and tail keep theirs.
        tree.leaf.m_links.index = unusable;
        SCOPED_TRACE(unusable);
        // Between them these checks catch either value being compared as a number: 0 would put
        // leaf before first, and 4294967295 would put it after tail.
        EXPECT_TRUE(DOMServices::isNodeAfter(tree.leaf, tree.first));
        EXPECT_FALSE(DOMServices::isNodeAfter(tree.first, tree.leaf));
        EXPECT_TRUE(DOMServices::isNodeAfter(tree.tail, tree.leaf));
    }
}

// Which tree comes first is left open. The test asks only that swapping the arguments flips the
// answer, and that the orphan and its child fall on the same side of each node.
TEST(DOMServicesIsNodeAfter, NodesOfDifferentTreesAreOrderedOneWay) {
    SampleTree tree;
    fake::Element orphan("orphan");
    fake::Text orphanChild("x");
    fake::appendChild(orphan, orphanChild);
    const OvrinNode* inTree[] = {&tree.document, &tree.leaf, &tree.rootId};
    for (const OvrinNode* node : inTree) {
        const bool after = DOMServices::isNodeAfter(orphanChild, *node);
        EXPECT_NE(after, DOMServices::isNodeAfter(*node, orphanChild)) << describe(node);
        EXPECT_EQ(after, DOMServices::isNodeAfter(orphan, *node)) << describe(node);
    }
}

// The sample's elements by tag name, for the table below.
const OvrinElement& elementOf(const SampleTree& tree, const std::string& which) {
    const OvrinElement* const elements[] = {&tree.root, &tree.first, &tree.inner, &tree.second,
                                            &tree.leaf};
    for (const OvrinElement* element : elements) {
        if (element->getTagName().toUTF8() == which) {
            return *element;
        }
    }
    // An unknown name throws, so a misspelt table row fails the test instead of quietly checking
    // another element.
    throw std::invalid_argument(which);
}

// A null expected value stands for no namespace, which must come back as a null pointer. That
// holds for the emptied default as well: second must not get a pointer to an empty string.
TEST(DOMServicesGetNamespaceForPrefix, ResolvesThroughScope) {
    SampleTree tree;
    const char16_t* const xml = u"http://www.w3.org/XML/1998/namespace";
    const struct {
        const char* element;
        const char16_t* prefix;
        const char16_t* expected;
    } cases[] = {
        {"root", u"xml", xml},
        {"leaf", u"xml", xml},
        {"root", u"xmlns", u"http://www.w3.org/2000/xmlns/"},
        {"root", u"", u"urn:default"},
        {"inner", u"", u"urn:default"},  // inherited from root
        {"second", u"", nullptr},        // xmlns="" takes the default away
        {"leaf", u"", nullptr},
        {"root", u"p", u"urn:p"},
        {"inner", u"p", u"urn:p"},
        {"second", u"p", u"urn:inner"},  // the nearest declaration wins
        {"leaf", u"p", u"urn:inner"},
        {"leaf", u"q", nullptr},   // declared nowhere
        {"root", u"id", nullptr},  // a plain attribute is no declaration
    };
    for (const auto& c : cases) {
        const OvrinDOMString prefix(c.prefix);
        SCOPED_TRACE(std::string(c.element) + " prefix '" + prefix.toUTF8() + "'");
        const OvrinDOMString* uri =
            DOMServices::getNamespaceForPrefix(prefix, elementOf(tree, c.element));
        if (c.expected == nullptr) {
            EXPECT_EQ(uri, nullptr);
        } else {
            // Must stop the test on null, because the next line dereferences the pointer.
            ASSERT_NE(uri, nullptr);
            EXPECT_EQ(*uri, OvrinDOMString(c.expected));
        }
    }
}

// Compares addresses rather than text: the result must be the declaring attribute's own value, or
// the shared xml constant, and not a copy.
TEST(DOMServicesGetNamespaceForPrefix, ReturnsTheDeclarationsOwnValue) {
    SampleTree tree;
    EXPECT_EQ(DOMServices::getNamespaceForPrefix(OvrinDOMString(u"p"), tree.leaf),
              &tree.secondP.getNodeValue());
    EXPECT_EQ(DOMServices::getNamespaceForPrefix(OvrinDOMString(u"xml"), tree.leaf),
              &DOMServices::xmlNamespaceURI());
}

// With no parent to climb to, the search has to end at the element itself and give null both for p
// and for the default namespace.
TEST(DOMServicesGetNamespaceForPrefix, DetachedElementSeesOnlyItsOwnDeclarations) {
    fake::Element alone("alone");
    fake::Attr declaration("xmlns:a", "urn:a");
    fake::addAttribute(alone, declaration);
    EXPECT_EQ(DOMServices::getNamespaceForPrefix(OvrinDOMString(u"a"), alone),
              &declaration.getNodeValue());
    EXPECT_EQ(DOMServices::getNamespaceForPrefix(OvrinDOMString(u"p"), alone), nullptr);
    EXPECT_EQ(DOMServices::getNamespaceForPrefix(OvrinDOMString(), alone), nullptr);
}

}  // namespace
