// Hostile input: entity expansion bombs, reference cycles and deep nesting
// end in a fatal error (or parse, for nesting within the limit) without
// exhausting time, memory or the stack.

#include <gtest/gtest.h>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// Ten levels of ten references each: 10^10 copies of the innermost text.
std::string laughs(const std::string& use) {
    // The text grows tenfold per level: l0 has 3 characters, l1 30, l2 300 and l10 3 * 10^10, all
    // from less than 1 KB of input.
    std::string xml = "<!DOCTYPE r [\n<!ENTITY l0 'lol'>\n";
    for (int level = 1; level <= 10; ++level) {
        // Each level refers only to the one below it, so the nesting stays at about ten levels and
        // a limit on depth alone would not stop the expansion.
        xml += "<!ENTITY l" + std::to_string(level) + " '";
        for (int i = 0; i < 10; ++i) {
            xml += "&l" + std::to_string(level - 1) + ";";
        }
        xml += "'>\n";
    }
    // Declarations alone expand nothing; the root element passed in decides whether the bomb goes
    // off in content or in an attribute.
    return xml + "]>\n" + use;
}

// One entity of 64 KiB referenced `count` times.
std::string quadratic(int count, bool inAttribute) {
    // With 2,000 references, about 75 KB of input stands for 131,072,000 characters. Nothing is
    // nested, so only the total amount expanded can give it away.
    std::string xml = "<!DOCTYPE r [<!ENTITY big '" + std::string(64 * 1024, 'q') + "'>]>";
    std::string refs;
    for (int i = 0; i < count; ++i) {
        refs += "&big;";
    }
    return xml + (inAttribute ? "<r a='" + refs + "'/>" : "<r>" + refs + "</r>");
}

// xml is a std::string because some documents are built by laughs() and quadratic() and are not
// literals.
struct HostileCase {
    const char* name;
    std::string xml;
    const char* fragment;  // part of the fatal error's message
};

// Prints the name alone, since a document can run to tens of kilobytes.
std::ostream& operator<<(std::ostream& os, const HostileCase& c) {
    return os << c.name;
}

// A DOM parser that expands references reads each reference's content
// again, as the SAX parser does; one that keeps them copies it.
enum class Parser { Sax, Dom, DomExpanding };

class HostileInput : public ::testing::TestWithParam<std::tuple<Parser, HostileCase>> {};

TEST_P(HostileInput, EndsInAFatalErrorWithAPlace) {
    const Parser kind = std::get<0>(GetParam());
    const HostileCase& c = std::get<1>(GetParam());
    RecordingErrorHandler errors;
    MemBufInputSource source = memory(c.xml, u"bomb.xml");
    if (kind != Parser::Sax) {
        DOMParser parser;
        // Must be set before parse(); it decides whether references stay as nodes in the tree or
        // give way to their content.
        parser.setExpandEntityReferences(kind == Parser::DomExpanding);
        parser.setErrorHandler(&errors);
        parser.parse(source);
        EXPECT_TRUE(parser.getDocument().isNull());
    } else {
        SAXParser parser;
        // Gives the expanded text somewhere to go, as a real caller would; the record itself is
        // not checked.
        EventRecorder recorder;
        parser.setDocumentHandler(&recorder);
        parser.setErrorHandler(&errors);
        parser.parse(source);
    }
    ASSERT_EQ(errors.count("fatal"), 1u);
    // The last problem, so milder ones may come before it.
    const Problem& fatal = errors.problems.back();
    EXPECT_NE(fatal.message.find(c.fragment), std::string::npos) << fatal.message;
    // The limit may be struck deep inside an entity, but the place must still be one in the
    // document itself.
    EXPECT_EQ(fatal.systemId, "bomb.xml");
    EXPECT_GT(fatal.line, 0);
}

// The cycles add little or no text (SelfReference adds one x per level), so a limit on size would
// hardly notice them; the limit of 40 nested levels does. The first four rows are the opposite:
// shallow, but far too large.
const HostileCase kHostileCases[] = {
    {"ExponentialInContent", laughs("<r>&l10;</r>"), "Entity expansion exceeds the limit"},
    {"ExponentialInAttribute", laughs("<r a='&l10;'/>"), "Entity expansion exceeds the limit"},
    {"QuadraticInContent", quadratic(2000, false), "Entity expansion exceeds the limit"},
    {"QuadraticInAttribute", quadratic(2000, true), "Entity expansion exceeds the limit"},
    {"CycleInContent", "<!DOCTYPE r [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><r>&a;</r>",
     "nested deeper than 40 levels"},
    {"CycleInAttribute", "<!DOCTYPE r [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><r v='&a;'/>",
     "nested deeper than 40 levels"},
    {"SelfReference", "<!DOCTYPE r [<!ENTITY a 'x&a;'>]><r>&a;</r>",
     "nested deeper than 40 levels"},
};

