// Names in an entity's content are bound where each reference stands: the
// same entity referenced under other namespace bindings gives elements and
// attributes in other namespaces, in every DOM setting, whether the
// reference keeps its content under an entity reference node or not.

#include <gtest/gtest.h>

#include <string>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// Every element under `root` and every attribute of it that is no namespace
// declaration, in document order, as "name{namespace}", space-separated.
std::string namesOf(const DOM_Node& root) {
    std::string out;
    auto add = [&](const DOM_Node& n) {
        if (!out.empty()) {
            out += ' ';
        }
        out += utf8(n.getNodeName()) + "{" + utf8(n.getNamespaceURI()) + "}";
    };
    DOM_Node n = root;
    while (!n.isNull()) {
        if (n.getNodeType() == DOM_Node::ELEMENT_NODE) {
            add(n);
            const DOM_NamedNodeMap attributes = n.getAttributes();
            for (unsigned i = 0; i < attributes.getLength(); ++i) {
                const DOM_Node a = attributes.item(i);
                const std::string name = utf8(a.getNodeName());
                if (name != "xmlns" && name.compare(0, 6, "xmlns:") != 0) {
                    add(a);
                }
            }
        }
        if (!n.getFirstChild().isNull()) {
            n = n.getFirstChild();
            continue;
        }
        while (n != root && n.getNextSibling().isNull()) {
            n = n.getParentNode();
        }
        n = n == root ? DOM_Node() : n.getNextSibling();
    }
    return out;
}

