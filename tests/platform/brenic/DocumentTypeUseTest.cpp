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
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// Each case parses a small document from memory, turns part of the result into one line of text
// and compares it with the text in its table row. parse() takes the settings that change the tree
// and returns a document that is used after its parser and input source are gone. attributes()
// flattens an element's attributes and childrenOf() flattens a node's children, so a whole subtree
// can be checked with one string comparison. The error handler belongs to the caller and has to
// outlive the parse. Tests share nothing but the constant tables and markup, so they can run in
// any order.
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

// GoogleTest prints a parameter with this operator in its messages; without one it falls back to
// dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const SubsetCase& c) {
    return os << c.name;
}

class InternalSubset : public ::testing::TestWithParam<SubsetCase> {};

// Both namespace settings must give the same subset, so each row is parsed twice with a fresh
// handler.
TEST_P(InternalSubset, IsNullUnlessItHoldsSomething) {
    for (const bool namespaces : {false, true}) {
        RecordingErrorHandler errors;
        const DOM_Document doc = parse(GetParam().xml, namespaces, errors);
        ASSERT_FALSE(doc.isNull());
        const DOMString subset = doc.getDoctype().getInternalSubset();
        if (GetParam().subset == nullptr) {
            EXPECT_TRUE(subset.isNull()) << utf8(subset);
        } else {
            // A null string must fail here by itself, before its text is compared with the
            // expected subset.
            ASSERT_FALSE(subset.isNull());
            EXPECT_EQ(utf8(subset), GetParam().subset);
        }
    }
}

// A single character decides the outcome: "[]" gives a null subset, while "[ ]" gives a subset of
// one space. In "[] >" the space stands after the closing bracket, so it is outside the subset and
// the result is still null.
const SubsetCase kSubsets[] = {
    {"None", "<!DOCTYPE doc><doc/>", nullptr},
    {"Empty", "<!DOCTYPE doc []><doc/>", nullptr},
    {"EmptyBeforeSpace", "<!DOCTYPE doc [] ><doc/>", nullptr},
    {"OnlySpace", "<!DOCTYPE doc [ ]><doc/>", " "},
    {"OneDeclaration", "<!DOCTYPE doc [<!ENTITY e 'x'>]><doc/>", "<!ENTITY e 'x'>"},
};

// The lambda turns the row's name into the test's suffix, so names in a table must be unique,
// non-empty and free of spaces and punctuation.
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
        // A null namespace leaves the brackets out altogether, so "a=1?" means no namespace, while
        // "p:b=2[urn:p]?" shows both the namespace and the unspecified mark.
        if (!a.getNamespaceURI().isNull()) {
            text += "[" + utf8(a.getNamespaceURI()) + "]";
        }
        all.push_back(text + (a.getSpecified() ? "" : "?"));
    }
    // Sorting keeps the expected strings independent of the order in which the map lists its
    // items.
    std::sort(all.begin(), all.end());
    std::string joined;
    for (const std::string& a : all) {
        // The separator goes in only once there is some text, so an element without attributes
        // gives an empty string, which the undeclared element's row expects.
        joined += (joined.empty() ? "" : " ") + a;
    }
    return joined;
}

struct FactoryCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // document is not const since the factories are called on it.
    DOM_Element (*make)(DOM_Document& doc);
    const char* attributes;
};

std::ostream& operator<<(std::ostream& os, const FactoryCase& c) {
    return os << c.name;
}

class FactoryDefaults : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(FactoryDefaults, NewElementsCarryTheDeclaredDefaultsUnspecified) {
    RecordingErrorHandler errors;
    // Namespaces are on for every row, so differences between the rows come from the factory that
    // is called and not from the parse.
    DOM_Document doc = parse(kDefaults, true, errors);
    ASSERT_FALSE(doc.isNull());
    EXPECT_EQ(attributes(GetParam().make(doc)), GetParam().attributes);
}

// The attribute i is #IMPLIED and has no default value, so it is in none of the results.
// createElement attaches the other five defaults of e without namespaces. createElementNS leaves
// out p:b and q:c for e, as neither prefix is bound on the new element, even though a default for
// xmlns:q is attached beside them. For p:e, the element's own prefix and URI supply the namespace
// of p:b.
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

// Setting a value clears the '?' of that attribute alone; the other four stay unspecified.
// Namespaces are off here, so no brackets appear in the expected text.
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

