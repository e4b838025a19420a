/*
 * Runs the same two tests over the element, text and attribute bridge allocators, each kind
 * pairing an allocator with the function that picks its node from one small parsed document. One
 * test follows the block count and the addresses as bridges are added. The other reads the
 * document's reference count to tell whether bridges have been destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "allocation/BrenicAttributeBridgeAllocator.hpp"
#include "allocation/BrenicElementBridgeAllocator.hpp"
#include "allocation/BrenicTextBridgeAllocator.hpp"
#include "bridges/BrenicAttrBridge.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicElementBridge.hpp"
#include "bridges/BrenicTextBridge.hpp"
#include "document/BrenicDocumentBridge.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "tests/document/support/BridgeTestSupport.hpp"

namespace {

// The Brenic node each allocator makes its bridges of, from one document.
struct ElementKind {
    using Allocator = BrenicElementBridgeAllocator;
    static DOM_Element node(const DOM_Document& document) { return document.getDocumentElement(); }
};
struct TextKind {
    using Allocator = BrenicTextBridgeAllocator;
    static DOM_Text node(const DOM_Document& document) {
        // The root of the fixture's document has the text as its first child, ahead of any other
        // node.
        return DOM_Text(document.getDocumentElement().getFirstChild());
    }
};
struct AttributeKind {
    using Allocator = BrenicAttributeBridgeAllocator;
    static DOM_Attr node(const DOM_Document& document) {
        return DOM_Attr(document.getDocumentElement().getAttributes().item(0));
    }
};

template <class Kind>
class BridgeAllocatorTest : public testing::Test {
protected:
    BridgeAllocatorTest()
        : m_brenic(bridge_test::parse("<r a='v'>text</r>")),
          m_document(m_brenic, 1, false, false),
          m_navigator(&m_document) {}

    // Declaration order matters: the document bridge is built from m_brenic and the navigator from
    // the address of m_document, and destruction runs the other way.
    DOM_Document m_brenic;
    BrenicDocumentBridge m_document;
    BrenicBridgeNavigator m_navigator;
};

using Kinds = testing::Types<ElementKind, TextKind, AttributeKind>;
TYPED_TEST_SUITE(BridgeAllocatorTest, Kinds);

}  // namespace

TYPED_TEST(BridgeAllocatorTest, GrowsOneBlockAtATimeWithBridgesSideBySide) {
    typename TypeParam::Allocator allocator(25);
    EXPECT_EQ(allocator.getBlockCount(), 0U);
    EXPECT_EQ(allocator.getBlockSize(), 25U);
    const auto node = TypeParam::node(this->m_brenic);
    // decltype does not evaluate the call, so no bridge is made here and the block count stays 0.
    std::vector<decltype(allocator.create(node, this->m_navigator))> bridges;
    for (int count = 0; count < 26; ++count) {
        bridges.push_back(allocator.create(node, this->m_navigator));
        // Bridges 0 to 24 fill the first block of 25; the one made at count 25 opens the second.
        EXPECT_EQ(allocator.getBlockCount(), count < 25 ? 1U : 2U);
    }
    // Stops at bridge 24, since bridge 25 lies in another block and need not be adjacent.
    for (int index = 1; index < 25; ++index) {
        EXPECT_EQ(bridges[index], bridges[index - 1] + 1);
    }
    // Each bridge is a working bridge of its node over the navigator given.
    EXPECT_EQ(bridges[25]->getNodeType(), static_cast<OvrinNode::NodeType>(node.getNodeType()));
    EXPECT_EQ(bridges[25]->getIndex(), this->m_navigator.getIndex());
}

// Each bridge holds a reference on its Brenic document, so the count shows
// that reset and destruction destroy every bridge exactly once.
TYPED_TEST(BridgeAllocatorTest, ResetAndDestructionDestroyEveryBridge) {
    // Taken before the baseline count, so any reference this handle holds is already included in
    // it.
    const auto node = TypeParam::node(this->m_brenic);
    const std::uint32_t before = bridge_test::documentReferences(this->m_brenic);
    {
        typename TypeParam::Allocator allocator(4);
        for (int count = 0; count < 10; ++count) {
            allocator.create(node, this->m_navigator);
        }
        // Ten bridges in blocks of four take 4 + 4 + 2 places.
        EXPECT_EQ(allocator.getBlockCount(), 3U);
        EXPECT_GE(bridge_test::documentReferences(this->m_brenic), before + 10);
        allocator.reset();
        EXPECT_EQ(allocator.getBlockCount(), 0U);
        EXPECT_EQ(bridge_test::documentReferences(this->m_brenic), before);
        // Shows that the allocator still works after a reset, and leaves one live bridge for its
        // destructor to release.
        allocator.create(node, this->m_navigator);
        EXPECT_EQ(allocator.getBlockCount(), 1U);
        EXPECT_GT(bridge_test::documentReferences(this->m_brenic), before);
    }
    EXPECT_EQ(bridge_test::documentReferences(this->m_brenic), before);
}
