/*
 * Checks the classes that reach the implementation pointer behind a Brenic handle and rebuild a
 * handle from such a pointer. A node's pointer must be the same whichever handle it is read from,
 * and a rebuilt handle must hold a reference of its own. The remaining tests compare the direct
 * string and attribute getters with the element's and text's known content and with the public
 * attribute map.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridges/BrenicDOM_AttrHack.hpp"
#include "bridges/BrenicDOM_ElementHack.hpp"
#include "bridges/BrenicDOM_NodeHack.hpp"
#include "bridges/BrenicDOM_TextHack.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/internal/AttrImpl.hpp"
#include "platform/brenic/internal/ElementImpl.hpp"
#include "platform/brenic/internal/TextImpl.hpp"

// The access classes must be usable wherever their handles are.
static_assert(sizeof(BrenicDOM_NodeHack) == sizeof(DOM_Node), "same layout as DOM_Node");
// Equal sizes mean that the access classes add no data members. A new member in one of them would
// stop the build here.
static_assert(sizeof(BrenicDOM_AttrHack) == sizeof(DOM_Attr), "same layout as DOM_Attr");
static_assert(sizeof(BrenicDOM_ElementHack) == sizeof(DOM_Element), "same layout as DOM_Element");
static_assert(sizeof(BrenicDOM_TextHack) == sizeof(DOM_Text), "same layout as DOM_Text");

namespace {

// Turns a DOMString into a std::string, so that it can be compared with a literal and printed when
// a check fails.
std::string utf8(const DOMString& s) {
    return s.toUTF8();
}

// Null must survive both directions: a null handle gives a null pointer, and a null pointer gives
// a null handle. Callers can then pass an absent node along without a special case.
TEST(BrenicNodeHackTest, NullHandlesAndNullPointersCorrespond) {
    EXPECT_TRUE(BrenicDOM_NodeHack().isNull());
    EXPECT_TRUE(BrenicDOM_NodeHack(nullptr).isNull());
    EXPECT_EQ(BrenicDOM_NodeHack().getImpl(), nullptr);
    EXPECT_EQ(BrenicDOM_NodeHack::getImpl(DOM_Node()), nullptr);
    EXPECT_TRUE(BrenicDOM_AttrHack().isNull());
    EXPECT_TRUE(BrenicDOM_ElementHack().isNull());
    EXPECT_EQ(BrenicDOM_ElementHack().getImpl(), nullptr);
    EXPECT_EQ(BrenicDOM_ElementHack::getImpl(DOM_Element()), nullptr);
    EXPECT_TRUE(BrenicDOM_TextHack().isNull());
    EXPECT_EQ(BrenicDOM_TextHack().getImpl(), nullptr);
    EXPECT_EQ(BrenicDOM_TextHack::getImpl(DOM_Text()), nullptr);
}

// For each kind of node, the pointer is taken from the handle that created it and from one reached
// by navigation. Equal pointers allow them to serve as keys for nodes.
TEST(BrenicNodeHackTest, PointerIsTheNodesIdentityAndRebuildsAHandleOnIt) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element root = doc.createElement(u"root");
    doc.appendChild(root);
    DOM_Text text = doc.createTextNode(DOMString(u"t"));
    root.appendChild(text);

    // Different handle objects, reached by different routes, on each node.
    struct Route {
        const char* name;
        DOM_Node direct;
        DOM_Node other;
    };
    // For example, the document is reached once as doc and once as the parent of root; the two
    // handles are different objects on one node.
    const std::vector<Route> routes = {
        {"document", doc, root.getParentNode()},
        {"element", root, doc.getFirstChild()},
        {"text", text, root.getFirstChild()},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        NodeImpl* const impl = BrenicDOM_NodeHack::getImpl(route.direct);
        ASSERT_NE(impl, nullptr);
        EXPECT_EQ(BrenicDOM_NodeHack::getImpl(route.other), impl);
        const BrenicDOM_NodeHack rebuilt(impl);
        EXPECT_EQ(rebuilt.getImpl(), impl);
        EXPECT_TRUE(rebuilt == route.direct);
        EXPECT_EQ(rebuilt.getNodeType(), route.direct.getNodeType());
    }
    // Two distinct nodes have distinct pointers.
    EXPECT_NE(BrenicDOM_NodeHack::getImpl(root), BrenicDOM_NodeHack::getImpl(text));
}

TEST(BrenicNodeHackTest, RebuiltHandlesHoldTheirOwnReference) {
    // The original handles live in a block of their own; the handles rebuilt
    // from bare pointers must keep the document alive once those are gone.
    std::unique_ptr<BrenicDOM_NodeHack> node;
    std::unique_ptr<BrenicDOM_AttrHack> attr;
    std::unique_ptr<BrenicDOM_ElementHack> element;
    std::unique_ptr<BrenicDOM_TextHack> text;
    {
        DOM_Document doc = DOM_Document::createDocument();
        DOM_Element originalElement = doc.createElement(u"kept");
        DOM_Attr originalAttr = doc.createAttribute(DOMString(u"a"));
        originalAttr.setValue(DOMString(u"v"));
        DOM_Text originalText = doc.createTextNode(DOMString(u"data"));

        // A bare pointer holds no reference, so it is valid only while some handle keeps the node.
        // The rebuilt handles must therefore be made before this block ends.
        NodeImpl* const nodeImpl = BrenicDOM_NodeHack::getImpl(originalElement);
        ElementImpl* const elementImpl = BrenicDOM_ElementHack::getImpl(originalElement);
        TextImpl* const textImpl = BrenicDOM_TextHack::getImpl(originalText);
        // Converted to the base type, the typed pointer and the general one must be the same
        // address, so a node has one identity whichever class asks for it.
        EXPECT_EQ(static_cast<NodeImpl*>(elementImpl), nodeImpl);
        EXPECT_EQ(static_cast<NodeImpl*>(textImpl), BrenicDOM_NodeHack::getImpl(originalText));

        node.reset(new BrenicDOM_NodeHack(nodeImpl));
        attr.reset(new BrenicDOM_AttrHack(
            static_cast<AttrImpl*>(BrenicDOM_NodeHack::getImpl(originalAttr))));
        // This handle and node refer to the same element, each with its own reference. Releasing
        // node first must leave this one working.
        element.reset(new BrenicDOM_ElementHack(elementImpl));
        text.reset(new BrenicDOM_TextHack(textImpl));
        EXPECT_TRUE(*attr == originalAttr);
        EXPECT_TRUE(*text == originalText);
    }
    // Release the rebuilt handles one by one, reading through the rest.
    EXPECT_EQ(utf8(node->getNodeName()), "kept");
    // Each release could bring down the document if the remaining handles did not hold it. The
    // element comes last, so it is read when nothing else is left.
    node.reset();
    EXPECT_EQ(utf8(attr->getValue()), "v");
    attr.reset();
    EXPECT_EQ(utf8(text->getDataImpl()), "data");
    text.reset();
    EXPECT_EQ(utf8(element->getTagNameImpl()), "kept");
    element.reset();
}

// Builds access handles from ordinary handles, copies them and then reassigns the copies. Copies
// must share the node yet be independent as handles: pointing one elsewhere leaves its source
// where it was.
TEST(BrenicNodeHackTest, CopiesAndBaseHandleConstructorsShareTheNode) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element element = doc.createElement(u"e");
    DOM_Attr attr = doc.createAttribute(DOMString(u"a"));
    DOM_Text text = doc.createTextNode(DOMString(u"t"));

    const BrenicDOM_ElementHack elementHack(element);
    const BrenicDOM_AttrHack attrHack(attr);
    const BrenicDOM_TextHack textHack(text);
    EXPECT_TRUE(elementHack == element);
    EXPECT_TRUE(attrHack == attr);
    EXPECT_TRUE(textHack == text);

    BrenicDOM_ElementHack elementCopy(elementHack);
    BrenicDOM_AttrHack attrCopy(attrHack);
    BrenicDOM_TextHack textCopy(textHack);
    // Built from the bare pointer and not from the handle, so the general class is covered through
    // its pointer constructor.
    BrenicDOM_NodeHack nodeCopy(BrenicDOM_NodeHack::getImpl(element));
    EXPECT_TRUE(elementCopy == element);
    EXPECT_TRUE(attrCopy == attr);
    EXPECT_TRUE(textCopy == text);

    // Assignment moves each copy onto another node; the source stays.
    elementCopy = BrenicDOM_ElementHack();
    attrCopy = BrenicDOM_AttrHack();
    textCopy = BrenicDOM_TextHack();
    nodeCopy = BrenicDOM_NodeHack(BrenicDOM_NodeHack::getImpl(text));
    EXPECT_TRUE(elementCopy.isNull());
    EXPECT_TRUE(attrCopy.isNull());
    EXPECT_TRUE(textCopy.isNull());
    EXPECT_TRUE(nodeCopy == text);
    EXPECT_TRUE(elementHack == element);

    // A handle copied from an access class holds the same node.
    const DOM_Node plain = textHack;
    EXPECT_TRUE(plain == text);
}

TEST(BrenicNodeHackTest, ElementStringGettersGiveTheElementsStrings) {
    DOM_Document doc = DOM_Document::createDocument();
    // The prefixed name gives distinct answers for each part: "p:local" as the name, "p" as prefix
    // and "local" as local name, so a getter that returned the wrong part would show.
    DOM_Element element = doc.createElementNS(DOMString(u"urn:e"), DOMString(u"p:local"));
    element.setAttribute(DOMString(u"plain"), DOMString(u"one"));
    element.setAttributeNS(DOMString(u"urn:a"), DOMString(u"q:attr"), DOMString(u"two"));
    const BrenicDOM_ElementHack hack(element);

    // The getters are stored as callables that refer to hack, which outlives the table, so one
    // loop can run them and name the one that fails.
    struct Getter {
        const char* name;
        std::function<DOMString()> get;
        const char* expected;
    };
    const std::vector<Getter> getters = {
        {"nodeName", [&] { return hack.getNodeNameImpl(); }, "p:local"},
        {"namespaceURI", [&] { return hack.getNamespaceURIImpl(); }, "urn:e"},
        {"localName", [&] { return hack.getLocalNameImpl(); }, "local"},
        {"prefix", [&] { return hack.getPrefixImpl(); }, "p"},
        {"tagName", [&] { return hack.getTagNameImpl(); }, "p:local"},
        {"attribute", [&] { return hack.getAttributeImpl(DOMString(u"plain")); }, "one"},
        {"attributeNS",
         [&] { return hack.getAttributeNSImpl(DOMString(u"urn:a"), DOMString(u"attr")); }, "two"},
        {"missing attribute", [&] { return hack.getAttributeImpl(DOMString(u"none")); }, ""},
    };
    for (const Getter& getter : getters) {
        EXPECT_EQ(utf8(getter.get()), getter.expected) << getter.name;
    }
    // An element has no value.
    EXPECT_TRUE(hack.getNodeValueImpl().isNull());
}

TEST(BrenicNodeHackTest, TextStringGettersGiveTheNodesStrings) {
    DOM_Document doc = DOM_Document::createDocument();
    // The middle 0 is data, not an end mark. The length 3 has to be passed along, because a string
    // read up to its first zero would be only "a".
    const DOMChar units[] = {u'a', 0, u'b'};
    DOM_Text text = doc.createTextNode(DOMString(units, 3));
    DOM_CDATASection cdata = doc.createCDATASection(DOMString(u"<raw>"));

    struct Case {
        const char* name;
        BrenicDOM_TextHack hack;
        const char* nodeName;
        // Held as a counted UTF-16 string, so comparing it covers the unit after the zero; a C
        // string would end too early.
        std::u16string data;
    };
    const std::vector<Case> cases = {
        {"text with an inner zero", BrenicDOM_TextHack(text), "#text", std::u16string(units, 3)},
        {"CDATA section", BrenicDOM_TextHack(cdata), "#cdata-section", u"<raw>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(c.hack.getNodeNameImpl()), c.nodeName);
        EXPECT_EQ(c.hack.getDataImpl().toU16String(), c.data);
        EXPECT_EQ(c.hack.getNodeValueImpl().toU16String(), c.data);
        // Text and CDATA nodes have no namespace, local name or prefix, and the getters must
        // report that as null.
        EXPECT_TRUE(c.hack.getNamespaceURIImpl().isNull());
        EXPECT_TRUE(c.hack.getLocalNameImpl().isNull());
        EXPECT_TRUE(c.hack.getPrefixImpl().isNull());
    }
}

}  // namespace

namespace {

// The attribute read straight from the element is the map's item at every
// index, through sets and removals that reorder the list; past the end, and
// for what is not an element, it is null.
TEST(BrenicNodeHackTest, AttributeImplIsTheMapsItemAtEachIndex) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element element = doc.createElement(u"e");
    doc.appendChild(element);
    const DOM_Text text = doc.createTextNode(u"t");
    element.appendChild(text);

    // Fetches the map anew on each call and compares pointers index by index. The assertion leaves
    // only this lambda when the length is wrong, so the changes after the call still run.
    auto expectItems = [&](unsigned int expectedLength) {
        const DOM_NamedNodeMap attributes = element.getAttributes();
        ASSERT_EQ(attributes.getLength(), expectedLength);
        // The bound is inclusive on purpose: the last round is one past the end, where both sides
        // must be null. With length 0 that is the only round.
        for (unsigned int i = 0; i <= expectedLength; ++i) {
            EXPECT_EQ(BrenicDOM_ElementHack::getAttributeImpl(element, i),
                      BrenicDOM_NodeHack::getImpl(attributes.item(i)))
                << "index " << i << " of " << expectedLength;
        }
    };
    expectItems(0);
    element.setAttribute(u"a", u"1");
    element.setAttribute(u"b", u"2");
    element.setAttribute(u"c", u"3");
    expectItems(3);
    // Removing "a" and setting it again keeps the length at 3 but may change which attribute
    // stands at which index, so this checks order and not just count.
    element.removeAttribute(u"a");
    element.setAttribute(u"a", u"4");
    expectItems(3);
    element.removeAttribute(u"b");
    expectItems(2);

    // A text node, a document and a null handle have no attributes, so the call must give null and
    // not treat them as elements.
    EXPECT_EQ(BrenicDOM_ElementHack::getAttributeImpl(text, 0), nullptr);
    EXPECT_EQ(BrenicDOM_ElementHack::getAttributeImpl(doc, 0), nullptr);
    EXPECT_EQ(BrenicDOM_ElementHack::getAttributeImpl(DOM_Node(), 0), nullptr);
}

}  // namespace
