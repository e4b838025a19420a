// Reading a conformance catalog: reference resolution, which entries run,
// the expected-failures list, and collecting the entries of a catalog tree.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/brenic/DOM_Document.hpp"
#include "tools/xmlconf/ConformanceCatalog.hpp"
#include "tools/xmlconf/ConformanceTest.hpp"
#include "tools/xmlconf/ExpectedFailures.hpp"
#include "tools/xmlconf/UriPath.hpp"

namespace {

// A test name from a case's text: its letters and digits, each other run of
// characters one '_', after the case's index (which keeps names unique).
std::string caseName(std::size_t index, const std::string& text) {
    std::string name = "Case" + std::to_string(index);
    // Starts as true so that the first word is set apart from the index. With index 0,
    // "/s/xmlconf.xml xmltest/" becomes Case0_s_xmlconf_xml_xmltest.
    bool gap = true;
    for (char c : text) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word) {
            // The underscore is written only when a new word begins, so punctuation at the end of
            // the text leaves none behind.
            if (gap) {
                name += '_';
            }
            name += c;
        }
        gap = !word;
    }
    // The index stands at the front, so cutting long names to 60 characters cannot make two of
    // them equal.
    return name.substr(0, 60);
}

// A base, a reference and the path that resolving one against the other must give.
struct ResolveCase {
    const char* base;
    const char* reference;
    const char* expected;
};

void PrintTo(const ResolveCase& c, std::ostream* os) {
    *os << c.base << " + " << c.reference;
}

class UriPathResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(UriPathResolve, ResolvesAgainstTheBase) {
    EXPECT_EQ(UriPath::resolve(GetParam().base, GetParam().reference), GetParam().expected)
        << GetParam().base << " + " << GetParam().reference;
}

// Without its final slash /s/xmltest counts as a file and contributes only /s/. Steps above the
// root stop there, so ../../../x.xml from /s/ is /x.xml, and a final dot segment leaves the
// directory with its slash: sub/ from sub/. and not sub.
INSTANTIATE_TEST_SUITE_P(
    References, UriPathResolve,
    ::testing::Values(
        // A file base contributes its directory; a directory base all of it.
        ResolveCase{"/s/xmlconf.xml", "xmltest/", "/s/xmltest/"},
        ResolveCase{"/s/xmltest/", "valid/sa/001.xml", "/s/xmltest/valid/sa/001.xml"},
        ResolveCase{"/s/xmltest", "valid/001.xml", "/s/valid/001.xml"},
        ResolveCase{"/s/a/b.xml", "../c/d.xml", "/s/c/d.xml"},
        ResolveCase{"/s/a/b.xml", "./d.xml", "/s/a/d.xml"},
        ResolveCase{"/s/a/b.xml", "sub/.", "/s/a/sub/"},
        ResolveCase{"/s/", "../../../x.xml", "/x.xml"},
        ResolveCase{"rel/b.xml", "x.xml", "rel/x.xml"},
        // Absolute references ignore the base; file URIs become paths.
        ResolveCase{"/s/a/b.xml", "/abs/x.xml", "/abs/x.xml"},
        ResolveCase{"/s/a/b.xml", "file:///abs/./x.xml", "/abs/x.xml"},
        ResolveCase{"file:/s/a/b.xml", "x.xml", "/s/a/x.xml"},
        ResolveCase{"/s/a/b.xml", "http://example.org/x", "http://example.org/x"}),
    [](const auto& info) {
        // Base and reference are joined because either alone repeats between cases.
        return caseName(info.index, std::string(info.param.base) + " " + info.param.reference);
    });

struct SkipCase {
    const char* recommendation;
    const char* version;
    const char* edition;
    // True when the case must run, which the test reads as an empty skip reason.
    bool runs;
};

void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << "[" << c.recommendation << "|" << c.version << "|" << c.edition << "]";
}

class ConformanceTestSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(ConformanceTestSkip, RunsOnlyXml10FifthEditionCases) {
    ConformanceTest test;
    test.recommendation = GetParam().recommendation;
    test.version = GetParam().version;
    test.edition = GetParam().edition;
    // Only whether a reason exists is compared; its text is printed to explain a mismatch.
    EXPECT_EQ(test.skipReason().empty(), GetParam().runs)
        << GetParam().recommendation << " / " << GetParam().version << " / " << GetParam().edition
        << ": " << test.skipReason();
}

// Version and edition are lists parted by spaces: "1.0 1.1" runs because 1.0 is among them, while
// edition "15" is skipped because it is a single entry that is not 5. An empty version or edition
// excludes nothing.
INSTANTIATE_TEST_SUITE_P(
    Attributes, ConformanceTestSkip,
    ::testing::Values(SkipCase{"XML1.0", "", "", true}, SkipCase{"XML1.0-errata2e", "", "", true},
                      SkipCase{"NS1.0", "", "", true}, SkipCase{"XML1.1", "", "", false},
                      SkipCase{"NS1.1", "", "", false}, SkipCase{"XML1.0", "1.0", "", true},
                      SkipCase{"XML1.0", "1.1", "", false}, SkipCase{"XML1.0", "1.0 1.1", "", true},
                      SkipCase{"XML1.0", "", "5", true}, SkipCase{"XML1.0", "", "1 2 3 4 5", true},
                      SkipCase{"XML1.0", "", "1 2 3 4", false},
                      SkipCase{"XML1.0", "", "15", false}),
    [](const auto& info) {
        return caseName(info.index, std::string(info.param.recommendation) + " " +
                                        info.param.version + " " + info.param.edition);
    });

TEST(ExpectedFailuresRead, KeepsIdsAndReasonsAndIgnoresCommentsAndBlankLines) {
    // Covers spaces before an id, mixed spaces and tabs after it, a carriage return at the line's
    // end and an indented comment. The id ends at the first blank, and the reason is the rest with
    // its outer blanks removed.
    std::istringstream in(
        "# libxml2 limits\n"
        "\n"
        "  ibm-1 \t the reason, with  inner  spaces  \r\n"
        "   # indented comment\n"
        "o-2\tother reason\n");
    ExpectedFailures list;
    std::string error;
    ASSERT_TRUE(list.read(in, error)) << error;
    EXPECT_EQ(list.entries().size(), 2u);
    EXPECT_TRUE(list.contains("ibm-1"));
    // The double spaces within the reason are kept; only its ends are trimmed.
    EXPECT_EQ(list.reason("ibm-1"), "the reason, with  inner  spaces");
    EXPECT_EQ(list.reason("o-2"), "other reason");
    // A comment line must not be taken for an entry whose id is the comment sign.
    EXPECT_FALSE(list.contains("#"));
    EXPECT_FALSE(list.contains("absent"));
    // Asking for the reason of an unlisted id gives an empty string, so contains() is what tells
    // absence.
    EXPECT_EQ(list.reason("absent"), "");
}

struct BadListCase {
    const char* text;
    const char* error;
};

void PrintTo(const BadListCase& c, std::ostream* os) {
    *os << c.error;
}

class ExpectedFailuresRejects : public ::testing::TestWithParam<BadListCase> {};

