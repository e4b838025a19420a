// Validity errors of content that libxml2 lets pass (tests/data/validity):
// a comment or processing instruction in an element declared EMPTY, a
// character reference to white space in element content, and in a
// standalone document an attribute value that its external declaration
// would normalise; and one that libxml2 reports where there is none, an
// unused ENTITY default that names no unparsed entity. Each is one error
// at its place when validating, nothing when not, and never fatal; the
// documents beside them that stay within the rules give no error at all.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

struct ContentCase {
    const char* file;
    const char* fragment;  // part of the error message; null: valid
    long line;
    long column;
};

std::ostream& operator<<(std::ostream& os, const ContentCase& c) {
    return os << c.file;
}

class ContentValidity : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentValidity, ReportsOneValidityErrorWhenValidating) {
    const ContentCase& c = GetParam();
    const std::string path = fixture("validity", c.file);
    // Each parser, validating with and without namespaces, then not
    // validating; the external DTD is read in every run.
    for (const int run : {0, 1, 2, 3, 4, 5}) {
        ParseRun how;
        how.sax = run % 2 == 1;
        how.validate = run < 4;
        how.namespaces = run / 2 == 1;
        how.readExternalDtd = true;
        SCOPED_TRACE(how.describe());
        RecordingErrorHandler errors;
        const DOM_Document document = parseFile(path, how, errors);
        if (!how.sax) {
            EXPECT_FALSE(document.isNull());
        }
        if (c.fragment == nullptr || !how.validate) {
            for (const Problem& p : errors.problems) {
                ADD_FAILURE() << p.kind << " " << p.line << ":" << p.column << ": " << p.message;
            }
            continue;
        }
        ASSERT_EQ(errors.problems.size(), 1u);
        const Problem& error = errors.problems.front();
        EXPECT_EQ(error.kind, "error");
        EXPECT_NE(error.message.find(c.fragment), std::string::npos) << error.message;
        EXPECT_EQ(error.systemId, path);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
    }
}

const ContentCase kContent[] = {
    {"empty-holds-comment.xml", "Element e was declared EMPTY but holds a comment", 6, 24},
    {"empty-holds-pi.xml", "Element e was declared EMPTY but holds a processing instruction", 6,
     21},
    {"element-content-space-reference.xml",
     "Element doc has element content but holds a character reference to white space", 6, 12},
    {"element-content-tab-reference.xml", "character reference to white space", 5, 11},
    // The reference stands in an entity's replacement text: reported where
    // the entity is referenced.
    {"element-content-reference-in-entity.xml", "character reference to white space", 6, 15},
    // Literal white space, from an entity or not, and a reference in an
    // attribute value.
    {"valid-white-space.xml", nullptr, 0, 0},
    // Mixed content allows all three.
    {"valid-mixed-content.xml", nullptr, 0, 0},
    // A standalone document whose tokenized value the external declaration
    // would normalise; for an ENTITY value libxml2 forgets that the
    // document is standalone.
    {"standalone-token-normalised.xml", "standalone: t on doc value had to be normalized", 4, 10},
    {"standalone-entity-normalised.xml", "standalone: e on doc value had to be normalized", 3, 13},
    // The same with the declaration in an external parameter entity.
    {"standalone-parameter-entity.xml", "standalone: t on doc value had to be normalized", 6, 13},
    // Values already normal, a CDATA value, a document that is not
    // standalone, a declaration in the document entity.
    {"valid-standalone-values.xml", nullptr, 0, 0},
    {"valid-not-standalone.xml", nullptr, 0, 0},
    {"valid-standalone-internal-declaration.xml", nullptr, 0, 0},
    // Attribute defaults: one that is never used need only be a value of
    // its type; that an ENTITY or ENTITIES default names an unparsed entity
    // is checked where the default is used.
    {"default-entity-unused.xml", nullptr, 0, 0},
    {"default-entity-used.xml", "ENTITY attribute one reference an unknown entity \"nosuch\"", 7,
     20},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ContentValidity, ::testing::ValuesIn(kContent),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.file; *p != '.'; ++p) {
                                 name += *p == '-' ? '_' : *p;
                             }
                             return name;
                         });

// White space from a character reference is character data, not ignorable
// white space: a parser that drops ignorable white space keeps it.
TEST(ContentValidityText, ReferencedWhiteSpaceIsKeptAsText) {
    const std::u16string path16 = utf16(fixture("validity", "element-content-space-reference.xml"));
    RecordingErrorHandler errors;
    LocalFileInputSource source(path16.c_str());
    DOMParser parser;
    parser.setIncludeIgnorableWhitespace(false);
    parser.setErrorHandler(&errors);
    parser.parse(source);
    ASSERT_FALSE(parser.getDocument().isNull());
    EXPECT_EQ(dump(parser.getDocument().getDocumentElement()), "<doc><e></e> <e></e></doc>");
}

// An unused default must still be a value of its type: an error of the
// declaration, with or without namespace processing. (libxml2 reports it
// even when not validating.)
TEST(ContentValidityDefaults, UnusedDefaultOfTheWrongSyntaxIsAnError) {
    const std::string path = fixture("validity", "default-syntax-unused.xml");
    for (const bool namespaces : {true, false}) {
        SCOPED_TRACE(namespaces ? "namespaces" : "plain names");
        RecordingErrorHandler errors;
        ParseRun how;
        how.validate = true;
        how.namespaces = namespaces;
        EXPECT_FALSE(parseFile(path, how, errors).isNull());
        ASSERT_EQ(errors.problems.size(), 1u);
        const Problem& error = errors.problems.front();
        EXPECT_EQ(error.kind, "error");
        EXPECT_NE(error.message.find("Attribute doc of tokens: invalid default value"),
                  std::string::npos)
            << error.message;
        EXPECT_EQ(error.systemId, path);
        EXPECT_EQ(error.line, 3);
        EXPECT_EQ(error.column, 39);
    }
}

}  // namespace
