// Character data: the edits and their offset rules, splitText, and
// normalize over a subtree with attributes.

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

using domtest::codeOf;
using domtest::str;

namespace {

struct EditCase {
    const char* name;
    std::function<void(DOM_CharacterData&)> edit;
    int code;            // 0: the edit succeeds
    const char* result;  // the data afterwards (unchanged when it fails)
};

std::ostream& operator<<(std::ostream& os, const EditCase& c) {
    return os << c.name;
}

class CharacterDataEdit : public ::testing::TestWithParam<std::tuple<short, EditCase>> {};

// codeOf gives 0 when the edit returns and the DOM exception's code when it throws, so one
// comparison covers both outcomes. The data is then checked in either case: a refused edit must
// leave "hello" whole, not half changed.
TEST_P(CharacterDataEdit, GivesDataOrIndexError) {
    DOM_Document doc = DOM_Document::createDocument();
    const EditCase& c = std::get<1>(GetParam());
    DOM_CharacterData node;
    switch (std::get<0>(GetParam())) {
        case DOM_Node::TEXT_NODE:
            node = doc.createTextNode(u"hello");
            break;
        case DOM_Node::CDATA_SECTION_NODE:
            node = doc.createCDATASection(u"hello");
            break;
        default:
            node = doc.createComment(u"hello");
            break;
    }
    // This has to be read before the edit; the last check compares it to show that the edit does
    // not write into units a caller already holds.
    DOMString before = node.getData();
    EXPECT_EQ(codeOf([&] { c.edit(node); }), c.code);
    EXPECT_EQ(str(node.getData()), c.result);
    EXPECT_EQ(node.getLength(), node.getData().length());
    // A string handed out before the edit keeps the old units.
    EXPECT_EQ(str(before), "hello");
}

// "hello" has 5 units, so offset 5 is the last one accepted and 6 is an index error, while a count
// past the end is cut to what is left. In replaceData(3, 9, "p!") the count shrinks to 2, "lo"
// goes, and "hel" plus "p!" gives "help!".
const EditCase kEdits[] = {
    {"AppendData", [](DOM_CharacterData& n) { n.appendData(u"!"); }, 0, "hello!"},
    {"InsertAtStart", [](DOM_CharacterData& n) { n.insertData(0, u">"); }, 0, ">hello"},
    {"InsertAtEnd", [](DOM_CharacterData& n) { n.insertData(5, u"<"); }, 0, "hello<"},
    {"InsertPastEnd", [](DOM_CharacterData& n) { n.insertData(6, u"x"); },
     DOM_DOMException::INDEX_SIZE_ERR, "hello"},
    {"DeleteMiddle", [](DOM_CharacterData& n) { n.deleteData(1, 3); }, 0, "ho"},
    {"DeleteCountPastEndTakesRest", [](DOM_CharacterData& n) { n.deleteData(2, 100); }, 0, "he"},
    {"DeleteAtEndIsNoChange", [](DOM_CharacterData& n) { n.deleteData(5, 1); }, 0, "hello"},
    {"DeleteOffsetPastEnd", [](DOM_CharacterData& n) { n.deleteData(6, 1); },
     DOM_DOMException::INDEX_SIZE_ERR, "hello"},
    {"ReplaceMiddle", [](DOM_CharacterData& n) { n.replaceData(1, 3, u"ipp"); }, 0, "hippo"},
    {"ReplaceCountPastEnd", [](DOM_CharacterData& n) { n.replaceData(3, 9, u"p!"); }, 0, "help!"},
    {"ReplaceOffsetPastEnd", [](DOM_CharacterData& n) { n.replaceData(9, 1, u"x"); },
     DOM_DOMException::INDEX_SIZE_ERR, "hello"},
    {"SetData", [](DOM_CharacterData& n) { n.setData(u"bye"); }, 0, "bye"},
    {"SetNodeValue", [](DOM_CharacterData& n) { n.setNodeValue(u""); }, 0, ""},
    {"SubstringPastEnd", [](DOM_CharacterData& n) { (void)n.substringData(6, 1); },
     DOM_DOMException::INDEX_SIZE_ERR, "hello"},
};

// Combine runs the 14 edits against each of the three node types, 42 tests.
INSTANTIATE_TEST_SUITE_P(Edits, CharacterDataEdit,
                         ::testing::Combine(::testing::Values(DOM_Node::TEXT_NODE,
                                                              DOM_Node::CDATA_SECTION_NODE,
                                                              DOM_Node::COMMENT_NODE),
                                            ::testing::ValuesIn(kEdits)),
                         [](const auto& info) {
                             // An edit's name comes up once per node type and test names must be
                             // unique, so the type's number goes in front, as in "3_AppendData"
                             // for a text node.
                             return std::to_string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST(CharacterDataSubstring, CountPastEndTakesTheRest) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Text t = doc.createTextNode(u"abcdef");
    struct Case {
        unsigned int offset, count;
        const char* expected;
    };
    // Offset 4 with count 100 stops at the end and gives "ef". Offset 6 equals the length, so it
    // is still legal and gives an empty string, not an index error.
    const Case cases[] = {{0, 6, "abcdef"}, {1, 2, "bc"}, {4, 100, "ef"}, {6, 1, ""}, {0, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "," + std::to_string(c.count));
        EXPECT_EQ(str(t.substringData(c.offset, c.count)), c.expected);
    }
}

TEST(CharacterDataReadOnly, EditsOfEntityContentAreRefused) {
    DocumentBuilder b;
    b.startElement("r");
    b.beginEntityReference("e");
    b.text("fixed");
    b.endEntityReference();
    b.endElement();
    DOM_Document doc = b.finish();
    // The path goes from r to the entity reference to the text inside it. That text is read-only
    // because of where it stands.
    DOM_Text t(doc.getDocumentElement().getFirstChild().getFirstChild());
    ASSERT_FALSE(t.isNull());
    // The offsets and counts would all be valid for "fixed", so a refusal here comes from the
    // read-only rule and not from an index check.
    const std::function<void()> edits[] = {
        [&] { t.appendData(u"x"); },   [&] { t.insertData(0, u"x"); },
        [&] { t.deleteData(0, 1); },   [&] { t.replaceData(0, 1, u"x"); },
        [&] { t.setData(u"x"); },      [&] { t.setNodeValue(u"x"); },
        [&] { (void)t.splitText(1); },
    };
    for (const auto& edit : edits) {
        EXPECT_EQ(codeOf(edit), DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
        EXPECT_EQ(str(t.getData()), "fixed");
    }
}

TEST(SplitText, KeepsHeadAndInsertsTailAfter) {
    struct Case {
        unsigned int offset;
        const char* head;
        const char* tail;
        int code;
    };
    // Splitting at 0 or at the length 5 is legal and still makes two nodes, one of them empty; 6
    // is past the end and changes nothing.
    const Case cases[] = {
        {0, "", "split", 0},
        {2, "sp", "lit", 0},
        {5, "split", "", 0},
        {6, "split", "", DOM_DOMException::INDEX_SIZE_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        DOM_Document doc = DOM_Document::createDocument();
        DOM_Element p = doc.createElement(u"p");
        DOM_Text t = doc.createTextNode(u"split");
        p.appendChild(t);
        // The comment gives the tail a wrong place to land: were it appended to p instead of
        // inserted after t, it would follow the comment.
        DOM_Comment after = doc.createComment(u"after");
        p.appendChild(after);
        DOM_Text tail;
        EXPECT_EQ(codeOf([&] { tail = t.splitText(c.offset); }), c.code);
        EXPECT_EQ(str(t.getData()), c.head);
        if (c.code != 0) {
            EXPECT_EQ(domtest::childNames(p), "#text #comment");
            continue;
        }
        EXPECT_EQ(str(tail.getData()), c.tail);
        EXPECT_EQ(t.getNextSibling(), tail);
        EXPECT_EQ(tail.getNextSibling(), after);
        EXPECT_EQ(tail.getParentNode(), p);
    }
}

TEST(SplitText, CDATAGivesCDATAAndDetachedNodeGivesDetachedTail) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_CDATASection c = doc.createCDATASection(u"ab");
    // c was never given a parent, so there is nowhere to insert the tail; it is reachable through
    // the return value and not as c's sibling.
    DOM_Text tail = c.splitText(1);
    EXPECT_EQ(tail.getNodeType(), DOM_Node::CDATA_SECTION_NODE);
    EXPECT_TRUE(tail.getParentNode().isNull());
    EXPECT_TRUE(c.getNextSibling().isNull());
    EXPECT_EQ(str(tail.getData()), "b");
}

TEST(Normalize, MergesAdjacentTextAndDropsEmptyThroughSubtreeAndAttributes) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element root = doc.createElement(u"root");
    doc.appendChild(root);
    root.appendChild(doc.createTextNode(u"a"));
    root.appendChild(doc.createTextNode(u""));
    root.appendChild(doc.createTextNode(u"b"));
    DOM_Element inner = doc.createElement(u"inner");
    root.appendChild(inner);
    inner.appendChild(doc.createTextNode(u""));
    // A CDATA section ends a run of text: "c" stays apart from "d", which merges with "e" into
    // "de".
    inner.appendChild(doc.createCDATASection(u"c"));
    inner.appendChild(doc.createTextNode(u"d"));
    inner.appendChild(doc.createTextNode(u"e"));
    root.appendChild(doc.createTextNode(u"f"));
    DOM_Attr attr = doc.createAttribute(u"at");
    // Two text children hold the attribute value "xy" in pieces; normalize on root has to reach
    // them through inner's attributes.
    attr.appendChild(doc.createTextNode(u"x"));
    attr.appendChild(doc.createTextNode(u"y"));
    inner.setAttributeNode(attr);

    DOM_Node first = root.getFirstChild();
    root.normalize();
    EXPECT_EQ(domtest::dump(root), "<root>ab<inner at=\"xy\">[c]de</inner>f</root>");
    // dump prints adjacent text nodes without a gap, so the child names are what prove that the
    // pieces became one node.
    EXPECT_EQ(domtest::childNames(root), "#text inner #text");
    EXPECT_EQ(domtest::childNames(inner), "#cdata-section #text");
    EXPECT_EQ(domtest::childNames(attr), "#text");
    EXPECT_EQ(root.getFirstChild(), first);  // the first of a run keeps the merged data
    // Normal form is a fixed point.
    std::string once = domtest::dump(root);
    root.normalize();
    EXPECT_EQ(domtest::dump(root), once);
}

TEST(Normalize, LeavesReadOnlyContentAlone) {
    DocumentBuilder b;
    b.startElement("r");
    b.text("x");
    b.beginEntityReference("e");
    b.text("p");
    b.cdata("c");
    b.endEntityReference();
    b.endElement();
    DOM_Document doc = b.finish();
    DOM_Element r = doc.getDocumentElement();
    DOM_Node ref = r.getLastChild();
    // Kept to show by identity that the reference's own text is neither replaced nor rebuilt.
    DOM_Node refText = ref.getFirstChild();
    // These two are writable and adjacent, so they merge; "x" does not join them because the
    // reference stands between.
    r.appendChild(doc.createTextNode(u"y"));
    r.appendChild(doc.createTextNode(u"z"));
    doc.normalize();
    EXPECT_EQ(domtest::dump(r), "<r>x&e{p[c]}yz</r>");
    EXPECT_EQ(domtest::childNames(r), "#text e #text");
    EXPECT_EQ(ref.getFirstChild(), refText);
}

}  // namespace
