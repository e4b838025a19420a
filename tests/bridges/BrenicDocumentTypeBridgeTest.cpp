/*
 * These tests cover two kinds of node that have no siblings or children of the usual sort: the
 * document type, whose declarations appear only in maps, and the fragment, whose children move out
 * when it is inserted. Every test runs in each mode on a document of its own. Dumps of the bridge
 * tree and of the Brenic tree are compared to show that changes reach both and that refused calls
 * alter neither.
 */
#include "bridges/BrenicDocumentTypeBridge.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridges/BrenicDocumentFragmentBridge.hpp"
#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinDocumentFragment.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinText.hpp"
#include "tests/bridges/support/BrenicNodeBridgeFixture.hpp"

namespace {

using namespace nodebridgetest;

TEST(BrenicDocumentTypeBridgeTest, TheDeclarationsAreTwoMaps) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        OvrinDocumentType* doctype = doc.bridge->getDoctype();
        ASSERT_NE(doctype, nullptr);
        EXPECT_EQ(doctype->getNodeType(), OvrinNode::DOCUMENT_TYPE_NODE);
        EXPECT_EQ(units(doctype->getName()), u"root");
        EXPECT_EQ(units(doctype->getNodeName()), u"root");
        EXPECT_EQ(units(doctype->getPublicId()), u"");
        EXPECT_EQ(units(doctype->getSystemId()), u"");
        // The expected text is built from buffer and length, so it does not rely on a zero unit at
        // the end.
        EXPECT_EQ(units(doctype->getInternalSubset()),
                  std::u16string(doc.brenic.getDoctype().getInternalSubset().rawBuffer(),
                                 doc.brenic.getDoctype().getInternalSubset().length()));
        // Two empty strings would also be equal, so this makes sure that the subset really has
        // content.
        EXPECT_NE(units(doctype->getInternalSubset()).find(u"<!NOTATION gif"),
                  std::u16string::npos);
        EXPECT_EQ(doctype->getParentNode(), doc.bridge.get());
        EXPECT_EQ(doctype->getNextSibling(), doc.element(u"root"));
        EXPECT_EQ(doctype, doc.bridge->getFirstChild());
        EXPECT_EQ(doctype->getOwnerDocument(), doc.bridge.get());

        // No children through the node interface, the declarations in the maps.
        EXPECT_EQ(doctype->getChildNodes(), nullptr);
        EXPECT_EQ(doctype->getFirstChild(), nullptr);
        EXPECT_EQ(doctype->getLastChild(), nullptr);
        EXPECT_EQ(doctype->getAttributes(), nullptr);
        EXPECT_FALSE(doctype->hasChildNodes());
        // Asking twice must give the same map object, so a caller may keep the pointer. The same
        // holds for the notations.
        ASSERT_EQ(doctype->getEntities(), doctype->getEntities());
        ASSERT_EQ(doctype->getNotations(), doctype->getNotations());
        ASSERT_EQ(doctype->getEntities()->getLength(), 3u);
        ASSERT_EQ(doctype->getNotations()->getLength(), 1u);
        for (unsigned int i = 0; i < 3; ++i) {
            ASSERT_NE(doctype->getEntities()->item(i), nullptr);
            EXPECT_EQ(doctype->getEntities()->item(i)->getNodeType(), OvrinNode::ENTITY_NODE);
        }
        EXPECT_EQ(doctype->getNotations()->item(0)->getNodeType(), OvrinNode::NOTATION_NODE);
        EXPECT_EQ(doctype->getEntities()->item(3), nullptr);
        // The document type counts as indexed in every mode but mapping.
        EXPECT_EQ(doctype->isIndexed(), mode != Mode::mapping);

        // Taken before the text node is created. That node is never attached, so it must not show
        // in either dump afterwards.
        const std::string before = dumpBrenic(doc.brenic);
        OvrinNode* text = doc.bridge->createTextNode(ovrin(u"x"));
        expectChildOperationsRefused(doctype, text);
        EXPECT_EQ(dumpBrenic(doc.brenic), before);
        // Comparing the bridge dump with the earlier Brenic dump proves two things at once:
        // nothing changed, and the trees still agree.
        EXPECT_EQ(dumpBridge(doc.bridge.get()), before);
    }
}