struct Case {
    const char* name;
    const char* xml;
    // namesOf the document element; null where a reference leaves a prefix
    // of the entity unbound, a fatal error there.
    const char* names;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

// An external entity in a case comes from here.
const TableResolver::Entry kExternal{"ext.ent", "<p:b p:a='1'/>"};

// A DOM parse under namespace processing, with the settings given and
// kExternal at hand; in recovery after a fatal error when `recover`.
DOM_Document parse(const std::string& xml, const EntitySettings& s, RecordingErrorHandler& errors,
                   bool recover = false) {
    DOMParser parser;
    parser.setDoNamespaces(true);
    parser.setDoValidation(s.validate);
    parser.setExpandEntityReferences(s.expand);
    parser.setExitOnFirstFatalError(!recover);
    TableResolver resolver({kExternal});
    parser.setEntityResolver(&resolver);
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(xml);
    parser.parse(source);
    return parser.getDocument();
}

const Case kCases[] = {
    {"DefaultNamespaceOfTheFirstReferenceOnly",
     "<!DOCTYPE r [<!ENTITY e '<b/>'>]><r><x xmlns='urn:d'>&e;</x><y>&e;</y></r>",
     "r{} x{urn:d} b{urn:d} y{} b{}"},
    {"DefaultNamespaceOfTheSecondReferenceOnly",
     "<!DOCTYPE r [<!ENTITY e '<b/>'>]><r><x>&e;</x><y xmlns='urn:d'>&e;</y></r>",
     "r{} x{} b{} y{urn:d} b{urn:d}"},
    {"PrefixBoundDifferently",
     "<!DOCTYPE r [<!ENTITY e \"<p:b p:a='1' c='2'/>\">]>"
     "<r><x xmlns:p='urn:1'>&e;</x><y xmlns:p='urn:2'>&e;</y><z xmlns:p='urn:1'>&e;</z></r>",
     "r{} x{} p:b{urn:1} p:a{urn:1} c{} y{} p:b{urn:2} p:a{urn:2} c{} "
     "z{} p:b{urn:1} p:a{urn:1} c{}"},
    {"SameBindingsDeclaredTwice",
     "<!DOCTYPE r [<!ENTITY e '<p:b/>'>]>"
     "<r xmlns:p='urn:1'><x xmlns:p='urn:1'>&e;</x><y>&e;</y></r>",
     "r{} x{} p:b{urn:1} y{} p:b{urn:1}"},
    {"NestedEntityFirstReferencedAlone",
     "<!DOCTYPE r [<!ENTITY f '<p:c/>'><!ENTITY e '<p:b>&f;</p:b>'>]>"
     "<r><x xmlns:p='urn:1'>&f;</x><y xmlns:p='urn:2'>&e;</y></r>",
     "r{} x{} p:c{urn:1} y{} p:b{urn:2} p:c{urn:2}"},
    {"DeclarationInsideTheEntityWins",
     "<!DOCTYPE r [<!ENTITY e \"<b xmlns:p='urn:in'><p:c/></b>\">]>"
     "<r><x xmlns='urn:d' xmlns:p='urn:1'>&e;</x><y xmlns:p='urn:2'>&e;</y></r>",
     "r{} x{urn:d} b{urn:d} p:c{urn:in} y{} b{} p:c{urn:in}"},
    {"ExternalEntity",
     "<!DOCTYPE r [<!ENTITY e SYSTEM 'ext.ent'>]>"
     "<r><x xmlns:p='urn:1'>&e;</x><y xmlns:p='urn:2'>&e;</y></r>",
     "r{} x{} p:b{urn:1} p:a{urn:1} y{} p:b{urn:2} p:a{urn:2}"},
    {"PrefixUnboundAtTheSecondReference",
     "<!DOCTYPE r [<!ENTITY e '<p:b/>'>]><r><x xmlns:p='urn:1'>&e;</x><y>&e;</y></r>", nullptr},
};

class EntityNamespaces : public ::testing::TestWithParam<Case> {};

TEST_P(EntityNamespaces, EachReferenceBindsTheNamesOfItsContent) {
    const Case& c = GetParam();
    for (const EntitySettings& s : kEntitySettings) {
        RecordingErrorHandler errors;
        const DOM_Document document = parse(c.xml, s, errors);
        if (c.names == nullptr) {
            // At the second reference.
            ASSERT_EQ(errors.count("fatal"), 1u) << describe(s);
            const Problem& fatal = errors.problems.back();
            EXPECT_NE(fatal.message.find("prefix p"), std::string::npos) << fatal.message;
            EXPECT_GT(fatal.column, 65) << describe(s);
            continue;
        }
        ASSERT_FALSE(document.isNull()) << describe(s);
        EXPECT_EQ(errors.count("fatal"), 0u) << describe(s);
        EXPECT_EQ(namesOf(document.getDocumentElement()), c.names) << describe(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, EntityNamespaces, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The content an entity node holds is that of its first reference, and a
// reference that binds it differently still shows its entity's name.
TEST(EntityNamespaces, ReferenceNodesAndTheEntityNode) {
    RecordingErrorHandler errors;
    const DOM_Document document = parse(
        "<!DOCTYPE r [<!ENTITY e '<p:b/>'>]>"
        "<r><x xmlns:p='urn:1'>&e;</x><y xmlns:p='urn:2'>&e;</y></r>",
        {false, false}, errors);
    ASSERT_FALSE(document.isNull());
    EXPECT_EQ(
        dump(document.getDocumentElement()),
        "<r><x xmlns:p=\"urn:1\">&e{<p:b></p:b>}</x><y xmlns:p=\"urn:2\">&e{<p:b></p:b>}</y></r>");
    const DOM_Node entity = document.getDoctype().getEntities().getNamedItem(DOMString(u"e"));
    ASSERT_FALSE(entity.isNull());
    EXPECT_EQ(namesOf(entity.getFirstChild()), "p:b{urn:1}");
}

}  // namespace

// Validation finds the declarations of an entity's prefixed elements and
// attributes whatever binds their prefixes outside it, without a word about
// a prefix not found; a fault in such content is still found.
TEST(EntityNamespaces, ValidationJudgesPrefixedContentByItsDeclarations) {
    struct ValidityCase {
        const char* xml;
        std::size_t errors;
    };
    const ValidityCase cases[] = {
        {"<!DOCTYPE r [<!ELEMENT r (p:b,p:b)><!ATTLIST r xmlns:p CDATA #IMPLIED>"
         "<!ELEMENT p:b EMPTY><!ATTLIST p:b p:a CDATA #REQUIRED><!ENTITY e \"<p:b p:a='1'/>\">]>"
         "<r xmlns:p='urn:1'>&e;&e;</r>",
         0},
        {"<!DOCTYPE r [<!ELEMENT r (x,y)><!ELEMENT x (p:b)><!ELEMENT y (p:b)>"
         "<!ATTLIST x xmlns:p CDATA #IMPLIED><!ATTLIST y xmlns:p CDATA #IMPLIED>"
         "<!ELEMENT p:b (q:c)><!ELEMENT q:c EMPTY><!ATTLIST p:b xmlns:q CDATA #FIXED 'urn:q'>"
         "<!ENTITY e '<p:b><q:c/></p:b>'>]>"
         "<r><x xmlns:p='urn:1'>&e;</x><y xmlns:p='urn:2'>&e;</y></r>",
         0},
        {"<!DOCTYPE r [<!ELEMENT r (b)><!ATTLIST r xmlns CDATA #FIXED 'urn:d'>"
         "<!ELEMENT b EMPTY><!ENTITY e '<b/>'>]><r xmlns='urn:d'>&e;</r>",
         0},
        {"<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r xmlns:p CDATA #IMPLIED>"
         "<!ELEMENT p:b EMPTY><!ENTITY e '<p:c/>'>]><r xmlns:p='urn:1'>&e;</r>",
         1},
    };
    for (const ValidityCase& c : cases) {
        SCOPED_TRACE(c.xml);
        for (const EntitySettings& s : kEntitySettings) {
            if (!s.validate) {
                continue;
            }
            RecordingErrorHandler errors;
            parse(c.xml, s, errors);
            EXPECT_EQ(errors.count("warning"), 0u) << describe(s);
            EXPECT_EQ(errors.count("fatal"), 0u) << describe(s);
            EXPECT_EQ(errors.count("error"), c.errors) << describe(s);
        }
    }
}

// Content libxml2 gives up on after a fatal error, in a parse that goes on:
// what was built of it has its bindings, and the parse goes on past it
// (with nothing left dangling: the sanitizer runs see to that).
TEST(EntityNamespaces, ContentGivenUpAfterAFatalError) {
    RecordingErrorHandler errors;
    const DOM_Document document = parse(
        "<!DOCTYPE r [<!ENTITY e '<p:b><p:c>'><!ENTITY f '<p:d/>'>]>"
        "<r><x xmlns:p='urn:1'>&e;&f;</x><y xmlns:p='urn:2'>&e;&f;</y></r>",
        {true, false}, errors, true);
    EXPECT_GE(errors.count("fatal"), 1u);
    ASSERT_FALSE(document.isNull());
    const std::string names = namesOf(document.getDocumentElement());
    EXPECT_EQ(names.compare(0, 31, "r{} x{} p:b{urn:1} p:c{urn:1} y"), 0) << names;
}
