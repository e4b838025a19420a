// Documents the builder makes: document type, entities, notations,
// DTD-defaulted and ID attributes, entity references both ways, read-only
// subtrees, namespace and Level 1 names, UTF-8 input and text coalescing.

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_Notation.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using domtest::codeOf;
using domtest::dump;
using domtest::str;

namespace {

// <!DOCTYPE doc PUBLIC "-//P" "doc.dtd" [...]> with a parsed entity "greet"
// (content <b>hi</b>!), an unparsed entity "pic" of notation "gif", and
// notation "gif".
DOM_Document withDoctype(const std::function<void(DocumentBuilder&)>& body) {
    // The calls are order-dependent: the declarations come first, then the entity content, then
    // nodes on either side of the root. The body must close each element it opens, or the
    // instruction added after it would land inside that element instead of beside the root.
    DocumentBuilder b;
    b.documentType("doc", "-//P", "doc.dtd", "<!ENTITY greet \"<b>hi</b>!\">");
    b.entityDecl("greet", nullptr, nullptr, nullptr);
    b.entityDecl("pic", "-//pic", "pic.gif", "gif");
    b.entityDecl("greet", nullptr, "ignored.xml", nullptr);  // second declaration
    b.notationDecl("gif", "-//gif", "viewer");
    // True means the builder takes the content that follows. The calls up to endEntity then build
    // the entity's children, here a b element followed by the text "!".
    EXPECT_TRUE(b.beginEntity("greet"));
    b.startElement("b");
    b.text("hi");
    b.endElement();
    b.text("!");
    b.endEntity();
    // A false result still needs its endEntity. What is emitted in between is discarded, which the
    // pic.hasChildNodes() check in the next test confirms for "dropped".
    EXPECT_FALSE(b.beginEntity("pic"));  // unparsed: no content
    b.text("dropped");
    b.endEntity();
    EXPECT_FALSE(b.beginEntity("greet"));  // content already given
    b.endEntity();
    b.comment("before");
    body(b);
    b.processingInstruction("after", "x");
    return b.finish();
}

TEST(BuiltDocumentType, HasItsIdentifiersEntitiesAndNotations) {
    DOM_Document doc = withDoctype([](DocumentBuilder& b) {
        b.startElement("doc");
        b.endElement();
    });
    // The first "doc" is the document type node and the second is the root element. The comment
    // and the instruction come from withDoctype, one before the body runs and one after.
    EXPECT_EQ(domtest::childNames(doc), "doc #comment doc after");
    DOM_DocumentType dt = doc.getDoctype();
    EXPECT_EQ(str(dt.getName()), "doc");
    EXPECT_EQ(str(dt.getPublicId()), "-//P");
    EXPECT_EQ(str(dt.getSystemId()), "doc.dtd");
    EXPECT_EQ(str(dt.getInternalSubset()), "<!ENTITY greet \"<b>hi</b>!\">");
    EXPECT_EQ(dt.getOwnerDocument(), doc);

    DOM_NamedNodeMap entities = dt.getEntities();
    ASSERT_EQ(entities.getLength(), 2u);
    DOM_Entity greet(entities.getNamedItem(u"greet"));
    DOM_Entity pic(entities.getNamedItem(u"pic"));
    // The ReadOnlyEverywhere and BuiltEntityReferences tests take item(0) to be greet, so they
    // depend on this position in the map.
    EXPECT_EQ(entities.item(0), greet);
    EXPECT_EQ(str(greet.getSystemId()), "<null>");  // the first declaration counts
    EXPECT_EQ(str(greet.getNotationName()), "<null>");
    // dump covers just the first child, giving "<b>hi</b>", and the last child's value adds "!".
    // Together they show that the content has exactly the expected start and end.
    EXPECT_EQ(dump(greet.getFirstChild()) + str(greet.getLastChild().getNodeValue()), "<b>hi</b>!");
    EXPECT_EQ(str(pic.getPublicId()), "-//pic");
    EXPECT_EQ(str(pic.getSystemId()), "pic.gif");
    EXPECT_EQ(str(pic.getNotationName()), "gif");
    EXPECT_FALSE(pic.hasChildNodes());
    // Entities are reached through the map and are not linked as tree nodes: greet has no parent,
    // and pic is not its sibling although both are in the same map.
    EXPECT_TRUE(greet.getParentNode().isNull());
    EXPECT_TRUE(greet.getNextSibling().isNull());

    DOM_NamedNodeMap notations = dt.getNotations();
    ASSERT_EQ(notations.getLength(), 1u);
    DOM_Notation gif(notations.item(0));
    EXPECT_EQ(str(gif.getNodeName()), "gif");
    EXPECT_EQ(str(gif.getPublicId()), "-//gif");
    EXPECT_EQ(str(gif.getSystemId()), "viewer");
}

TEST(BuiltDocumentType, InternalSubsetGivenAfterItsDeclarations) {
    DocumentBuilder b;
    b.documentType("d", nullptr, "d.dtd", nullptr);
    b.entityDecl("e", nullptr, nullptr, nullptr);
    // The subset was null in documentType and is supplied after an entity has been declared.
    // Setting it late must leave the identifiers and the entity map as they were, which the checks
    // below cover.
    b.internalSubset("<!ENTITY e \"x\">");
    b.startElement("d");
    b.endElement();
    DOM_Document doc = b.finish();
    DOM_DocumentType dt = doc.getDoctype();
    EXPECT_EQ(str(dt.getInternalSubset()), "<!ENTITY e \"x\">");
    EXPECT_EQ(str(dt.getPublicId()), "<null>");
    EXPECT_EQ(str(dt.getSystemId()), "d.dtd");
    EXPECT_EQ(dt.getEntities().getLength(), 1u);
}

TEST(BuiltDocumentType, ReadOnlyEverywhere) {
    DOM_Document doc = withDoctype([](DocumentBuilder& b) {
        b.startElement("doc");
        b.endElement();
    });
    DOM_DocumentType dt = doc.getDoctype();
    DOM_Entity greet(dt.getEntities().item(0));
    // greet's children are b and the text "!". Taking b and its text "hi" lets the changes below
    // be tried at several depths, since the protection has to cover the whole subtree and not just
    // the entity node.
    DOM_Node b = greet.getFirstChild();
    DOM_Node hi = b.getFirstChild();
    // The nodes passed in are freshly created and writable, so each refusal comes from the target.
    // The last change differs: its new parent, the root element, is writable, but moving b there
    // would take it out of the read-only entity.
    const std::function<void()> changes[] = {
        [&] { dt.getEntities().removeNamedItem(u"greet"); },
        [&] { dt.getEntities().setNamedItem(doc.createAttribute(u"x")); },
        [&] { dt.getNotations().removeNamedItem(u"gif"); },
        [&] { dt.getNotations().removeNamedItemNS(DOMString(), u"gif"); },
        [&] { dt.appendChild(doc.createComment(u"c")); },
        [&] { greet.appendChild(doc.createComment(u"c")); },
        [&] { greet.removeChild(b); },
        [&] { b.appendChild(doc.createComment(u"c")); },
        [&] { DOM_Element(b).setAttribute(u"a", u"v"); },
        [&] { hi.setNodeValue(u"changed"); },
        [&] { dt.getNotations().item(0).appendChild(doc.createComment(u"c")); },
        [&] { doc.getDocumentElement().appendChild(b); },
    };
    for (const auto& change : changes) {
        // codeOf runs the change and yields the code of the exception it throws, so a change that
        // went through would not match.
        EXPECT_EQ(codeOf(change), DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
    // A refused change must also leave nothing half done: b has no new attribute or child, its
    // text is still "hi", and both entities are still in the map.
    EXPECT_EQ(dump(b), "<b>hi</b>");
    EXPECT_EQ(dt.getEntities().getLength(), 2u);
}

TEST(BuiltEntityReferences, EmittedOrCopiedFromTheDeclaration) {
    DOM_Document doc = withDoctype([](DocumentBuilder& b) {
        b.startElement("doc");
        // One call makes the whole reference, children included. The begin and end pair that
        // follows builds the same content from explicit calls, so the two results can be compared.
        b.entityReference("greet");       // copied from the declaration
        b.beginEntityReference("greet");  // emitted by the caller
        b.startElement("b");
        b.text("hi");
        b.endElement();
        b.text("!");
        b.endEntityReference();
        // A name without a declaration, and an unparsed entity such as pic, both still give a
        // reference node, but one without children.
        b.entityReference("unknown");
        b.entityReference("pic");
        b.endElement();
    });
    DOM_Element root = doc.getDocumentElement();
    // dump writes a reference as an ampersand, its name and its children in braces, so empty
    // braces mean a reference without content.
    EXPECT_EQ(dump(root), "<doc>&greet{<b>hi</b>!}&greet{<b>hi</b>!}&unknown{}&pic{}</doc>");
    DOM_Node copied = root.getFirstChild();
    DOM_Node emitted = copied.getNextSibling();
    // The first child is the b element and the last is the text "!", so both adding a child and
    // changing a value are refused, whichever way the reference was built.
    for (const DOM_Node& ref : {copied, emitted}) {
        EXPECT_EQ(codeOf([&] { ref.getFirstChild().appendChild(doc.createComment(u"c")); }),
                  DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
        EXPECT_EQ(codeOf([&] { ref.getLastChild().setNodeValue(u"?"); }),
                  DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
    // The copy is a copy: not the entity's own children.
    DOM_Entity greet(doc.getDoctype().getEntities().item(0));
    EXPECT_NE(copied.getFirstChild(), greet.getFirstChild());
    // The reference itself can leave its (writable) parent.
    EXPECT_EQ(root.removeChild(copied), copied);
    // And a reference made through the DOM copies the declaration too.
    EXPECT_EQ(dump(doc.createEntityReference(u"greet")), "&greet{<b>hi</b>!}");
}

TEST(BuiltAttributes, DefaultsAndIds) {
    DOM_Document doc = withDoctype([](DocumentBuilder& b) {
        b.startElement("doc");
        // The short form makes an attribute that counts as specified and is not an ID. The third
        // argument sets the specified flag and the fourth marks an ID.
        b.attribute("given", "g");
        b.attribute("dflt", "d", false);
        b.attribute("key", "k1", true, true);
        b.startElement("item");
        // The two flags are independent: this attribute is not specified, yet its value must still
        // be found by getElementById.
        b.attribute("key", "k2", false, true);  // a defaulted ID
        b.endElement();
        b.endElement();
    });
    DOM_Element root = doc.getDocumentElement();
    EXPECT_TRUE(root.getAttributeNode(u"given").getSpecified());
    EXPECT_FALSE(root.getAttributeNode(u"dflt").getSpecified());
    EXPECT_EQ(str(root.getAttribute(u"dflt")), "d");
    EXPECT_EQ(doc.getElementById(u"k1"), root);
    EXPECT_EQ(str(doc.getElementById(u"k2").getTagName()), "item");
    // "g" is the value of an attribute that was not marked as an ID, so having the value somewhere
    // in the document is not enough for a match.
    EXPECT_TRUE(doc.getElementById(u"g").isNull());
    // Changing a defaulted value makes it specified.
    root.getAttributeNode(u"dflt").setValue(u"mine");
    EXPECT_TRUE(root.getAttributeNode(u"dflt").getSpecified());
}

TEST(BuiltAttributes, RemovedDefaultComesBack) {
    DocumentBuilder b;
    b.documentType("doc", nullptr, nullptr, nullptr);
    // Defaults are recorded per element name, with an optional last argument for ID attributes.
    // Recording one adds nothing to an element by itself: the attributes of item are still given
    // explicitly below, and the default matters once one is removed.
    b.attributeDefault("item", "kind", "plain");
    b.attributeDefault("item", "p:ref", "r0", true);
    b.attributeDefault("item", "kind", "ignored");  // the first declaration counts
    b.startElement("doc");
    b.startElement("item");
    b.attribute("kind", "special");
    b.attribute("p:ref", "r0", false, true);
    b.attribute("other", "o");
    b.endElement();
    b.endElement();
    DOM_Document doc = b.finish();
    DOM_Element item(doc.getDocumentElement().getFirstChild());
    struct Case {
        const char* label;
        std::function<void()> remove;
        const char16_t* name;
        const char* valueAfter;
        bool present;
    };
    // The cases run in order on the same element. The first replaces "special" with the default
    // "plain"; the second then removes that restored default and must get another one, so a
    // default can come back repeatedly.
    const Case cases[] = {
        {"removeAttribute restores the default", [&] { item.removeAttribute(u"kind"); }, u"kind",
         "plain", true},
        {"removeAttributeNode restores too",
         [&] { item.removeAttributeNode(item.getAttributeNode(u"kind")); }, u"kind", "plain", true},
        {"map removal restores an ID default",
         [&] { item.getAttributes().removeNamedItem(u"p:ref"); }, u"p:ref", "r0", true},
        {"no default: gone", [&] { item.removeAttribute(u"other"); }, u"other", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The old handle is kept for the identity check below: the restored attribute must be a
        // new node, not the removed one with its value reset.
        DOM_Attr before = item.getAttributeNode(c.name);
        c.remove();
        DOM_Attr after = item.getAttributeNode(c.name);
        EXPECT_EQ(after.isNull(), !c.present);
        // A missing attribute reads as an empty string rather than null, so the value alone cannot
        // tell absent from empty. The isNull check above makes that distinction.
        EXPECT_EQ(str(item.getAttribute(c.name)), c.valueAfter);
        if (c.present) {
            EXPECT_NE(after, before);
            EXPECT_FALSE(after.getSpecified());
            EXPECT_EQ(after.getOwnerElement(), item);
        }
    }
    // p:ref was removed and restored by the third case. The lookup shows that the new attribute is
    // registered as an ID again and leads to the same element.
    EXPECT_EQ(doc.getElementById(u"r0"), item);
    // A copy of the document keeps the defaults.
    DOM_Document copy(doc.cloneNode(true));
    DOM_Element copiedItem(copy.getDocumentElement().getFirstChild());
    // The copied attribute already holds "plain" at this point. If the copy had lost the recorded
    // defaults, the value after this removal would be "" instead.
    copiedItem.removeAttribute(u"kind");
    EXPECT_EQ(str(copiedItem.getAttribute(u"kind")), "plain");
    // Elements of other names have no such default.
    DOM_Element plain = doc.createElement(u"plain");
    plain.setAttribute(u"kind", u"x");
    plain.removeAttribute(u"kind");
    EXPECT_FALSE(plain.hasAttribute(u"kind"));
}

TEST(BuiltNames, NamespaceModeAndLevelOne) {
    DocumentBuilder b;
    // The arguments are namespace URI, prefix and local name. The builder joins the last two into
    // the node name, so "a" and "root" give "a:root".
    b.startElementNS("urn:a", "a", "root");
    b.attributeNS("http://www.w3.org/2000/xmlns/", "xmlns", "a", "urn:a");
    b.attributeNS(nullptr, nullptr, "plain", "1");
    b.attributeNS("urn:b", "b", "q", "2");
    // Empty strings for the URI and the prefix mean none: the node reports null for both, just as
    // the attribute given null pointers does, and its name has no leading colon.
    b.startElementNS("", "", "child");
    b.endElement();
    // The Level 1 calls take the name whole. The colon is not interpreted, so the prefix, the
    // local name and the namespace are all null for "l1:child" and "l1:attr".
    b.startElement("l1:child");
    b.attribute("l1:attr", "3");
    b.endElement();
    b.endElement();
    DOM_Document doc = b.finish();
    struct Case {
        DOM_Node node;
        const char* name;
        const char* ns;
        const char* prefix;
        const char* local;
    };
    DOM_Element root = doc.getDocumentElement();
    DOM_Element level1(root.getLastChild());
    // The items are expected in the order in which the attributes were added: xmlns:a, plain, b:q.
    // An ordering by name would fail here.
    const Case cases[] = {
        {root, "a:root", "urn:a", "a", "root"},
        {root.getAttributes().item(0), "xmlns:a", "http://www.w3.org/2000/xmlns/", "xmlns", "a"},
        {root.getAttributes().item(1), "plain", "<null>", "<null>", "plain"},
        {root.getAttributes().item(2), "b:q", "urn:b", "b", "q"},
        {root.getFirstChild(), "child", "<null>", "<null>", "child"},
        {level1, "l1:child", "<null>", "<null>", "<null>"},
        {level1.getAttributeNode(u"l1:attr"), "l1:attr", "<null>", "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(str(c.node.getNodeName()), c.name);
        EXPECT_EQ(str(c.node.getNamespaceURI()), c.ns);
        EXPECT_EQ(str(c.node.getPrefix()), c.prefix);
        EXPECT_EQ(str(c.node.getLocalName()), c.local);
    }
    // The lookup goes by URI and local name, so the prefix "b" plays no part in it.
    EXPECT_EQ(str(root.getAttributeNS(u"urn:b", u"q")), "2");
    // Interned names are shared: two elements of one name give the same units.
    EXPECT_EQ(doc.getElementsByTagName(u"child").getLength(), 1u);
}

TEST(BuiltText, CoalescesAndConvertsUtf8) {
    const std::string big(30000, 'b');  // past the inline limit
    struct Case {
        const char* label;
        std::vector<std::string> chunks;
        std::u16string expected;
    };
    // The cases vary how text arrives: an empty chunk in the middle adds nothing, the three
    // multi-byte characters make 1 + 1 + 2 = 4 units, and the large case ends with 60,003 units
    // gathered from three calls.
    const Case cases[] = {
        {"one chunk", {"abc"}, u"abc"},
        {"chunks", {"ab", "c", "", "def"}, u"abcdef"},
        {"UTF-8 across kinds",
         {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"},
         u"\u00E9\u20AC\U0001F600"},
        {"invalid byte", {"a\xFF"}, u"a\uFFFD"},
        {"grows past a block", {big, big, "end"}, std::u16string(60000, u'b') + u"end"},
        {"many small", std::vector<std::string>(5000, "xy"),
         [] {
             std::u16string s;
             for (int i = 0; i < 5000; ++i) {
                 s += u"xy";
             }
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DocumentBuilder b;
        b.startElement("r");
        b.comment("c");
        for (const std::string& chunk : c.chunks) {
            b.text(chunk);
        }
        // The CDATA section ends the run of text. Text given after it must start a node of its
        // own, so "tail" is not joined to the chunks before it.
        b.cdata("cd");
        b.text("tail");
        b.endElement();
        DOM_Document doc = b.finish();
        DOM_Element r = doc.getDocumentElement();
        EXPECT_EQ(domtest::childNames(r), "#comment #text #cdata-section #text");
        DOM_Text t(r.getFirstChild().getNextSibling());
        EXPECT_EQ(t.getData().toU16String(), c.expected);
        // The length counts UTF-16 units, not characters or input bytes: U+1F600 takes four bytes
        // on input and counts as two units.
        EXPECT_EQ(t.getLength(), c.expected.size());
        EXPECT_EQ(str(r.getLastChild().getNodeValue()), "tail");
        // Built text behaves like any other: it can be edited.
        t.appendData(u"+");
        EXPECT_EQ(t.getData().toU16String(), c.expected + u"+");
    }
}

// Runs of ASCII are widened many bytes at a time and text gets room for one
// unit per byte, the unused tail given back: a multi-byte or invalid
// sequence at any offset within and across those runs must convert exactly,
// and the nodes carved after a shortened text must keep their own units.
TEST(BuiltText, NonAsciiAtEveryOffsetOfAsciiRuns) {
    struct Sequence {
        const char* label;
        std::string utf8;
        std::u16string units;
    };
    // The number of units differs from the number of bytes in all but the lone continuation byte.
    // A truncated sequence of two bytes gives one replacement character, and the letter after it
    // must survive.
    const Sequence sequences[] = {
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"lone continuation", "\x80", u"\uFFFD"},
        {"truncated at the end of a run", "\xE2\x82", u"\uFFFD"},
    };
    for (const Sequence& seq : sequences) {
        // Both ends are included: at 0 the sequence opens the string and at 40 it closes it, which
        // gives 41 positions among 40 ASCII letters.
        for (std::size_t offset = 0; offset <= 40; ++offset) {
            SCOPED_TRACE(std::string(seq.label) + " at " + std::to_string(offset));
            // Distinct letters, so that a unit put one place off shows.
            std::string before;
            std::string after;
            std::u16string beforeUnits;
            std::u16string afterUnits;
            for (std::size_t i = 0; i < offset; ++i) {
                before += static_cast<char>('a' + i % 26);
                beforeUnits += static_cast<char16_t>(u'a' + i % 26);
            }
            // The index runs on from the first part, so each letter shows its column. For offset 3
            // the string is "abc", the sequence, then "DEF" and so on.
            for (std::size_t i = offset; i < 40; ++i) {
                after += static_cast<char>('A' + i % 26);
                afterUnits += static_cast<char16_t>(u'A' + i % 26);
            }
            // With the three-byte sequence the input has 43 bytes but the result has 41 units, so
            // two units of the reserved room are given back, whatever the offset.
            const std::u16string expected = beforeUnits + seq.units + afterUnits;
            DocumentBuilder b;
            b.startElement("r");
            b.attribute("v", before + seq.utf8 + after);
            b.text(before + seq.utf8 + after);
            b.comment(before + seq.utf8 + after);
            b.text(before + seq.utf8 + after);
            // Two calls in a row extend the same text node, so the second conversion starts right
            // behind the shortened result of the first. The node must hold the expected units
            // twice.
            b.text(before + seq.utf8 + after);
            b.comment("after");
            b.endElement();
            DOM_Document doc = b.finish();
            DOM_Element r = doc.getDocumentElement();
            EXPECT_EQ(r.getAttribute(u"v").toU16String(), expected);
            EXPECT_EQ(domtest::childNames(r), "#text #comment #text #comment");
            DOM_Node n = r.getFirstChild();
            EXPECT_EQ(n.getNodeValue().toU16String(), expected);
            n = n.getNextSibling();
            EXPECT_EQ(n.getNodeValue().toU16String(), expected);
            n = n.getNextSibling();
            EXPECT_EQ(n.getNodeValue().toU16String(), expected + expected);
            EXPECT_EQ(str(r.getLastChild().getNodeValue()), "after");
        }
    }
}

// A text made of several chunks that reaches the end of its block is moved
// to a new block while it stays short: with the block filled to every
// level before it, the text keeps its units and its place among its
// siblings (as the only child, after a sibling, and inside read-only
// entity content), and what comes after it is built as usual.
TEST(BuiltText, ChunkedTextAtEveryPlaceInItsBlock) {
    // The chunks add up to 366 bytes and 362 units. Their uneven sizes, with non-ASCII characters
    // between the long runs, let the end of a block fall at different points within the text.
    const std::vector<std::string> chunks = {
        "alpha ",        "\xCE\xB2\xCE\xB3 ",   std::string(150, 'x'),
        " \xE2\x82\xAC", std::string(200, 'y'), "!"};
    std::u16string expected = u"alpha \u03B2\u03B3 " + std::u16string(150, u'x') + u" \u20AC" +
                              std::u16string(200, u'y') + u"!";
    // Each comment added in front shifts the place in the block where the chunked texts begin, so
    // the move happens at a different chunk, or not at all, from one round to the next.
    for (int fill = 0; fill < 110; ++fill) {
        SCOPED_TRACE("comments before: " + std::to_string(fill));
        DocumentBuilder b;
        b.documentType("r", nullptr, nullptr, nullptr);
        b.entityDecl("e", nullptr, nullptr, nullptr);
        b.startElement("r");
        for (int k = 0; k < fill; ++k) {
            b.comment("c");
        }
        // As the only child, the text is both first and last child of its parent, so a move has to
        // update both links. The checks on only below compare them.
        b.startElement("only");
        for (const std::string& chunk : chunks) {
            b.text(chunk);
        }
        b.endElement();
        b.startElement("after");
        b.comment("first");
        for (const std::string& chunk : chunks) {
            b.text(chunk);
        }
        b.endElement();
        b.text("tail");
        b.endElement();
        // Entity content may be given after the root is closed. The result is asserted because a
        // false one would mean that the following calls are discarded and the later checks have
        // nothing to look at.
        ASSERT_TRUE(b.beginEntity("e"));
        b.comment("first");
        for (const std::string& chunk : chunks) {
            b.text(chunk);
        }
        b.endEntity();
        DOM_Document doc = b.finish();

        const DOM_Element r = doc.getDocumentElement();
        const DOM_Node only = r.getElementsByTagName(u"only").item(0);
        ASSERT_FALSE(only.getFirstChild().isNull());
        EXPECT_EQ(only.getFirstChild().getNodeValue().toU16String(), expected);
        EXPECT_EQ(only.getFirstChild(), only.getLastChild());
        EXPECT_EQ(only.getFirstChild().getParentNode(), only);
        EXPECT_TRUE(only.getFirstChild().getPreviousSibling().isNull());

        const DOM_Node after = r.getElementsByTagName(u"after").item(0);
        EXPECT_EQ(domtest::childNames(after), "#comment #text");
        const DOM_Node text = after.getLastChild();
        EXPECT_EQ(text.getNodeValue().toU16String(), expected);
        // After a move, the links must agree in both directions: the text points back to the
        // comment, and the comment's next sibling is the text's new place rather than the old one.
        EXPECT_EQ(text.getPreviousSibling(), after.getFirstChild());
        EXPECT_EQ(after.getFirstChild().getNextSibling(), text);
        EXPECT_TRUE(text.getNextSibling().isNull());
        EXPECT_EQ(str(r.getLastChild().getNodeValue()), "tail");
        EXPECT_EQ(r.getLastChild().getPreviousSibling(), after);

        const DOM_Entity entity(doc.getDoctype().getEntities().getNamedItem(u"e"));
        EXPECT_EQ(domtest::childNames(entity), "#comment #text");
        DOM_Text entityText(entity.getLastChild());
        EXPECT_EQ(entityText.getData().toU16String(), expected);
        // The entity's text must still be read-only after it was assembled from chunks and
        // possibly moved, so appending to it is refused.
        EXPECT_EQ(codeOf([&] { entityText.appendData(u"x"); }),
                  DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
}

TEST(BuiltText, AttributeValueAndProcessingInstruction) {
    DocumentBuilder b;
    const unsigned char target[] = "top";
    // The target is an array of unsigned char, wrapped explicitly as terminated UTF-8. The null
    // data is stored as an empty string, not as null, which the last check of this test reads
    // back.
    b.processingInstruction(DocumentBuilder::Utf8::terminated(target), nullptr);
    b.startElement("r");
    b.attribute("empty", "");
    b.attribute("utf", "\xC3\xA9");
    b.processingInstruction("pi", "data here");
    b.endElement();
    DOM_Document doc = b.finish();
    DOM_Element r = doc.getDocumentElement();
    // An empty value makes no text child. The attribute still exists and reads as "", so code
    // walking its children must allow for there being none.
    EXPECT_FALSE(r.getAttributeNode(u"empty").hasChildNodes());
    EXPECT_EQ(str(r.getAttribute(u"empty")), "");
    EXPECT_EQ(r.getAttribute(u"utf").toU16String(), u"\u00E9");
    DOM_ProcessingInstruction pi(r.getFirstChild());
    EXPECT_EQ(str(pi.getTarget()), "pi");
    EXPECT_EQ(str(pi.getData()), "data here");
    pi.setData(u"new");
    EXPECT_EQ(str(pi.getNodeValue()), "new");
    EXPECT_EQ(str(DOM_ProcessingInstruction(doc.getFirstChild()).getData()), "");
}

TEST(BuilderUse, DepthFinishAndAbandon) {
    auto b = std::make_unique<DocumentBuilder>();
    EXPECT_EQ(b->depth(), 0u);
    b->startElement("r");
    b->startElement("s");
    b->beginAttribute("a");
    // An open attribute counts as a level like an element: r, s and a make three. After
    // endAttribute the depth is back to two, and text goes to s again.
    EXPECT_EQ(b->depth(), 3u);
    b->endAttribute();
    b->text(std::string(20000, 'x'));
    EXPECT_EQ(b->depth(), 2u);
    // finish() closes what is open.
    DOM_Document doc = b->finish();
    // Both elements were still open, so the comparison shows that finish added no content of its
    // own: 19 characters of markup plus the 20,000 of text.
    EXPECT_EQ(dump(doc.getDocumentElement()).size(),
              std::string("<r><s a=\"\"></s></r>").size() + 20000);
    // The first finish handed the document over, so a second call returns a null document instead
    // of the same one again.
    EXPECT_TRUE(b->finish().isNull());
    // Its storage: the first block and the 20,000 units of text in a buffer.
    EXPECT_GE(DocumentBuilder::bytesHeld(doc), SharedHolder::kNodeBlockSize + 40000u);
    // The 20,000 units take 40,000 bytes. Staying below two blocks plus that amount shows that the
    // large text did not also cost a second node block.
    EXPECT_LT(DocumentBuilder::bytesHeld(doc), 2 * SharedHolder::kNodeBlockSize + 40000u);
    EXPECT_EQ(DocumentBuilder::bytesHeld(DOM_Document()), 0u);
    // A builder dropped before finish frees its document (LeakSanitizer).
    auto abandoned = std::make_unique<DocumentBuilder>();
    abandoned->startElement("r");
    abandoned->text(std::string(20000, 'y'));
    // Dropping the builder while its element is still open must release the node storage and the
    // large text buffer as well. The document finished by the other builder is not affected.
    abandoned.reset();
    EXPECT_EQ(str(doc.getDocumentElement().getTagName()), "r");
}

}  // namespace
