// Lifetimes of a document bridge against its Brenic document, with the
// bridges that modifications bring into being, in every mode: every bridge
// of every generation releases its Brenic handle exactly once, a clone of a
// modified document lives on without its source, and handles into entity
// content outlive the bridge. (BrenicDocumentBridgeTest covers the plain
// cases on an unmodified document.)
//
// Each bridge node holds one reference on the Brenic document (through its
// handle), so the document's reference count tells whether every bridge
// made was destroyed exactly once: above the count before the bridge, some
// bridge was never destroyed; below it, one was destroyed twice. The bytes
// that operator new holds (liveHeapBytes) tell whether the memory of
// destroyed bridges comes back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridges/BrenicDOM_NodeHack.hpp"
#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinComment.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinText.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/SharedHolder.hpp"
#include "support/BridgeComparison.hpp"
#include "support/BridgeFixtures.hpp"
#include "support/TreeDescription.hpp"
#include "tests/support/TestHeap.hpp"

using namespace bridge_test;
using test_support::liveHeapBytes;

namespace {

std::uint32_t references(const DOM_Document& document) {
    return SharedHolder::ofNode(BrenicDOM_NodeHack::getImpl(document))->refCount();
}

std::vector<std::string> interfaceLines(const BrenicDocumentBridge& bridge) {
    return describeBridge(bridge, bridge).lines;
}

OvrinDOMString s(const char* text) {
    return OvrinDOMString(text);
}

// Modifications on every path that brings bridges into being: factories,
// moves, removal, splitting, attribute changes, value replacement, cloning.
void modify(BrenicDocumentBridge& bridge) {
    OvrinElement* root = bridge.getDocumentElement();
    root->appendChild(bridge.createComment(s("added")));
    OvrinElement* made = bridge.createElement(s("made"));
    made->appendChild(bridge.createTextNode(s("split here")));
    root->insertBefore(made, root->getFirstChild());
    static_cast<OvrinText*>(made->getFirstChild())->splitText(5);
    root->setAttribute(s("fresh"), s("value"));
    root->getAttributeNode(s("fresh"))->setValue(s("replaced"));
    root->appendChild(root->getFirstChild()->cloneNode(true));
    root->removeChild(root->getLastChild()->getPreviousSibling());
    root->normalize();
}

class BridgeLifetimeTest : public ::testing::TestWithParam<BridgeMode> {};

TEST_P(BridgeLifetimeTest, BridgesMadeByModificationsAreReleasedOnceInEveryGeneration) {
    for (const BridgeFixture& fixture : allBridgeFixtures()) {
        SCOPED_TRACE(fixture.label());
        const DOM_Document document = loadBridgeFixture(fixture);
        ASSERT_FALSE(document.isNull());
        const std::uint32_t before = references(document);
        {
            BrenicDocumentBridge bridge(document, 3, GetParam().threadSafe, GetParam().buildBridge);
            // In mapping mode the traversal is what makes the bridges.
            interfaceLines(bridge);
            modify(bridge);
            ASSERT_TRUE(bridgeMatchesBrenic(bridge));
            const std::uint32_t firstGeneration = references(document);
            EXPECT_GT(firstGeneration, before);
            bridge.rebuildBridge();
            ASSERT_TRUE(bridgeMatchesBrenic(bridge));
            modify(bridge);
            bridge.rebuildBridge();
            ASSERT_TRUE(bridgeMatchesBrenic(bridge));
        }
        EXPECT_EQ(references(document), before);
    }
}

TEST_P(BridgeLifetimeTest, AHundredRebuildsHoldNoMoreThanOneAndLeaveAHeldTreeAsItWas) {
    // Every kind of node, and enough elements that a generation kept would
    // show: an element, an attribute and a text take about 500 bytes.
    std::string xml = "<r>";
    for (int i = 0; i < 400; ++i) {
        xml += "<e a='" + std::to_string(i) + "'>t" + std::to_string(i) + "<!--c--><?p d?></e>";
    }
    xml += "</r>";
    for (const DOM_Document& document :
         {loadBridgeFixture({"kinds.xml", false}), parseBridgeDocument(xml)}) {
        ASSERT_FALSE(document.isNull());
        // A handle held across the rebuilds, on the whole tree.
        const DOM_Node held = document.getDocumentElement();
        const std::vector<std::string> heldTree = describeBrenic(held).lines;
        const std::uint32_t before = references(document);
        {
            BrenicDocumentBridge bridge(document, 3, GetParam().threadSafe, GetParam().buildBridge);
            // Every bridge made and every string pooled, in each generation.
            interfaceLines(bridge);
            bridge.rebuildBridge();
            interfaceLines(bridge);
            const std::uint32_t oneGeneration = references(document);
            const std::size_t oneGenerationBytes = liveHeapBytes();
            for (int rebuild = 2; rebuild <= 100; ++rebuild) {
                bridge.rebuildBridge();
                interfaceLines(bridge);
                ASSERT_EQ(references(document), oneGeneration) << "rebuild " << rebuild;
            }
            // Blocks given back and taken again may land in other size
            // classes; a generation kept would be tens of kilobytes.
            EXPECT_LE(liveHeapBytes(), oneGenerationBytes + 4096);
            EXPECT_TRUE(bridgeMatchesBrenic(bridge));
        }
        EXPECT_EQ(references(document), before);
        EXPECT_EQ(firstDifference(heldTree, describeBrenic(held).lines), "");
    }
}

TEST_P(BridgeLifetimeTest, ModificationsAfterDestroyBridgeAloneKeepTheDocumentTrue) {
    const DOM_Document document = loadBridgeFixture({"kinds.xml", false});
    ASSERT_FALSE(document.isNull());
    const std::uint32_t before = references(document);
    {
        BrenicDocumentBridge bridge(document, 3, GetParam().threadSafe, GetParam().buildBridge);
        interfaceLines(bridge);
        bridge.destroyBridge();
        EXPECT_FALSE(bridge.isIndexed());
        EXPECT_TRUE(bridgeMatchesBrenic(bridge));
        modify(bridge);
        EXPECT_TRUE(bridgeMatchesBrenic(bridge));
    }
    EXPECT_EQ(references(document), before);
}

TEST_P(BridgeLifetimeTest, CloneOfAModifiedDocumentStaysTrueWithoutItsSource) {
    std::unique_ptr<OvrinDocument> clone;
    std::vector<std::string> sourceLines;
    {
        const DOM_Document document = loadBridgeFixture({"kinds.xml", false});
        ASSERT_FALSE(document.isNull());
        BrenicDocumentBridge source(document, 3, GetParam().threadSafe, GetParam().buildBridge);
        modify(source);
        sourceLines = describeBrenic(source.getBrenicDocument()).lines;
        clone.reset(static_cast<OvrinDocument*>(source.cloneNode(true)));
        ASSERT_NE(clone, nullptr);
    }
    // The source bridge and every handle of the source document are gone.
    BrenicDocumentBridge* cloneBridge = dynamic_cast<BrenicDocumentBridge*>(clone.get());
    ASSERT_NE(cloneBridge, nullptr);
    EXPECT_EQ(cloneBridge->getNumber(), 4294967295ul);
    EXPECT_TRUE(cloneBridge->isIndexed());
    EXPECT_EQ(firstDifference(sourceLines, describeBrenic(cloneBridge->getBrenicDocument()).lines),
              "");
    EXPECT_TRUE(bridgeMatchesBrenic(*cloneBridge));
    modify(*cloneBridge);
    EXPECT_TRUE(bridgeMatchesBrenic(*cloneBridge));
}

TEST_P(BridgeLifetimeTest, HandlesIntoEntityContentOutliveTheBridgeAndServeANewOne) {
    DOM_Node element;
    DOM_Node attribute;
    DOM_Node readOnlyText;
    DOM_Node entity;
    {
        const DOM_Document document = loadBridgeFixture({"kinds.xml", false});
        ASSERT_FALSE(document.isNull());
        std::unique_ptr<BrenicDocumentBridge> bridge(
            new BrenicDocumentBridge(document, 3, GetParam().threadSafe, GetParam().buildBridge));
        const OvrinElement* root = bridge->getDocumentElement();
        element = bridge->mapNode(root);
        attribute = bridge->mapNode(root->getAttributes()->item(0));
        const OvrinNode* motto = bridge->getDoctype()->getEntities()->getNamedItem(s("motto"));
        ASSERT_NE(motto, nullptr);
        entity = bridge->mapNode(motto);
        readOnlyText = bridge->mapNode(motto->getFirstChild());
        ASSERT_FALSE(readOnlyText.isNull());
        // The bridge goes first, the document handle after it.
        bridge.reset();
    }
    // Only the handles taken from the bridge keep the document alive now.
    EXPECT_EQ(element.getNodeName().toU16String(), u"shop");
    EXPECT_TRUE(attribute.getParentNode().isNull());
    EXPECT_TRUE(DOM_Attr(attribute).getOwnerElement() == element);
    EXPECT_EQ(readOnlyText.getNodeValue().toU16String(), u"Quality ");
    EXPECT_TRUE(entity.getFirstChild() == readOnlyText);
    DOM_Element(element).setAttribute(DOMString(u"late"), DOMString(u"write"));
    EXPECT_EQ(DOM_Element(element).getAttribute(DOMString(u"late")).toU16String(), u"write");
    // And a new bridge over the same document, made from such a handle, works.
    BrenicDocumentBridge again(element.getOwnerDocument(), 4, GetParam().threadSafe,
                               GetParam().buildBridge);
    EXPECT_TRUE(bridgeMatchesBrenic(again));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, BridgeLifetimeTest, ::testing::ValuesIn(allBridgeModes()),
                         [](const ::testing::TestParamInfo<BridgeMode>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
