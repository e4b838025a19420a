// The functions XSLT adds to XPath (XSLT 1.0 §12), and the stripping of the
// source's whitespace (§3.4), which every expression must see.

#include <gtest/gtest.h>

#include "tests/xslt/support/XSLTTestSupport.hpp"

using namespace xslt_test;

namespace {

const std::vector<Case> s_cases = {
    {"KeyFindsByValueAndByNodeSet",
     "<xsl:key name='k' match='i' use='@g'/><xsl:key name='k' match='j' use='.'/>"
     "<xsl:template match='/'><xsl:value-of select=\"count(key('k', 'a'))\"/>,<xsl:value-of "
     "select=\"count(key('k', //j))\"/>,<xsl:for-each select=\"key('k', 'b')\"><xsl:value-of "
     "select='@n'/></xsl:for-each></xsl:template>",
     "<l><i g='a' n='1'/><i g='b' n='2'/><i g='a' n='3'/><i g='b' n='4'/><j>a</j></l>", "3,3,24"},
    {"KeyWithANodeSetUse",
     "<xsl:key name='t' match='book' use='tag'/><xsl:template match='/'><xsl:value-of "
     "select=\"count(key('t', 'x'))\"/><xsl:value-of select=\"key('t', 'y')/@n\"/>"
     "</xsl:template>",
     "<l><book n='1'><tag>x</tag><tag>y</tag></book><book n='2'><tag>x</tag></book></l>", "21"},
    {"CurrentIsTheNodeOutsideThePredicate",
     "<xsl:template match='/'><xsl:for-each select='//r'><xsl:value-of "
     "select='//d[@k = current()/@ref]'/></xsl:for-each></xsl:template>",
     "<l><d k='1'>one</d><d k='2'>two</d><r ref='2'/><r ref='1'/></l>", "twoone"},
    {"GenerateIdIsOneForOneNodeAndDiffersBetweenNodes",
     "<xsl:template match='/'><xsl:value-of select='generate-id(//i[1]) = generate-id(//i[1])'/>,"
     "<xsl:value-of select='generate-id(//i[1]) = generate-id(//i[2])'/>,<xsl:value-of "
     "select=\"generate-id(//none) = ''\"/></xsl:template>",
     "<l><i/><i/></l>", "true,false,true"},
    {"UnparsedEntityURI",
     "<xsl:template match='/'><xsl:value-of select=\"unparsed-entity-uri('pic')\"/>|<xsl:value-of "
     "select=\"unparsed-entity-uri('none')\"/></xsl:template>",
     "<!DOCTYPE l [<!NOTATION gif SYSTEM 'image/gif'><!ENTITY pic SYSTEM 'pic.gif' NDATA "
     "gif>]><l/>",
     "pic.gif|"},
    {"SystemProperties",
     "<xsl:template match='/'><xsl:value-of select=\"system-property('xsl:version')\"/>|"
     "<xsl:value-of select=\"system-property('xsl:unknown')\"/>|<xsl:value-of "
     "select=\"string-length(system-property('xsl:vendor')) &gt; 0\"/></xsl:template>",
     "<l/>", "1||true"},
    {"StrippingIsSeenByEveryExpression",
     "<xsl:strip-space elements='*'/><xsl:preserve-space elements='keep'/><xsl:template "
     "match='/'><xsl:value-of select='count(//text())'/>,<xsl:value-of select='count(/l/node())'/>,"
     "<xsl:value-of select=\"string-length(/l/keep)\"/>,<xsl:value-of "
     "select=\"string-length(/l/sp)\"/>,<xsl:value-of select='name(/l/node()[2])'/>"
     "</xsl:template>",
     "<l> <a>x</a> <keep> </keep> <sp xml:space='preserve'> </sp> </l>", "3,3,1,1,keep"},
    {"StrippedSourcesKeepIdsAndEntities",
     "<xsl:strip-space elements='l'/><xsl:template match='/'><xsl:value-of "
     "select=\"id('b')/@n\"/>|<xsl:value-of select=\"unparsed-entity-uri('pic')\"/>|"
     "<xsl:value-of select='count(/l/node())'/></xsl:template>",
     "<!DOCTYPE l [<!ATTLIST i id ID #IMPLIED><!NOTATION gif SYSTEM 'image/gif'><!ENTITY pic "
     "SYSTEM 'pic.gif' NDATA gif>]><l> <i id='a' n='1'/> <i id='b' n='2'/> </l>",
     "2|pic.gif|2"},
};

class OvrinXSLTFunctionTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OvrinXSLTFunctionTest, GivesTheRecommendationsValue) {
    const Case& test = std::get<0>(GetParam());
    EXPECT_EQ(run(std::get<1>(GetParam()), sheet(test.body), test.source), test.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OvrinXSLTFunctionTest, inBothModes(s_cases), modeCaseName);

TEST(OvrinXSLTDocumentFunctionTest, ReadsThroughTheLoaderOnceAndWarnsWhenItCannot) {
    Loader loader(Mode::BUILD);
    loader.add("file:///test/data/other.xml", "<o><v>1</v><v>2</v></o>");
    const OvrinDocument* xsl = loader.parse(
        sheet(
            "<xsl:template match='/'><xsl:value-of select=\"sum(document('data/other.xml')//v)\"/>,"
            "<xsl:value-of select=\"count(document('data/other.xml') | "
            "document('data/other.xml'))\"/>,<xsl:value-of "
            "select=\"count(document(//ref))\"/>,<xsl:value-of "
            "select=\"count(document('missing.xml'))\"/></xsl:template>"),
        "file:///test/sheet.xsl");
    const OvrinDocument* source = loader.parse("<l><ref>data/other.xml</ref></l>");
    const OvrinXSLTStylesheet compiled =
        OvrinXSLTStylesheet::compile(*xsl, OvrinDOMString("file:///test/sheet.xsl"), loader);
    StringResult result;
    Messages messages;
    compiled.transform(*source, result, OvrinXSLTParameters(), loader, &messages);
    EXPECT_EQ(result.text, "3,1,1,0");
    EXPECT_EQ(messages.warnings.size(), 1u);
}

}  // namespace
