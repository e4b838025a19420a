// The namespace rules under namespace processing: each document in
// tests/data/namespaces that breaks one of them ends the parse in one fatal
// error at the place of the fault, with either parser; without namespace
// processing the same document parses without a word.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

struct BrokenRule {
    const char* file;
    long line;
    long column;
    const char* fragment;  // part of the message
};

std::ostream& operator<<(std::ostream& os, const BrokenRule& c) {
    return os << c.file;
}

const BrokenRule kBrokenRules[] = {
    {"attribute-repeated.xml", 3, 21, "Namespaced Attribute a in 'urn:same' redefined"},
    // The same rules on a namespace name given through an entity reference,
    // checked once the reference is replaced.
    {"attribute-repeated-through-entity.xml", 4, 60,
     "Namespaced Attribute a in 'urn:same' redefined"},
    {"xml-uri-through-entity.xml", 4, 25, "xml namespace URI mapped to wrong prefix"},
    {"prefix-undeclared-through-entity.xml", 4, 44, "xmlns:p: Empty XML namespace is not allowed"},
    {"element-prefix-unbound.xml", 3, 7, "Namespace prefix p on e is not defined"},
    {"attribute-prefix-unbound.xml", 4, 13, "Namespace prefix p for a on e is not defined"},
    {"prefix-undeclared.xml", 3, 16, "xmlns:p: Empty XML namespace is not allowed"},
    {"xml-prefix-other-uri.xml", 2, 29, "xml namespace prefix mapped to wrong URI"},
    {"xml-uri-other-prefix.xml", 2, 52, "xml namespace URI mapped to wrong prefix"},
    {"xml-uri-default.xml", 2, 50, "xml namespace URI cannot be the default namespace"},
    {"xmlns-prefix-declared.xml", 2, 25, "redefinition of the xmlns prefix is forbidden"},
    {"xmlns-uri-bound.xml", 2, 45, "reuse of the xmlns namespace name is forbidden"},
    {"xmlns-uri-default.xml", 2, 43, "reuse of the xmlns namespace name is forbidden"},
    {"qname-empty-local.xml", 3, 6, "Failed to parse QName 'p:'"},
    {"qname-empty-prefix.xml", 3, 6, "Failed to parse QName ':e'"},
    {"qname-two-colons.xml", 3, 9, "Failed to parse QName 'p:a:'"},
    {"pi-target-colon.xml", 3, 8, "colons are forbidden from PI names 'p:t'"},
    {"entity-name-colon.xml", 3, 13, "colons are forbidden from entities names 'e:x'"},
    {"parameter-entity-name-colon.xml", 3, 15, "colons are forbidden from entities names 'e:x'"},
    {"notation-name-colon.xml", 3, 15, "colons are forbidden from notation names 'n:x'"},
};

std::string testName(const std::string& file) {
    std::string name;
    bool upper = true;
    for (char c : file.substr(0, file.size() - 4)) {
        if (c == '-') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(c - 'a' + 'A') : c;
        upper = false;
    }
    return name;
}

class NamespaceRules : public ::testing::TestWithParam<BrokenRule> {};

TEST_P(NamespaceRules, BreakingOneIsFatalWhereItHappens) {
    const BrokenRule& c = GetParam();
    const std::string path = fixture("namespaces", c.file);
    for (const bool sax : {false, true}) {
        ParseRun how;
        how.sax = sax;
        SCOPED_TRACE(how.describe());
        RecordingErrorHandler errors;
        const DOM_Document document = parseFile(path, how, errors);
        EXPECT_TRUE(document.isNull()) << "a fatal error left a document";
        ASSERT_EQ(errors.count("fatal"), 1u);
        EXPECT_EQ(errors.count("error"), 0u);
        const Problem& fatal = errors.problems.back();
        EXPECT_EQ(fatal.kind, "fatal");
        EXPECT_NE(fatal.message.find(c.fragment), std::string::npos) << fatal.message;
        EXPECT_EQ(fatal.systemId, path);
        EXPECT_EQ(fatal.line, c.line);
        EXPECT_EQ(fatal.column, c.column);
    }
}

