// Stylesheets of several modules (xsl:include, xsl:import and
// xsl:apply-imports, XSLT 1.0 §2.6), the other forms a stylesheet takes
// (simplified §2.3, embedded §2.7), top-level parameters from the caller,
// and forwards-compatible processing with xsl:fallback (§2.5, §15).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "interface/OvrinElement.hpp"
#include "tests/xslt/support/XSLTTestSupport.hpp"

using namespace xslt_test;

namespace {

std::string transformWith(Loader& loader, const std::string& stylesheet, const std::string& source,
                          const OvrinXSLTParameters& params = OvrinXSLTParameters()) {
    const OvrinDocument* xsl = loader.parse(stylesheet, "file:///test/main.xsl");
    const OvrinDocument* input = loader.parse(source);
    const OvrinXSLTStylesheet compiled =
        OvrinXSLTStylesheet::compile(*xsl, OvrinDOMString("file:///test/main.xsl"), loader);
    StringResult result;
    compiled.transform(*input, result, params, loader);
    return result.text;
}

TEST(OvrinXSLTModuleTest, ImportsLoseToTheImporterAndIncludesShareItsPrecedence) {
    Loader loader(Mode::BUILD);
    loader.add("file:///test/lib/imported.xsl",
               sheet("<xsl:include href='../inc2.xsl'/>"
                     "<xsl:template match='a'>imported-a</xsl:template>"
                     "<xsl:template match='b'>imported-b</xsl:template>"
                     "<xsl:variable name='v' select=\"'imported'\"/>"));
    loader.add("file:///test/inc2.xsl", sheet("<xsl:template match='c'>inc2-c</xsl:template>"));
    loader.add("file:///test/inc.xsl", sheet("<xsl:template match='b'>included-b</xsl:template>"));
    const std::string main = sheet(
        "<xsl:import href='lib/imported.xsl'/><xsl:include href='inc.xsl'/>"
        "<xsl:template match='a'>main-a</xsl:template>"
        "<xsl:template match='/'><xsl:apply-templates select='*/*'/>,<xsl:value-of "
        "select='$v'/></xsl:template>");
    EXPECT_EQ(transformWith(loader, main, "<r><a/><b/><c/></r>"),
              "main-aincluded-binc2-c,imported");
    // Each module is asked for once, by its absolute URI.
    std::vector<std::string> requests = loader.requests();
    // Sorting makes the check independent of load order, yet keeps duplicates, so a module
    // requested twice would still fail. main.xsl is not listed because its text went straight to
    // parse.
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"file:///test/inc.xsl", "file:///test/inc2.xsl",
                                                  "file:///test/lib/imported.xsl"}));
}

// The inner scope destroys the stylesheet loader before transform runs, so the compiled object has
// to hold whatever it needs from both modules. The pointer is declared outside that scope so that
// it can be filled inside it and used afterwards.
TEST(OvrinXSLTModuleTest, TheCompiledStylesheetOutlivesTheDocumentsItCameFrom) {
    std::unique_ptr<OvrinXSLTStylesheet> compiled;
    {
        Loader stylesheets(Mode::MAPPING);
        stylesheets.add("file:///test/inc.xsl",
                        sheet("<xsl:template match='b'><i n='{@n}'>inc</i></xsl:template>"));
        const OvrinDocument* xsl = stylesheets.parse(
            sheet("<xsl:include href='inc.xsl'/><xsl:template match='a'><p:r "
                  "xmlns:p='urn:p'><xsl:apply-templates select='p:b | b'/></p:r></xsl:template>",
                  "xmlns:p='urn:p'"),
            "file:///test/main.xsl");
        compiled = std::make_unique<OvrinXSLTStylesheet>(OvrinXSLTStylesheet::compile(
            *xsl, OvrinDOMString("file:///test/main.xsl"), stylesheets));
    }
    Loader sources(Mode::BUILD);
    StringResult result;
    compiled->transform(*sources.parse("<a xmlns:p='urn:p'><b n='1'/><p:b/></a>"), result,
                        OvrinXSLTParameters(), sources);
    // The union yields b and then p:b in document order. The included rule matches only the b in
    // no namespace; p:b falls to the built-in rule and, being empty, adds nothing.
    EXPECT_EQ(result.text, "<p:r xmlns:p=\"urn:p\"><i n=\"1\">inc</i></p:r>");
}