// A failed read must also drop the good entries that came before the bad line, such as "a why" in
// the first list.
TEST_P(ExpectedFailuresRejects, ReportsTheLineAndKeepsNothing) {
    std::istringstream in(GetParam().text);
    ExpectedFailures list;
    std::string error;
    EXPECT_FALSE(list.read(in, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(list.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ExpectedFailuresRejects,
    ::testing::Values(BadListCase{"a why\nb\n", "line 2: no reason given for b"},
                      BadListCase{"# c\n\nb   \t \n", "line 3: no reason given for b"},
                      BadListCase{"a one\nb two\na three\n", "line 3: a is listed twice"}),
    [](const auto& info) { return caseName(info.index, info.param.error); });

// A catalog tree made node by node: TESTCASES bases nest, a sibling after a
// nested group is back under the outer base, and the attributes are read.
TEST(ConformanceCatalogCollect, ResolvesNestedBasesAndReadsAttributes) {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element suite = doc.createElement(u"TESTSUITE");
    doc.appendChild(suite);
    // Returns a handle to the node already in the tree, so attributes set on it afterwards are
    // still seen by collect().
    auto addTest = [&doc](DOM_Element& parent, const char16_t* id, const char16_t* uri) {
        DOM_Element test = doc.createElement(u"TEST");
        test.setAttribute(DOMString(u"ID"), DOMString(id));
        test.setAttribute(DOMString(u"TYPE"), DOMString(u"valid"));
        test.setAttribute(DOMString(u"URI"), DOMString(uri));
        parent.appendChild(test);
        return test;
    };
    DOM_Element outer = doc.createElement(u"TESTCASES");
    outer.setAttribute(DOMString(u"xml:base"), DOMString(u"outer/"));
    suite.appendChild(outer);
    DOM_Element first = addTest(outer, u"first", u"a.xml");
    first.setAttribute(DOMString(u"OUTPUT"), DOMString(u"out/a.xml"));
    DOM_Element inner = doc.createElement(u"TESTCASES");
    // Resolved against the enclosing base and not the catalog: /suite/outer/ with ../inner/ gives
    // /suite/inner/.
    inner.setAttribute(DOMString(u"xml:base"), DOMString(u"../inner/"));
    outer.appendChild(inner);
    DOM_Element second = addTest(inner, u"second", u"b.xml");
    second.setAttribute(DOMString(u"NAMESPACE"), DOMString(u"no"));
    second.setAttribute(DOMString(u"RECOMMENDATION"), DOMString(u"XML1.1"));
    second.setAttribute(DOMString(u"EDITION"), DOMString(u"1 2"));
    second.setAttribute(DOMString(u"VERSION"), DOMString(u"1.1"));
    // Added after the inner group, to show that its base ends with it.
    addTest(outer, u"third", u"c.xml");
    addTest(suite, u"fourth", u"d.xml");

    // The path is only the base for resolving, as the document is already in memory. Its last
    // segment drops out, leaving /suite/.
    const std::vector<ConformanceTest> tests =
        ConformanceCatalog::collect(doc, "/suite/catalog.xml");
    ASSERT_EQ(tests.size(), 4u);
    EXPECT_EQ(tests[0].id, "first");
    EXPECT_EQ(tests[0].type, "valid");
    EXPECT_EQ(tests[0].uri, "a.xml");
    // Built in two steps: outer/ against /suite/catalog.xml gives /suite/outer/, then a.xml is
    // added to that.
    EXPECT_EQ(tests[0].file, "/suite/outer/a.xml");
    EXPECT_EQ(tests[0].output, "out/a.xml");
    EXPECT_EQ(tests[0].outputFile, "/suite/outer/out/a.xml");
    // These are the defaults: the first case sets neither RECOMMENDATION nor NAMESPACE.
    EXPECT_EQ(tests[0].recommendation, "XML1.0");
    EXPECT_TRUE(tests[0].namespaces);
    EXPECT_EQ(tests[1].id, "second");
    EXPECT_EQ(tests[1].file, "/suite/inner/b.xml");
    // With no OUTPUT attribute the path stays empty and does not become the base directory.
    EXPECT_EQ(tests[1].outputFile, "");
    EXPECT_FALSE(tests[1].namespaces);
    EXPECT_EQ(tests[1].recommendation, "XML1.1");
    EXPECT_EQ(tests[1].edition, "1 2");
    EXPECT_EQ(tests[1].version, "1.1");
    EXPECT_EQ(tests[2].file, "/suite/outer/c.xml");
    // This case is a direct child of the suite, so only the catalog's own directory applies.
    EXPECT_EQ(tests[3].file, "/suite/d.xml");
}

}  // namespace