TEST_P(NamespaceRules, WithoutNamespaceProcessingTheDocumentParses) {
    RecordingErrorHandler errors;
    ParseRun how;
    how.namespaces = false;
    EXPECT_FALSE(parseFile(fixture("namespaces", GetParam().file), how, errors).isNull());
    for (const Problem& p : errors.problems) {
        ADD_FAILURE() << p.kind << " at " << p.line << ":" << p.column << ": " << p.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NamespaceRules, ::testing::ValuesIn(kBrokenRules),
                         [](const auto& info) { return testName(info.param.file); });

// The reserved prefixes bound to their own names, one local name under two
// namespaces, and a default namespace undeclared: all allowed.
TEST(NamespaceRulesKept, ReservedNamesUsedRightlyParseUnderBothSettings) {
    for (const bool namespaces : {true, false}) {
        SCOPED_TRACE(namespaces ? "namespaces" : "plain names");
        RecordingErrorHandler errors;
        ParseRun how;
        how.namespaces = namespaces;
        const DOM_Document document =
            parseFile(fixture("namespaces", "reserved-names-used-rightly.xml"), how, errors);
        ASSERT_FALSE(document.isNull());
        EXPECT_TRUE(errors.problems.empty()) << errors.problems.front().message;
        const DOM_Element doc = document.getDocumentElement();
        EXPECT_EQ(utf8(doc.getAttribute(DOMString(u"p:a"))), "1");
        EXPECT_EQ(utf8(doc.getAttribute(DOMString(u"q:a"))), "2");
        if (namespaces) {
            EXPECT_EQ(utf8(doc.getAttributeNS(DOMString(u"urn:q"), DOMString(u"a"))), "2");
        }
    }
}

// An element in an internal entity's text under a default namespace:
// libxml2, validating, parses the entity's text on its own and warns that
// the default namespace is unknown there. The warning stays a warning; the
// document is whole and valid.
TEST(NamespaceRulesKept, DefaultNamespaceInEntityTextWhileValidating) {
    RecordingErrorHandler errors;
    ParseRun run;
    run.validate = true;
    const DOM_Document document =
        parseFile(fixture("namespaces", "default-namespace-in-entity.xml"), run, errors);
    ASSERT_FALSE(document.isNull());
    EXPECT_EQ(errors.count("fatal"), 0u);
    EXPECT_EQ(errors.count("error"), 0u);
}

// A namespace name given through entity references (nested, and with a
// predefined one) is the replaced text: in the declaration's value and in
// the names of the elements and attributes it binds.
TEST(NamespaceRulesKept, NamespaceNameThroughEntityReferencesIsTheReplacedText) {
    RecordingErrorHandler errors;
    const DOM_Document document =
        parseFile(fixture("namespaces", "namespace-through-entity.xml"), ParseRun(), errors);
    ASSERT_FALSE(document.isNull());
    EXPECT_TRUE(errors.problems.empty()) << errors.problems.front().message;
    const DOM_Element doc = document.getDocumentElement();
    EXPECT_EQ(utf8(doc.getNamespaceURI()), "urn:u");
    EXPECT_EQ(utf8(doc.getAttribute(DOMString(u"xmlns"))), "urn:u");
    EXPECT_EQ(utf8(doc.getAttribute(DOMString(u"xmlns:p"))), "urn:u&p");
    const DOM_Element e(doc.getFirstChild());
    EXPECT_EQ(utf8(e.getNamespaceURI()), "urn:u");
    EXPECT_EQ(utf8(e.getAttributeNS(DOMString(u"urn:u&p"), DOMString(u"a"))), "1");
}

// libxml2's warning on a relative namespace name is about the name with its
// references replaced, as for one written out.
TEST(NamespaceRulesKept, RelativeNameThroughEntityReferenceWarnsOnTheReplacedText) {
    RecordingErrorHandler errors;
    EXPECT_FALSE(parseFile(fixture("namespaces", "relative-through-entity.xml"), ParseRun(), errors)
                     .isNull());
    ASSERT_EQ(errors.problems.size(), 1u);
    EXPECT_EQ(errors.problems.front().kind, "warning");
    EXPECT_EQ(errors.problems.front().message, "xmlns:s: URI rel is not absolute");
    EXPECT_EQ(errors.problems.front().line, 4);
}

}  // namespace