// For a, xsl:apply-imports finds the rule in base.xsl, which writes [base 1] inside the main
// rule's parentheses. No imported rule matches b, so the built-in rule runs there and copies its
// text, giving (t).
TEST(OvrinXSLTModuleTest, ApplyImportsRunsTheImportedRule) {
    Loader loader(Mode::BUILD);
    loader.add("file:///test/base.xsl",
               sheet("<xsl:template match='a'>[base <xsl:value-of select='@n'/>]</xsl:template>"));
    const std::string main = sheet(
        "<xsl:import href='base.xsl'/><xsl:template match='a'>(<xsl:apply-imports/>)</xsl:template>"
        "<xsl:template match='b'>(<xsl:apply-imports/>)</xsl:template>");
    EXPECT_EQ(transformWith(loader, main, "<r><a n='1'/><b>t</b></r>"), "([base 1])(t)");
}

// A literal result element carrying xsl:version stands for a whole stylesheet with one rule for
// the root. Neither that attribute nor the XSLT namespace declaration may reach the output.
TEST(OvrinXSLTModuleTest, ASimplifiedStylesheetIsATemplateForTheRoot) {
    Loader loader(Mode::MAPPING);
    EXPECT_EQ(transformWith(loader,
                            "<html xsl:version='1.0' "
                            "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><p><xsl:value-of "
                            "select='/a'/></p></html>",
                            "<a>x</a>"),
              "<html><p>x</p></html>");
}

TEST(OvrinXSLTModuleTest, AnEmbeddedStylesheetCompilesFromItsElement) {
    Loader loader(Mode::BUILD);
    const OvrinDocument* document = loader.parse(
        "<doc><xsl:stylesheet id='s' version='1.0' "
        "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template match='doc'>"
        "<xsl:value-of select='count(*)'/><xsl:apply-templates select='x'/></xsl:template>"
        "</xsl:stylesheet><x>t</x></doc>");
    // The unchecked cast holds only because no white space separates <doc> from <xsl:stylesheet>;
    // a text node there would become the first child instead.
    const OvrinElement* embedded =
        static_cast<const OvrinElement*>(document->getDocumentElement()->getFirstChild());
    const OvrinXSLTStylesheet compiled =
        OvrinXSLTStylesheet::compile(*embedded, OvrinDOMString("file:///test/doc.xml"), loader);
    StringResult result;
    compiled.transform(*document, result, OvrinXSLTParameters(), loader);
    // The document is both stylesheet and source. count(*) sees two children of doc, the embedded
    // stylesheet and x, and the built-in rule then copies the text of x.
    EXPECT_EQ(result.text, "2t");
}

TEST(OvrinXSLTModuleTest, TopLevelParametersComeFromTheCaller) {
    Loader loader(Mode::BUILD);
    OvrinXSLTParameters params;
    // An expression is evaluated against the source: two b elements plus one gives 3, which
    // replaces the declared default of 0.
    params.setExpression(OvrinDOMString(), OvrinDOMString("x"), OvrinDOMString("count(//b) + 1"));
    // A string is passed as it is, so 1 + 1 stays text. The name is matched by namespace URI and
    // local part; the stylesheet's q prefix matters only through its binding to urn:q.
    params.setString(OvrinDOMString("urn:q"), OvrinDOMString("s"), OvrinDOMString("1 + 1"));
    params.setString(OvrinDOMString(), OvrinDOMString("undeclared"), OvrinDOMString("ignored"));
    const std::string main = sheet(
        "<xsl:param name='x' select='0'/><xsl:param name='q:s'/><xsl:param name='d' "
        "select=\"'default'\"/><xsl:template match='/'><xsl:value-of select='$x'/>,<xsl:value-of "
        "select='$q:s'/>,<xsl:value-of select='$d'/></xsl:template>",
        "xmlns:q='urn:q'");
    // d was not set by the caller and keeps its default, while the value for a name the stylesheet
    // does not declare causes no error.
    EXPECT_EQ(transformWith(loader, main, "<a><b/><b/></a>", params), "3,1 + 1,default");
}

