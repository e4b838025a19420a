/*
 * These tests read and change attributes through their bridges and check that the Brenic document
 * underneath agrees. A BridgedDocument is built for each mode, the attribute is fetched from its
 * element with attribute(), and the work is done through the node interface. After an edit the
 * bridge tree and the Brenic tree are both dumped and compared, so a change that reaches only one
 * side fails the test.
 */
#include "bridges/BrenicAttrBridge.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinText.hpp"
#include "tests/bridges/support/BrenicNodeBridgeFixture.hpp"

namespace {

using namespace nodebridgetest;

// The cast is unchecked, so `tagName` must name an element that the document holds. A missing
// attribute comes back as null, which callers have to test before using the result.
OvrinAttr* attribute(const BridgedDocument& doc, const char16_t* tagName, const char16_t* name) {
    return static_cast<OvrinElement*>(doc.element(tagName))->getAttributeNode(ovrin(name));
}

TEST(BrenicAttrBridgeTest, AnAttributeIsReachedOnlyThroughItsElement) {
    struct Case {
        const char16_t* tagName;
        const char16_t* name;
        std::u16string value, namespaceURI, localName;
        bool specified;
    };
    const std::vector<Case> cases = {
        {u"item", u"id", u"i1", u"", u"id", true},
        {u"item", u"p:q", u"v", u"urn:p", u"q", true},
        {u"item", u"kind", u"plain", u"", u"kind", false},  // declared default
        {u"root", u"xmlns:p", u"urn:p", u"http://www.w3.org/2000/xmlns/", u"p", true},
        {u"p:e", u"a", u"x w y", u"", u"a", true},
    };
    for (Mode mode : allModes()) {
        BridgedDocument doc(kEveryKind, mode);
        for (const Case& c : cases) {
            // The case number is the distance of `c` from the start of the vector, so `c` must
            // stay a reference into it: the `kind` row gives 2.
            SCOPED_TRACE(std::string(modeName(mode)) + " " + std::to_string(&c - cases.data()));
            const OvrinAttr* a = attribute(doc, c.tagName, c.name);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->getNodeType(), OvrinNode::ATTRIBUTE_NODE);
            EXPECT_EQ(units(a->getName()), c.name);
            // Addresses are compared here, not text: both getters must return the same string
            // object. The value and the node value are held to the same rule.
            EXPECT_EQ(&a->getName(), &a->getNodeName());
            EXPECT_EQ(units(a->getValue()), c.value);
            EXPECT_EQ(&a->getValue(), &a->getNodeValue());
            EXPECT_EQ(units(a->getNamespaceURI()), c.namespaceURI);
            EXPECT_EQ(units(a->getLocalName()), c.localName);
            EXPECT_EQ(a->getSpecified(), c.specified);
            EXPECT_EQ(a->getOwnerElement(), doc.element(c.tagName));
            // An attribute is not a child of its element. It knows its owner, yet it has no parent
            // and no siblings, even where the element carries several attributes.
            EXPECT_EQ(a->getParentNode(), nullptr);
            EXPECT_EQ(a->getPreviousSibling(), nullptr);
            EXPECT_EQ(a->getNextSibling(), nullptr);
            EXPECT_EQ(a->getAttributes(), nullptr);
            EXPECT_EQ(a->getOwnerDocument(), doc.bridge.get());
            // The value's text is a child in every mode, by link and by list.
            ASSERT_TRUE(a->hasChildNodes());
            ASSERT_EQ(a->getChildNodes()->getLength(), 1u);
            EXPECT_NE(a->getFirstChild(), nullptr);
            EXPECT_EQ(a->getChildNodes()->item(0), a->getFirstChild());
            EXPECT_EQ(a->getLastChild(), a->getFirstChild());
            // The link upwards does exist one level down: the text inside the value has the
            // attribute as its parent.
            EXPECT_EQ(a->getFirstChild()->getParentNode(), a);
            EXPECT_EQ(units(a->getFirstChild()->getNodeValue()), c.value);
        }
    }
}

