// The canonical form written through the node interface: for parsed
// documents of every kind of content, the form of a bridge document (built
// at once or mapped as it is walked) is byte for byte the form that the
// direct writer gives for the Brenic document beneath.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "interface/OvrinDocument.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "tools/xmlconf/CanonicalWriter.hpp"
#include "tools/xmlconf/NodeCanonicalWriter.hpp"

namespace {

struct FormCase {
    const char* name;
    const char* xml;
    // The form both writers must give; checked against the direct writer
    // too, so that a fault shared by both cannot pass.
    const char* expected;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

std::string directForm(const std::string& xml) {
    MemBufInputSource source(xml, u"form.xml");
    DOMParser parser;
    parser.setDoNamespaces(true);
    parser.parse(source);
    return CanonicalWriter::write(parser.getDocument());
}

std::string bridgeForm(const std::string& xml, bool buildBridge) {
    MemBufInputSource source(xml, u"form.xml");
    BrenicParserLiaison liaison;
    liaison.setBuildBridgeNodes(buildBridge);
    return NodeCanonicalWriter::write(liaison.parseXMLStream(source, OvrinDOMString()));
}

class NodeCanonicalWriterForms
    : public ::testing::TestWithParam<std::tuple<FormCase, bool /* build */>> {};

TEST_P(NodeCanonicalWriterForms, MatchesTheDirectForm) {
    const FormCase& c = std::get<0>(GetParam());
    EXPECT_EQ(directForm(c.xml), c.expected);
    EXPECT_EQ(bridgeForm(c.xml, std::get<1>(GetParam())), c.expected);
}

const FormCase kForms[] = {
    {"AttributesSortedAndEscaped", "<d b='2' a='&lt;&amp;&quot;&#9;&#10;' B='0'/>",
     "<d B=\"0\" a=\"&lt;&amp;&quot;&#9;&#10;\" b=\"2\"></d>"},
    {"DefaultedAttributesIncluded",
     "<!DOCTYPE d [<!ATTLIST d def CDATA 'x' fixed CDATA #FIXED 'y'>]><d a='1'/>",
     "<d a=\"1\" def=\"x\" fixed=\"y\"></d>"},
    {"TextCDATAAndCommentsAndPIs",
     "<?first  a?><!--c--><d>t&amp;<![CDATA[<x>]]><!--in--><?pi?></d><?last z?>",
     "<?first a?><d>t&amp;&lt;x&gt;<?pi ?></d><?last z?>"},
    {"EntityReferencesByTheirContent",
     "<!DOCTYPE d [<!ENTITY e 'one<b>two</b>'><!ENTITY f '&e;!'>]><d>[&f;]</d>",
     "<d>[one<b>two</b>!]</d>"},
    {"NotationsFirstInNameOrder",
     "<!DOCTYPE d [<!NOTATION z SYSTEM 'zs'><!NOTATION a PUBLIC ' p  q '>"
     "<!NOTATION m PUBLIC 'mp' 'ms'>]><d/>",
     "<!DOCTYPE d [\n<!NOTATION a PUBLIC 'p q'>\n<!NOTATION m PUBLIC 'mp' 'ms'>\n"
     "<!NOTATION z SYSTEM 'zs'>\n]>\n<d></d>"},
    // The notations stand where the document type does: after a processing
    // instruction that comes before it, before one that follows it.
    {"NotationsWhereTheDocumentTypeStands",
     "<?before x?><!--c--><!DOCTYPE d [<!NOTATION n SYSTEM 's'>]><?after y?><d/>",
     "<?before x?><!DOCTYPE d [\n<!NOTATION n SYSTEM 's'>\n]>\n<?after y?><d></d>"},
    {"NestingAndNonAscii", "<d><a><b>\xC3\xA9</b>\xF0\x9D\x84\x9E</a><c/></d>",
     "<d><a><b>\xC3\xA9</b>\xF0\x9D\x84\x9E</a><c></c></d>"},
    {"NamespacedNamesAsWritten", "<p:d xmlns:p='urn:p' p:a='1'><p:e/></p:d>",
     "<p:d p:a=\"1\" xmlns:p=\"urn:p\"><p:e></p:e></p:d>"},
};

INSTANTIATE_TEST_SUITE_P(
    Documents, NodeCanonicalWriterForms,
    ::testing::Combine(::testing::ValuesIn(kForms), ::testing::Bool()),
    [](const ::testing::TestParamInfo<NodeCanonicalWriterForms::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_Build" : "_Mapping");
    });

TEST(NodeCanonicalWriterEdges, NullDocumentGivesNothing) {
    EXPECT_EQ(NodeCanonicalWriter::write(nullptr), "");
}

TEST(NodeCanonicalWriterEdges, DeepNestingDoesNotExhaustTheStack) {
    constexpr int kDepth = 50000;
    std::string xml;
    for (int i = 0; i < kDepth; ++i) {
        xml += "<e>";
    }
    for (int i = 0; i < kDepth; ++i) {
        xml += "</e>";
    }
    // Written with both tags, the form of nested empty elements is the
    // document itself.
    EXPECT_EQ(bridgeForm(xml, false), xml);
}

}  // namespace
