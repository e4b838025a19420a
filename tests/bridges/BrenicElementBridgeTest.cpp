/*
 * Runs the element bridge against documents parsed from shared fixture text, with the loops over
 * allModes() repeating most checks for each way of building the bridge. The usual path is to build
 * a BridgedDocument, reach an element by tag name, act on it through the interface, then compare
 * dumpBridge of the interface tree with dumpBrenic of the wrapped tree. Equal dumps show that the
 * two trees still agree, while pointer comparisons show that a node keeps one bridge object. Tests
 * that change a tree build a fresh document for each mode or case, so no change leaks into the
 * next one.
 */
#include "bridges/BrenicElementBridge.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinText.hpp"
#include "tests/bridges/support/BrenicNodeBridgeFixture.hpp"

namespace {

using namespace nodebridgetest;

// The cast is unchecked, so tagName must be the name of an element. A null result stays null
// through the cast, which lets a caller assert on it. The index picks among elements of the same
// name: "item" is used with 0 and 1.
OvrinElement* element(const BridgedDocument& doc, const char16_t* tagName, unsigned int index = 0) {
    return static_cast<OvrinElement*>(doc.element(tagName, index));
}

// The cases cover a plain root, a prefixed element and an element that comes from an entity. For
// "p:e" the name splits into prefix "p" and local name "e"; names without a prefix expect empty
// strings for prefix and namespace and repeat the whole name as local name.
TEST(BrenicElementBridgeTest, NamesAndValuesAreThoseOfTheBrenicElement) {
    struct Case {
        const char16_t* tagName;
        std::u16string name, namespaceURI, prefix, localName;
    };
    const std::vector<Case> cases = {
        {u"root", u"root", u"", u"", u"root"},
        {u"p:e", u"p:e", u"urn:p", u"p", u"e"},
        {u"b", u"b", u"", u"", u"b"},
    };
    for (Mode mode : allModes()) {
        BridgedDocument doc(kEveryKind, mode);
        for (const Case& c : cases) {
            // Only the first unit of the tag name goes into the trace, giving "r", "p" or "b",
            // which is enough to tell the cases apart.
            SCOPED_TRACE(std::string(modeName(mode)) + " " + std::string(c.tagName, c.tagName + 1));
            const OvrinElement* e = element(doc, c.tagName);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->getNodeType(), OvrinNode::ELEMENT_NODE);
            EXPECT_EQ(units(e->getNodeName()), c.name);
            EXPECT_EQ(units(e->getTagName()), c.name);
            // An element has no value of its own, so the interface side yields an empty string
            // here.
            EXPECT_EQ(units(e->getNodeValue()), u"");
            EXPECT_EQ(units(e->getNamespaceURI()), c.namespaceURI);
            EXPECT_EQ(units(e->getPrefix()), c.prefix);
            EXPECT_EQ(units(e->getLocalName()), c.localName);
            EXPECT_EQ(e->getOwnerDocument(), doc.bridge.get());
        }
        // Two elements of one name give the same pooled string.
        EXPECT_EQ(&element(doc, u"item", 0)->getTagName(), &element(doc, u"item", 1)->getTagName());
    }
}

