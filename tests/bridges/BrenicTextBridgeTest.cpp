/*
 * Checks the text, CDATA section and comment bridges through the character-data interface they
 * share. A case table is run over the modes and over elements that each hold a single
 * character-data node, so the three kinds must give the same results from the same data. Edits and
 * splits are made through the bridge, then read back and compared with Brenic by dumping both
 * trees. An expected code of 0 means that no exception was thrown.
 */
#include "bridges/BrenicTextBridge.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridges/BrenicCDATASectionBridge.hpp"
#include "bridges/BrenicCommentBridge.hpp"
#include "interface/OvrinCDATASection.hpp"
#include "interface/OvrinComment.hpp"
#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNodeList.hpp"
#include "tests/bridges/support/BrenicNodeBridgeFixture.hpp"

namespace {

using namespace nodebridgetest;

// One text, one CDATA section and one comment, each with the data "abcdef".
const char* const kCharacterData =
    "<r><t>abcdef</t><c><![CDATA[abcdef]]></c><m><!--abcdef--></m><w> \t\r\n</w></r>";

// The character-data child of the element with that tag name.
OvrinCharacterData* dataOf(const BridgedDocument& doc, const char16_t* tagName) {
    // The cast is unchecked: the named element must have a character-data node as its first child,
    // as t, c, m and w in kCharacterData do. With tag names that occur once, the default index 0
    // is enough.
    return static_cast<OvrinCharacterData*>(doc.element(tagName)->getFirstChild());
}

TEST(BrenicTextBridgeTest, TheThreeKindsAreLeaves) {
    struct Case {
        const char16_t* tagName;
        OvrinNode::NodeType type;
        std::u16string name;
    };
    const std::vector<Case> cases = {
        {u"t", OvrinNode::TEXT_NODE, u"#text"},
        {u"c", OvrinNode::CDATA_SECTION_NODE, u"#cdata-section"},
        {u"m", OvrinNode::COMMENT_NODE, u"#comment"},
    };
    for (Mode mode : allModes()) {
        BridgedDocument doc(kCharacterData, mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + " " + std::to_string(c.type));
            OvrinCharacterData* node = dataOf(doc, c.tagName);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getNodeType(), c.type);
            EXPECT_EQ(units(node->getNodeName()), c.name);
            EXPECT_EQ(units(node->getData()), u"abcdef");
            // Compares addresses, not contents: both getters have to return a reference to one and
            // the same string object.
            EXPECT_EQ(&node->getData(), &node->getNodeValue());
            EXPECT_EQ(node->getLength(), 6u);
            EXPECT_EQ(node->getParentNode(), doc.element(c.tagName));
            EXPECT_EQ(node->getChildNodes(), nullptr);
            EXPECT_EQ(node->getFirstChild(), nullptr);
            EXPECT_EQ(node->getLastChild(), nullptr);
            EXPECT_EQ(node->getAttributes(), nullptr);
            EXPECT_FALSE(node->hasChildNodes());
            EXPECT_EQ(node->getOwnerDocument(), doc.bridge.get());
            // Mapping is the one mode in which the bridge is created with its last constructor
            // argument false, and there the nodes must report that they are not indexed.
            EXPECT_EQ(node->isIndexed(), mode != Mode::mapping);
            // Every child operation is refused without looking at its arguments.
            OvrinNode* text = doc.bridge->createTextNode(ovrin(u"x"));
            expectChildOperationsRefused(node, text);
        }
    }
}

// The edits of every kind, each followed by what getData shows; a string
// that substringData returned keeps its units.
TEST(BrenicTextBridgeTest, DataEdits) {
    // data is what the node must hold after the edit, also when the edit is refused; the refused
    // cases therefore repeat "abcdef" and so check that nothing was half done.
    struct Case {
        const char* name;
        std::function<void(OvrinCharacterData*)> edit;
        std::u16string data;
        int code;
    };
    // Offsets count from 0 in the six units of "abcdef". replaceData(2, 3, "Z") takes out "cde"
    // and leaves "ab" + "Z" + "f", while deleteData(4, 100) is cut to the two units that are left
    // and gives "abcd". A count that is too large is fine, but offset 7 lies beyond the length 6
    // and raises INDEX_SIZE_ERR.
    const std::vector<Case> cases = {
        {"appendData", [](OvrinCharacterData* d) { d->appendData(ovrin(u"gh")); }, u"abcdefgh", 0},
        {"appendData keeps a 0 unit",
         [](OvrinCharacterData* d) { d->appendData(ovrin(std::u16string(u"\0g", 2))); },
         std::u16string(u"abcdef\0g", 8), 0},
        {"insertData", [](OvrinCharacterData* d) { d->insertData(1, ovrin(u"XY")); }, u"aXYbcdef",
         0},
        {"deleteData", [](OvrinCharacterData* d) { d->deleteData(1, 2); }, u"adef", 0},
        {"deleteData of more than is left", [](OvrinCharacterData* d) { d->deleteData(4, 100); },
         u"abcd", 0},
        {"replaceData", [](OvrinCharacterData* d) { d->replaceData(2, 3, ovrin(u"Z")); }, u"abZf",
         0},
        {"setNodeValue", [](OvrinCharacterData* d) { d->setNodeValue(ovrin(u"new")); }, u"new", 0},
        {"insertData at an offset past the end",
         [](OvrinCharacterData* d) { d->insertData(7, ovrin(u"x")); }, u"abcdef",
         OvrinDOMException::INDEX_SIZE_ERR},
        {"deleteData at an offset past the end", [](OvrinCharacterData* d) { d->deleteData(7, 1); },
         u"abcdef", OvrinDOMException::INDEX_SIZE_ERR},
        {"replaceData past the end",
         [](OvrinCharacterData* d) { d->replaceData(7, 1, ovrin(u"x")); }, u"abcdef",
         OvrinDOMException::INDEX_SIZE_ERR},
        {"substringData past the end", [](OvrinCharacterData* d) { d->substringData(7, 1); },
         u"abcdef", OvrinDOMException::INDEX_SIZE_ERR},
    };
    for (Mode mode : allModes()) {
        for (const char16_t* tagName : {u"t", u"c", u"m"}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(modeName(mode)) + " <" + static_cast<char>(tagName[0]) +
                             ">: " + c.name);
                // Parsed anew for each case, since the expected data assumes that the edit starts
                // from "abcdef".
                BridgedDocument doc(kCharacterData, mode);
                OvrinCharacterData* node = dataOf(doc, tagName);
                // Taken before the edit and checked after it: units 1 to 3 are "bcd", and the
                // returned string must not follow later changes to the node's data.
                const OvrinDOMString middle = node->substringData(1, 3);
                EXPECT_EQ(ovrinCodeOf([&] { c.edit(node); }), c.code);
                EXPECT_EQ(units(node->getData()), c.data);
                EXPECT_EQ(node->getLength(), c.data.size());
                EXPECT_EQ(units(middle), u"bcd");
                EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
            }
        }
    }
}

