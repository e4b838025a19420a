// The XSLTMark cases (../shared/xslt/xsltmark) through the processor, each
// result compared with the case's expected output after the corpus's
// normalisation (see support/ResultNormaliser), in build and in mapping
// mode.
//
// The cases the processor does not yet get right are listed, each with its
// reason, in xsltmark-known-failures.txt: such a case is reported as
// skipped with the reason, and one that passes although listed says so, so
// that the list only shrinks; one listed as "not run:" is skipped without
// running. Any other failing case fails the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "interface/OvrinDocument.hpp"
#include "tests/xslt/support/ResultNormaliser.hpp"
#include "tests/xslt/support/XSLTMarkCorpus.hpp"
#include "tools/brenic-liaison/ToolParserLiaison.hpp"
#include "tools/brenic-liaison/ToolXSLTLoader.hpp"
#include "xslt/OvrinXSLTException.hpp"
#include "xslt/OvrinXSLTSerializer.hpp"
#include "xslt/OvrinXSLTStylesheet.hpp"

namespace {

struct MarkCase {
    xslt_test::XSLTMarkCase files;
    bool mapping;
};

void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.files.name << (c.mapping ? " (mapping)" : " (build)");
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<MarkCase> markCases() {
    std::vector<MarkCase> cases;
    for (const xslt_test::XSLTMarkCase& files : xslt_test::xsltMarkCases(::testing::TempDir())) {
        for (const bool mapping : {false, true}) {
            cases.push_back({files, mapping});
        }
    }
    return cases;
}

// Transforms the case; returns "" on success with `result` and `method`
// set, or why it could not.
std::string transform(const MarkCase& c, std::string& result, std::string& method) {
    ToolParserLiaison liaison;
    liaison.setBuildBridgeNodes(!c.mapping);
    ToolXSLTLoader loader(liaison);
    const std::string& stylesheetPath = c.files.stylesheet;
    const OvrinDocument* stylesheet = loader.loadPath(stylesheetPath);
    const std::string& input = c.files.input;
    const OvrinDocument* source = input.empty() ? nullptr : loader.loadPath(input);
    if (stylesheet == nullptr || source == nullptr) {
        return "the stylesheet or the input does not parse";
    }
    try {
        const OvrinXSLTStylesheet sheet = OvrinXSLTStylesheet::compile(
            *stylesheet, OvrinDOMString::fromUTF8(ToolXSLTLoader::fileURI(stylesheetPath)), loader);
        std::ostringstream out;
        OvrinXSLTSerializer serializer(out, sheet.getOutputProperties());
        sheet.transform(*source, serializer, OvrinXSLTParameters(), loader);
        result = out.str();
        method = serializer.getMethod();
    } catch (const OvrinXSLTException& e) {
        return std::string(OvrinXSLTException::kindName(e.getKind())) + ": " + e.getMessage();
    }
    return std::string();
}

class XSLTMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(XSLTMarkTest, MatchesExpectedOutput) {
    const MarkCase& c = GetParam();
    static const std::map<std::string, std::string> s_known = xslt_test::xsltMarkKnownFailures();
    const auto known = s_known.find(c.files.name);
    if (known != s_known.end() && known->second.compare(0, 8, "not run:") == 0) {
        GTEST_SKIP() << known->second;
    }
    std::string result;
    std::string method;
    std::string problem = transform(c, result, method);
    if (problem.empty() && !xslt_test::sameResult(result, readFile(c.files.expected), method)) {
        problem = "the result differs from " + c.files.expected;
    }
    if (known == s_known.end()) {
        EXPECT_EQ(problem, "") << c.files.name;
    } else if (problem.empty()) {
        std::cout << "note: " << c.files.name
                  << " passes now; take it off xsltmark-known-failures.txt\n";
    } else {
        GTEST_SKIP() << "known failure (" << known->second << "): " << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, XSLTMarkTest, ::testing::ValuesIn(markCases()),
                         [](const ::testing::TestParamInfo<MarkCase>& info) {
                             return info.param.files.name +
                                    (info.param.mapping ? "_mapping" : "_build");
                         });

// The normalisation itself: what it must ignore, and what it must not.
TEST(ResultNormaliserTest, IgnoresOnlyWhatTheCorpusAllows) {
    using xslt_test::sameResult;
    EXPECT_TRUE(sameResult("<a y='2' x='1'><b xmlns:p='urn:p'/></a>",
                           "<?xml version='1.0'?>\n<a xmlns:p='urn:p' x='1' y='2'><b/></a>",
                           "xml"));
    EXPECT_TRUE(sameResult("<a>x<![CDATA[<y]]></a>", "<a>x&lt;y</a>", "xml"));
    EXPECT_FALSE(sameResult("<a x='1'/>", "<a x='2'/>", "xml"));
    EXPECT_FALSE(sameResult("<p:a xmlns:p='urn:p'/>", "<p:a xmlns:p='urn:q'/>", "xml"));
    EXPECT_FALSE(sameResult("<a> </a>", "<a/>", "xml"));
    // A result with several elements at the top, or only text.
    EXPECT_TRUE(sameResult("<?xml version='1.0'?>\n<a></a>t<b/>", "<a/>t<b></b>", "xml"));
    EXPECT_FALSE(sameResult("<a/>t<b/>", "<a/>u<b/>", "xml"));
    EXPECT_TRUE(sameResult("a  \nb\n\n", "a\nb", "text"));
    EXPECT_FALSE(sameResult("a b", "ab", "html"));
}

}  // namespace
