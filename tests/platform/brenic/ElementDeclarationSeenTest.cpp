// Whether the parsers tell that the DTD they read declared an element:
// wherever the declaration stands (internal subset, external subset, a
// parameter entity), and not for a DTD of entity declarations only; and
// whether they left part of the DTD unread.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// The external subset and parameter entities the documents below name.
TableResolver resolverOfDtds() {
    // Both tables declare copy, so a document can use &copy; whichever file it names. What differs
    // for these tests is that root.dtd also declares the element r.
    return TableResolver({{"entities.dtd", "<!ENTITY nbsp '&#160;'>\n<!ENTITY copy '&#169;'>\n"},
                          {"root.dtd", "<!ENTITY copy '&#169;'>\n<!ELEMENT r (#PCDATA)>\n"}});
}

// Reads the DTDs through `resolver`, reports to `errors`.
template <class Parser>
void configure(Parser& parser, TableResolver& resolver, RecordingErrorHandler& errors,
               ExternalLoading loading) {
    // The resolver and the handler are passed by address, so they must outlive the parse. Callers
    // declare them before the parser, which makes the parser go first when the scope ends.
    parser.setExternalLoading(loading);
    parser.setEntityResolver(&resolver);
    parser.setErrorHandler(&errors);
}

// Results copied out of the parser, which is gone by the time a test looks at them.
struct Outcome {
    bool declared = false;
    bool unread = false;
    std::size_t errors = 0;
};

// Makes a new parser for each call, so nothing carries over between cases. The document must exist
// even when its DTD is missing or refused. That check is an EXPECT because gtest's ASSERT macros
// cannot be used in a function that returns a value.
Outcome domParse(const std::string& xml, bool validate,
                 ExternalLoading loading = ExternalLoading::DtdAndParameterEntities) {
    TableResolver resolver = resolverOfDtds();
    RecordingErrorHandler errors;
    DOMParser parser;
    parser.setDoValidation(validate);
    configure(parser, resolver, errors, loading);
    const MemBufInputSource source = memory(xml);
    parser.parse(source);
    EXPECT_FALSE(parser.getDocument().isNull()) << xml;
    // The order must follow the fields of Outcome: swapping the two bools would still compile. The
    // count comes from the parser, not from the recording handler.
    return {parser.getSawElementDeclaration(), parser.getLeftDtdPartUnread(),
            parser.getErrorCount()};
}

// Validation stays at the parser's default here, so callers cannot choose it as they can with
// domParse.
bool saxDeclared(const std::string& xml) {
    TableResolver resolver = resolverOfDtds();
    RecordingErrorHandler errors;
    SAXParser parser;
    configure(parser, resolver, errors, ExternalLoading::DtdAndParameterEntities);
    const MemBufInputSource source = memory(xml);
    parser.parse(source);
    return parser.getSawElementDeclaration();
}

// These four differ in which file is read and by which route, while the root and its content stay
// the same. A different answer therefore comes from the DTD.
const char s_externalEntitiesOnly[] = "<!DOCTYPE r SYSTEM 'entities.dtd'><r>&copy;</r>";
const char s_externalDeclaresRoot[] = "<!DOCTYPE r SYSTEM 'root.dtd'><r>&copy;</r>";
// Declaring %e just names the file; the reference %e; after it is what brings the declarations
// into the subset.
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

TEST(ElementDeclarationSeenTest, externalSubset) {
    // Validating, a DTD of entities only leaves the root undeclared, an
    // error; the query tells that there was nothing to validate against.
    const struct {
        const char* xml;
        bool declared;
    } cases[] = {{s_externalEntitiesOnly, false}, {s_externalDeclaresRoot, true}};
    // For entities.dtd the validating parse must give declared false and at least one error. For
    // root.dtd it must give declared true and an error count of exactly zero, because the
    // comparison demands equality both ways.
    for (const auto& c : cases) {
        const Outcome validated = domParse(c.xml, true);
        EXPECT_EQ(validated.declared, c.declared) << c.xml;
        EXPECT_EQ(validated.errors > 0, !c.declared) << c.xml;
        // The answer must be the same without validation: the flag tells what the DTD holds, not
        // whether the document was checked against it.
        EXPECT_EQ(domParse(c.xml, false).declared, c.declared) << c.xml;
        EXPECT_EQ(saxDeclared(c.xml), c.declared) << c.xml;
    }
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
    configure(parser, resolver, errors, ExternalLoading::DtdAndParameterEntities);
    // The order true, false, true matters. The second parse fails the test if the flag of the
    // first sticks, and the third shows that it can be set again on the same parser.
    const std::pair<const char*, bool> parses[] = {{s_externalDeclaresRoot, true},
                                                   {s_externalEntitiesOnly, false},
                                                   {s_externalDeclaresRoot, true}};
    for (const auto& p : parses) {
        // The temporary input source lives until the end of this statement, which covers the whole
        // parse.
        parser.parse(memory(p.first));
        EXPECT_EQ(parser.getSawElementDeclaration(), p.second) << p.first;
    }
}

// Covers an external subset, a parameter entity, an internal subset and no DTD at all: in each
// there is nothing left over, so the flag must stay false.
TEST(ElementDeclarationSeenTest, dtdReadWholeLeavesNothingUnread) {
    EXPECT_FALSE(domParse(s_externalEntitiesOnly, true).unread);
    EXPECT_FALSE(domParse(s_entitiesThroughParameterEntity, true).unread);
    EXPECT_FALSE(domParse("<!DOCTYPE r [<!ENTITY a 'b'>]><r>&a;</r>", false).unread);
    EXPECT_FALSE(domParse("<r/>", false).unread);
}

TEST(ElementDeclarationSeenTest, missingExternalSubsetIsUnread) {
    // External loading is allowed here, but the resolver's table has no such id. Without the
    // unread flag this outcome would look like a DTD that was read and declares no element.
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
    // The declaration of r stands in the internal subset after the refused reference and is still
    // seen. Both flags are true together, so a declared element does not mean that the DTD was
    // read whole.
    EXPECT_TRUE(entity.declared);
    EXPECT_TRUE(entity.unread);
}
