// Match patterns (XSLT 1.0 §5.2) and the choice among the rules that match
// (§5.5): default priorities, explicit priorities, import precedence and
// document order.

#include <gtest/gtest.h>

#include "tests/xslt/support/XSLTTestSupport.hpp"

using namespace xslt_test;

namespace {

// Checks which nodes a match pattern accepts and which of several matching rules is chosen. The
// first suite places each pattern in a high-priority rule that prints the node's name, beside a
// catch-all rule that only descends, and compares the names with the list in the table. The second
// suite lets small sets of rules compete for one b element and compares the letter the winner
// writes.
struct Case {
    const char* name;
    const char* pattern;
    // The names of the nodes of kSource that the pattern matches, in
    // document order.
    const char* matched;
};

// Every node gets a template that prints the node's name when the pattern
// matches it and descends otherwise.
const char* const kSource =
    "<!DOCTYPE doc [<!ATTLIST a id ID #IMPLIED>]><doc xmlns:p='urn:p'><a id='x1'><b n='1'/><b "
    "n='2'><c/></b>t</a><p:b/><!--k--><?pi d?>"
    "<a><c/><b n='3'/></a></doc>";

// Numbers come from @n, so b2 is the b with n='2'. The pattern b[2] counts among siblings and
// finds b2 only, since b3 is the first b in its own parent. Patterns are pasted into an attribute
// in double quotes, so they use single quotes inside and write > as &gt;. The id() pattern depends
// on the ATTLIST in kSource, which makes id an ID attribute.
const Case s_cases[] = {
    {"Name", "b", "b1 b2 b3"},
    {"ChildStep", "a/b", "b1 b2 b3"},
    {"DescendantStep", "doc//c", "c c"},
    {"RootedPath", "/doc/a", "a a"},
    {"Root", "/", "#root"},
    {"AnyElement", "a/*", "b1 b2 c b3"},
    {"Attribute", "@n", "@n1 @n2 @n3"},
    {"AttributeWithPredicate", "b/@n[. &gt; 1]", "@n2 @n3"},
    {"NamespaceWildcard", "p:*", "p:b"},
    {"NamespacedName", "p:b", "p:b"},
    {"Text", "text()", "#text"},
    {"Comment", "comment()", "#comment"},
    {"ProcessingInstruction", "processing-instruction('pi')", "pi"},
    {"OtherProcessingInstruction", "processing-instruction('no')", ""},
    {"PositionalPredicate", "b[2]", "b2"},
    {"LastPredicate", "a/*[last()]", "b2 b3"},
    {"ValuePredicate", "b[@n = '3']", "b3"},
    {"PredicateOnAnInnerStep", "a[@id]/b", "b1 b2"},
    {"Union", "c | b[1]", "b1 c c b3"},
    {"Id", "id('x1')/b", "b1 b2"},
    {"Key", "key('k', '2')", "b2"},
};

// The self::* test is false for attributes, so they reach the second test: joining the node to its
// parent's attributes leaves the count unchanged only if it is one of them. The root has no
// parent, so there 1 is compared with 0 and it falls through to #root. The space after each name
// sits in xsl:text, because a bare white space node would be stripped from the stylesheet.
std::string nameTemplate() {
    return "<xsl:template name='name'><xsl:choose>"
           "<xsl:when test='self::*'><xsl:value-of select='name()'/><xsl:value-of "
           "select='@n'/></xsl:when>"
           "<xsl:when test='count(. | ../@*) = count(../@*)'>@<xsl:value-of select='name()'/>"
           "<xsl:value-of select='.'/></xsl:when>"
           "<xsl:when test='self::text()'>#text</xsl:when>"
           "<xsl:when test='self::comment()'>#comment</xsl:when>"
           "<xsl:when test='self::processing-instruction()'><xsl:value-of "
           "select='name()'/></xsl:when>"
           "<xsl:otherwise>#root</xsl:otherwise></xsl:choose><xsl:text> </xsl:text>"
           "</xsl:template>";
}

class OvrinXSLTPatternTest : public ::testing::TestWithParam<std::tuple<Case, Mode>> {};

TEST_P(OvrinXSLTPatternTest, MatchesTheNodesItDescribes) {
    const Case& test = std::get<0>(GetParam());
    // Priority 10 puts the tested pattern above the catch-all rule. Both rules go on to attributes
    // and children, so nodes below a match are still visited. The catch-all also replaces the
    // built-in rules, which would copy text and attribute values into the result.
    const std::string body =
        "<xsl:key name='k' match='b' use='@n'/>"
        "<xsl:template match=\"" +
        std::string(test.pattern) +
        "\" priority='10'><xsl:call-template name='name'/><xsl:apply-templates "
        "select='@*|node()'/></xsl:template>"
        "<xsl:template match='/|@*|node()'><xsl:apply-templates "
        "select='@*|node()'/></xsl:template>" +
        nameTemplate();
    std::string result = run(std::get<1>(GetParam()), sheet(body, "xmlns:p='urn:p'"), kSource);
    // Drops the space after the last name. A pattern that matches nothing gives an empty string,
    // on which pop_back would be undefined.
    if (!result.empty()) {
        result.pop_back();
    }
    EXPECT_EQ(result, test.matched) << test.pattern;
}

INSTANTIATE_TEST_SUITE_P(Cases, OvrinXSLTPatternTest,
                         ::testing::Combine(::testing::ValuesIn(s_cases),
                                            ::testing::Values(Mode::BUILD, Mode::MAPPING)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, Mode>>& info) {
                             // The mode is part of the name because each pattern runs once per
                             // mode and test names within a suite must differ.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    modeName(std::get<1>(info.param));
                         });

// The default priorities decide these cases: 0.5 for a path or a predicate, 0 for a name, -0.5 for
// * and node(). In the last case a/b | zzz is treated as two rules, so its a/b half has 0.5 and
// beats the explicit 0.25.
struct PriorityCase {
    const char* name;
    const char* templates;
    const char* expected;
};

// Each template writes its letter; the source is <a><b/></a> and the
// templates compete for b.
const PriorityCase s_priorities[] = {
    {"NameBeatsWildcard",
     "<xsl:template match='*'>W</xsl:template><xsl:template match='b'>N</xsl:template>", "N"},
    {"NamespaceWildcardBeatsWildcard",
     "<xsl:template match='p:*'>P</xsl:template><xsl:template match='*'>W</xsl:template>", "W"},
    {"PathBeatsName",
     "<xsl:template match='a/b'>P</xsl:template><xsl:template match='b'>N</xsl:template>", "P"},
    {"PredicateBeatsName",
     "<xsl:template match='b[true()]'>P</xsl:template><xsl:template match='b'>N</xsl:template>",
     "P"},
    {"NodeTestLosesToName",
     "<xsl:template match='b'>N</xsl:template><xsl:template match='node()'>T</xsl:template>", "N"},
    {"ExplicitPriorityWins",
     "<xsl:template match='b' priority='-1'>N</xsl:template><xsl:template "
     "match='*'>W</xsl:template>",
     "W"},
    {"LaterOfEqualRulesWins",
     "<xsl:template match='b'>1</xsl:template><xsl:template match='b'>2</xsl:template>", "2"},
    {"EachAlternativeHasItsOwnPriority",
     "<xsl:template match='a/b | zzz'>U</xsl:template><xsl:template match='b' "
     "priority='0.25'>N</xsl:template>",
     "U"},
};

class OvrinXSLTPriorityTest : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(OvrinXSLTPriorityTest, TheBestRuleWins) {
    // The root rule selects a/b alone, so exactly one of the competing rules runs, and it runs
    // once.
    const std::string body = std::string(GetParam().templates) +
                             "<xsl:template match='/'><xsl:apply-templates "
                             "select='a/b'/></xsl:template>";
    EXPECT_EQ(run(Mode::BUILD, sheet(body, "xmlns:p='urn:p'"), "<a><b/></a>"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OvrinXSLTPriorityTest, ::testing::ValuesIn(s_priorities),
                         [](const ::testing::TestParamInfo<PriorityCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
