// The SAX parser: the events it reports for each kind of markup, with and
// without namespace processing, and its settings.

#include <gtest/gtest.h>

#include "platform/brenic/SAXParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// One row of the table: a document, the namespace setting to parse it with, and the events it must
// give. All rows run through the one test body below, so another kind of markup needs just another
// row.
struct EventCase {
    const char* name;
    const char* xml;
    bool namespaces;
    // The events in order, joined by bars. An attribute is written name="value", followed by a
    // colon and its type when that is not CDATA, and by :default when the value came from the
    // declaration, as in d="dv":default.
    const char* events;
};

// gtest prints a parameter with this operator, so a failure shows the row's name and not the bytes
// of the struct.
std::ostream& operator<<(std::ostream& os, const EventCase& c) {
    return os << c.name;
}

class SaxEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(SaxEvents, ReportsMarkupInDocumentOrder) {
    const EventCase& c = GetParam();
    SAXParser parser;
    parser.setDoNamespaces(c.namespaces);
    EventRecorder recorder;
    RecordingErrorHandler errors;
    parser.setDocumentHandler(&recorder);
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(c.xml);
    parser.parse(source);
    // The message is evaluated only when the expectation fails, which is when problems has an
    // element, so front() is not called on an empty list.
    EXPECT_TRUE(errors.problems.empty()) << errors.problems.front().message;
    EXPECT_EQ(recorder.joined(), c.events);
}

// Two rows need tracing. In AttributeWhitespaceBecomesSpaces the tab, the line feed and the CR LF
// pair each give one space, while &#10; stays a line feed. In EntityInAttributeExpanded, i is
// stored as x&#38;y, because the first &#38; is expanded when the entity is declared, and gives
// x&y when used; o holds a real tab from &#9;, which the attribute turns into a space. With the
// final &amp; the value is x&y z&.
const EventCase kEventCases[] = {
    {"ElementsAndText", "<a>x<b/>y</a>", false,
     "startDocument|start a|text x|start b|end b|text y|end a|endDocument"},
    {"AttributesInOrder", "<a z='1' b=\"2\"/>", false,
     "startDocument|start a z=\"1\" b=\"2\"|end a|endDocument"},
    {"CommentsAreNotReported", "<a><!--c--></a>", false, "startDocument|start a|end a|endDocument"},
    {"ProcessingInstructions", "<?p data here?><a><?q?></a>", false,
     "startDocument|pi p data here|start a|pi q |end a|endDocument"},
    {"CdataAsCharacters", "<a>1<![CDATA[<&>]]>2</a>", false,
     "startDocument|start a|text 1<&>2|end a|endDocument"},
    {"CharacterReferences", "<a>&#65;&#x42;&lt;&amp;&gt;&quot;&apos;</a>", false,
     "startDocument|start a|text AB<&>\"'|end a|endDocument"},
    {"LineEndsNormalised", "<a>1\r\n2\r3\n4</a>", false,
     "startDocument|start a|text 1\n2\n3\n4|end a|endDocument"},
    {"AttributeWhitespaceBecomesSpaces", "<a v='1\t2\n3\r\n4&#10;5'/>", false,
     "startDocument|start a v=\"1 2 3 4\n5\"|end a|endDocument"},
    {"NonCdataAttributeCollapsed",
     "<!DOCTYPE a [<!ATTLIST a t NMTOKENS #IMPLIED c CDATA #IMPLIED>]><a t='  x   y ' c=' p  q '/>",
     false, "startDocument|start a t=\"x y\":NMTOKENS c=\" p  q \"|end a|endDocument"},
    {"NonCdataAttributeCollapsedWithNamespaces",
     "<!DOCTYPE a [<!ATTLIST a t NMTOKENS #IMPLIED>]><a t='  x   y '/>", true,
     "startDocument|start a t=\"x y\":NMTOKENS|end a|endDocument"},
    {"DefaultAttributesFollowGivenOnes",
     "<!DOCTYPE a [<!ATTLIST a d CDATA 'dv' f CDATA #FIXED 'fv' i CDATA #IMPLIED>]><a x='1'/>",
     false, "startDocument|start a x=\"1\" d=\"dv\":default f=\"fv\":default|end a|endDocument"},
    {"DefaultAttributesWithNamespaces", "<!DOCTYPE a [<!ATTLIST a d CDATA 'dv'>]><a x='1'/>", true,
     "startDocument|start a x=\"1\" d=\"dv\":default|end a|endDocument"},
    {"GivenValueOverridesDefault", "<!DOCTYPE a [<!ATTLIST a d CDATA 'dv'>]><a d='mine'/>", false,
     "startDocument|start a d=\"mine\"|end a|endDocument"},
    {"AttributeTypes",
     "<!DOCTYPE a [<!ATTLIST a i ID #IMPLIED r IDREF #IMPLIED e (x|y) #IMPLIED>]>"
     "<a i='k' r='k' e='x'/>",
     false, "startDocument|start a i=\"k\":ID r=\"k\":IDREF e=\"x\":ENUMERATION|end a|endDocument"},
    {"EntityContentExpandedEveryTime", "<!DOCTYPE a [<!ENTITY e '<b>t</b>'>]><a>&e;&e;</a>", false,
     "startDocument|start a|start b|text t|end b|start b|text t|end b|end a|endDocument"},
    {"NestedEntities", "<!DOCTYPE a [<!ENTITY i 'in'><!ENTITY o '[&i;]'>]><a>&o;</a>", false,
     "startDocument|start a|text [in]|end a|endDocument"},
    {"EntityStartingWithAReference",
     "<!DOCTYPE a [<!ENTITY i '<i/>'><!ENTITY o '&i;&i;.'><!ENTITY p '&o;'>]><a>&p;&p;</a>", false,
     "startDocument|start a|start i|end i|start i|end i|text .|start i|end i|start i|end i|text ."
     "|end a|endDocument"},
    {"EntityInAttributeExpanded",
     "<!DOCTYPE a [<!ENTITY i 'x&#38;#38;y'><!ENTITY o '&i;&#9;z'>]><a v='&o;&amp;'/>", false,
     "startDocument|start a v=\"x&y z&\"|end a|endDocument"},
    {"PrefixedNamesAsWrittenWithNamespaces", "<p:a xmlns:p='urn:p' p:x='1'><p:b/></p:a>", true,
     "startDocument|start p:a xmlns:p=\"urn:p\" p:x=\"1\"|start p:b|end p:b|end p:a|endDocument"},
    {"ColonNamesWithoutNamespaces", "<p:a q:x='1' xmlns:z='u'/>", false,
     "startDocument|start p:a q:x=\"1\" xmlns:z=\"u\"|end p:a|endDocument"},
    {"Utf8Content", "<a v='\xC3\xA9'>\xE2\x82\xAC\xF0\x9F\x98\x80</a>", false,
     "startDocument|start a v=\"\xC3\xA9\"|text \xE2\x82\xAC\xF0\x9F\x98\x80|end a|endDocument"},
};