namespace {

// Entities used in an attribute value only, in content only, inside another
// entity only, and not at all.
const char* const kEntities =
    "<!DOCTYPE doc [\n"
    "<!ENTITY attr 'plain &inner; value'>\n"
    "<!ENTITY inner 'deep'>\n"
    "<!ENTITY unused '<u>never</u> &inner;'>\n"
    "<!ENTITY used '<x/>'>\n"
    "]>\n"
    "<doc a='&attr;'>&used;</doc>";

// One row serves both expansion settings, and the entity's name is also the lookup key and the
// test's suffix.
struct EntityChildrenCase {
    const char* entity;
    const char* children;          // the entity's content, references kept
    const char* expandedChildren;  // with references expanded
};

std::ostream& operator<<(std::ostream& os, const EntityChildrenCase& c) {
    return os << c.entity;
}

// The node itself is left out, so an entity and a reference to it give the same text when their
// contents match. A node without children gives an empty string.
std::string childrenOf(const DOM_Node& node) {
    std::string out;
    for (DOM_Node c = node.getFirstChild(); !c.isNull(); c = c.getNextSibling()) {
        out += dump(c);
    }
    return out;
}

class EntityChildren : public ::testing::TestWithParam<EntityChildrenCase> {};

TEST_P(EntityChildren, EveryInternalEntityHasItsContentReferencedOrNot) {
    const EntityChildrenCase& c = GetParam();
    for (const bool namespaces : {false, true}) {
        for (const bool expand : {false, true}) {
            // The trace names the combination of settings, since all four run inside one test and
            // would otherwise fail with the same message.
            SCOPED_TRACE(std::string(namespaces ? "namespaces" : "plain names") +
                         (expand ? ", expanded" : ""));
            RecordingErrorHandler errors;
            DOM_Document doc = parse(kEntities, namespaces, errors, expand);
            ASSERT_FALSE(doc.isNull());
            // The entity contents are built without reporting any problem, including the entity
            // that the document never refers to.
            EXPECT_TRUE(errors.problems.empty());
            const DOM_Node entity =
                doc.getDoctype().getEntities().getNamedItem(DOMString::fromUTF8(c.entity));
            ASSERT_FALSE(entity.isNull());
            EXPECT_EQ(childrenOf(entity), expand ? c.expandedChildren : c.children);
            // A reference made through the DOM copies that content.
            EXPECT_EQ(childrenOf(doc.createEntityReference(DOMString::fromUTF8(c.entity))),
                      expand ? c.expandedChildren : c.children);
            // The document itself is as before.
            EXPECT_EQ(utf8(doc.getDocumentElement().getAttribute(u"a")), "plain deep value");
        }
    }
}

// In the second column a kept reference shows as its name with its content in braces, so attr has
// text, a reference and text again. In the third the reference is gone and its text joins its
// neighbours: "plain ", "deep" and " value" become "plain deep value". An empty element is written
// with both tags, hence "<x></x>" for '<x/>'.
const EntityChildrenCase kEntityChildren[] = {
    {"attr", "plain &inner{deep} value", "plain deep value"},
    {"inner", "deep", "deep"},
    {"unused", "<u>never</u> &inner{deep}", "<u>never</u> deep"},
    {"used", "<x></x>", "<x></x>"},
};

INSTANTIATE_TEST_SUITE_P(Entities, EntityChildren, ::testing::ValuesIn(kEntityChildren),
                         [](const auto& info) { return std::string(info.param.entity); });

// The document never refers to e, so the element examined here cannot come from a use in the
// content. It declares its own prefix, which lets the test check that the declaration is applied
// inside the entity.
TEST(EntityChildrenBuiltLate, AreReadOnlyAndKeepTheirPrefixes) {
    const char* const xml =
        "<!DOCTYPE doc [\n"
        "<!ENTITY e '<p:x xmlns:p=\"urn:p\" p:a=\"1\">t</p:x>'>\n"
        "]>\n"
        "<doc/>";
    for (const bool namespaces : {false, true}) {
        SCOPED_TRACE(namespaces ? "namespaces" : "plain names");
        RecordingErrorHandler errors;
        DOM_Document doc = parse(xml, namespaces, errors);
        ASSERT_FALSE(doc.isNull());
        const DOM_Node entity = doc.getDoctype().getEntities().getNamedItem(u"e");
        ASSERT_FALSE(entity.isNull());
        DOM_Element x(entity.getFirstChild());
        ASSERT_FALSE(x.isNull());
        EXPECT_EQ(utf8(x.getTagName()), "p:x");
        EXPECT_EQ(utf8(x.getAttribute(u"p:a")), "1");
        EXPECT_EQ(utf8(x.getAttribute(u"xmlns:p")), "urn:p");
        EXPECT_EQ(utf8(x.getNamespaceURI()), namespaces ? "urn:p" : "");
        // The line above expects "" with plain names, which an empty string would satisfy as well
        // as a null one; this line insists on null in that case.
        EXPECT_TRUE(namespaces || x.getNamespaceURI().isNull());
        DOM_Node text = x.getFirstChild();
        EXPECT_THROW(text.setNodeValue(u"changed"), DOM_DOMException);
        // The refused change must also leave the old text in place.
        EXPECT_EQ(utf8(text.getNodeValue()), "t");
    }
}

}  // namespace