// The rest of a split is bridged as a node of the split node's kind: the
// rest of a CDATA section is a CDATA section, in Brenic and in the bridge.
TEST(BrenicTextBridgeTest, SplitTextBridgesTheRestAsItsOwnKind) {
    for (Mode mode : allModes()) {
        // Comments are left out because splitText belongs to OvrinText, and the cast below would
        // be wrong for them.
        for (const char16_t* tagName : {u"t", u"c"}) {
            SCOPED_TRACE(std::string(modeName(mode)) + " <" + static_cast<char>(tagName[0]) + ">");
            BridgedDocument doc(kCharacterData, mode);
            OvrinNode* parent = doc.element(tagName);
            OvrinText* node = static_cast<OvrinText*>(dataOf(doc, tagName));
            // Offset 2 divides "abcdef" into "ab", which stays in node, and "cdef", which goes to
            // the new node right after it.
            OvrinText* rest = node->splitText(2);
            ASSERT_NE(rest, nullptr);
            EXPECT_EQ(rest->getNodeType(), node->getNodeType());
            EXPECT_EQ(units(node->getData()), u"ab");
            EXPECT_EQ(units(rest->getData()), u"cdef");
            // Index 0 is expected although rest is the second child, so this number must not be
            // read as a position among the siblings.
            EXPECT_EQ(rest->getIndex(), 0u);
            // The new node has to be linked from all sides: both siblings, the parent, the last
            // child and the child list. A link left stale by the split would break one of these
            // checks.
            EXPECT_EQ(node->getNextSibling(), rest);
            EXPECT_EQ(rest->getPreviousSibling(), node);
            EXPECT_EQ(rest->getNextSibling(), nullptr);
            EXPECT_EQ(rest->getParentNode(), parent);
            EXPECT_EQ(parent->getLastChild(), rest);
            EXPECT_EQ(parent->getChildNodes()->item(1), rest);
            // Maps back from the bridge to Brenic: the node behind rest must be the one Brenic
            // itself placed after the split node.
            EXPECT_EQ(doc.bridge->mapNode(rest), doc.bridge->mapNode(node).getNextSibling());
            EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));

            // A split past the end is refused and makes nothing.
            const std::string before = dumpBrenic(doc.brenic);
            // rest holds the 4 units "cdef", so offset 5 is past its end.
            EXPECT_EQ(ovrinCodeOf([&] { rest->splitText(5); }), OvrinDOMException::INDEX_SIZE_ERR);
            EXPECT_EQ(rest->getNextSibling(), nullptr);
            EXPECT_EQ(parent->getChildNodes()->getLength(), 2u);
            EXPECT_EQ(dumpBrenic(doc.brenic), before);
        }
    }
}

TEST(BrenicTextBridgeTest, IgnorableWhitespaceIsWhiteSpaceOnly) {
    struct Case {
        std::u16string data;
        bool ignorable;
    };
    // Of the characters tried, space, tab, carriage return and line feed count as white space, as
    // in XML; the no-break space, the vertical tab and the 0 unit do not. Empty data counts as
    // ignorable, since it has no unit that speaks against it. The 0 unit is built with a length
    // because a literal would end before it.
    const std::vector<Case> cases = {
        {u" \t\r\n", true}, {u"", true},    {u"   x", false},
        {u"\u00a0", false}, {u"\v", false}, {std::u16string(1, u'\0'), false},
    };
    BridgedDocument doc(kCharacterData, Mode::mapping);
    // Parsed data is checked here. XML line-end handling turns the \r\n of the source into a
    // single \n, so a carriage return is first tested by the setNodeValue calls below.
    EXPECT_TRUE(static_cast<OvrinText*>(dataOf(doc, u"w"))->isIgnorableWhitespace());
    for (const char16_t* tagName : {u"t", u"c"}) {
        OvrinText* node = static_cast<OvrinText*>(dataOf(doc, tagName));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(&c - cases.data()) + " <" + static_cast<char>(tagName[0]) +
                         ">");
            // Replaces the whole value, so the cases do not affect one another and one document
            // serves them all.
            node->setNodeValue(ovrin(c.data));
            EXPECT_EQ(node->isIgnorableWhitespace(), c.ignorable);
        }
    }
}

}  // namespace