TEST(BrenicAttrBridgeTest, SettingTheValueReplacesTheChildren) {
    struct Case {
        const char* name;
        std::u16string value, stored;
        bool useNodeValue;
    };
    // The third row gives its length, 5, because a literal read without one would end at the zero
    // unit. Setting that value keeps only what stands before the zero, so `ab` is stored.
    const std::vector<Case> cases = {
        {"setValue", u"new", u"new", false},
        {"setValue with an empty value", u"", u"", false},
        {"setValue stops at a 0 unit", std::u16string(u"ab\0cd", 5), u"ab", false},
        {"setNodeValue", u"other", u"other", true},
    };
    for (Mode mode : allModes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.name);
            // A new document for each case keeps one edit from becoming the starting state of the
            // next.
            BridgedDocument doc(kEveryKind, mode);
            OvrinAttr* id = attribute(doc, u"item", u"id");
            // Kept only for comparing addresses later; it is not read through after the value has
            // been set.
            const OvrinNode* oldText = id->getFirstChild();
            if (c.useNodeValue) {
                id->setNodeValue(ovrin(c.value));
            } else {
                id->setValue(ovrin(c.value));
            }
            EXPECT_EQ(units(id->getValue()), c.stored);
            // Reading through the element as well shows that the attribute bridge and its element
            // give the same new value.
            EXPECT_EQ(
                units(static_cast<OvrinElement*>(doc.element(u"item"))->getAttribute(ovrin(u"id"))),
                c.stored);
            EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
            // With an empty value the test makes no demand on the first child. Otherwise a child
            // must exist and must be a new node, not the old text with changed content.
            if (!c.stored.empty()) {
                ASSERT_NE(id->getFirstChild(), nullptr);
                EXPECT_NE(id->getFirstChild(), oldText);
            }
        }
    }
}

TEST(BrenicAttrBridgeTest, ChildOperationsOnTheValue) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        OvrinAttr* id = attribute(doc, u"item", u"id");
        OvrinNode* more = id->appendChild(doc.bridge->createTextNode(ovrin(u"-more")));
        EXPECT_EQ(id->getLastChild(), more);
        // The value is the text of the children joined in order: `i1` followed by `-more`.
        EXPECT_EQ(units(id->getValue()), u"i1-more");
        // Normalising merges the two adjacent text children into one, so the list shrinks while
        // the value stays the same.
        id->normalize();
        EXPECT_EQ(id->getChildNodes()->getLength(), 1u);
        EXPECT_EQ(units(id->getFirstChild()->getNodeValue()), u"i1-more");
        EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
        // An element cannot stand inside an attribute value. The dumps compared afterwards show
        // that the refused call did not leave the two trees different.
        EXPECT_EQ(ovrinCodeOf([&] { id->appendChild(doc.bridge->createElement(ovrin(u"no"))); }),
                  OvrinDOMException::HIERARCHY_REQUEST_ERR);
        EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
    }
}

TEST(BrenicAttrBridgeTest, ACloneIsAnAttributeOfNoElement) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        const OvrinAttr* id = attribute(doc, u"item", u"id");
        const OvrinNode* clone = id->cloneNode(true);
        ASSERT_NE(clone, nullptr);
        ASSERT_EQ(clone->getNodeType(), OvrinNode::ATTRIBUTE_NODE);
        EXPECT_NE(clone, id);
        EXPECT_EQ(units(static_cast<const OvrinAttr*>(clone)->getValue()), u"i1");
        // The clone takes over the value but not the owner: it belongs to no element until it is
        // set on one.
        EXPECT_EQ(static_cast<const OvrinAttr*>(clone)->getOwnerElement(), nullptr);
        EXPECT_EQ(clone->getIndex(), 0u);
    }
}

}  // namespace
