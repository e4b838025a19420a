// Errors: each static error kind from compile, each dynamic kind from
// transform, and the recoverable errors that end in a warning and the
// Recommendation's recovery.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/xslt/support/XSLTTestSupport.hpp"

using namespace xslt_test;

namespace {

struct StaticCase {
    const char* name;
    const char* stylesheet;
    OvrinXSLTException::Kind kind;
};

std::string wrap(const std::string& body) {
    return sheet(body);
}

const StaticCase s_static[] = {
    {"UnknownTopLevelElement",
     "<xsl:stylesheet version='1.0' "
     "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:frob/></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"UnknownInstruction",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='/'><xsl:frob/></xsl:template></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"MissingRequiredAttribute",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='/'><xsl:value-of/></xsl:template></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"BadPattern",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='a/../b'/></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"PatternWithAForbiddenAxis",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='ancestor::a'/></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"UndeclaredPrefix",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='p:a'/></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"XPathSyntax",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='/'><xsl:value-of select='1 +'/></xsl:template></xsl:stylesheet>",
     OvrinXSLTException::XPATH_SYNTAX},
    {"UnknownFunction",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='/'><xsl:value-of select='frob()'/></xsl:template></xsl:stylesheet>",
     OvrinXSLTException::XPATH_SYNTAX},
    {"UnclosedValueTemplate",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='/'><r a='{1'/></xsl:template></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"TwoTemplatesOfOneName",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "name='t'/><xsl:template name='t'/></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"ParamAfterContent",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "name='t'>x<xsl:param name='p'/></xsl:template></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"VariableWithSelectAndContent",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:variable "
     "name='v' select='1'>x</xsl:variable></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"LocalVariableShadowingAnother",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='/'><xsl:param name='v'/><r><xsl:variable "
     "name='v'/></r></xsl:template></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"ImportAfterOtherElements",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
     "match='/'/><xsl:import href='x.xsl'/></xsl:stylesheet>",
     OvrinXSLTException::STATIC_ERROR},
    {"IncludeThatCannotBeLoaded",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:include "
     "href='missing.xsl'/></xsl:stylesheet>",
     OvrinXSLTException::LOAD_FAILURE},
    {"ModuleThatIncludesItself",
     "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:include "
     "href='sheet.xsl'/></xsl:stylesheet>",
     OvrinXSLTException::LOAD_FAILURE},
    {"LiteralElementWithoutVersion", "<r/>", OvrinXSLTException::STATIC_ERROR},
};

class OvrinXSLTStaticErrorTest : public ::testing::TestWithParam<StaticCase> {};

TEST_P(OvrinXSLTStaticErrorTest, CompileThrowsItsKindWithTheModule) {
    Loader loader(Mode::BUILD);
    const OvrinDocument* xsl = loader.parse(GetParam().stylesheet, "file:///test/sheet.xsl");
    loader.add("file:///test/sheet.xsl", GetParam().stylesheet);
    try {
        OvrinXSLTStylesheet::compile(*xsl, OvrinDOMString("file:///test/sheet.xsl"), loader);
        FAIL() << "compiled";
    } catch (const OvrinXSLTException& e) {
        EXPECT_EQ(e.getKind(), GetParam().kind) << e.what();
        EXPECT_EQ(e.getURI(), "file:///test/sheet.xsl");
        EXPECT_FALSE(e.getMessage().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OvrinXSLTStaticErrorTest, ::testing::ValuesIn(s_static),
                         [](const ::testing::TestParamInfo<StaticCase>& info) {
                             return std::string(info.param.name);
                         });

OvrinXSLTException::Kind transformKind(const std::string& stylesheet,
                                       const OvrinXSLTTransformOptions& options,
                                       Messages* messages = nullptr) {
    Loader loader(Mode::BUILD);
    const OvrinDocument* xsl = loader.parse(stylesheet, "file:///test/sheet.xsl");
    const OvrinDocument* source = loader.parse("<a><b/><b/></a>");
    const OvrinXSLTStylesheet compiled =
        OvrinXSLTStylesheet::compile(*xsl, OvrinDOMString("file:///test/sheet.xsl"), loader);
    StringResult result;
    try {
        compiled.transform(*source, result, OvrinXSLTParameters(), loader, messages, options);
    } catch (const OvrinXSLTException& e) {
        return e.getKind();
    }
    ADD_FAILURE() << "the transformation ended well";
    return OvrinXSLTException::STATIC_ERROR;
}

TEST(OvrinXSLTDynamicErrorTest, InfiniteRecursionEndsAtTheDepthLimit) {
    const std::string recursive = wrap(
        "<xsl:template match='/'><xsl:call-template name='r'/></xsl:template>"
        "<xsl:template name='r'><x><xsl:call-template name='r'/></x></xsl:template>");
    EXPECT_EQ(transformKind(recursive, OvrinXSLTTransformOptions()),
              OvrinXSLTException::RECURSION_LIMIT);
    const std::string applying =
        wrap("<xsl:template match='/|*'><xsl:apply-templates select='/'/></xsl:template>");
    EXPECT_EQ(transformKind(applying, OvrinXSLTTransformOptions()),
              OvrinXSLTException::RECURSION_LIMIT);
}

TEST(OvrinXSLTDynamicErrorTest, RecursionWithinTheLimitRuns) {
    // 2,000 levels, below the default limit of 3,000.
    const std::string counting = wrap(
        "<xsl:template match='/'><xsl:call-template name='r'><xsl:with-param name='n' "
        "select='2000'/></xsl:call-template></xsl:template><xsl:template name='r'><xsl:param "
        "name='n'/><xsl:if test='$n &gt; 0'><xsl:call-template name='r'><xsl:with-param "
        "name='n' select='$n - 1'/></xsl:call-template></xsl:if><xsl:if test='$n = "
        "0'>done</xsl:if></xsl:template>");
    EXPECT_EQ(run(Mode::BUILD, counting, "<a/>"), "done");
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(OvrinXSLTHostileStylesheetTest, DeepNestingIsAnErrorAndNeverACrash) {
    Loader loader(Mode::BUILD);
    // Elements nested past the compiler's bound.
    const std::string nested = wrap("<xsl:template match='/'>" + repeat("<e>", 3000) +
                                    repeat("</e>", 3000) + "</xsl:template>");
    EXPECT_THROW(
        {
            try {
                OvrinXSLTStylesheet::compile(*loader.parse(nested, "file:///test/n.xsl"),
                                             OvrinDOMString("file:///test/n.xsl"), loader);
            } catch (const OvrinXSLTException& e) {
                EXPECT_EQ(e.getKind(), OvrinXSLTException::STATIC_ERROR);
                throw;
            }
        },
        OvrinXSLTException);
    // A pattern of more steps than matching may recurse on.
    const std::string longPattern = wrap("<xsl:template match='a" + repeat("/a", 300) + "'/>");
    EXPECT_THROW(OvrinXSLTStylesheet::compile(*loader.parse(longPattern, "file:///test/p.xsl"),
                                              OvrinDOMString("file:///test/p.xsl"), loader),
                 OvrinXSLTException);
    // Deep literal content in each level of a recursion: the stack check
    // ends it before the depth limit does.
    const std::string heavy = wrap(
        "<xsl:template match='/'><xsl:call-template name='r'/></xsl:template>"
        "<xsl:template name='r'>" +
        repeat("<e>", 1000) + "<xsl:call-template name='r'/>" + repeat("</e>", 1000) +
        "</xsl:template>");
    EXPECT_EQ(transformKind(heavy, OvrinXSLTTransformOptions()),
              OvrinXSLTException::RECURSION_LIMIT);
}

TEST(OvrinXSLTHostileStylesheetTest, ManyDescendantJoinsMatchWithoutRetrying) {
    // Forty '//' joins over sixty nested elements: without remembering the
    // failed (step, node) pairs this would try every choice of ancestors.
    const std::string body = "<xsl:template match='a" + repeat("//a", 39) +
                             "'>x</xsl:template><xsl:template match='text()'/>";
    EXPECT_EQ(run(Mode::BUILD, wrap(body), repeat("<a>", 60) + repeat("</a>", 60)), "x");
}

TEST(OvrinXSLTDynamicErrorTest, StepBudgetAndCancellationEndTheTransformation) {
    const std::string looping = wrap(
        "<xsl:template match='/'><xsl:call-template name='r'/></xsl:template>"
        "<xsl:template name='r'><xsl:for-each select='//node()'><xsl:value-of "
        "select='.'/></xsl:for-each><xsl:call-template name='r'/></xsl:template>");
    OvrinXSLTTransformOptions budget;
    budget.stepBudget = 500;
    budget.maxDepth = 1000000;
    EXPECT_EQ(transformKind(looping, budget), OvrinXSLTException::STEP_BUDGET);
    std::atomic<bool> cancel{true};
    OvrinXSLTTransformOptions cancelled;
    cancelled.cancel = &cancel;
    EXPECT_EQ(transformKind(looping, cancelled), OvrinXSLTException::CANCELLED);
}

TEST(OvrinXSLTDynamicErrorTest, TerminatingMessageEndsTheTransformationAfterSayingSo) {
    Messages messages;
    EXPECT_EQ(transformKind(wrap("<xsl:template match='/'><xsl:message>going</xsl:message>"
                                 "<xsl:message terminate='yes'>gone <xsl:value-of "
                                 "select='count(//b)'/></xsl:message></xsl:template>"),
                            OvrinXSLTTransformOptions(), &messages),
              OvrinXSLTException::TERMINATED);
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"going", "terminate: gone 2"}));
}

TEST(OvrinXSLTDynamicErrorTest, RunTimeErrorsHaveTheirKind) {
    const char* const cases[] = {
        "<xsl:template match='/'><xsl:call-template name='none'/></xsl:template>",
        "<xsl:template match='/'><xsl:apply-templates select='1'/></xsl:template>",
        "<xsl:template match='/'><xsl:value-of select='$undeclared'/></xsl:template>",
        "<xsl:template match='/'><xsl:value-of select=\"key('none', 1)\"/></xsl:template>",
        "<xsl:template match='/'><xsl:for-each select='*'><xsl:apply-imports/></xsl:for-each>"
        "</xsl:template>",
        "<xsl:variable name='a' select='$b'/><xsl:variable name='b' select='$a'/>"
        "<xsl:template match='/'><xsl:value-of select='$a'/></xsl:template>",
    };
    for (const char* body : cases) {
        EXPECT_EQ(transformKind(wrap(body), OvrinXSLTTransformOptions()),
                  OvrinXSLTException::DYNAMIC_ERROR)
            << body;
    }
}

struct RecoverableCase {
    const char* name;
    const char* body;
    const char* expected;
};

const RecoverableCase s_recoverable[] = {
    {"AttributeAfterChildrenIsLeftOut",
     "<xsl:template match='a'><r>x<xsl:attribute name='n'>1</xsl:attribute></r></xsl:template>",
     "<r>x</r>"},
    {"AttributeOutsideAnElementIsLeftOut",
     "<xsl:template match='a'><xsl:attribute name='n'>1</xsl:attribute>t</xsl:template>", "t"},
    {"ElementsInAnAttributeAreLeftOut",
     "<xsl:template match='a'><r><xsl:attribute "
     "name='n'>1<i>2</i>3</xsl:attribute></r></xsl:template>",
     "<r n=\"13\"/>"},
    {"ABadElementNameLeavesTheContent",
     "<xsl:template match='a'><xsl:element name='1x'>c</xsl:element></xsl:template>", "c"},
    {"DoubleHyphensInACommentAreSpaced",
     "<xsl:template match='a'><xsl:comment>a--b-</xsl:comment></xsl:template>", "<!--a- -b- -->"},
    {"TiedRulesChooseTheLaterOne",
     "<xsl:template match='/'><xsl:apply-templates select='a'/><xsl:apply-templates "
     "select='a'/></xsl:template><xsl:template match='a'>1</xsl:template><xsl:template "
     "match='*[true()]' priority='0'>2</xsl:template>",
     "22"},
    {"ABadProcessingInstructionTargetIsLeftOut",
     "<xsl:template match='a'><xsl:processing-instruction "
     "name='xml'>d</xsl:processing-instruction>t</xsl:template>",
     "t"},
};

class OvrinXSLTRecoverableErrorTest : public ::testing::TestWithParam<RecoverableCase> {};

TEST_P(OvrinXSLTRecoverableErrorTest, RecoversAndWarns) {
    Messages messages;
    EXPECT_EQ(run(Mode::BUILD, wrap(GetParam().body), "<a/>", &messages), GetParam().expected);
    EXPECT_EQ(messages.warnings.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OvrinXSLTRecoverableErrorTest, ::testing::ValuesIn(s_recoverable),
                         [](const ::testing::TestParamInfo<RecoverableCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