// Version 2.0 puts the module in forwards-compatible mode. The unknown top-level element is
// ignored, and the unknown instruction and the extension element each run their xsl:fallback,
// giving F1 and F2. The closing 1 is the version the processor itself reports, not the one the
// stylesheet asks for.
TEST(OvrinXSLTModuleTest, ForwardsCompatibleStylesheetsFallBack) {
    Loader loader(Mode::BUILD);
    const std::string main =
        "<xsl:stylesheet version='2.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
        "xmlns:e='urn:ext' extension-element-prefixes='e'><xsl:future-top/>"
        "<xsl:template match='/'><xsl:future><xsl:fallback>F1</xsl:fallback></xsl:future>"
        "<e:thing><xsl:fallback>F2</xsl:fallback></e:thing>"
        "<xsl:if test=\"element-available('xsl:if') and not(element-available('xsl:future')) "
        "and function-available('key') and not(function-available('frob'))\">ok</xsl:if>"
        "<xsl:value-of select=\"system-property('xsl:version')\"/></xsl:template>"
        "</xsl:stylesheet>";
    EXPECT_EQ(transformWith(loader, main, "<a/>"), "F1F2ok1");
}

TEST(OvrinXSLTModuleTest, ExtensionFunctionsFailOnlyWhenCalled) {
    Loader loader(Mode::BUILD);
    const std::string guarded = sheet(
        "<xsl:template match='/'><xsl:choose><xsl:when test=\"function-available('e:f')\">"
        "<xsl:value-of select='e:f()'/></xsl:when><xsl:otherwise>none</xsl:otherwise>"
        "</xsl:choose></xsl:template>",
        "xmlns:e='urn:ext'");
    // function-available is false, so the branch that calls e:f is never taken. Compiling must
    // therefore accept a call to a function that does not exist.
    EXPECT_EQ(transformWith(loader, guarded, "<a/>"), "none");
    const std::string called =
        sheet("<xsl:template match='/'><xsl:value-of select='e:f()'/></xsl:template>",
              "xmlns:e='urn:ext'");
    // The same call without its guard is evaluated and has to throw.
    EXPECT_THROW(transformWith(loader, called, "<a/>"), OvrinXSLTException);
    // In a forwards-compatible module an unknown unprefixed function too.
    const std::string future =
        "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><xsl:if test='false()'><xsl:value-of "
        "select='frob(1)'/></xsl:if>ok</xsl:template></xsl:stylesheet>";
    EXPECT_EQ(transformWith(loader, future, "<a/>"), "ok");
}

// Version 1.1 is enough to turn on forwards-compatible processing, so an unknown instruction may
// stand in a stylesheet as long as it is not reached.
TEST(OvrinXSLTModuleTest, AnUnknownInstructionWithoutFallbackFailsOnlyWhenRun) {
    Loader loader(Mode::BUILD);
    const std::string main =
        "<xsl:stylesheet version='1.1' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'>x<xsl:if test='false()'><xsl:future/></xsl:if></xsl:template>"
        "<xsl:template match='b'><xsl:future/></xsl:template></xsl:stylesheet>";
    // One xsl:future sits behind a false test and the other in a rule for b, which the source <a/>
    // does not contain, so only x is written.
    EXPECT_EQ(transformWith(loader, main, "<a/>"), "x");
    EXPECT_THROW(transformWith(loader,
                               "<xsl:stylesheet version='1.1' "
                               "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template "
                               "match='/'><xsl:future/></xsl:template></xsl:stylesheet>",
                               "<a/>"),
                 OvrinXSLTException);
}

}  // namespace