TEST(BrenicDocumentTypeBridgeTest, AFragmentHoldsChildrenUntilTheyAreInserted) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        OvrinDocument* d = doc.bridge.get();
        OvrinDocumentFragment* fragment = d->createDocumentFragment();
        ASSERT_NE(fragment, nullptr);
        EXPECT_EQ(fragment->getNodeType(), OvrinNode::DOCUMENT_FRAGMENT_NODE);
        EXPECT_EQ(units(fragment->getNodeName()), u"#document-fragment");
        EXPECT_EQ(fragment->getParentNode(), nullptr);
        EXPECT_EQ(fragment->getPreviousSibling(), nullptr);
        EXPECT_EQ(fragment->getNextSibling(), nullptr);
        EXPECT_FALSE(fragment->isIndexed());
        EXPECT_EQ(fragment->getIndex(), 0u);
        EXPECT_EQ(fragment->getOwnerDocument(), d);

        // This list is fetched while the fragment is empty and kept to the end. Its length goes
        // from 0 to 2 and back to 0, so it has to follow the fragment.
        const OvrinNodeList* children = fragment->getChildNodes();
        ASSERT_EQ(children, fragment->getChildNodes());
        EXPECT_EQ(children->getLength(), 0u);
        EXPECT_FALSE(fragment->hasChildNodes());
        OvrinNode* a = fragment->appendChild(d->createElement(ovrin(u"a")));
        OvrinNode* b = fragment->appendChild(d->createTextNode(ovrin(u"b")));
        EXPECT_EQ(children->getLength(), 2u);
        EXPECT_EQ(children->item(1), b);
        EXPECT_EQ(fragment->getFirstChild(), a);
        EXPECT_EQ(fragment->getLastChild(), b);
        EXPECT_EQ(a->getParentNode(), fragment);
        // mapNode gives the Brenic fragment, which is needed here because the fragment is not part
        // of the document tree and a dump of the document would not include it.
        EXPECT_EQ(dumpBridge(fragment), dumpBrenic(doc.bridge->mapNode(fragment)));

        // Inserting the fragment moves its children into the tree.
        OvrinNode* item = doc.element(u"item");
        // The children go in before the item's first child and keep their order: `a`, then `b`,
        // then the text that was first until now.
        item->insertBefore(fragment, item->getFirstChild());
        EXPECT_EQ(children->getLength(), 0u);
        EXPECT_EQ(fragment->getFirstChild(), nullptr);
        // The same bridge object is found at the new place, so pointers to moved children stay
        // usable.
        EXPECT_EQ(item->getFirstChild(), a);
        EXPECT_EQ(a->getParentNode(), item);
        EXPECT_EQ(b->getNextSibling()->getNodeType(), OvrinNode::TEXT_NODE);
        EXPECT_EQ(dumpBridge(d), dumpBrenic(doc.brenic));

        // A refused insertion into the fragment changes nothing.
        EXPECT_EQ(ovrinCodeOf([&] { fragment->appendChild(d->getDoctype()); }),
                  OvrinDOMException::HIERARCHY_REQUEST_ERR);
        // A second document in the same mode, so that its text node differs from an acceptable
        // child only in the document it belongs to.
        BridgedDocument other(kEveryKind, mode);
        EXPECT_EQ(
            ovrinCodeOf([&] { fragment->appendChild(other.bridge->createTextNode(ovrin(u"x"))); }),
            OvrinDOMException::WRONG_DOCUMENT_ERR);
        // Neither refused node has been left behind in the fragment.
        EXPECT_EQ(children->getLength(), 0u);
        EXPECT_EQ(dumpBridge(d), dumpBrenic(doc.brenic));
    }
}

}  // namespace
