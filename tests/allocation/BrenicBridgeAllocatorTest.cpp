#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "allocation/BrenicAttributeBridgeAllocator.hpp"
#include "allocation/BrenicBridgeArena.hpp"
#include "allocation/BrenicBridgeSlot.hpp"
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
          m_navigator(&m_document) {
        m_navigator.setIndex(7);
    }

    // Declaration order matters: the document bridge is built from m_brenic and the navigator from
    // the address of m_document, and destruction runs the other way.
    DOM_Document m_brenic;
    BrenicDocumentBridge m_document;
    BrenicBridgeNavigator m_navigator;
};

using Kinds = testing::Types<ElementKind, TextKind, AttributeKind>;
TYPED_TEST_SUITE(BridgeAllocatorTest, Kinds);

}  // namespace

TYPED_TEST(BridgeAllocatorTest, EachBridgeSitsRightAfterItsOwnNavigatorInTheNextSlot) {
    BrenicBridgeArena arena(&BrenicDocumentBridge::destroyBridgeSlot);
    typename TypeParam::Allocator allocator(arena);
    EXPECT_EQ(arena.getChunkCount(), 0U);
    const auto node = TypeParam::node(this->m_brenic);
    std::vector<decltype(allocator.create(node, this->m_navigator))> bridges;
    for (int count = 0; count < 200; ++count) {
        bridges.push_back(allocator.create(node, this->m_navigator));
    }
    using Bridge = std::remove_pointer_t<typename decltype(bridges)::value_type>;
    const std::size_t slot = BrenicBridgeSlot::sizeFor<Bridge>();
    EXPECT_EQ(arena.getUsedBytes(), 200 * slot);
    EXPECT_GT(arena.getChunkCount(), 1U);
    std::size_t adjacent = 0;
    for (std::size_t index = 0; index < bridges.size(); ++index) {
        BrenicBridgeNavigator& navigator = TypeParam::Allocator::navigatorOf(bridges[index]);
        // The navigator is the slot's own copy, right before its bridge,
        // and the bridge answers through it.
        EXPECT_EQ(reinterpret_cast<char*>(&navigator) + BrenicBridgeSlot::kBridgeOffset,
                  reinterpret_cast<char*>(bridges[index]));
        EXPECT_NE(&navigator, &this->m_navigator);
        EXPECT_EQ(bridges[index]->getIndex(), 7U);
        navigator.setIndex(index);
        EXPECT_EQ(bridges[index]->getIndex(), index);
        if (index > 0 && reinterpret_cast<char*>(bridges[index]) ==
                             reinterpret_cast<char*>(bridges[index - 1]) + slot) {
            ++adjacent;
        }
    }
    // Slots follow each other but where a new chunk starts.
    EXPECT_GE(adjacent, bridges.size() - arena.getChunkCount());
    EXPECT_EQ(this->m_navigator.getIndex(), 7U);
    EXPECT_EQ(bridges[199]->getNodeType(), static_cast<OvrinNode::NodeType>(node.getNodeType()));
}

// Each bridge holds a reference on its Brenic document, so the count shows
// that reset and destruction destroy every bridge exactly once.
TYPED_TEST(BridgeAllocatorTest, ResetAndDestructionDestroyEveryBridge) {
    const auto node = TypeParam::node(this->m_brenic);
    const std::uint32_t before = bridge_test::documentReferences(this->m_brenic);
    {
        BrenicBridgeArena arena(&BrenicDocumentBridge::destroyBridgeSlot);
        typename TypeParam::Allocator allocator(arena);
        for (int count = 0; count < 100; ++count) {
            allocator.create(node, this->m_navigator);
        }
        EXPECT_GE(bridge_test::documentReferences(this->m_brenic), before + 100);
        arena.reset();
        EXPECT_EQ(arena.getChunkCount(), 0U);
        EXPECT_EQ(arena.getUsedBytes(), 0U);
        EXPECT_EQ(bridge_test::documentReferences(this->m_brenic), before);
        allocator.create(node, this->m_navigator);
        EXPECT_EQ(arena.getChunkCount(), 1U);
        EXPECT_GT(bridge_test::documentReferences(this->m_brenic), before);
    }
    EXPECT_EQ(bridge_test::documentReferences(this->m_brenic), before);
}

// The three views of one arena: bridges of all kinds in one sequence of
// slots, in the order they were made, and one reset destroys them all.
TEST(BridgeArenaTest, ViewsOfEveryKindShareOneArenaInTheOrderOfCreation) {
    const DOM_Document brenic = bridge_test::parse("<r a='v'>text</r>");
    const std::uint32_t before = bridge_test::documentReferences(brenic);
    {
        BrenicDocumentBridge document(brenic, 1, false, false);
        const BrenicBridgeNavigator navigator(&document);
        const std::uint32_t withDocument = bridge_test::documentReferences(brenic);
        BrenicBridgeArena arena(&BrenicDocumentBridge::destroyBridgeSlot);
        BrenicElementBridgeAllocator elements(arena);
        BrenicTextBridgeAllocator texts(arena);
        BrenicAttributeBridgeAllocator attributes(arena);
        std::vector<const OvrinNode*> made;
        std::vector<std::size_t> sizes;
        for (int round = 0; round < 3; ++round) {
            made.push_back(elements.create(ElementKind::node(brenic), navigator));
            sizes.push_back(BrenicBridgeSlot::sizeFor<BrenicElementBridge>());
            made.push_back(attributes.create(AttributeKind::node(brenic), navigator));
            sizes.push_back(BrenicBridgeSlot::sizeFor<BrenicAttrBridge>());
            made.push_back(texts.create(TextKind::node(brenic), navigator));
            sizes.push_back(BrenicBridgeSlot::sizeFor<BrenicTextBridge>());
        }
        ASSERT_EQ(arena.getChunkCount(), 1U);  // nine small slots fit the first chunk
        for (std::size_t index = 1; index < made.size(); ++index) {
            EXPECT_EQ(reinterpret_cast<const char*>(made[index]),
                      reinterpret_cast<const char*>(made[index - 1]) + sizes[index - 1]);
        }
        const OvrinNode::NodeType kinds[] = {OvrinNode::ELEMENT_NODE, OvrinNode::ATTRIBUTE_NODE,
                                             OvrinNode::TEXT_NODE};
        for (std::size_t index = 0; index < made.size(); ++index) {
            EXPECT_EQ(made[index]->getNodeType(), kinds[index % 3]);
        }
        arena.reset();
        EXPECT_EQ(bridge_test::documentReferences(brenic), withDocument);
    }
    EXPECT_EQ(bridge_test::documentReferences(brenic), before);
}
