// Where a relative system identifier points: against the entity in which
// its declaration stands (tests/data/base). Each directory there holds a
// leaf.ent that names it, so the text of a reference says which file was
// read.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

struct BaseCase {
    const char* file;
    const char* content;  // the document element, references expanded
};

std::ostream& operator<<(std::ostream& os, const BaseCase& c) {
    return os << c.file;
}

class EntityBase : public ::testing::TestWithParam<BaseCase> {};

TEST_P(EntityBase, RelativeSystemIdsResolveAgainstTheDeclaringEntity) {
    const std::u16string path = utf16(fixture("base", GetParam().file));
    for (const bool validate : {false, true}) {
        SCOPED_TRACE(validate ? "validating" : "not validating");
        RecordingErrorHandler errors;
        LocalFileInputSource source(path.c_str());
        DOMParser parser;
        parser.setExternalLoading(ExternalLoading::AllLocal);
        parser.setExpandEntityReferences(true);
        parser.setDoValidation(validate);
        parser.setErrorHandler(&errors);
        parser.parse(source);
        ASSERT_FALSE(parser.getDocument().isNull());
        EXPECT_EQ(errors.count("fatal"), 0u);
        EXPECT_EQ(dump(parser.getDocument().getDocumentElement()), GetParam().content);
    }
}

const BaseCase kBases[] = {
    // The internal subset and what its internal entities declare: the
    // document's directory.
    {"declared-in-document.xml", "<doc>top</doc>"},
    // An external parameter entity, and one inside that: their own.
    {"declared-in-external-pe.xml", "<doc>subdeeper</doc>"},
    // An internal parameter entity expanded in the external subset: the
    // subset's, where the declaration stands once expanded.
    {"declared-in-internal-pe.xml", "<doc>sub</doc>"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, EntityBase, ::testing::ValuesIn(kBases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.file; *p != '.'; ++p) {
        name += *p == '-' ? '_' : *p;
    }
    return name;
});

}  // namespace
