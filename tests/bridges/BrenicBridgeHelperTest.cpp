/*
 * These tests call the static functions of BrenicBridgeHelper on Brenic nodes and read the outcome
 * back from those nodes directly, with no bridge in between. One group converts strings and edits
 * nodes that accept the change. The other runs a table of calls that must fail, and checks both
 * the translated exception and that the node is as it was before. Many strings carry zero units,
 * since a conversion that stopped at the first one would lose data without any error.
 */
#include "bridges/BrenicBridgeHelper.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridges/BrenicDOMException.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_EntityReference.hpp"
#include "platform/brenic/MemBufInputSource.hpp"

namespace {

// The length is passed along with the pointer, so zero units inside the string survive. Without it
// the string would end at the first of them.
OvrinDOMString ovrin(const std::u16string& units) {
    return OvrinDOMString(units.data(), static_cast<OvrinDOMString::size_type>(units.size()));
}

// Builds the result from pointer and length for the same reason as ovrin(), so a value cut short
// shows up as a difference.
std::u16string units(const OvrinDOMString& s) {
    return std::u16string(s.c_str(), s.length());
}

struct ConversionCase {
    const char* name;
    std::u16string units;
};

// Length and content are both checked. For `a`, zero, `b` the converted string must have length 3,
// and the surrogate pair followed by `!` must also count as 3 units.
TEST(BrenicBridgeHelperTest, ConversionToBrenicKeepsEveryCodeUnit) {
    const std::vector<ConversionCase> cases = {
        {"empty", u""},
        {"plain", u"name"},
        {"inner zero", std::u16string(u"a\0b", 3)},
        {"leading and trailing zeros", std::u16string(u"\0x\0", 3)},
        {"only a zero", std::u16string(1, u'\0')},
        {"surrogate pair", u"\U0001F600!"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DOMString converted =
            BrenicBridgeHelper::OvrinDOMStringToBrenicDOMString(ovrin(c.units));
        EXPECT_EQ(converted.length(), c.units.size());
        EXPECT_EQ(converted.toU16String(), c.units);
    }
}

// A document whose entity reference holds read-only nodes:
// <r>&e;writable</r>, where &e; holds <p:x xmlns:p="urn:x">ro</p:x><!--c-->.
struct Fixture {
    DOM_Document doc;
    DOM_Element root;
    // Holds 8 units, so offset 9 in the failure table lies beyond the end. Offset 8 would not do
    // for those rows, because the end itself is an accepted position.
    DOM_Text writable;
    DOM_Element readOnlyElement;
    DOM_Text readOnlyText;
    DOM_Comment readOnlyComment;
    // Created by the document but never inserted into the tree.
    DOM_Element namespaced;

    // The parser is local and ends with this constructor, while `doc` and the nodes taken from it
    // are used for as long as the fixture lives.
    Fixture() {
        DOMParser parser;
        parser.setDoNamespaces(true);
        // With expansion off, the entity reference stays in the tree as a node of its own, and the
        // nodes below it are read-only. The steps from the root further down rely on that shape.
        parser.setExpandEntityReferences(false);
        const std::string xml =
            "<!DOCTYPE r [<!ENTITY e '<p:x xmlns:p=\"urn:x\">ro</p:x><!--c-->'>]>"
            "<r>&e;writable</r>";
        MemBufInputSource source(xml, u"helper.xml");
        parser.parse(source);
        doc = parser.getDocument();
        root = DOM_Element(doc.getDocumentElement());
        // The first child of `r` is the reference and its next sibling is the text `writable`.
        // Below the reference come the `p:x` element, with `ro` inside it, and then the comment.
        // Changing the XML means changing these steps too.
        const DOM_Node reference = root.getFirstChild();
        writable = DOM_Text(reference.getNextSibling());
        readOnlyElement = DOM_Element(reference.getFirstChild());
        readOnlyText = DOM_Text(readOnlyElement.getFirstChild());
        readOnlyComment = DOM_Comment(reference.getLastChild());
        // This element can be modified, so the prefix rows that use it fail because of the prefix
        // itself and not because the node is read-only.
        namespaced = doc.createElementNS(DOMString(u"urn:y"), DOMString(u"y:n"));
    }
};

// What a failed call must leave as it was.
struct Snapshot {
    std::u16string name, value, prefix;
    std::vector<std::u16string> childValues;

    // Copies the strings out of the node at once, so later changes to the node do not alter a
    // snapshot already taken.
    explicit Snapshot(const DOM_Node& node)
        : name(node.getNodeName().toU16String()),
          value(node.getNodeValue().toU16String()),
          prefix(node.getPrefix().toU16String()) {
        // Only direct children are recorded, and only by value. A change deeper down, or a child
        // swapped for one of equal value, would not show.
        for (DOM_Node child = node.getFirstChild(); !child.isNull();
             child = child.getNextSibling()) {
            childValues.push_back(child.getNodeValue().toU16String());
        }
    }
    // Comparing the vectors also compares their sizes, so an added or lost child makes two
    // snapshots differ.
    bool operator==(const Snapshot& o) const {
        return name == o.name && value == o.value && prefix == o.prefix &&
               childValues == o.childValues;
    }
};

// One row of the failure table. `node` picks the node to watch and `call` runs the operation on
// the same fixture, so both must refer to the same member of it.
struct FailureCase {
    const char* name;
    std::function<DOM_Node(Fixture&)> node;
    std::function<void(Fixture&)> call;
    OvrinDOMException::ExceptionCode expected;
};

class HelperFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Each row gets its own fixture. The order matters: the snapshot has to be taken before the call,
// or a partial change would go unnoticed.
TEST_P(HelperFailureTest, BrenicFailureArrivesTranslatedAndLeavesTheNodeAlone) {
    const FailureCase& c = GetParam();
    Fixture f;
    const DOM_Node node = c.node(f);
    const Snapshot before(node);
    // Returning normally is a failure too, which is why the line after the call reports one.
    try {
        c.call(f);
        ADD_FAILURE() << "no exception";
    } catch (const BrenicDOMException& caught) {
        EXPECT_EQ(caught.getExceptionCode(), c.expected);
        // The same object is an OvrinDOMException for the node interface.
        const OvrinDOMException& asInterface = caught;
        // Reading the code through the base type must give the same answer, because callers of the
        // node interface know only that type.
        EXPECT_EQ(asInterface.getExceptionCode(), c.expected);
    }
    // A function that changed part of the node and then threw would pass the code checks above and
    // fail here.
    EXPECT_TRUE(Snapshot(node) == before);
}

// It stands at namespace scope so that the lambdas in the table can use it without capturing
// anything.
const OvrinDOMString kText("add");

// Every code each guarded operation can get from the Brenic model. The
// Brenic normalisation reports nothing (read-only subtrees are skipped), so
// it has no row here.
INSTANTIATE_TEST_SUITE_P(
    EveryRaisableCode, HelperFailureTest,
    ::testing::Values(
        FailureCase{"setNodeValueReadOnly", [](Fixture& f) { return DOM_Node(f.readOnlyText); },
                    [](Fixture& f) { BrenicBridgeHelper::setNodeValue(f.readOnlyText, kText); },
                    OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR},
        FailureCase{"setPrefixReadOnly", [](Fixture& f) { return DOM_Node(f.readOnlyElement); },
                    [](Fixture& f) {
                        BrenicBridgeHelper::setPrefix(f.readOnlyElement, OvrinDOMString("q"));
                    },
                    OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR},
        FailureCase{
            "setPrefixInvalidCharacter", [](Fixture& f) { return DOM_Node(f.namespaced); },
            [](Fixture& f) { BrenicBridgeHelper::setPrefix(f.namespaced, OvrinDOMString("1bad")); },
            OvrinDOMException::INVALID_CHARACTER_ERR},
        FailureCase{
            "setPrefixMalformed", [](Fixture& f) { return DOM_Node(f.namespaced); },
            [](Fixture& f) { BrenicBridgeHelper::setPrefix(f.namespaced, OvrinDOMString("a:b")); },
            OvrinDOMException::NAMESPACE_ERR},
        FailureCase{
            "setPrefixXmlWithAnotherNamespace", [](Fixture& f) { return DOM_Node(f.namespaced); },
            [](Fixture& f) { BrenicBridgeHelper::setPrefix(f.namespaced, OvrinDOMString("xml")); },
            OvrinDOMException::NAMESPACE_ERR},
        FailureCase{"substringDataOffsetPastEnd", [](Fixture& f) { return DOM_Node(f.writable); },
                    [](Fixture& f) { BrenicBridgeHelper::substringData(f.writable, 9, 1); },
                    OvrinDOMException::INDEX_SIZE_ERR},
        FailureCase{"appendDataReadOnly", [](Fixture& f) { return DOM_Node(f.readOnlyComment); },
                    [](Fixture& f) { BrenicBridgeHelper::appendData(f.readOnlyComment, kText); },
                    OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR},
        FailureCase{"insertDataOffsetPastEnd", [](Fixture& f) { return DOM_Node(f.writable); },
                    [](Fixture& f) { BrenicBridgeHelper::insertData(f.writable, 9, kText); },
                    OvrinDOMException::INDEX_SIZE_ERR},
        FailureCase{"insertDataReadOnly", [](Fixture& f) { return DOM_Node(f.readOnlyText); },
                    [](Fixture& f) { BrenicBridgeHelper::insertData(f.readOnlyText, 0, kText); },
                    OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR},
        FailureCase{"deleteDataOffsetPastEnd", [](Fixture& f) { return DOM_Node(f.writable); },
                    [](Fixture& f) { BrenicBridgeHelper::deleteData(f.writable, 9, 1); },
                    OvrinDOMException::INDEX_SIZE_ERR},
        FailureCase{"deleteDataReadOnly", [](Fixture& f) { return DOM_Node(f.readOnlyText); },
                    [](Fixture& f) { BrenicBridgeHelper::deleteData(f.readOnlyText, 0, 1); },
                    OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR},
        FailureCase{"replaceDataOffsetPastEnd", [](Fixture& f) { return DOM_Node(f.writable); },
                    [](Fixture& f) { BrenicBridgeHelper::replaceData(f.writable, 9, 1, kText); },
                    OvrinDOMException::INDEX_SIZE_ERR},
        FailureCase{
            "replaceDataReadOnly", [](Fixture& f) { return DOM_Node(f.readOnlyComment); },
            [](Fixture& f) { BrenicBridgeHelper::replaceData(f.readOnlyComment, 0, 1, kText); },
            OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// One edit applied to a text node that begins as `hello`, with the whole text expected afterwards.
struct EditCase {
    const char* name;
    std::function<void(DOM_CharacterData&)> edit;
    std::u16string expected;
};

TEST(BrenicBridgeHelperTest, CharacterDataEditsReachTheBrenicNode) {
    // Two units, the first of them zero. One row captures this string by reference, which works
    // because the cases run before the test returns.
    const std::u16string zeroed(u"\0z", 2);
    // Offsets count from 0 and a count beyond the end is cut to what is there. Deleting 3 units at
    // 1 leaves `h` and `o`; deleting 100 at 2 leaves `he`. Appending the zeroed string gives 5 + 2
    // = 7 units.
    const std::vector<EditCase> cases = {
        {"append",
         [](DOM_CharacterData& n) { BrenicBridgeHelper::appendData(n, OvrinDOMString("!")); },
         u"hello!"},
        {"append with inner zero",
         [&](DOM_CharacterData& n) { BrenicBridgeHelper::appendData(n, ovrin(zeroed)); },
         std::u16string(u"hello\0z", 7)},
        {"insert at start",
         [](DOM_CharacterData& n) { BrenicBridgeHelper::insertData(n, 0, OvrinDOMString(">")); },
         u">hello"},
        {"insert at end",
         [](DOM_CharacterData& n) { BrenicBridgeHelper::insertData(n, 5, OvrinDOMString("<")); },
         u"hello<"},
        {"delete inside", [](DOM_CharacterData& n) { BrenicBridgeHelper::deleteData(n, 1, 3); },
         u"ho"},
        {"delete past end takes the rest",
         [](DOM_CharacterData& n) { BrenicBridgeHelper::deleteData(n, 2, 100); }, u"he"},
        {"replace",
         [](DOM_CharacterData& n) {
             // Takes out the 4 units `ello` from offset 1 and puts `i` in their place, so the text
             // may become shorter than before.
             BrenicBridgeHelper::replaceData(n, 1, 4, OvrinDOMString("i"));
         },
         u"hi"},
        {"replace with empty",
         [](DOM_CharacterData& n) { BrenicBridgeHelper::replaceData(n, 0, 1, OvrinDOMString()); },
         u"ello"},
        {"set value",
         [](DOM_CharacterData& n) { BrenicBridgeHelper::setNodeValue(n, OvrinDOMString("bye")); },
         u"bye"},
        {"set empty value",
         [](DOM_CharacterData& n) { BrenicBridgeHelper::setNodeValue(n, OvrinDOMString()); }, u""},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is made anew for every case, so each edit really begins from `hello`.
        DOM_Document doc = DOM_Document::createDocument();
        DOM_Text text = doc.createTextNode(DOMString(u"hello"));
        c.edit(text);
        // The text is read from the Brenic node itself, so an edit that changed only some copy
        // would fail here.
        EXPECT_EQ(text.getData().toU16String(), c.expected);
    }
}

TEST(BrenicBridgeHelperTest, SubstringDataCopiesTheExactUnits) {
    DOM_Document doc = DOM_Document::createDocument();
    // The units are `a`, `b`, zero, `c`, `d`, at offsets 0 to 4.
    const std::u16string data(u"ab\0cd", 5);
    DOM_Text text = doc.createTextNode(DOMString(data.data(), 5));
    struct Case {
        unsigned int offset, count;
        std::u16string expected;
    };
    // Three units from offset 1 are `b`, zero, `c`, so the zero neither ends the copy nor is
    // skipped. A count of 100 at offset 3 is cut to the two units left.
    const std::vector<Case> cases = {
        {0, 5, data},
        {1, 3, std::u16string(u"b\0c", 3)},
        {2, 1, std::u16string(1, u'\0')},
        {3, 100, u"cd"},
        {5, 1, u""},  // at the end: empty, not an error
    };
    for (const Case& c : cases) {
        const OvrinDOMString part = BrenicBridgeHelper::substringData(text, c.offset, c.count);
        // The message carries offset and count, since the rows have no names to tell them apart.
        EXPECT_EQ(units(part), c.expected) << c.offset << "," << c.count;
    }
}

// All three parts use the same element, so the later ones see it with its changed prefix and
// children.
TEST(BrenicBridgeHelperTest, PrefixNormalizeAndSupports) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element element = doc.createElementNS(DOMString(u"urn:e"), DOMString(u"p:e"));
    BrenicBridgeHelper::setPrefix(element, OvrinDOMString("q"));
    EXPECT_EQ(element.getPrefix().toU16String(), u"q");
    // The node name is made up of prefix and local name, so changing the prefix turns `p:e` into
    // `q:e`.
    EXPECT_EQ(element.getNodeName().toU16String(), u"q:e");

    // Three adjacent text nodes, the middle one empty. Normalising has to drop the empty one and
    // also join its neighbours, so that a single node holding `onetwo` remains.
    element.appendChild(doc.createTextNode(DOMString(u"one")));
    element.appendChild(doc.createTextNode(DOMString(u"")));
    element.appendChild(doc.createTextNode(DOMString(u"two")));
    BrenicBridgeHelper::normalize(element);
    // Checked with an assertion because the next lines call methods on this child.
    ASSERT_FALSE(element.getFirstChild().isNull());
    EXPECT_TRUE(element.getFirstChild().getNextSibling().isNull());
    EXPECT_EQ(element.getFirstChild().getNodeValue().toU16String(), u"onetwo");

    struct Case {
        const char* feature;
        const char* version;
        bool expected;
    };
    // The rows show three rules: the case of the feature name does not matter, an empty version
    // accepts a known feature, and an empty feature name is never supported.
    const std::vector<Case> cases = {
        {"XML", "1.0", true},  {"core", "2.0", true},  {"XML", "", true},
        {"XML", "3.0", false}, {"HTML", "1.0", false}, {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrenicBridgeHelper::supports(element, OvrinDOMString(c.feature),
                                               OvrinDOMString(c.version)),
                  c.expected)
            << c.feature << " " << c.version;
    }
    // Both strings are passed whole: a zero unit inside does not cut them.
    EXPECT_FALSE(BrenicBridgeHelper::supports(element, ovrin(std::u16string(u"XML\0x", 5)),
                                              OvrinDOMString("1.0")));
}

}  // namespace
