// An entity ends at its last byte, never before: a NUL character in the
// document, an external DTD or an external entity is a fatal error at its
// place, not the silent end of the entity (what follows it would be left
// unread), and so is a last byte of UTF-16 text that is only half of a
// 16-bit unit. Through the DOM and the SAX parser alike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

std::string bytes(const char* text, std::size_t length) {
    return std::string(text, length);
}

// UTF-16LE with a byte order mark, of ASCII text.
std::string utf16le(const std::string& ascii) {
    std::string out = "\xff\xfe";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

struct Case {
    const char* name;
    std::string document;
    std::vector<TableResolver::Entry> entities;  // by system id as written
    const char* message;                         // part of the one fatal error; null: none
    const char* systemId;                        // where it is
    long line;
    long column;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

const char* const kNul = "Char 0x0 out of allowed range";
const char* const kHalfUnit = "Truncated UTF-16 text";

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"NulInTheDocumentAfterTheRoot", bytes("<r/>\0<x", 7), {}, kNul, "mem.xml", 1, 5},
        {"NulInTheExternalSubset",
         "<!DOCTYPE r SYSTEM 'x.dtd'><r/>",
         {{"x.dtd", bytes("<!ELEMENT r ANY>\0<!ELEMENT junk (((", 35)}},
         kNul,
         "resolved:x.dtd",
         1,
         17},
        {"NulOnALaterLineOfTheExternalSubset",
         "<!DOCTYPE r SYSTEM 'x.dtd'><r/>",
         {{"x.dtd", bytes("<!ELEMENT r ANY>\n  \0", 20)}},
         kNul,
         "resolved:x.dtd",
         2,
         3},
        {"ExternalSubsetOfNuls",
         "<!DOCTYPE r SYSTEM 'x.dtd'><r/>",
         {{"x.dtd", std::string(1 << 16, '\0')}},
         kNul,
         "resolved:x.dtd",
         1,
         1},
        {"NulInAParameterEntityOfTheInternalSubset",
         "<!DOCTYPE r [<!ENTITY % p SYSTEM 'p.ent'>%p;]><r/>",
         {{"p.ent", bytes("<!ELEMENT r ANY>\0<!ELEMENT junk (((", 35)}},
         kNul,
         "resolved:p.ent",
         1,
         17},
        {"NulInAParameterEntityOfTheExternalSubset",
         "<!DOCTYPE r SYSTEM 'x.dtd'><r/>",
         // An absolute identifier: a relative one would be taken relative
         // to the resolver's name for the subset.
         {{"x.dtd", "<!ENTITY % p SYSTEM 'urn:p'>%p;<!ELEMENT r ANY>"},
          {"urn:p", bytes("<!ATTLIST r a CDATA #IMPLIED>\0(((", 33)}},
         kNul,
         "resolved:urn:p",
         1,
         30},
        {"NulInAGeneralEntity",
         "<!DOCTYPE r [<!ENTITY e SYSTEM 'e.ent'>]><r>&e;</r>",
         {{"e.ent", bytes("ab\0<x", 5)}},
         kNul,
         "resolved:e.ent",
         1,
         3},
        {"HalfUnitEndsTheDocument", utf16le("<r/>") + "a", {}, kHalfUnit, "mem.xml", 1, 5},
        {"HalfUnitEndsABigEndianDocument",
         bytes("\xfe\xff\0<\0r\0/\0>\0", 11),
         {},
         kHalfUnit,
         "mem.xml",
         1,
         5},
        {"HalfUnitEndsTheExternalSubset",
         "<!DOCTYPE r SYSTEM 'x.dtd'><r/>",
         {{"x.dtd", utf16le("<!ELEMENT r ANY>") + "<"}},
         kHalfUnit,
         "resolved:x.dtd",
         1,
         17},
        {"HalfUnitEndsAParameterEntity",
         "<!DOCTYPE r [<!ENTITY % p SYSTEM 'p.ent'>%p;]><r/>",
         {{"p.ent", utf16le("<!ELEMENT r ANY>") + " "}},
         kHalfUnit,
         "resolved:p.ent",
         1,
         17},
        {"WholeUnitsAreFine",
         utf16le("<!DOCTYPE r SYSTEM 'x.dtd'><r/>"),
         {{"x.dtd", utf16le("<!ELEMENT r ANY>")}},
         nullptr,
         nullptr,
         0,
         0},
    };
    return all;
}

void expectProblem(const RecordingErrorHandler& errors, const Case& c, const std::string& parser) {
    SCOPED_TRACE(parser);
    if (c.message == nullptr) {
        EXPECT_EQ(errors.count("fatal"), 0u);
        return;
    }
    ASSERT_EQ(errors.count("fatal"), 1u);
    const Problem& fatal = errors.problems.back();
    EXPECT_EQ(fatal.kind, "fatal");
    EXPECT_NE(fatal.message.find(c.message), std::string::npos) << fatal.message;
    EXPECT_EQ(fatal.systemId, c.systemId);
    EXPECT_EQ(fatal.line, c.line);
    EXPECT_EQ(fatal.column, c.column);
}

class InputEnd : public ::testing::TestWithParam<Case> {};

TEST_P(InputEnd, EntitiesEndOnlyAtTheirLastByte) {
    const Case& c = GetParam();
    for (const bool sax : {false, true}) {
        TableResolver resolver(c.entities);
        ParseRun run;
        run.sax = sax;
        run.readAllLocal = true;
        run.resolver = &resolver;
        RecordingErrorHandler errors;
        parseText(c.document, run, errors);
        expectProblem(errors, c, run.describe());
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputEnd, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