// Looks attributes up by name, by namespace pair and as nodes, and requires the routes to meet in
// the same attribute bridge. The expected values are the fixture's: id is "i1", kind is defaulted
// to "plain" and p:q is "v".
TEST(BrenicElementBridgeTest, AttributeLookups) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        const OvrinElement* item = element(doc, u"item");
        EXPECT_EQ(units(item->getAttribute(ovrin(u"id"))), u"i1");
        EXPECT_EQ(units(item->getAttribute(ovrin(u"kind"))), u"plain");  // declared default
        EXPECT_EQ(units(item->getAttribute(ovrin(u"missing"))), u"");
        // A name ends at its first 0 unit.
        EXPECT_EQ(units(item->getAttribute(ovrin(std::u16string(u"id\0x", 4)))), u"i1");
        // The namespace lookup takes the local name "q"; the same attribute is "p:q" when looked
        // up by its full name. With another namespace the same local name finds nothing and gives
        // an empty string, just as a missing name does.
        EXPECT_EQ(units(item->getAttributeNS(ovrin(u"urn:p"), ovrin(u"q"))), u"v");
        EXPECT_EQ(units(item->getAttributeNS(ovrin(u"urn:other"), ovrin(u"q"))), u"");

        const OvrinAttr* id = item->getAttributeNode(ovrin(u"id"));
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(units(id->getValue()), u"i1");
        EXPECT_EQ(id->getOwnerElement(), item);
        // Pointer equality matters here: callers may compare attribute nodes by address, so the
        // map and the element must hand out one bridge for one attribute.
        EXPECT_EQ(id, item->getAttributes()->getNamedItem(ovrin(u"id")));
        const OvrinAttr* q = item->getAttributeNodeNS(ovrin(u"urn:p"), ovrin(u"q"));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(units(q->getName()), u"p:q");
        EXPECT_EQ(q, item->getAttributes()->getNamedItem(ovrin(u"p:q")));
        EXPECT_EQ(item->getAttributeNode(ovrin(u"missing")), nullptr);
        EXPECT_EQ(item->getAttributeNodeNS(ovrin(u"urn:p"), ovrin(u"missing")), nullptr);
        // Two calls must return the same map, and likewise the same child list, so a pointer that
        // a caller has kept stays the current one.
        EXPECT_EQ(item->getAttributes(), item->getAttributes());
        EXPECT_EQ(item->getChildNodes(), item->getChildNodes());
    }
}

