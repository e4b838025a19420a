/*
 * Checks attribute bridges against the Brenic attributes behind them, in every bridge mode: what
 * they report, how setting a value or editing children changes them, what a clone keeps, and
 * whether a value read earlier gives way after an edit. The tests parse kEveryKind into a
 * BridgedDocument and fetch the attribute by way of its element. A test that edits takes a new
 * document for each mode and case, so no edit reaches the next one. After structural edits through
 * the bridge, the text dumps of both trees are compared, which also covers links the direct checks
 * do not name.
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
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_CharacterData.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "tests/bridges/support/BrenicNodeBridgeFixture.hpp"

namespace {

using namespace nodebridgetest;

// Looks only at the first element with that tag name, since element() is called with its default
// index 0. The cast is unchecked and the element's bridge is used at once, so tagName must name an
// element that exists in the document.
OvrinAttr* attribute(const BridgedDocument& doc, const char16_t* tagName, const char16_t* name) {
    return static_cast<OvrinElement*>(doc.element(tagName))->getAttributeNode(ovrin(name));
}

// Nothing is edited here, so one document per mode serves all the cases. The two directions
// differ: the attribute reports no parent and no siblings, yet its own text child reports the
// attribute as parent.
TEST(BrenicAttrBridgeTest, AnAttributeIsReachedOnlyThroughItsElement) {
    struct Case {
        const char16_t* tagName;
        const char16_t* name;
        // An attribute without a namespace is expected to report an empty string here, as for id
        // and kind.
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
            // The loop variable is a reference into the vector, so the pointer difference is the
            // index of the case: the declared default, third in the table, is traced as 2. A copy
            // of the case would make the subtraction meaningless.
            SCOPED_TRACE(std::string(modeName(mode)) + " " + std::to_string(&c - cases.data()));
            const OvrinAttr* a = attribute(doc, c.tagName, c.name);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->getNodeType(), OvrinNode::ATTRIBUTE_NODE);
            EXPECT_EQ(units(a->getName()), c.name);
            // Compares addresses, not contents: both getters must return a reference to the same
            // string object.
            EXPECT_EQ(&a->getName(), &a->getNodeName());
            EXPECT_EQ(units(a->getValue()), c.value);
            EXPECT_EQ(&a->getValue(), &a->getNodeValue());
            EXPECT_EQ(units(a->getNamespaceURI()), c.namespaceURI);
            EXPECT_EQ(units(a->getLocalName()), c.localName);
            EXPECT_EQ(a->getSpecified(), c.specified);
            EXPECT_EQ(a->getOwnerElement(), doc.element(c.tagName));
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
            EXPECT_EQ(a->getFirstChild()->getParentNode(), a);
            EXPECT_EQ(units(a->getFirstChild()->getNodeValue()), c.value);
        }
    }
}

TEST(BrenicAttrBridgeTest, SettingTheValueReplacesTheChildren) {
    struct Case {
        const char* name;
        // Counted strings, so a 0 unit can be part of the input. In the third case the explicit
        // length 5 keeps all of a, b, 0, c, d, where a plain literal would end at the 0; stored is
        // what must be read back, here the two units ab.
        std::u16string value, stored;
        bool useNodeValue;
    };
    const std::vector<Case> cases = {
        {"setValue", u"new", u"new", false},
        {"setValue with an empty value", u"", u"", false},
        {"setValue stops at a 0 unit", std::u16string(u"ab\0cd", 5), u"ab", false},
        {"setNodeValue", u"other", u"other", true},
    };
    for (Mode mode : allModes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.name);
            BridgedDocument doc(kEveryKind, mode);
            OvrinAttr* id = attribute(doc, u"item", u"id");
            // Kept only to compare its address after the value is set; it is not dereferenced
            // again, because setting the value replaces this child.
            const OvrinNode* oldText = id->getFirstChild();
            if (c.useNodeValue) {
                id->setNodeValue(ovrin(c.value));
            } else {
                id->setValue(ovrin(c.value));
            }
            EXPECT_EQ(units(id->getValue()), c.stored);
            EXPECT_EQ(
                units(static_cast<OvrinElement*>(doc.element(u"item"))->getAttribute(ovrin(u"id"))),
                c.stored);
            EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
            // For an empty value the test does not require a text child; the dump comparison above
            // still holds the bridge to whatever the Brenic attribute has.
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
        EXPECT_EQ(units(id->getValue()), u"i1-more");
        // Before this call the value i1-more is spread over two text children, i1 and -more.
        // Normalizing merges them into one and leaves the value as it was.
        id->normalize();
        EXPECT_EQ(id->getChildNodes()->getLength(), 1u);
        EXPECT_EQ(units(id->getFirstChild()->getNodeValue()), u"i1-more");
        EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
        // An attribute may not hold an element, so the append must throw. The dump comparison
        // after it shows that the refused call left both trees in agreement.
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
        EXPECT_EQ(static_cast<const OvrinAttr*>(clone)->getOwnerElement(), nullptr);
        EXPECT_EQ(clone->getIndex(), 0u);
    }
}

// The value an attribute bridge has read is kept in the bridge while the
// Brenic document is unchanged: each edit below, behind the bridge on the
// Brenic tree or through the bridge, comes after a read, and the next read
// must give the Brenic attribute's current value as the document's one
// pooled string of it (the pool's copy, the same one a text with the same
// content gets), and the same string again while nothing changes. (The
// children replaced behind the bridge stay stale until rebuildBridge, as
// every structure change behind it does; the value does not.)
TEST(BrenicAttrBridgeTest, TheValueKeptIsTheBrenicValueAfterEveryEdit) {
    // The edits capture nothing, so each lambda converts to a plain function pointer. All receive
    // the same three handles and leave unnamed those they do not use.
    struct Edit {
        const char* name;
        void (*apply)(DOM_Element& brenic, DOM_Attr& brenicAttr, OvrinAttr& bridge);
    };
    const Edit edits[] = {
        {"setAttribute behind the bridge",
         [](DOM_Element& brenic, DOM_Attr&, OvrinAttr&) {
             brenic.setAttribute(DOMString(u"id"), DOMString(u"i2"));
         }},
        {"setValue behind the bridge",
         [](DOM_Element&, DOM_Attr& brenicAttr, OvrinAttr&) {
             brenicAttr.setValue(DOMString(u"changed"));
         }},
        {"the text child's data set behind the bridge",
         [](DOM_Element&, DOM_Attr& brenicAttr, OvrinAttr&) {
             DOM_CharacterData(brenicAttr.getFirstChild()).setData(DOMString(u"i9"));
         }},
        {"a second text child behind the bridge",
         [](DOM_Element& brenic, DOM_Attr& brenicAttr, OvrinAttr&) {
             // The new text has to come from the attribute's own document, hence the detour
             // through the element. The value then joins both children: i1 and -tail give i1-tail.
             brenicAttr.appendChild(brenic.getOwnerDocument().createTextNode(DOMString(u"-tail")));
         }},
        {"setValue through the bridge",
         [](DOM_Element&, DOM_Attr&, OvrinAttr& bridge) { bridge.setValue(ovrin(u"bridged")); }},
        {"an edit elsewhere in the document",
         [](DOM_Element& brenic, DOM_Attr&, OvrinAttr&) {
             // Changes the document but not id, so the value must still be i1 on the next read,
             // even if the bridge fetches it anew.
             brenic.setAttribute(DOMString(u"other"), DOMString(u"x"));
         }},
    };
    for (Mode mode : allModes()) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(modeName(mode)) + ": " + edit.name);
            BridgedDocument doc(kEveryKind, mode);
            OvrinAttr* id = attribute(doc, u"item", u"id");
            // Item 0 is the same element that attribute() picks, so the Brenic handle and the
            // bridge stand for one attribute.
            DOM_Element brenicItem(doc.brenic.getElementsByTagName(DOMString(u"item")).item(0));
            DOM_Attr brenicId = brenicItem.getAttributeNode(DOMString(u"id"));
            ASSERT_NE(id, nullptr);
            ASSERT_FALSE(brenicId.isNull());
            // This read must come before the edit: without it no value would be kept, and a stale
            // one could not show.
            const OvrinDOMString& before = id->getValue();
            EXPECT_EQ(units(before), brenicId.getValue().toU16String());
            EXPECT_EQ(&id->getNodeValue(), &before);

            edit.apply(brenicItem, brenicId, *id);

            // Taken from the Brenic attribute after the edit instead of being written into the
            // table, so one check serves every edit.
            const std::u16string expected = brenicId.getValue().toU16String();
            const OvrinDOMString& after = id->getValue();
            EXPECT_EQ(units(after), expected);
            EXPECT_EQ(&after, &doc.bridge->getPooledString(ovrin(expected)));
            EXPECT_EQ(&id->getNodeValue(), &after);
        }
    }
}

}  // namespace
