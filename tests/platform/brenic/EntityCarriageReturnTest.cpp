// A carriage return in an internal entity's replacement text: it came from
// a character reference in the entity's value, and stays a carriage return
// in content; in an attribute value it is white space of replacement text,
// made a space, unless the replacement text itself holds the reference.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

const char* const kDeclarations =
    "<!DOCTYPE doc [\n"
    "<!ELEMENT doc (#PCDATA)>\n"
    "<!ATTLIST doc a CDATA #IMPLIED>\n"
    "<!ENTITY cr 'x&#13;y'>\n"
    "<!ENTITY crref 'x&#38;#13;y'>\n"
    "<!ENTITY outer 'o&cr;o'>\n"
    "]>\n";

struct ReturnCase {
    const char* name;
    const char* element;  // the document element, after the declarations
    const char* text;     // its text content
    const char* a;        // its attribute a
};

std::ostream& operator<<(std::ostream& os, const ReturnCase& c) {
    return os << c.name;
}

class EntityCarriageReturn : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(EntityCarriageReturn, KeepsItsMeaningInContentAndValues) {
    const ReturnCase& c = GetParam();
    for (const int run : {0, 1, 2, 3}) {
        const bool namespaces = run % 2 == 1;
        const bool validate = run >= 2;
        SCOPED_TRACE(std::string(namespaces ? "namespaces" : "plain names") +
                     (validate ? ", validating" : ""));
        RecordingErrorHandler errors;
        DOMParser parser;
        parser.setDoNamespaces(namespaces);
        parser.setDoValidation(validate);
        parser.setExpandEntityReferences(true);
        parser.setErrorHandler(&errors);
        MemBufInputSource source = memory(std::string(kDeclarations) + c.element);
        parser.parse(source);
        ASSERT_FALSE(parser.getDocument().isNull());
        EXPECT_TRUE(errors.problems.empty()) << errors.problems.front().message;
        const DOM_Element doc = parser.getDocument().getDocumentElement();
        std::string text;
        for (DOM_Node n = doc.getFirstChild(); !n.isNull(); n = n.getNextSibling()) {
            text += utf8(n.getNodeValue());
        }
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(utf8(doc.getAttribute(u"a")), c.a);
    }
}

const ReturnCase kReturns[] = {
    {"InContent", "<doc>&cr;</doc>", "x\ry", ""},
    {"NestedInContent", "<doc>&outer;</doc>", "ox\ryo", ""},
    {"ReferenceInReplacementText", "<doc>&crref;</doc>", "x\ry", ""},
    {"InAttributeValue", "<doc a='&cr;'/>", "", "x y"},
    {"NestedInAttributeValue", "<doc a='&outer;'/>", "", "ox yo"},
    {"ReferenceInReplacementTextOfAValue", "<doc a='&crref;'/>", "", "x\ry"},
};

INSTANTIATE_TEST_SUITE_P(Uses, EntityCarriageReturn, ::testing::ValuesIn(kReturns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