// The row's name ends the test's name, so it must be unique in the table and keep to letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Markup, SaxEvents, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaxLocator, GivesTheEntityAndLineOfEachStartTag) {
    TableResolver resolver(std::vector<TableResolver::Entry>{{"e.ent", "\n\n<inside/>"}});
    SAXParser parser;
    EventRecorder recorder;
    parser.setDocumentHandler(&recorder);
    parser.setEntityResolver(&resolver);
    MemBufInputSource source =
        memory("<!DOCTYPE r [<!ENTITY e SYSTEM 'e.ent'>]>\n<r>\n  <a/>\n\n<b\n x='1'/>&e;</r>",
               u"loc.xml");
    parser.parse(source);
    ASSERT_NE(recorder.locator, nullptr);
    const std::vector<long> lines = [&] {
        std::vector<long> out;
        for (const auto& position : recorder.startPositions) {
            out.push_back(position.first);
        }
        return out;
    }();
    // A start tag counts at the line where it ends, hence 6 for b. A tag from an external entity
    // counts by the entity's own lines, hence the last 3.
    EXPECT_EQ(lines, (std::vector<long>{2, 3, 6, 3}));
    // Nothing declares the content of r, so the white space between its children is plain text.
    // The second pair of line feeds comes from the entity.
    EXPECT_EQ(recorder.joined(),
              "startDocument|start r|text \n  |start a|end a|text \n\n|start b x=\"1\"|end b|"
              "text \n\n|start inside|end inside|end r|endDocument");
}

// Element a is declared to hold only b elements, so white space directly in it is ignorable; b
// holds character data, so its single space stays text.
TEST(SaxSettings, IgnorableWhitespaceIsReportedApart) {
    SAXParser parser;
    EventRecorder recorder;
    parser.setDocumentHandler(&recorder);
    MemBufInputSource source =
        memory("<!DOCTYPE a [<!ELEMENT a (b*)><!ELEMENT b (#PCDATA)>]><a>\n <b> </b>\n</a>");
    parser.parse(source);
    EXPECT_EQ(recorder.joined(),
              "startDocument|start a|ignorable \n |start b|text  |end b|ignorable \n|end a|"
              "endDocument");
}

TEST(SaxSettings, ValidatingParseReportsEveryReferencesContent) {
    // Each pass has its own parser, recorder and handler, and both modes must give the same
    // events.
    for (const bool namespaces : {false, true}) {
        SCOPED_TRACE(namespaces ? "namespaces" : "plain names");
        SAXParser parser;
        parser.setDoValidation(true);
        parser.setDoNamespaces(namespaces);
        EventRecorder recorder;
        RecordingErrorHandler errors;
        parser.setDocumentHandler(&recorder);
        parser.setErrorHandler(&errors);
        // The document obeys its declarations: a may mix text with b, and b is empty. Validation
        // therefore has nothing to report.
        MemBufInputSource source = memory(
            "<!DOCTYPE a [<!ELEMENT a (#PCDATA|b)*><!ELEMENT b EMPTY><!ATTLIST b k CDATA 'd'>"
            "<!ENTITY e 'x<b/>'>]><a>&e;&e;</a>");
        parser.parse(source);
        EXPECT_TRUE(errors.problems.empty());
        // The second reference must give all that the first gave, the defaulted attribute k
        // included.
        EXPECT_EQ(recorder.joined(),
                  "startDocument|start a|text x|start b k=\"d\":default|end b|text x|"
                  "start b k=\"d\":default|end b|end a|endDocument");
    }
}

TEST(SaxSettings, EachParseStartsAFreshDocumentAndResetsErrors) {
    SAXParser parser;
    EventRecorder recorder;
    RecordingErrorHandler errors;
    parser.setDocumentHandler(&recorder);
    parser.setErrorHandler(&errors);
    // The parser, recorder and handler are shared by both parses, so anything left over from the
    // first document would show in the record.
    for (const char* xml : {"<first/>", "<second/>"}) {
        MemBufInputSource source = memory(xml);
        parser.parse(source);
    }
    EXPECT_EQ(recorder.joined(), "startDocument|start second|end second|endDocument");
    // One reset for each parse, though neither document has an error.
    EXPECT_EQ(errors.resets, 2);
}

}  // namespace
