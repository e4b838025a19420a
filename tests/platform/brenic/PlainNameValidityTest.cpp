// Validation without namespace processing judges whole names: a colon is a
// name character like any other, so a name with one is neither looked up as
// a namespace (no warning) nor cut in two (declarations found under the
// names they declare), and a name that breaks only the namespace rules is
// no fault. Faults in such names are still found, and named whole. Through
// the DOM and the SAX parser alike.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// One document with the validity errors it must produce. The entries of errors are fragments of
// messages and are matched by position, so both their order and their number matter.
struct Case {
    const char* name;
    const char* xml;
    // A part of each validity error's message, in order; empty: valid.
    std::vector<std::string> errors;
};

// GoogleTest prints a parameter through this operator when a test fails; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

// The rows up to the comment on faults expect no error, and each one after it expects exactly one.
// SameLocalNameOtherPrefix shows why whole names matter: p:a and q:a are both declared and both
// end in a, so a check that dropped the prefix would accept q:a where the model asks for p:a.
const Case kCases[] = {
    {"PrefixedRoot", "<!DOCTYPE A:b [<!ELEMENT A:b EMPTY>]><A:b/>", {}},
    {"RootNotANamespaceName",
     "<!DOCTYPE A.-:\xcc\x80\xc2\xb7 [<!ELEMENT A.-:\xcc\x80\xc2\xb7 EMPTY>]>"
     "<A.-:\xcc\x80\xc2\xb7/>",
     {}},
    {"ColonsAnywhereInElementNames",
     "<!DOCTYPE r [<!ELEMENT r (p:a, :b, c:, d:e:f)><!ELEMENT p:a EMPTY><!ELEMENT :b EMPTY>"
     "<!ELEMENT c: EMPTY><!ELEMENT d:e:f EMPTY>]><r><p:a/><:b/><c:/><d:e:f/></r>",
     {}},
    {"ColonsAnywhereInAttributeNames",
     "<!DOCTYPE doc [<!ELEMENT doc EMPTY><!ATTLIST doc : CDATA #IMPLIED A: CDATA #IMPLIED"
     " :: CDATA #IMPLIED a:b:c CDATA #IMPLIED A.-:\xcc\x80\xc2\xb7 CDATA #IMPLIED>]>"
     "<doc :='1' A:='2' ::='3' a:b:c='4' A.-:\xcc\x80\xc2\xb7='5'/>",
     {}},
    {"AttributesOfAPrefixedElement",
     "<!DOCTYPE p:r [<!ELEMENT p:r EMPTY><!ATTLIST p:r q:x CDATA #REQUIRED y (a|b) #IMPLIED>]>"
     "<p:r q:x='1' y='a'/>",
     {}},
    {"PrefixedIdAndReference",
     "<!DOCTYPE r [<!ELEMENT r (e*)><!ELEMENT e EMPTY>"
     "<!ATTLIST e p:id ID #IMPLIED p:ref IDREF #IMPLIED>]><r><e p:id='a'/><e p:ref='a'/></r>",
     {}},
    {"DeclaredNamespaceAttributes",
     "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r xmlns:p CDATA #REQUIRED xmlns CDATA #IMPLIED>]>"
     "<r xmlns:p='x' xmlns='y'/>",
     {}},
    {"PrefixedElementsInAnEntity",
     "<!DOCTYPE r [<!ENTITY e \"<p:a q:b='1'/>\"><!ELEMENT r (p:a)><!ELEMENT p:a EMPTY>"
     "<!ATTLIST p:a q:b CDATA #REQUIRED>]><r>&e;</r>",
     {}},
    // Faults, each found.
    {"RootOfAnotherName",
     "<!DOCTYPE A:b [<!ELEMENT A:b EMPTY><!ELEMENT A:c EMPTY>]><A:c/>",
     {"root and DTD name do not match 'A:c' and 'A:b'"}},
    {"UndeclaredPrefixedElement",
     "<!DOCTYPE r [<!ELEMENT r ANY>]><r><A:b/></r>",
     {"No declaration for element A:b"}},
    {"SameLocalNameOtherPrefix",
     "<!DOCTYPE r [<!ELEMENT r (p:a)><!ELEMENT p:a EMPTY><!ELEMENT q:a EMPTY>]><r><q:a/></r>",
     {"expecting (p:a), got (q:a)"}},
    {"MissingRequiredPrefixedAttribute",
     "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r p:x CDATA #REQUIRED>]><r/>",
     {"does not carry attribute p:x"}},
    {"RequiredAttributeUnderAnotherPrefix",
     "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r p:x CDATA #REQUIRED q:x CDATA #IMPLIED>]>"
     "<r q:x='1'/>",
     {"does not carry attribute p:x"}},
    {"RequiredPrefixedAttributeGivenUnprefixed",
     "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r p:x CDATA #REQUIRED x CDATA #IMPLIED>]>"
     "<r x='1'/>",
     {"does not carry attribute p:x"}},
    {"PrefixedAttributeOutsideItsEnumeration",
     "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r p:x (a|b) #IMPLIED>]><r p:x='c'/>",
     {"not among the enumerated set"}},
    {"UndeclaredPrefixedAttribute",
     "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r p:x='1'/>",
     {"No declaration for attribute"}},
};

// Warnings must be absent even in the rows with faults, since a colon taken for a namespace prefix
// could show up as a warning alone. The parser argument only labels failures with the run they
// came from.
void expectProblems(const RecordingErrorHandler& errors, const Case& c, const std::string& parser) {
    EXPECT_EQ(errors.count("fatal"), 0u) << parser;
    EXPECT_EQ(errors.count("warning"), 0u) << parser;
    std::vector<std::string> messages;
    for (const Problem& p : errors.problems) {
        if (p.kind == "error") {
            messages.push_back(p.message);
        }
    }
    // The sizes must agree before the loop below indexes both vectors with one counter. A failed
    // assertion leaves only this helper, so the caller still goes on to its next parser.
    ASSERT_EQ(messages.size(), c.errors.size())
        << parser << ": " << ::testing::PrintToString(messages);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // A fragment is enough: "does not carry attribute p:x" matches whatever element the
        // message names before it.
        EXPECT_NE(messages[i].find(c.errors[i]), std::string::npos)
            << parser << ": " << messages[i];
    }
}

class PlainNameValidity : public ::testing::TestWithParam<Case> {};

TEST_P(PlainNameValidity, WholeNamesAreJudged) {
    const Case& c = GetParam();
    for (const bool sax : {false, true}) {
        // Settings and error handler are new for each pass, so reports from the DOM run cannot
        // count towards the SAX run.
        ParseRun run;
        run.sax = sax;
        run.validate = true;
        run.namespaces = false;
        RecordingErrorHandler errors;
        const DOM_Document document = parseText(c.xml, run, errors);
        // Only the DOM run hands back a document, and it must do so for invalid input too, because
        // validity errors do not end the parse.
        EXPECT_EQ(document.isNull(), sax);
        expectProblems(errors, c, run.describe());
    }
}

// The row's name becomes the last part of the test name, as in
// Documents/PlainNameValidity.WholeNamesAreJudged/PrefixedRoot, so names must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Documents, PlainNameValidity, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
