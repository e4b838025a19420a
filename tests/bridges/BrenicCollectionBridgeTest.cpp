/*
 * These tests check node lists and attribute, entity and notation maps as seen through the
 * bridges. Most run twice, with the document's `build` argument off and on, and must behave alike.
 * Changes are made through the node interface while lists and maps fetched earlier stay in use,
 * which shows that they follow the tree. Refused calls are reduced to their exception code by
 * codeOf().
 */
#include <gtest/gtest.h>

#include <memory>

#include "bridges/BrenicDOMException.hpp"
#include "bridges/BrenicNamedNodeMapBridge.hpp"
#include "bridges/BrenicNodeListBridge.hpp"
#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinText.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "tests/document/support/BridgeTestSupport.hpp"

namespace {

// Returns the code of the node interface exception that `call` throws, or 0 if it throws nothing.
// An expected code therefore fails when the call succeeds. Other exception types pass through.
template <class Call>
int codeOf(Call&& call) {
    try {
        call();
    } catch (const OvrinDOMException& exception) {
        return exception.getExceptionCode();
    }
    return 0;
}

}  // namespace

TEST(NodeListBridge, ItemsPastTheEndAreNullAndCopiesCompareEqual) {
    for (const bool build : {false, true}) {
        SCOPED_TRACE(build);
        const DOM_Document brenic = bridge_test::parse("<r>t<e/><!--c--></r>");
        BrenicDocumentBridge document(brenic, 1, false, build);
        OvrinElement* const root = document.getDocumentElement();
        const OvrinNodeList* const children = root->getChildNodes();
        ASSERT_EQ(children->getLength(), 3U);
        // Every child has its bridge in build mode too, text included.
        EXPECT_EQ(children->item(0), root->getFirstChild());
        EXPECT_EQ(children->item(2), root->getLastChild());
        EXPECT_EQ(children->item(3), nullptr);
        // The empty element `e` still has a child list; only the item in it is null.
        EXPECT_EQ(root->getFirstChild()->getNextSibling()->getChildNodes()->item(0), nullptr);

        const BrenicBridgeNavigator navigator(&document);
        const BrenicNodeListBridge list(brenic.getDocumentElement().getChildNodes(), navigator);
        const BrenicNodeListBridge copy(list);
        EXPECT_TRUE(copy == list);
        // A list made separately over the same children and document is equal as well, so equality
        // does not depend on being the same object.
        EXPECT_TRUE(list == BrenicNodeListBridge(brenic.getDocumentElement().getChildNodes(),
                                                 BrenicBridgeNavigator(&document)));
        // These are the children of the document, not of its root element, so the lists differ
        // although the navigator is the same.
        EXPECT_FALSE(list == BrenicNodeListBridge(brenic.getChildNodes(), navigator));

        root->appendChild(document.createTextNode(u"more"));
        // `children` was fetched before the append. It grows from 3 to 4 without being fetched
        // again.
        EXPECT_EQ(children->getLength(), 4U);
        EXPECT_EQ(children->item(3), root->getLastChild());
    }
}

TEST(NamedNodeMapBridge, SetsRemovesAndRefuses) {
    for (const bool build : {false, true}) {
        SCOPED_TRACE(build);
        const DOM_Document brenic = bridge_test::parse("<r a='1' b='2'/>");
        BrenicDocumentBridge document(brenic, 1, false, build);
        BrenicDocumentBridge other(bridge_test::parse("<o a='x'/>"), 2, false, build);
        OvrinElement* const root = document.getDocumentElement();
        // The element hands out its map as const, and the cast gives access to the calls that
        // change it.
        OvrinNamedNodeMap* const attributes = const_cast<OvrinNamedNodeMap*>(root->getAttributes());
        EXPECT_EQ(attributes->item(attributes->getLength()), nullptr);
        EXPECT_EQ(attributes->getNamedItem(u"a"), root->getAttributeNode(u"a"));
        // The name lookup ends at the zero unit, so these three units find the attribute `a`.
        const char16_t withZero[] = {u'a', 0, u'z'};
        EXPECT_EQ(attributes->getNamedItem(OvrinDOMString(withZero, 3)),
                  attributes->getNamedItem(u"a"));

        // A null attribute is refused with the same code as one that belongs to another document.
        EXPECT_EQ(codeOf([&] { attributes->setNamedItem(nullptr); }),
                  OvrinDOMException::WRONG_DOCUMENT_ERR);
        EXPECT_EQ(codeOf([&] {
                      attributes->setNamedItem(other.getDocumentElement()->getAttributeNode(u"a"));
                  }),
                  OvrinDOMException::WRONG_DOCUMENT_ERR);
        EXPECT_EQ(codeOf([&] { attributes->removeNamedItem(u"none"); }),
                  OvrinDOMException::NOT_FOUND_ERR);
        // The refused calls above have left both attributes in place.
        EXPECT_EQ(attributes->getLength(), 2U);

        OvrinAttr* const added = document.createAttribute(u"c");
        EXPECT_EQ(attributes->setNamedItem(added), nullptr);
        EXPECT_EQ(added->getOwnerElement(), root);
        // Fetched before the replacement, because afterwards the name `a` leads to the new
        // attribute.
        OvrinNode* const formerA = attributes->getNamedItem(u"a");
        OvrinAttr* const newA = document.createAttribute(u"a");
        EXPECT_EQ(attributes->setNamedItem(newA), formerA);
        // A replaced attribute goes on existing, but no longer has an owner element.
        EXPECT_EQ(static_cast<OvrinAttr*>(formerA)->getOwnerElement(), nullptr);
        EXPECT_EQ(attributes->removeNamedItem(u"b")->getNodeType(), OvrinNode::ATTRIBUTE_NODE);
        // Adding `c` made three, replacing `a` kept three, and removing `b` leaves two.
        EXPECT_EQ(attributes->getLength(), 2U);
        // Both outlines are compared so that the edits are known to have reached the Brenic
        // element as well.
        EXPECT_EQ(bridge_test::outline(root), bridge_test::outline(brenic.getDocumentElement()));
    }
}

TEST(NamedNodeMapBridge, DocumentTypeMapsAreReadOnly) {
    const DOM_Document brenic =
        bridge_test::parse("<!DOCTYPE r [<!NOTATION n SYSTEM 's'><!ENTITY e 'x'>]><r/>");
    BrenicDocumentBridge document(brenic, 1, false, true);
    OvrinNamedNodeMap* const entities =
        const_cast<OvrinNamedNodeMap*>(document.getDoctype()->getEntities());
    OvrinNamedNodeMap* const notations =
        const_cast<OvrinNamedNodeMap*>(document.getDoctype()->getNotations());
    EXPECT_EQ(entities->item(0)->getNodeType(), OvrinNode::ENTITY_NODE);
    EXPECT_EQ(notations->getNamedItem(u"n")->getNodeType(), OvrinNode::NOTATION_NODE);
    EXPECT_EQ(codeOf([&] { entities->removeNamedItem(u"e"); }),
              OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
    // The argument is an entity, which would not fit a map of notations anyway. The code expected
    // is the one for a read-only map.
    EXPECT_EQ(codeOf([&] { notations->setNamedItem(entities->item(0)); }),
              OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
    // The refused removal has left the single entity in its map.
    EXPECT_EQ(entities->getLength(), 1U);
}
