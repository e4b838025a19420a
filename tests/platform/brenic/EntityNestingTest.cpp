// Parameter entities that do not nest properly in markup (tests/data/
// nesting): a content model group, a declaration or a conditional section
// that a parameter entity's text ends or begins inside. That breaks a
// validity constraint only: an error when validating, nothing otherwise,
// and the declarations take effect. A parameter entity between declarations
// that holds only the start of one is not well-formed, and stays fatal.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

struct NestingCase {
    const char* file;
    const char* fragment;  // part of the message
    const char* reportedIn;
    long line;
    long column;
    bool fatal;        // not well-formed
    const char* tree;  // the document element when it parses
};

std::ostream& operator<<(std::ostream& os, const NestingCase& c) {
    return os << c.file;
}

class EntityNesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(EntityNesting, IsAValidityErrorUnlessTheDeclarationStartsInTheEntity) {
    const NestingCase& c = GetParam();
    const std::u16string path16 = utf16(fixture("nesting", c.file));
    for (const int run : {0, 1, 2, 3}) {
        const bool validate = run < 2;
        const bool namespaces = run % 2 == 1;
        SCOPED_TRACE(std::string(validate ? "validating" : "not validating") +
                     (namespaces ? ", namespaces" : ""));
        RecordingErrorHandler errors;
        LocalFileInputSource source(path16.c_str());
        DOMParser parser;
        // The external DTD is read whether validating or not.
        parser.setExternalLoading(ExternalLoading::DtdAndParameterEntities);
        parser.setDoValidation(validate);
        parser.setDoNamespaces(namespaces);
        parser.setErrorHandler(&errors);
        parser.parse(source);
        if (c.fatal || validate) {
            ASSERT_EQ(errors.problems.size(), 1u);
            const Problem& p = errors.problems.front();
            EXPECT_EQ(p.kind, c.fatal ? "fatal" : "error");
            EXPECT_NE(p.message.find(c.fragment), std::string::npos) << p.message;
            EXPECT_EQ(p.systemId, fixture("nesting", c.reportedIn));
            EXPECT_EQ(p.line, c.line);
            EXPECT_EQ(p.column, c.column);
        } else {
            EXPECT_TRUE(errors.problems.empty()) << errors.problems.front().message;
        }
        if (c.fatal) {
            EXPECT_TRUE(parser.getDocument().isNull());
            continue;
        }
        ASSERT_FALSE(parser.getDocument().isNull());
        EXPECT_EQ(dump(parser.getDocument().getDocumentElement()), c.tree);
    }
}

const NestingCase kNesting[] = {
    {"group-split.xml", "Element content declaration doesn't start and stop in the same entity",
     "group-split.dtd", 2, 21, false, "<doc>text</doc>"},
    {"declaration-end-in-entity.xml", "Element declaration doesn't start and stop",
     "declaration-end-in-entity.dtd", 2, 32, false, "<doc>text</doc>"},
    // The attribute list declared inside the section still gives its
    // default.
    {"section-start-in-entity.xml", "All markup of the conditional section is not in the same",
     "section-start-in-entity.dtd", 3, 14, false, "<doc a=\"v\"?>text</doc>"},
    // Refused at the reference, before libxml2 reads any of the text.
    {"declaration-start-in-entity.xml",
     "Parameter entity 'half' not expanded: between declarations its text must be whole markup "
     "declarations",
     "declaration-start-in-entity.dtd", 2, 7, true, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, EntityNesting, ::testing::ValuesIn(kNesting),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.file; *p != '.'; ++p) {
                                 name += *p == '-' ? '_' : *p;
                             }
                             return name;
                         });

}  // namespace