// Three ways of parsing and seven documents make 21 tests.
INSTANTIATE_TEST_SUITE_P(EachParser, HostileInput,
                         ::testing::Combine(::testing::Values(Parser::Sax, Parser::Dom,
                                                              Parser::DomExpanding),
                                            ::testing::ValuesIn(kHostileCases)),
                         [](const auto& info) {
                             const Parser kind = std::get<0>(info.param);
                             return std::string(kind == Parser::Sax   ? "Sax"
                                                : kind == Parser::Dom ? "Dom"
                                                                      : "DomExpanding") +
                                    std::get<1>(info.param).name;
                         });

TEST(EntityExpansion, ExpansionWellUnderTheLimitIsFine) {
    // 1,000 references to a 1 KiB entity: 1 MiB of expanded text.
    std::string xml = "<!DOCTYPE r [<!ENTITY k '" + std::string(1024, 'k') + "'>]><r a='&k;'>";
    for (int i = 0; i < 1000; ++i) {
        xml += "&k;";
    }
    xml += "</r>";
    RecordingErrorHandler errors;
    DOMParser parser;
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(xml);
    parser.parse(source);
    EXPECT_TRUE(errors.problems.empty());
    // Checked for null before its children are counted, so a failed parse ends the test here with
    // a clear message.
    const DOM_Node root = parser.getDocument().getDocumentElement();
    ASSERT_FALSE(root.isNull());
    // References are kept by default, so the root has one child for each of them. The reference in
    // the attribute is no child and does not count.
    EXPECT_EQ(root.getChildNodes().getLength(), 1000u);
}

std::string nested(std::size_t depth, bool closed) {
    std::string xml;
    // Seven characters a level: three for the start tag and four for the end tag. An unclosed
    // document leaves part of that unused.
    xml.reserve(depth * 7);
    for (std::size_t i = 0; i < depth; ++i) {
        xml += "<a>";
    }
    if (closed) {
        for (std::size_t i = 0; i < depth; ++i) {
            xml += "</a>";
        }
    }
    return xml;
}

TEST(DeepNesting, HundredThousandLevelsAreParsed) {
    RecordingErrorHandler errors;
    DOMParser parser;
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(nested(100000, true));
    parser.parse(source);
    EXPECT_TRUE(errors.problems.empty());
    std::size_t depth = 0;
    // Goes down in a loop, not by recursion, so the test itself needs no more stack for a deeper
    // tree. The innermost element has no child, and the null node ends the walk.
    for (DOM_Node n = parser.getDocument().getDocumentElement(); !n.isNull();
         n = n.getFirstChild()) {
        ++depth;
    }
    EXPECT_EQ(depth, 100000u);
}

// depth is the number of start tags, none of which is closed.
struct DepthCase {
    const char* name;
    std::size_t depth;
    const char* fragment;
};

class UnclosedNesting : public ::testing::TestWithParam<DepthCase> {};

TEST_P(UnclosedNesting, EndsInAFatalError) {
    // One loop serves both parsers, since the parameter carries only the depth.
    for (const bool dom : {true, false}) {
        // Adds the parser's name to each failure in this pass, which the test name does not tell.
        SCOPED_TRACE(dom ? "DOM" : "SAX");
        RecordingErrorHandler errors;
        MemBufInputSource source = memory(nested(GetParam().depth, false));
        if (dom) {
            DOMParser parser;
            parser.setErrorHandler(&errors);
            parser.parse(source);
            EXPECT_TRUE(parser.getDocument().isNull());
        } else {
            SAXParser parser;
            parser.setErrorHandler(&errors);
            parser.parse(source);
        }
        ASSERT_EQ(errors.count("fatal"), 1u);
        EXPECT_NE(errors.problems[0].message.find(GetParam().fragment), std::string::npos)
            << errors.problems[0].message;
    }
}

// In the first row the parser accepts every level and fails only when the input runs out. The
// second goes one past a million levels and is refused for its depth before its missing end tags
// can matter.
const DepthCase kDepthCases[] = {
    {"TwoHundredThousandUnclosed", 200000, "Premature end of data"},
    {"PastTheDepthLimit", 1000001, "Excessive depth in document"},
};

INSTANTIATE_TEST_SUITE_P(Depths, UnclosedNesting, ::testing::ValuesIn(kDepthCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
