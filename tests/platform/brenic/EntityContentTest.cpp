// Entity references in content: every reference carries its entity's whole
// replacement text, and an undeclared entity leaves the content around it in
// place, in each DOM setting, as the SAX parser reports it.

#include <gtest/gtest.h>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// The text of every text node under `node`, in document order.
std::string textOf(const DOM_Node& node) {
    std::string out;
    DOM_Node n = node.getFirstChild();
    while (!n.isNull() && n != node) {
        if (n.getNodeType() == DOM_Node::TEXT_NODE) {
            out += utf8(n.getNodeValue());
        }
        if (!n.getFirstChild().isNull()) {
            n = n.getFirstChild();
            continue;
        }
        while (n != node && n.getNextSibling().isNull()) {
            n = n.getParentNode();
        }
        if (n != node) {
            n = n.getNextSibling();
        }
    }
    return out;
}

// The characters the SAX parser reports, in order.
std::string saxText(const std::string& xml, bool validate) {
    SAXParser parser;
    parser.setDoValidation(validate);
    EventRecorder recorder;
    RecordingErrorHandler errors;
    parser.setDocumentHandler(&recorder);
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(xml);
    parser.parse(source);
    std::string out;
    for (const std::string& event : recorder.events) {
        if (event.compare(0, 5, "text ") == 0) {
            out += event.substr(5);
        }
    }
    return out;
}

DOM_Document parseDom(const std::string& xml, const EntitySettings& s,
                      RecordingErrorHandler& errors) {
    DOMParser parser;
    parser.setDoValidation(s.validate);
    parser.setExpandEntityReferences(s.expand);
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(xml);
    parser.parse(source);
    return parser.getDocument();
}

struct TextCase {
    const char* name;
    const char* xml;
    const char* text;  // the document element's text in every setting
};

std::ostream& operator<<(std::ostream& os, const TextCase& c) {
    return os << c.name;
}

class EntityText : public ::testing::TestWithParam<TextCase> {};

TEST_P(EntityText, EveryReferenceCarriesItsContentInEverySetting) {
    const TextCase& c = GetParam();
    EXPECT_EQ(saxText(c.xml, false), c.text);
    for (const EntitySettings& s : kEntitySettings) {
        RecordingErrorHandler errors;
        const DOM_Document document = parseDom(c.xml, s, errors);
        ASSERT_FALSE(document.isNull()) << describe(s);
        EXPECT_EQ(errors.count("fatal"), 0u) << describe(s);
        EXPECT_EQ(textOf(document.getDocumentElement()), c.text) << describe(s);
    }
}

const TextCase kTextCases[] = {
    {"RepeatedReference", "<!DOCTYPE r [<!ENTITY a 'x'>]><r>&a;&a;</r>", "xx"},
    {"RepeatedAcrossElements", "<!DOCTYPE r [<!ENTITY a 'x<b>y</b>'>]><r>&a;<c>&a;</c>&a;</r>",
     "xyxyxy"},
    {"NestedRepeatedReferences",
     "<!DOCTYPE r [<!ENTITY a 'x'><!ENTITY b '&a;&a;-'>]><r>&b;&a;&b;</r>", "xx-xxx-"},
    // The same entity under different parents.
    {"ReferenceInsideItsSibling",
     "<!DOCTYPE r [<!ENTITY a 'x'><!ENTITY b '&a;'>]><r>&a;&b;&a;&b;</r>", "xxxx"},
    // Undeclared entities where that is an error, not a fatal one: after a
    // parameter entity reference, or with an external subset.
    {"UndeclaredAfterParameterEntity", "<!DOCTYPE r [<!ENTITY % p ''>%p;]><r>head&e;tail</r>",
     "headtail"},
    {"UndeclaredWithExternalSubset", "<!DOCTYPE r SYSTEM 'missing-subset.dtd'><r>head&e;tail</r>",
     "headtail"},
};

INSTANTIATE_TEST_SUITE_P(Documents, EntityText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EntityText, EightByEightByTenExpandsToSixHundredAndFortyUnits) {
    const std::string xml =
        "<!DOCTYPE r [<!ENTITY a 'xxxxxxxxxx'>"
        "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;'>]><r>&c;</r>";
    for (const EntitySettings& s : kEntitySettings) {
        RecordingErrorHandler errors;
        const DOM_Document document = parseDom(xml, s, errors);
        ASSERT_FALSE(document.isNull()) << describe(s);
        EXPECT_EQ(textOf(document.getDocumentElement()), std::string(640, 'x')) << describe(s);
    }
}

// An undeclared reference stays where it was: the markup after it keeps its
// parent, and where references are kept it is an empty reference node.
TEST(UndeclaredEntity, ContentAroundTheReferenceKeepsItsPlace) {
    const std::string xml = "<!DOCTYPE r [<!ENTITY % p ''>%p;]><r><p>a&e;b</p><q/>c</r>";
    for (const EntitySettings& s : kEntitySettings) {
        RecordingErrorHandler errors;
        const DOM_Document document = parseDom(xml, s, errors);
        ASSERT_FALSE(document.isNull()) << describe(s);
        EXPECT_EQ(errors.count("fatal"), 0u) << describe(s);
        EXPECT_GE(errors.count("error") + errors.count("warning"), 1u) << describe(s);
        EXPECT_EQ(dump(document.getDocumentElement()),
                  s.expand ? "<r><p>ab</p><q></q>c</r>" : "<r><p>a&e{}b</p><q></q>c</r>")
            << describe(s);
    }
}

}  // namespace