// Each attribute change through the element, then the whole document through
// the interface must be the Brenic document: new and removed attribute
// bridges, their owner elements and their children.
TEST(BrenicElementBridgeTest, AttributeChangesKeepTheBridgeTrue) {
    // The change receives the first item element, plus the document for cases that need it to
    // create an attribute node. Checks on return values and old owners sit inside the change,
    // since only there are the nodes involved at hand.
    struct Case {
        const char* name;
        std::function<void(OvrinElement*, OvrinDocument*)> change;
        const char16_t* attribute;  // looked up by name afterwards
        const char16_t* value;      // its value then, null when it is gone
    };
    const std::vector<Case> cases = {
        {"setAttribute of a new name",
         [](OvrinElement* e, OvrinDocument*) { e->setAttribute(ovrin(u"n"), ovrin(u"new")); }, u"n",
         u"new"},
        {"setAttribute of an existing name",
         [](OvrinElement* e, OvrinDocument*) { e->setAttribute(ovrin(u"id"), ovrin(u"i2")); },
         u"id", u"i2"},
        {"setAttribute with a 0 unit in the value",
         [](OvrinElement* e, OvrinDocument*) {
             // The explicit length of 4 keeps the 0 unit and the "c" in the source string. The
             // value is cut at the 0 unit on its way in, so "ab" is what must be stored.
             e->setAttribute(ovrin(u"id"), ovrin(std::u16string(u"ab\0c", 4)));
         },
         u"id", u"ab"},
        {"setAttributeNS",
         [](OvrinElement* e, OvrinDocument*) {
             e->setAttributeNS(ovrin(u"urn:p"), ovrin(u"p:r"), ovrin(u"ns"));
         },
         u"p:r", u"ns"},
        {"removeAttribute",
         [](OvrinElement* e, OvrinDocument*) { e->removeAttribute(ovrin(u"id")); }, u"id", nullptr},
        {"removeAttribute of a declared default brings the default back",
         [](OvrinElement* e, OvrinDocument*) {
             // The default "plain" is first overridden with "special", so the removal has a
             // specified value to drop. The attribute then exists again with "plain", which is why
             // this case expects a value and not null.
             e->setAttribute(ovrin(u"kind"), ovrin(u"special"));
             e->removeAttribute(ovrin(u"kind"));
         },
         u"kind", u"plain"},
        {"removeAttributeNS",
         [](OvrinElement* e, OvrinDocument*) {
             e->removeAttributeNS(ovrin(u"urn:p"), ovrin(u"q"));
         },
         u"p:q", nullptr},
        {"setAttributeNode of a new attribute",
         [](OvrinElement* e, OvrinDocument* d) {
             // An attribute made by the document has no owner until it is set. No "made" attribute
             // existed, so nothing is replaced and the return value is null, after which the
             // element is the owner.
             OvrinAttr* a = d->createAttribute(ovrin(u"made"));
             a->setValue(ovrin(u"m"));
             EXPECT_EQ(e->setAttributeNode(a), nullptr);
             EXPECT_EQ(a->getOwnerElement(), e);
         },
         u"made", u"m"},
        {"setAttributeNode that replaces",
         [](OvrinElement* e, OvrinDocument* d) {
             // The old node is fetched before the call, so its bridge can be compared with the
             // returned one. A replaced attribute must come back as that same bridge and report no
             // owner, while the new one answers for "id" with "i3".
             OvrinAttr* old = e->getAttributeNode(ovrin(u"id"));
             OvrinAttr* a = d->createAttribute(ovrin(u"id"));
             a->setValue(ovrin(u"i3"));
             EXPECT_EQ(e->setAttributeNode(a), old);
             EXPECT_EQ(old->getOwnerElement(), nullptr);
         },
         u"id", u"i3"},
        {"setAttributeNodeNS",
         [](OvrinElement* e, OvrinDocument* d) {
             OvrinAttr* a = d->createAttributeNS(ovrin(u"urn:p"), ovrin(u"p:q"));
             a->setValue(ovrin(u"w"));
             // The replaced attribute is found by namespace and local name, so the new "p:q" in
             // urn:p displaces the old one whose value was "v".
             OvrinAttr* old = e->getAttributeNodeNS(ovrin(u"urn:p"), ovrin(u"q"));
             EXPECT_EQ(e->setAttributeNodeNS(a), old);
         },
         u"p:q", u"w"},
        {"removeAttributeNode",
         [](OvrinElement* e, OvrinDocument*) {
             // The pointer is used again after the removal: the bridge of a removed attribute must
             // stay readable and must have lost its owner.
             OvrinAttr* id = e->getAttributeNode(ovrin(u"id"));
             EXPECT_EQ(e->removeAttributeNode(id), id);
             EXPECT_EQ(id->getOwnerElement(), nullptr);
         },
         u"id", nullptr},
        {"removeAttributeNode of a default",
         [](OvrinElement* e, OvrinDocument*) {
             OvrinAttr* kind = e->getAttributeNode(ovrin(u"kind"));
             EXPECT_EQ(e->removeAttributeNode(kind), kind);
             // The default comes back as a different node. The removed bridge must not be handed
             // out again for it, though the name and the value "plain" are the same.
             EXPECT_NE(e->getAttributeNode(ovrin(u"kind")), kind);
         },
         u"kind", u"plain"},
    };
    for (Mode mode : allModes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.name);
            // Each case changes the tree, so it needs a document of its own; sharing one would
            // make a result depend on the cases before it.
            BridgedDocument doc(kEveryKind, mode);
            OvrinElement* item = element(doc, u"item");
            // Taken before the change, because a removed attribute must lower the count by exactly
            // one. Replacing and defaulting cases are checked by value instead.
            const unsigned int before = item->getAttributes()->getLength();
            c.change(item, doc.bridge.get());
            // The dumps are compared before the lookups below, so the whole tree is checked as the
            // change left it and not only the one attribute.
            EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
            const OvrinAttr* attribute = item->getAttributeNode(ovrin(c.attribute));
            if (c.value == nullptr) {
                EXPECT_EQ(attribute, nullptr);
                EXPECT_EQ(item->getAttributes()->getLength(), before - 1);
            } else {
                ASSERT_NE(attribute, nullptr);
                EXPECT_EQ(units(attribute->getValue()), c.value);
                EXPECT_EQ(units(item->getAttribute(ovrin(c.attribute))), c.value);
                // An attribute's value is also held by its text child. A bridge that refreshed the
                // value but kept the old child would pass the checks above and fail here.
                ASSERT_NE(attribute->getFirstChild(), nullptr);
                EXPECT_EQ(units(attribute->getFirstChild()->getNodeValue()), c.value);
            }
        }
    }
}

