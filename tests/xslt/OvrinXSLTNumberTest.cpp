// Numbering and number formats: xsl:number's levels, count and from, its
// format tokens, letter values and grouping (XSLT 1.0 §7.7), format-number()
// with xsl:decimal-format (§12.3), and xsl:sort (§10).

#include <gtest/gtest.h>

#include "tests/xslt/support/XSLTTestSupport.hpp"

using namespace xslt_test;

namespace {

// Checks numbering, number formatting and sorting with a table of small stylesheets. Each entry
// gives a test name, the body of a stylesheet, a source document and the exact text expected. The
// parameterized test wraps the body with sheet(), runs it in the mode paired with it and compares
// the strings. Many bodies write a comma after each node, so one expected string shows the value
// for every node in order.
const char* const kChapters = "<book><ch><s/><s><p/></s></ch><ch><s><p/><p/></s></ch></book>";

const std::vector<Case> s_cases = {
    {"SingleLevelCountsSiblings",
     "<xsl:template match='/'><xsl:for-each "
     "select='//s'><xsl:number/>,</xsl:for-each></xsl:template>",
     kChapters, "1,2,1,"},
    {"MultipleLevels",
     "<xsl:template match='/'><xsl:for-each select='//p'><xsl:number level='multiple' "
     "count='ch|s|p' format='1.a.i'/>,</xsl:for-each></xsl:template>",
     kChapters, "1.b.i,2.a.i,2.a.ii,"},
    {"AnyLevelCountsAllBefore",
     "<xsl:template match='/'><xsl:for-each select='//p'><xsl:number "
     "level='any'/>,</xsl:for-each></xsl:template>",
     kChapters, "1,2,3,"},
    {"AnyLevelFrom",
     "<xsl:template match='/'><xsl:for-each select='//p'><xsl:number level='any' "
     "from='ch'/>,</xsl:for-each></xsl:template>",
     kChapters, "1,1,2,"},
    {"AnyLevelFromDoesNotCountTheFromNode",
     "<xsl:template match='/'><xsl:for-each select='//s'><xsl:number level='any' count='ch|s' "
     "from='ch'/>,</xsl:for-each></xsl:template>",
     kChapters, "1,2,1,"},
    {"ValueWithFormats",
     "<xsl:template match='/'><xsl:number value='4' format='I'/>,<xsl:number value='1999' "
     "format='i'/>,<xsl:number value='28' format='A'/>,<xsl:number value='3' format='001'/>,"
     "<xsl:number value='2' format='(a)'/></xsl:template>",
     "<a/>", "IV,mcmxcix,AB,003,(b)"},
    {"ValueListSeparators",
     "<xsl:template match='/'><xsl:for-each select='//p'><xsl:number level='multiple' "
     "count='ch|s|p' format='[1-1]'/></xsl:for-each></xsl:template>",
     kChapters, "[1-2-1][2-1-1][2-1-2]"},
    {"Grouping",
     "<xsl:template match='/'><xsl:number value='1234567' grouping-separator=',' "
     "grouping-size='3'/></xsl:template>",
     "<a/>", "1,234,567"},
    {"AlphabeticLetterValue",
     "<xsl:template match='/'><xsl:number value='3' format='i' "
     "letter-value='alphabetic'/></xsl:template>",
     "<a/>", "c"},
    {"RoundsAndFallsBackToStrings",
     "<xsl:template match='/'><xsl:number value='2.5'/>,<xsl:number value='-1'/>,<xsl:number "
     "value='0 div 0'/></xsl:template>",
     "<a/>", "3,-1,NaN"},
    {"FormatNumberPatterns",
     "<xsl:template match='/'><xsl:value-of select=\"format-number(1234.5, '#,##0.00')\"/>|"
     "<xsl:value-of select=\"format-number(0.256, '0.0%')\"/>|<xsl:value-of "
     "select=\"format-number(-3, '0;(0)')\"/>|<xsl:value-of select=\"format-number(-3, "
     "'00')\"/>|<xsl:value-of select=\"format-number(7, '#.##')\"/></xsl:template>",
     "<a/>", "1,234.50|25.6%|(3)|-03|7"},
    {"DecimalFormatSymbols",
     "<xsl:decimal-format name='eu' decimal-separator=',' grouping-separator='.' NaN='nan'/>"
     "<xsl:template match='/'><xsl:value-of select=\"format-number(1234.5, '#.##0,0', "
     "'eu')\"/>|<xsl:value-of select=\"format-number('x', '0', 'eu')\"/></xsl:template>",
     "<a/>", "1.234,5|nan"},
    {"SortAsTextAndNumber",
     "<xsl:template match='/'><xsl:for-each select='//i'><xsl:sort/><xsl:value-of "
     "select='.'/>,</xsl:for-each>|<xsl:for-each select='//i'><xsl:sort "
     "data-type='number'/><xsl:value-of select='.'/>,</xsl:for-each></xsl:template>",
     "<l><i>10</i><i>9</i><i>100</i></l>", "10,100,9,|9,10,100,"},
    {"SortDescendingWithSecondKeyAndStability",
     "<xsl:template match='/'><xsl:apply-templates select='//i'><xsl:sort select='@g' "
     "order='descending'/><xsl:sort select='@n' data-type='number'/></xsl:apply-templates>"
     "</xsl:template><xsl:template match='i'><xsl:value-of select='concat(@g, @n, "
     "position())'/>,</xsl:template>",
     "<l><i g='a' n='2'/><i g='b' n='1'/><i g='a' n='1'/><i g='b' n='1'/></l>", "b11,b12,a13,a24,"},
    {"SortCaseOrder",
     "<xsl:template match='/'><xsl:for-each select='//i'><xsl:sort case-order='lower-first'/>"
     "<xsl:value-of select='.'/>,</xsl:for-each>|<xsl:for-each select='//i'><xsl:sort "
     "case-order='upper-first'/><xsl:value-of select='.'/>,</xsl:for-each></xsl:template>",
     "<l><i>b</i><i>A</i><i>a</i><i>B</i></l>", "a,A,b,B,|A,a,B,b,"},
    {"NaNSortsFirst",
     "<xsl:template match='/'><xsl:for-each select='//i'><xsl:sort data-type='number'/>"
     "<xsl:value-of select='.'/>,</xsl:for-each></xsl:template>",
     "<l><i>2</i><i>x</i><i>1</i></l>", "x,1,2,"},
};

class OvrinXSLTNumberTest : public ::testing::TestWithParam<ModeCase> {};

// A failure names the case and the mode. In the second sort case the last digit of each item is
// position(), which counts in sorted order: b11 is group b, n 1, first place.
TEST_P(OvrinXSLTNumberTest, FormatsAsTheRecommendationSays) {
    const Case& test = std::get<0>(GetParam());
    // Values that cannot be numbered do not fail the run: 2.5 is rounded to 3, while -1 and NaN
    // are written as plain strings.
    EXPECT_EQ(run(std::get<1>(GetParam()), sheet(test.body), test.source), test.expected);
}

// A new table entry is picked up here without further code and runs in both modes, so its name
// must be unique and usable in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, OvrinXSLTNumberTest, inBothModes(s_cases), modeCaseName);

}  // namespace
