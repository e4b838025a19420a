// Validity rules on names that libxml2 leaves out (tests/data/validity).
// Under namespace processing the value of an ID, IDREF or IDREFS attribute
// is made of names without a colon; a colon in the attribute's own name is
// no fault. The declaration of the xml prefix, xmlns:xml, is an attribute
// like any other and valid only where declared, with namespace processing
// or without. Each fault is an error at its start tag when validating,
// nothing when not, and never fatal.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

struct NameCase {
    const char* file;
    // The errors in order, validating with namespace processing, then
    // without; empty: valid.
    std::vector<std::string> withNamespaces;
    std::vector<std::string> plainNames;
    long line;
    long column;
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) {
    return os << c.file;
}

class NameValidity : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameValidity, FaultsAreValidityErrorsAtTheStartTag) {
    const NameCase& c = GetParam();
    const std::string path = fixture("validity", c.file);
    for (const int run : {0, 1, 2, 3, 4, 5}) {
        ParseRun how;
        how.sax = run % 2 == 1;
        how.validate = run < 4;
        how.namespaces = run / 2 != 1;
        SCOPED_TRACE(how.describe());
        RecordingErrorHandler errors;
        const DOM_Document document = parseFile(path, how, errors);
        if (!how.sax) {
            EXPECT_FALSE(document.isNull());
        }
        const std::vector<std::string> none;
        const std::vector<std::string>& expected = !how.validate    ? none
                                                   : how.namespaces ? c.withNamespaces
                                                                    : c.plainNames;
        ASSERT_EQ(errors.problems.size(), expected.size())
            << (errors.problems.empty() ? std::string() : errors.problems.front().message);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Problem& error = errors.problems[i];
            EXPECT_EQ(error.kind, "error");
            EXPECT_NE(error.message.find(expected[i]), std::string::npos) << error.message;
            EXPECT_EQ(error.systemId, path);
            EXPECT_EQ(error.line, c.line);
            EXPECT_EQ(error.column, c.column);
        }
    }
}

const NameCase kNames[] = {
    {"id-value-colon.xml",
     {"ID attribute id of e: value \"a:b\" has a name with a colon"},
     {},
     6,
     17},
    // Both the reference and the ID it names.
    {"idrefs-value-colon.xml",
     {"IDREFS attribute refs of e: value \"a a:b\" has a name with a colon",
      "ID attribute id of e: value \"a:b\" has a name with a colon"},
     {},
     6,
     41},
    {"id-name-colon.xml", {}, {}, 0, 0},
    {"xmlns-xml-undeclared.xml",
     {"No declaration for attribute xmlns:xml of element doc"},
     {"No declaration for attribute xmlns:xml of element doc"},
     4,
     54},
    {"xmlns-xml-declared.xml", {}, {}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, NameValidity, ::testing::ValuesIn(kNames), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.file; *p != '.'; ++p) {
        name += *p == '-' ? '_' : *p;
    }
    return name;
});

}  // namespace