// A refused change comes out as the node interface's code and leaves the
// Brenic tree as it was.
TEST(BrenicElementBridgeTest, RefusedChangesLeaveTheTreeAlone) {
    // Here item is the first "item" element and other is "p:e", which owns the attribute "a" that
    // item must neither take over nor remove.
    struct Case {
        const char* name;
        std::function<void(OvrinElement* item, OvrinElement* other, OvrinDocument*)> change;
        int code;
    };
    const std::vector<Case> cases = {
        {"setAttribute with an invalid name",
         [](OvrinElement* e, OvrinElement*, OvrinDocument*) {
             e->setAttribute(ovrin(u"1bad"), ovrin(u"v"));
         },
         OvrinDOMException::INVALID_CHARACTER_ERR},
        {"setAttributeNS with a prefix and no namespace",
         [](OvrinElement* e, OvrinElement*, OvrinDocument*) {
             // The empty namespace counts as none, and a name such as "p:x" may not carry a prefix
             // without one. The name itself is well formed, so the code is the namespace one and
             // not that for an invalid character.
             e->setAttributeNS(ovrin(u""), ovrin(u"p:x"), ovrin(u"v"));
         },
         OvrinDOMException::NAMESPACE_ERR},
        {"setAttributeNode of an attribute in use elsewhere",
         [](OvrinElement* e, OvrinElement* other, OvrinDocument*) {
             // The attribute still belongs to other. It would have to be removed there before item
             // could take it, so the call is refused and not turned into a move.
             e->setAttributeNode(other->getAttributeNode(ovrin(u"a")));
         },
         OvrinDOMException::INUSE_ATTRIBUTE_ERR},
        {"removeAttributeNode of another element's attribute",
         [](OvrinElement* e, OvrinElement* other, OvrinDocument*) {
             e->removeAttributeNode(other->getAttributeNode(ovrin(u"a")));
         },
         OvrinDOMException::NOT_FOUND_ERR},
        {"setPrefix with an invalid prefix",
         [](OvrinElement*, OvrinElement* other, OvrinDocument*) { other->setPrefix(ovrin(u"1x")); },
         OvrinDOMException::INVALID_CHARACTER_ERR},
        {"setAttribute on a read-only element",
         [](OvrinElement* e, OvrinElement*, OvrinDocument*) {
             // The <b> of "one &parsed; two" stands in the read-only reference.
             OvrinNode* b = e->getFirstChild()->getNextSibling()->getLastChild();
             // The cast is needed because setAttribute belongs to the element interface. Both "x"
             // and "y" are valid, so the refusal can only come from the element being read-only.
             static_cast<OvrinElement*>(b)->setAttribute(ovrin(u"x"), ovrin(u"y"));
         },
         OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR},
    };
    for (Mode mode : allModes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.name);
            BridgedDocument doc(kEveryKind, mode);
            // One dump serves for both comparisons below: the Brenic tree must equal its earlier
            // state, and the bridge must still match that state too.
            const std::string before = dumpBrenic(doc.brenic);
            // The change is wrapped in a callable so that its exception can be turned into a code
            // and compared with the expected one.
            EXPECT_EQ(ovrinCodeOf([&] {
                          c.change(element(doc, u"item"), element(doc, u"p:e"), doc.bridge.get());
                      }),
                      c.code);
            EXPECT_EQ(dumpBrenic(doc.brenic), before);
            EXPECT_EQ(dumpBridge(doc.bridge.get()), before);
        }
    }
}

