// Whether the parsers tell that the DTD they read declared an element:
// wherever the declaration stands (internal subset, external subset, a
// parameter entity), and not for a DTD of entity declarations only; and
// whether they left part of the DTD unread.

#include <gtest/gtest.h>

#include <string>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// The external subset and parameter entities the documents below name.
TableResolver resolverOfDtds() {
    return TableResolver({{"entities.dtd", "<!ENTITY nbsp '&#160;'>\n<!ENTITY copy '&#169;'>\n"},
                          {"root.dtd", "<!ENTITY copy '&#169;'>\n<!ELEMENT r (#PCDATA)>\n"}});
}

struct Outcome {
    bool declared = false;
    bool unread = false;
    std::size_t errors = 0;
};

Outcome domParse(const std::string& xml, bool validate,
                 ExternalLoading loading = ExternalLoading::DtdAndParameterEntities) {
    TableResolver resolver = resolverOfDtds();
    RecordingErrorHandler errors;
    DOMParser parser;
    parser.setDoValidation(validate);
    parser.setExternalLoading(loading);
    parser.setEntityResolver(&resolver);
    parser.setErrorHandler(&errors);
    const MemBufInputSource source = memory(xml);
    parser.parse(source);
    EXPECT_FALSE(parser.getDocument().isNull()) << xml;
    return {parser.getSawElementDeclaration(), parser.getLeftDtdPartUnread(),
            parser.getErrorCount()};
}

bool saxDeclared(const std::string& xml) {
    TableResolver resolver = resolverOfDtds();
    RecordingErrorHandler errors;
    SAXParser parser;
    parser.setExternalLoading(ExternalLoading::DtdAndParameterEntities);
    parser.setEntityResolver(&resolver);
    parser.setErrorHandler(&errors);
    const MemBufInputSource source = memory(xml);
    parser.parse(source);
    return parser.getSawElementDeclaration();
}

const char s_externalEntitiesOnly[] = "<!DOCTYPE r SYSTEM 'entities.dtd'><r>&copy;</r>";
const char s_externalDeclaresRoot[] = "<!DOCTYPE r SYSTEM 'root.dtd'><r>&copy;</r>";
const char s_entitiesThroughParameterEntity[] =
    "<!DOCTYPE r [<!ENTITY % e SYSTEM 'entities.dtd'>%e;]><r>&copy;</r>";
const char s_rootThroughParameterEntity[] =
    "<!DOCTYPE r [<!ENTITY % e SYSTEM 'root.dtd'>%e;]><r>&copy;</r>";

}  // namespace

TEST(ElementDeclarationSeenTest, falseBeforeAnyParse) {
    EXPECT_FALSE(DOMParser().getSawElementDeclaration());
    EXPECT_FALSE(SAXParser().getSawElementDeclaration());
    EXPECT_FALSE(DOMParser().getLeftDtdPartUnread());
    EXPECT_FALSE(SAXParser().getLeftDtdPartUnread());
}

TEST(ElementDeclarationSeenTest, noDoctypeDeclaresNothing) {
    EXPECT_FALSE(domParse("<r/>", false).declared);
    EXPECT_FALSE(saxDeclared("<r/>"));
}

TEST(ElementDeclarationSeenTest, internalSubset) {
    EXPECT_TRUE(domParse("<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>", true).declared);
    EXPECT_FALSE(domParse("<!DOCTYPE r [<!ENTITY a 'b'>]><r>&a;</r>", false).declared);
    EXPECT_TRUE(saxDeclared("<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>"));
}

TEST(ElementDeclarationSeenTest, externalSubsetOfEntitiesOnly) {
    // Validating, the parser reports the undeclared root; the query tells
    // that there was nothing to validate against.
    const Outcome validated = domParse(s_externalEntitiesOnly, true);
    EXPECT_FALSE(validated.declared);
    EXPECT_GT(validated.errors, 0u);
    EXPECT_FALSE(domParse(s_externalEntitiesOnly, false).declared);
    EXPECT_FALSE(saxDeclared(s_externalEntitiesOnly));
}

TEST(ElementDeclarationSeenTest, externalSubsetDeclaringTheRoot) {
    const Outcome validated = domParse(s_externalDeclaresRoot, true);
    EXPECT_TRUE(validated.declared);
    EXPECT_EQ(validated.errors, 0u);
    EXPECT_TRUE(domParse(s_externalDeclaresRoot, false).declared);
    EXPECT_TRUE(saxDeclared(s_externalDeclaresRoot));
}

TEST(ElementDeclarationSeenTest, parameterEntities) {
    EXPECT_FALSE(domParse(s_entitiesThroughParameterEntity, true).declared);
    EXPECT_TRUE(domParse(s_rootThroughParameterEntity, true).declared);
    EXPECT_TRUE(saxDeclared(s_rootThroughParameterEntity));
}

TEST(ElementDeclarationSeenTest, eachParseStartsAfresh) {
    TableResolver resolver = resolverOfDtds();
    RecordingErrorHandler errors;
    DOMParser parser;
    parser.setExternalLoading(ExternalLoading::DtdAndParameterEntities);
    parser.setEntityResolver(&resolver);
    parser.setErrorHandler(&errors);
    const MemBufInputSource declaring = memory(s_externalDeclaresRoot);
    parser.parse(declaring);
    EXPECT_TRUE(parser.getSawElementDeclaration());
    const MemBufInputSource entitiesOnly = memory(s_externalEntitiesOnly);
    parser.parse(entitiesOnly);
    EXPECT_FALSE(parser.getSawElementDeclaration());
}

TEST(ElementDeclarationSeenTest, dtdReadWholeLeavesNothingUnread) {
    EXPECT_FALSE(domParse(s_externalEntitiesOnly, true).unread);
    EXPECT_FALSE(domParse(s_entitiesThroughParameterEntity, true).unread);
    EXPECT_FALSE(domParse("<!DOCTYPE r [<!ENTITY a 'b'>]><r>&a;</r>", false).unread);
    EXPECT_FALSE(domParse("<r/>", false).unread);
}

TEST(ElementDeclarationSeenTest, missingExternalSubsetIsUnread) {
    const Outcome missing = domParse("<!DOCTYPE r SYSTEM 'no-such.dtd'><r/>", true);
    EXPECT_FALSE(missing.declared);
    EXPECT_TRUE(missing.unread);
}

TEST(ElementDeclarationSeenTest, refusedDtdPartsAreUnread) {
    // Ids the resolver does not answer, under a level that reads nothing.
    const Outcome subset =
        domParse("<!DOCTYPE r SYSTEM 'elsewhere.dtd'><r/>", true, ExternalLoading::None);
    EXPECT_FALSE(subset.declared);
    EXPECT_TRUE(subset.unread);
    const Outcome entity =
        domParse("<!DOCTYPE r [<!ENTITY % e SYSTEM 'elsewhere.dtd'>%e;<!ELEMENT r EMPTY>]><r/>",
                 true, ExternalLoading::None);
    EXPECT_TRUE(entity.declared);
    EXPECT_TRUE(entity.unread);
}
