// What a parsed document type gives the document: its internal subset
// (null when there is none, or an empty one), the defaults that the factories
// attach to new elements, and the children of every parsed internal entity.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

DOM_Document parse(const std::string& xml, bool namespaces, RecordingErrorHandler& errors,
                   bool expand = false) {
    DOMParser parser;
    parser.setDoNamespaces(namespaces);
    parser.setExpandEntityReferences(expand);
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(xml);
    parser.parse(source);
    return parser.getDocument();
}

struct SubsetCase {
    const char* name;
    const char* xml;
    const char* subset;  // null: a null internal subset
};

std::ostream& operator<<(std::ostream& os, const SubsetCase& c) {
    return os << c.name;
}

class InternalSubset : public ::testing::TestWithParam<SubsetCase> {};

TEST_P(InternalSubset, IsNullUnlessItHoldsSomething) {
    for (const bool namespaces : {false, true}) {
        RecordingErrorHandler errors;
        const DOM_Document doc = parse(GetParam().xml, namespaces, errors);
        ASSERT_FALSE(doc.isNull());
        const DOMString subset = doc.getDoctype().getInternalSubset();
        if (GetParam().subset == nullptr) {
            EXPECT_TRUE(subset.isNull()) << utf8(subset);
        } else {
            ASSERT_FALSE(subset.isNull());
            EXPECT_EQ(utf8(subset), GetParam().subset);
        }
    }
}

const SubsetCase kSubsets[] = {
    {"None", "<!DOCTYPE doc><doc/>", nullptr},
    {"Empty", "<!DOCTYPE doc []><doc/>", nullptr},
    {"EmptyBeforeSpace", "<!DOCTYPE doc [] ><doc/>", nullptr},
    {"OnlySpace", "<!DOCTYPE doc [ ]><doc/>", " "},
    {"OneDeclaration", "<!DOCTYPE doc [<!ENTITY e 'x'>]><doc/>", "<!ENTITY e 'x'>"},
};

INSTANTIATE_TEST_SUITE_P(Forms, InternalSubset, ::testing::ValuesIn(kSubsets),
                         [](const auto& info) { return std::string(info.param.name); });

// Defaults for plain, prefixed and reserved attribute names.
const char* const kDefaults =
    "<!DOCTYPE doc [\n"
    "<!ATTLIST e a CDATA '1' p:b CDATA '2' xmlns:q CDATA 'urn:q' xml:lang CDATA 'en'\n"
    "            q:c CDATA '3' i CDATA #IMPLIED>\n"
    "<!ATTLIST p:e p:b CDATA '2' a CDATA '1'>\n"
    "]>\n"
    "<doc/>";

// The attributes of `e` as "name=value[namespace]" in name order, with '?'
// for those not specified.
std::string attributes(const DOM_Element& e) {
    std::vector<std::string> all;
    const DOM_NamedNodeMap map = e.getAttributes();
    for (unsigned int i = 0; i < map.getLength(); ++i) {
        const DOM_Attr a(map.item(i));
        std::string text = utf8(a.getName()) + "=" + utf8(a.getValue());
        if (!a.getNamespaceURI().isNull()) {
            text += "[" + utf8(a.getNamespaceURI()) + "]";
        }
        all.push_back(text + (a.getSpecified() ? "" : "?"));
    }
    std::sort(all.begin(), all.end());
    std::string joined;
    for (const std::string& a : all) {
        joined += (joined.empty() ? "" : " ") + a;
    }
    return joined;
}

struct FactoryCase {
    const char* name;
    DOM_Element (*make)(DOM_Document& doc);
    const char* attributes;
};

std::ostream& operator<<(std::ostream& os, const FactoryCase& c) {
    return os << c.name;
}

class FactoryDefaults : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(FactoryDefaults, NewElementsCarryTheDeclaredDefaultsUnspecified) {
    RecordingErrorHandler errors;
    DOM_Document doc = parse(kDefaults, true, errors);
    ASSERT_FALSE(doc.isNull());
    EXPECT_EQ(attributes(GetParam().make(doc)), GetParam().attributes);
}

const FactoryCase kFactories[] = {
    {"LevelOneGetsEveryDefault", [](DOM_Document& d) { return d.createElement(u"e"); },
     "a=1? p:b=2? q:c=3? xml:lang=en? xmlns:q=urn:q?"},
    {"UndeclaredElementGetsNone", [](DOM_Document& d) { return d.createElement(u"other"); }, ""},
    {"NamespacedGetsThoseWithAKnownNamespace",
     [](DOM_Document& d) { return d.createElementNS(DOMString(), u"e"); },
     "a=1? xml:lang=en[http://www.w3.org/XML/1998/namespace]? "
     "xmlns:q=urn:q[http://www.w3.org/2000/xmlns/]?"},
    {"PrefixedElementLendsItsNamespace",
     [](DOM_Document& d) { return d.createElementNS(u"urn:p", u"p:e"); }, "a=1? p:b=2[urn:p]?"},
};

INSTANTIATE_TEST_SUITE_P(Factories, FactoryDefaults, ::testing::ValuesIn(kFactories),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FactoryDefaultsAfterChange, ASetValueMakesTheDefaultSpecified) {
    RecordingErrorHandler errors;
    DOM_Document doc = parse(kDefaults, false, errors);
    ASSERT_FALSE(doc.isNull());
    DOM_Element e = doc.createElement(u"e");
    e.setAttribute(u"a", u"9");
    EXPECT_EQ(attributes(e), "a=9 p:b=2? q:c=3? xml:lang=en? xmlns:q=urn:q?");
    // Removing the attribute brings the default back.
    e.removeAttribute(u"a");
    EXPECT_EQ(utf8(e.getAttribute(u"a")), "1");
    EXPECT_FALSE(e.getAttributeNode(u"a").getSpecified());
}

}  // namespace
