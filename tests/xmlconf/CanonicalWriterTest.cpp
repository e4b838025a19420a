// The canonical writer on documents built node by node: what each kind of
// node contributes, the escapes, the attribute order and the encoding.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "tools/xmlconf/CanonicalWriter.hpp"

namespace {

// One document to build and the exact text the writer must give for it.
struct WriterCase {
    const char* name;
    // Builds the content of the document `doc` (its children).
    std::function<void(DOM_Document& doc)> build;
    // Compared byte for byte, so characters beyond ASCII are spelled as UTF-8 escapes.
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and prints the case by name, not as raw
// bytes.
void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

// Appends the element at once, so whatever a case adds to the document before this call precedes
// the root, and whatever it adds later follows it.
DOM_Element root(DOM_Document& doc) {
    DOM_Element element = doc.createElement(u"doc");
    doc.appendChild(element);
    return element;
}

class CanonicalWriterCases : public ::testing::TestWithParam<WriterCase> {};

// Each case starts from a new, empty document, so no nodes carry over from one case to the next.
TEST_P(CanonicalWriterCases, WritesTheCanonicalForm) {
    DOM_Document doc = DOM_Document::createDocument();
    GetParam().build(doc);
    EXPECT_EQ(CanonicalWriter::write(doc), GetParam().expected);
}

const WriterCase kCases[] = {
    {"EmptyElementHasBothTags", [](DOM_Document& doc) { root(doc); }, "<doc></doc>"},
    {"AttributesInCodePointOrder",
     [](DOM_Document& doc) {
         // The calls run from last to first of the expected order, so output in the order of
         // insertion would not match.
         DOM_Element e = root(doc);
         // U+10000 is below U+FF21 in UTF-16 units but above it as a code
         // point; canonical order is code point order.
         e.setAttribute(DOMString(u"\U00010000"), DOMString(u"4"));
         // U+FF21 is the single unit FF21, while U+10000 is stored as D800 DC00; comparing units
         // would put U+10000 first, yet it must come last.
         e.setAttribute(DOMString(u"\uFF21"), DOMString(u"3"));
         e.setAttribute(DOMString(u"b"), DOMString(u"2"));
         // Capitals sort before small letters: B is 0x42 and a is 0x61.
         e.setAttribute(DOMString(u"B"), DOMString(u"1"));
         e.setAttribute(DOMString(u"a"), DOMString(u"0"));
     },
     "<doc B=\"1\" a=\"0\" b=\"2\" \xEF\xBC\xA1=\"3\" \xF0\x90\x80\x80=\"4\"></doc>"},
    {"EscapesInAttributeValues",
     [](DOM_Document& doc) {
         // The apostrophe and the plain space stay as they are; tab, line feed and carriage return
         // become decimal character references.
         root(doc).setAttribute(DOMString(u"a"), DOMString(u"&<>\"'\t\n\r x"));
     },
     "<doc a=\"&amp;&lt;&gt;&quot;'&#9;&#10;&#13; x\"></doc>"},
    {"EscapesInText",
     [](DOM_Document& doc) {
         // Text takes the same escapes as attribute values, the double quote included, although a
         // quote has no special meaning there.
         root(doc).appendChild(doc.createTextNode(DOMString(u"a&b<c>d\"e'\tf\ng\rh")));
     },
     "<doc>a&amp;b&lt;c&gt;d&quot;e'&#9;f&#10;g&#13;h</doc>"},
    {"CDATASectionIsEscapedData",
     [](DOM_Document& doc) {
         DOM_Element e = root(doc);
         e.appendChild(doc.createTextNode(DOMString(u"x")));
         // The section leaves no markers and joins the text before it; its closing brackets are
         // ordinary data and need no escape.
         e.appendChild(doc.createCDATASection(DOMString(u"<&>]]")));
     },
     "<doc>x&lt;&amp;&gt;]]</doc>"},
    {"CommentsAreLeftOut",
     [](DOM_Document& doc) {
         // Comments are placed before, inside and after the root, as the document's children and
         // an element's children must both drop them.
         doc.appendChild(doc.createComment(DOMString(u"before")));
         DOM_Element e = root(doc);
         e.appendChild(doc.createComment(DOMString(u"inside")));
         e.appendChild(doc.createTextNode(DOMString(u"t")));
         doc.appendChild(doc.createComment(DOMString(u"after")));
     },
     "<doc>t</doc>"},
    {"ProcessingInstructionsKeepTheirPlaceAndOneSpace",
     [](DOM_Document& doc) {
         // The two spaces inside the data survive; only the gap between target and data is fixed
         // at one space.
         doc.appendChild(doc.createProcessingInstruction(DOMString(u"first"), DOMString(u"a  b")));
         DOM_Element e = root(doc);
         // With no data the space after the target is still written, giving <?empty ?>.
         e.appendChild(doc.createProcessingInstruction(DOMString(u"empty"), DOMString(u"")));
         // Data of a processing instruction is not escaped, so < and & come out bare.
         e.appendChild(doc.createProcessingInstruction(DOMString(u"pi"), DOMString(u"x<&y")));
         doc.appendChild(doc.createProcessingInstruction(DOMString(u"last"), DOMString(u"z")));
     },
     "<?first a  b?><doc><?empty ?><?pi x<&y?></doc><?last z?>"},
    {"NestedElementsCloseInOrder",
     [](DOM_Document& doc) {
         DOM_Element e = root(doc);
         DOM_Element a = doc.createElement(u"a");
         DOM_Element b = doc.createElement(u"b");
         e.appendChild(a);
         a.appendChild(b);
         b.appendChild(doc.createTextNode(DOMString(u"1")));
         // Added after b, so this text must appear once b is closed but before a is: </b>2</a>.
         a.appendChild(doc.createTextNode(DOMString(u"2")));
         e.appendChild(doc.createElement(u"c"));
     },
     "<doc><a><b>1</b>2</a><c></c></doc>"},
    {"NonAsciiTextInUtf8",
     [](DOM_Document& doc) {
         // e-acute, a CJK ideograph and a character beyond the BMP.
         root(doc).appendChild(doc.createTextNode(DOMString(u"\u00E9\u4E2D\U0001D11E")));
     },
     "<doc>\xC3\xA9\xE4\xB8\xAD\xF0\x9D\x84\x9E</doc>"},
};

INSTANTIATE_TEST_SUITE_P(Documents, CanonicalWriterCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WriterCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique within the suite.
                             return std::string(info.param.name);
                         });

// Parsed documents, for what only a parse makes: the notations of the
// document type, written where the document type stands.
struct ParsedCase {
    const char* name;
    const char* xml;
    const char* expected;
};

void PrintTo(const ParsedCase& c, std::ostream* os) {
    *os << c.name;
}

class CanonicalWriterParsed : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(CanonicalWriterParsed, WritesTheNotationsInPlace) {
    DOMParser parser;
    const std::string xml = GetParam().xml;
    MemBufInputSource source(xml, u"notations.xml");
    parser.parse(source);
    // Stops the test here if the parse gave no document, since an empty result would only hide the
    // cause.
    ASSERT_FALSE(parser.getDocument().isNull());
    EXPECT_EQ(CanonicalWriter::write(parser.getDocument()), GetParam().expected);
}

// Public identifiers are normalized: ' p  q ' loses its outer spaces and keeps one inside, giving
// 'p q'. A document type that declares no notation is not written at all, as the last case shows.
const ParsedCase kParsed[] = {
    {"NotationsInNameOrder",
     "<!DOCTYPE doc [<!NOTATION b SYSTEM 's'><!NOTATION a PUBLIC ' p  q '>]><doc/>",
     "<!DOCTYPE doc [\n<!NOTATION a PUBLIC 'p q'>\n<!NOTATION b SYSTEM 's'>\n]>\n<doc></doc>"},
    {"ProcessingInstructionBeforeTheDocumentTypeStaysBefore",
     "<?first x?><!DOCTYPE doc [<!NOTATION n SYSTEM 's'>]><?second y?><doc/>",
     "<?first x?><!DOCTYPE doc [\n<!NOTATION n SYSTEM 's'>\n]>\n<?second y?><doc></doc>"},
    {"CommentBeforeTheDocumentTypeIsLeftOut",
     "<!--c--><!DOCTYPE doc [<!NOTATION n SYSTEM 's'>]><doc/>",
     "<!DOCTYPE doc [\n<!NOTATION n SYSTEM 's'>\n]>\n<doc></doc>"},
    {"NoNotationsNoDocumentType", "<?pi?><!DOCTYPE doc [<!ELEMENT doc EMPTY>]><doc/>",
     "<?pi ?><doc></doc>"},
};

INSTANTIATE_TEST_SUITE_P(Documents, CanonicalWriterParsed, ::testing::ValuesIn(kParsed),
                         [](const ::testing::TestParamInfo<ParsedCase>& info) {
                             return std::string(info.param.name);
                         });

// A default-constructed DOM_Document is a null handle, and writing it gives an empty string.
TEST(CanonicalWriterEdges, NullDocumentGivesNothing) {
    EXPECT_EQ(CanonicalWriter::write(DOM_Document()), "");
}

TEST(CanonicalWriterEdges, UnpairedSurrogateBecomesReplacementCharacter) {
    std::string out;
    // D800 is a high surrogate followed by b, and DC00 a low one with no high one before it. Each
    // is replaced alone, so b must survive.
    const DOMChar units[] = {u'a', 0xD800, u'b', 0xDC00};
    // The length is passed because the array has no terminating zero.
    CanonicalWriter::appendEscaped(out, DOMString(units, 4));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xBD escape.
    EXPECT_EQ(out,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(CanonicalWriterEdges, DeepNestingDoesNotExhaustTheStack) {
    constexpr int kDepth = 100000;
    DOM_Document doc = DOM_Document::createDocument();
    // Built from the innermost element out, so that each insertion is into
    // a parentless element.
    DOM_Element inner = doc.createElement(u"e");
    // Starts at 1 because the innermost element already exists, so 99,999 wraps give 100,000
    // levels.
    for (int i = 1; i < kDepth; ++i) {
        DOM_Element outer = doc.createElement(u"e");
        outer.appendChild(inner);
        inner = outer;
    }
    doc.appendChild(inner);
    const std::string out = CanonicalWriter::write(doc);
    std::string expected;
    for (int i = 0; i < kDepth; ++i) {
        expected += "<e>";
    }
    for (int i = 0; i < kDepth; ++i) {
        expected += "</e>";
    }
    // Both strings hold 700,000 characters: three for each opening tag and four for each closing
    // tag.
    EXPECT_EQ(out, expected);
}

}  // namespace
