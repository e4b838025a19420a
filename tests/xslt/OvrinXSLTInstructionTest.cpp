// The instructions that make the result (XSLT 1.0 §7 to §11), each case a
// stylesheet body, a source and the result as the test handler writes it,
// run over sources parsed in build and mapping mode.

#include <gtest/gtest.h>

#include "tests/xslt/support/XSLTTestSupport.hpp"

using namespace xslt_test;

namespace {

const std::vector<Case> s_cases = {
    {"ValueOfSelectsTheStringValue",
     "<xsl:template match='/'><xsl:value-of select='a/b'/>|<xsl:value-of "
     "select='count(//b)'/></xsl:template>",
     "<a><b>x<c>y</c></b><b>z</b></a>", "xy|2"},
    {"TemplatesMatchAndApplyToChildren",
     "<xsl:template match='a'><r><xsl:apply-templates/></r></xsl:template>"
     "<xsl:template match='b'>[<xsl:value-of select='.'/>]</xsl:template>",
     "<a><b>1</b>t<b>2</b></a>", "<r>[1]t[2]</r>"},
    {"LiteralResultElementsTakeAttributeValueTemplates",
     "<xsl:template match='a'><r x='{@v}-{{lit}}' y='{count(*)}'/></xsl:template>",
     "<a v='7'><b/><b/></a>", "<r x=\"7-{lit}\" y=\"2\"/>"},
    {"ForEachSetsPositionAndSize",
     "<xsl:template match='/'><xsl:for-each select='//b'><xsl:value-of select='concat(position(), "
     "\"/\", last(), .)'/>;</xsl:for-each></xsl:template>",
     "<a><b>x</b><b>y</b></a>", "1/2x;2/2y;"},
    {"IfAndChooseTakeTheFirstTrueBranch",
     "<xsl:template match='b'><xsl:if test='. &gt; 1'>big</xsl:if><xsl:choose><xsl:when test='. = "
     "1'>one</xsl:when><xsl:when test='. &gt; "
     "0'>pos</xsl:when><xsl:otherwise>other</xsl:otherwise></xsl:choose>,</xsl:template>",
     "<a><b>1</b><b>2</b><b>0</b></a>", "one,bigpos,other,"},
    {"ElementAndAttributeMakeComputedNames",
     "<xsl:template match='a'><xsl:element name='{@n}'><xsl:attribute name='k'>v<xsl:value-of "
     "select='@n'/></xsl:attribute>t</xsl:element></xsl:template>",
     "<a n='e'/>", "<e k=\"ve\">t</e>"},
    {"ALaterAttributeReplacesAnEarlierOne",
     "<xsl:template match='a'><r x='1'><xsl:attribute "
     "name='x'>2</xsl:attribute></r></xsl:template>",
     "<a/>", "<r x=\"2\"/>"},
    {"CommentAndProcessingInstruction",
     "<xsl:template match='a'><xsl:comment>c<xsl:value-of "
     "select='@v'/></xsl:comment><xsl:processing-instruction "
     "name='p'>d</xsl:processing-instruction></xsl:template>",
     "<a v='1'/>", "<!--c1--><?p d?>"},
    {"CopyMakesAShallowCopyAndCopyOfADeepOne",
     "<xsl:template match='a'><xsl:copy><xsl:copy-of select='b'/></xsl:copy></xsl:template>",
     "<a x='1'><b y='2'>t<c/></b></a>", "<a><b y=\"2\">t<c/></b></a>"},
    {"TheIdentityTransformCopiesEverything",
     "<xsl:template match='@*|node()'><xsl:copy><xsl:apply-templates "
     "select='@*|node()'/></xsl:copy></xsl:template>",
     "<a x='1'><!--c--><b>t</b><?p q?></a>", "<a x=\"1\"><!--c--><b>t</b><?p q?></a>"},
    {"CopyInsideCopyKeepsTheNamespacesInScope",
     "<xsl:template match='*'><xsl:copy><xsl:apply-templates/></xsl:copy></xsl:template>",
     "<a xmlns:p='urn:p' xmlns='urn:d'><b xmlns:q='urn:q' xmlns:p='urn:p2'><c "
     "xmlns=''><d/></c></b><e/></a>",
     "<a xmlns=\"urn:d\" xmlns:p=\"urn:p\"><b xmlns:q=\"urn:q\" xmlns:p=\"urn:p2\"><c "
     "xmlns=\"\"><d/></c></b><e/></a>"},
    {"CopyOfAnElementWhoseParentIsNotCopiedTakesEveryAncestorsNamespaces",
     "<xsl:template match='*'><xsl:copy><xsl:apply-templates/></xsl:copy></xsl:template>"
     "<xsl:template match='*[@skip]'><xsl:apply-templates/></xsl:template>",
     "<a xmlns:p='urn:p'><b skip='1' xmlns:q='urn:q'><c/></b></a>",
     "<a xmlns:p=\"urn:p\"><c xmlns:q=\"urn:q\"/></a>"},
    {"TheContextsNameAndStringValueHoldForEveryKindOfNode",
     "<xsl:template match='/'><xsl:for-each select='//node()|//@*'><xsl:value-of "
     "select='name()'/>,<xsl:value-of select='name( . )'/>=<xsl:value-of select=' . "
     "'/>;</xsl:for-each><xsl:for-each select='a/namespace::*'><xsl:sort select='name(.)' "
     "order='descending'/><xsl:value-of select='name(.)'/>=<xsl:value-of "
     "select='.'/>;</xsl:for-each></xsl:template>",
     "<a x='1' xmlns:p='urn:p'><!--c-->t<?p d?><b>u</b></a>",
     "a,a=tu;x,x=1;,=c;,=t;p,p=d;b,b=u;,=u;xml=http://www.w3.org/XML/1998/namespace;p=urn:p;"},
    {"AVariablesStringIsItsValueWhateverItsType",
     "<xsl:variable name='g' select=\"concat('g', 1)\"/><xsl:template match='a'><xsl:variable "
     "name='s' select='string(b)'/><xsl:variable name='n' select='2 div 4'/><xsl:variable "
     "name='t' select='1 = 1'/><xsl:variable name='ns' select='b'/><xsl:variable "
     "name='f'><i>x</i>y</xsl:variable><xsl:value-of select='$g'/>,<xsl:value-of select=' $s "
     "'/>,<xsl:value-of select='$n'/>,<xsl:value-of select='$t'/>,<xsl:value-of "
     "select='$ns'/>,<xsl:value-of select='$f'/></xsl:template>",
     "<a><b>p</b><b>q</b></a>", "g1,p,0.5,true,p,xy"},
    {"VariablesHoldValuesAndFragments",
     "<xsl:variable name='g' select='2'/><xsl:template match='a'><xsl:variable "
     "name='f'><i>x</i><i>y</i></xsl:variable><xsl:value-of select='$g * 3'/>:<xsl:value-of "
     "select='$f'/>:<xsl:copy-of select='$f'/></xsl:template>",
     "<a/>", "6:xy:<i>x</i><i>y</i>"},
    {"ALocalVariableShadowsAGlobalOnlyWhereItIsInScope",
     "<xsl:variable name='v' select=\"'global'\"/><xsl:template match='a'><xsl:variable name='v' "
     "select=\"'local'\"/><xsl:value-of select='$v'/>,<xsl:call-template "
     "name='t'/></xsl:template><xsl:template name='t'><xsl:value-of select='$v'/></xsl:template>",
     "<a/>", "local,global"},
    {"AVariableMayBeBoundAgainOnceOutOfScope",
     "<xsl:template match='a'><xsl:for-each select='.'><xsl:variable name='v' "
     "select='1'/><xsl:value-of select='$v'/></xsl:for-each><xsl:variable name='v' "
     "select='2'/><xsl:value-of select='$v'/></xsl:template>",
     "<a/>", "12"},
    {"CallTemplatePassesParametersAndDefaultsTheOthers",
     "<xsl:template match='a'><xsl:call-template name='t'><xsl:with-param name='p' "
     "select='1'/></xsl:call-template></xsl:template><xsl:template name='t'><xsl:param name='p' "
     "select='0'/><xsl:param name='q' select='5'/><xsl:value-of select='$p + $q'/></xsl:template>",
     "<a/>", "6"},
    {"RecursiveNamedTemplatesCount",
     "<xsl:template match='/'><xsl:call-template name='n'><xsl:with-param name='i' "
     "select='3'/></xsl:call-template></xsl:template><xsl:template name='n'><xsl:param "
     "name='i'/><xsl:if test='$i &gt; 0'><xsl:value-of select='$i'/><xsl:call-template "
     "name='n'><xsl:with-param name='i' select='$i - "
     "1'/></xsl:call-template></xsl:if></xsl:template>",
     "<a/>", "321"},
    {"ModesSelectTheirOwnTemplates",
     "<xsl:template match='a'><xsl:apply-templates select='b' mode='m'/><xsl:apply-templates "
     "select='b'/></xsl:template><xsl:template match='b' mode='m'>M</xsl:template><xsl:template "
     "match='b'>D</xsl:template>",
     "<a><b/></a>", "MD"},
    {"TextKeepsWhitespaceThatLiteralTextLoses",
     "<xsl:template match='a'> <r> <xsl:text> </xsl:text> </r></xsl:template>", "<a/>", "<r> </r>"},
    {"WhitespaceNextToACDATASectionIsKept",
     "<xsl:template match='a'><r>\n<![CDATA[x]]>\n</r></xsl:template>", "<a/>", "<r>\nx\n</r>"},
    {"DisableOutputEscapingReachesTheHandler",
     "<xsl:template match='a'><xsl:text "
     "disable-output-escaping='yes'>&lt;x&gt;</xsl:text><xsl:value-of select='.'/></xsl:template>",
     "<a>&lt;</a>", "<x>&lt;"},
    {"AttributeSetsAddAttributesBeforeTheElementsOwn",
     "<xsl:attribute-set name='s' use-attribute-sets='t'><xsl:attribute "
     "name='a'>1</xsl:attribute></xsl:attribute-set><xsl:attribute-set name='t'><xsl:attribute "
     "name='b'>2</xsl:attribute></xsl:attribute-set><xsl:template match='a'><r "
     "xsl:use-attribute-sets='s' a='3'/><xsl:element name='e' "
     "use-attribute-sets='s'/></xsl:template>",
     "<a/>", "<r b=\"2\" a=\"3\"/><e b=\"2\" a=\"1\"/>"},
    {"NamespacesOfLiteralElementsAreDeclaredOnce",
     "<xsl:template match='a'><p:r xmlns:p='urn:p'><p:s/></p:r></xsl:template>", "<a/>",
     "<p:r xmlns:p=\"urn:p\"><p:s/></p:r>"},
    {"ExcludedPrefixesAreNotCopied", "<xsl:template match='a'><r/></xsl:template>", "<a/>", "<r/>",
     "xmlns:z='urn:z' exclude-result-prefixes='z'"},
    {"PrefixesInScopeAreCopied", "<xsl:template match='a'><r/></xsl:template>", "<a/>",
     "<r xmlns:z=\"urn:z\"/>", "xmlns:z='urn:z'"},
    {"NamespaceAliasRenamesTheResultNamespace",
     "<xsl:namespace-alias stylesheet-prefix='o' result-prefix='xsl'/><xsl:template "
     "match='a'><o:stylesheet/></xsl:template>",
     "<a/>", "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>",
     "xmlns:o='urn:o'"},
    {"StripSpaceRemovesWhitespaceTextOfTheSource",
     "<xsl:strip-space elements='a'/><xsl:template match='a'><xsl:value-of "
     "select='count(node())'/>:<xsl:apply-templates/></xsl:template>",
     "<a> <b>x</b> </a>", "1:x"},
};

class OvrinXSLTInstructionTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OvrinXSLTInstructionTest, MakesTheExpectedResult) {
    const Case& test = std::get<0>(GetParam());
    EXPECT_EQ(run(std::get<1>(GetParam()), sheet(test.body, test.sheetAttributes), test.source),
              test.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OvrinXSLTInstructionTest, inBothModes(s_cases), modeCaseName);

}  // namespace