// Both documents are parsed from the same text in the same mode, and item has an "id" in each, so
// the owning document is the only thing that sets the attribute apart. Both trees are dumped
// before and after, because a half-done move could damage either one.
TEST(BrenicElementBridgeTest, AttributeNodeOfAnotherDocumentIsRefusedBeforeBrenic) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        BridgedDocument other(kEveryKind, mode);
        OvrinAttr* foreign = element(other, u"item")->getAttributeNode(ovrin(u"id"));
        const std::string before = dumpBrenic(doc.brenic);
        const std::string otherBefore = dumpBrenic(other.brenic);
        OvrinElement* item = element(doc, u"item");
        // The list is a temporary that lives until the loop ends, and its callables refer to item
        // and foreign, which outlive it. None of the three may change anything, so they can share
        // one pair of documents.
        for (const auto& change : std::vector<std::function<void()>>{
                 [&] { item->setAttributeNode(foreign); },
                 [&] { item->setAttributeNodeNS(foreign); },
                 [&] { item->removeAttributeNode(foreign); },
             }) {
            EXPECT_EQ(ovrinCodeOf(change), OvrinDOMException::WRONG_DOCUMENT_ERR);
        }
        EXPECT_EQ(dumpBrenic(doc.brenic), before);
        EXPECT_EQ(dumpBrenic(other.brenic), otherBefore);
    }
}

// Works on the three children of the first item, which are text, entity reference and text,
// through append, insert, remove, replace and normalize. The dumps are compared once with the
// mixed children in place and again after merging.
TEST(BrenicElementBridgeTest, ChildOperationsAndNormalizeKeepTheBridgeTrue) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        OvrinDocument* d = doc.bridge.get();
        OvrinElement* item = element(doc, u"item");
        // Kept as an anchor: it is the insertion point for front and, once front is gone, leads to
        // the entity reference as its next sibling.
        OvrinNode* first = item->getFirstChild();
        OvrinNode* added = item->appendChild(d->createTextNode(ovrin(u" three")));
        EXPECT_EQ(item->getLastChild(), added);
        OvrinNode* front = item->insertBefore(d->createElement(ovrin(u"front")), first);
        EXPECT_EQ(item->getFirstChild(), front);
        EXPECT_EQ(dumpBridge(d), dumpBrenic(doc.brenic));

        // Three adjacent texts, then normalize merges them into one.
        item->removeChild(front);
        // The entity reference would keep the texts on its two sides apart. Replacing it with text
        // leaves only text under item, so normalize can join everything.
        item->replaceChild(d->createTextNode(ovrin(u"zero ")), first->getNextSibling());
        item->normalize();
        EXPECT_EQ(dumpBridge(d), dumpBrenic(doc.brenic));
        // The pieces are "one ", "zero ", " two" and " three". The double space is the end of
        // "zero " meeting the start of " two", so merging must neither trim nor collapse white
        // space.
        EXPECT_EQ(units(item->getFirstChild()->getNodeValue()), u"one zero  two three");
        EXPECT_EQ(item->getChildNodes()->getLength(), 1u);
    }
}

// The lists are fetched once and then read again after the tree has grown, so a list that copied
// its members at creation would fail.
TEST(BrenicElementBridgeTest, ElementListsAreLive) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        OvrinElement* root = element(doc, u"root");
        const OvrinNodeList* items = root->getElementsByTagName(ovrin(u"item"));
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->getLength(), 2u);
        EXPECT_EQ(items->item(0), element(doc, u"item", 0));
        EXPECT_EQ(items->item(1), element(doc, u"item", 1));
        const OvrinNodeList* es = root->getElementsByTagNameNS(ovrin(u"urn:p"), ovrin(u"e"));
        ASSERT_NE(es, nullptr);
        ASSERT_EQ(es->getLength(), 1u);
        EXPECT_EQ(es->item(0), element(doc, u"p:e"));
        // Only descendants: the list of the inner <item/> is empty.
        EXPECT_EQ(element(doc, u"p:e")->getElementsByTagName(ovrin(u"p:e"))->getLength(), 0u);

        // Appended as the root's last child, the new element comes after the two existing ones in
        // document order and so takes position 2.
        OvrinNode* added = root->appendChild(doc.bridge->createElement(ovrin(u"item")));
        EXPECT_EQ(items->getLength(), 3u);
        EXPECT_EQ(items->item(2), added);
    }
}

