// Compiling stylesheets: the forms a stylesheet may take, and the static
// errors of a stylesheet that is none.

#include <gtest/gtest.h>

#include "tests/xslt/support/XSLTTestSupport.hpp"

using namespace xslt_test;

class OvrinXSLTStylesheetTest : public ::testing::TestWithParam<Mode> {};

// The sheet has no templates, so XSLT's built-in rules do all the work: they descend through child
// nodes and copy text, giving x and then z. The attribute y is not a child node, and the comment
// and processing instruction produce nothing.
TEST_P(OvrinXSLTStylesheetTest, BuiltInRulesCopyTheTextOfTheSource) {
    EXPECT_EQ(run(GetParam(), sheet(""), "<a>x<b y='1'>z</b><!--c--><?p q?></a>"), "xz");
}

TEST_P(OvrinXSLTStylesheetTest, ADocumentThatIsNoStylesheetIsAStaticError) {
    Loader loader(GetParam());
    const OvrinDocument* doc = loader.parse("<a/>");
    try {
        OvrinXSLTStylesheet::compile(*doc, OvrinDOMString("file:///a.xsl"), loader);
        // Reached only when compile returns normally; without it such a run would pass with no
        // expectation checked.
        FAIL() << "compiled";
    } catch (const OvrinXSLTException& e) {
        EXPECT_EQ(e.getKind(), OvrinXSLTException::STATIC_ERROR);
        EXPECT_EQ(e.getURI(), "file:///a.xsl");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, OvrinXSLTStylesheetTest,
                         ::testing::Values(Mode::BUILD, Mode::MAPPING),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(modeName(info.param));
                         });