// Indexes exist in the modes other than mapping, and the element and its document must agree on
// that. Comparisons are strict, so equal indexes for neighbours would fail as well.
TEST(BrenicElementBridgeTest, IndexesAreTheDocumentsOrder) {
    for (Mode mode : allModes()) {
        SCOPED_TRACE(modeName(mode));
        BridgedDocument doc(kEveryKind, mode);
        const OvrinElement* root = element(doc, u"root");
        const OvrinElement* item = element(doc, u"item");
        EXPECT_EQ(item->isIndexed(), mode != Mode::mapping);
        EXPECT_EQ(item->isIndexed(), doc.bridge->isIndexed());
        if (mode != Mode::mapping) {
            // The root's one attribute comes right after it, then its children.
            EXPECT_LT(root->getIndex(), root->getAttributes()->item(0)->getIndex());
            EXPECT_LT(root->getAttributes()->item(0)->getIndex(), item->getIndex());
            EXPECT_LT(item->getIndex(), element(doc, u"p:e")->getIndex());
        }
    }
}

// Every kind clones through its navigator with itself and its own Brenic
// node: the clone is a new bridge, of no parent, over a copy of the node.
TEST(BrenicElementBridgeTest, EveryKindClonesItsOwnNode) {
    for (Mode mode : allModes()) {
        BridgedDocument doc(kEveryKind, mode);
        OvrinNode* item = doc.element(u"item");
        OvrinNode* root = doc.element(u"root");
        // The nodes are reached by walking from item and root, so this list depends on the order
        // of nodes in the fixture text; changing that text can put another kind in a slot.
        const std::vector<OvrinNode*> nodes = {
            item,
            item->getFirstChild(),                     // text
            item->getFirstChild()->getNextSibling(),   // entity reference
            root->getFirstChild(),                     // processing instruction
            item->getNextSibling(),                    // comment
            item->getNextSibling()->getNextSibling(),  // CDATA section
        };
        for (bool deep : {false, true}) {
            for (const OvrinNode* node : nodes) {
                SCOPED_TRACE(std::string(modeName(mode)) + " " +
                             std::to_string(node->getNodeType()) + (deep ? " deep" : " shallow"));
                const OvrinNode* clone = node->cloneNode(deep);
                ASSERT_NE(clone, nullptr);
                EXPECT_NE(clone, node);
                EXPECT_EQ(clone->getParentNode(), nullptr);
                EXPECT_EQ(clone->getOwnerDocument(), doc.bridge.get());
                const DOM_Node brenicClone = doc.bridge->mapNode(clone);
                EXPECT_NE(brenicClone, doc.bridge->mapNode(node));
                // The clone hangs in neither document tree, so it is compared directly with the
                // Brenic node that it maps to. Dumping the document alone would not reach it.
                EXPECT_EQ(dumpBridge(clone), dumpBrenic(brenicClone));
                EXPECT_EQ(units(clone->getNodeName()), units(node->getNodeName()));
            }
        }
        // A shallow clone of item has no children, while a deep one has its text, entity reference
        // and text.
        EXPECT_EQ(item->cloneNode(false)->getFirstChild(), nullptr);
        EXPECT_EQ(item->cloneNode(true)->getChildNodes()->getLength(), 3u);
        // After all the cloning, the source document must still match its Brenic tree.
        EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
    }
}

// An element and a text node are asked, so the query is tried on two kinds of bridge. A known
// feature must give true and an unknown one false, which rules out a constant answer.
TEST(BrenicElementBridgeTest, SupportsAsksTheBrenicNode) {
    BridgedDocument doc(kEveryKind, Mode::mapping);
    for (const OvrinNode* node : {doc.element(u"item"), doc.element(u"item")->getFirstChild()}) {
        EXPECT_TRUE(node->supports(ovrin(u"XML"), ovrin(u"2.0")));
        EXPECT_FALSE(node->supports(ovrin(u"nonsense"), ovrin(u"1.0")));
    }
}

}  // namespace
