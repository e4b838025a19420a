// The catalog resolver: identifiers looked up in a small catalog of the
// test data, the answers read under the parser's external loading setting,
// the network refused, and the system catalogs found as libxml2's tools
// find them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/brenic/CatalogEntityResolver.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

class CatalogResolution : public ::testing::Test {
protected:
    CatalogResolution() : m_resolver({fixture("catalog", "catalog.xml")}) {}

    // Parses a fixture of tests/data/catalog with the resolver, validating;
    // returns the document's dump ("" when there is none).
    std::string parse(const char* name, ExternalLoading loading) {
        const std::u16string path = utf16(fixture("catalog", name));
        LocalFileInputSource source(path.c_str());
        DOMParser parser;
        parser.setEntityResolver(&m_resolver);
        parser.setExternalLoading(loading);
        parser.setDoValidation(true);
        parser.setErrorHandler(&m_errors);
        parser.parse(source);
        return parser.getDocument().isNull() ? std::string() : dump(parser.getDocument());
    }

    std::string messages() const {
        std::string all;
        for (const Problem& p : m_errors.problems) {
            all += p.kind + ": " + p.message + "\n";
        }
        return all;
    }

    CatalogEntityResolver m_resolver;
    RecordingErrorHandler m_errors;
};

TEST_F(CatalogResolution, LooksUpPublicAndSystemIdentifiers) {
    ASSERT_EQ(m_resolver.getCatalogCount(), 1u);
    const std::string dtd = fixture("catalog", "shelf.dtd");
    // The public identifier wins over a system identifier the catalog does
    // not know; a system identifier alone is looked up too.
    EXPECT_EQ(m_resolver.resolve("-//Brenic Test//DTD Shelf//EN", "http://example.invalid/x.dtd"),
              dtd);
    EXPECT_EQ(m_resolver.resolve("", "http://example.invalid/dtd/shelf.dtd"), dtd);
    EXPECT_EQ(m_resolver.resolve("-//Nobody//DTD None//EN", "none.dtd"), "");
    EXPECT_EQ(m_resolver.resolve("", ""), "");
    EXPECT_EQ(m_resolver.resolveEntity(u"-//Brenic Test//DTD Shelf//EN", u"x.dtd"), nullptr);
}

TEST_F(CatalogResolution, AnswerIsReadAsTheDocumentsOwnDtd) {
    // The DTD found by the catalog supplies the default and the entity;
    // the document is valid.
    const std::string tree = parse("by-system-id.xml", ExternalLoading::DtdAndParameterEntities);
    EXPECT_EQ(tree, "<shelf><book lang=\"en\"?></book></shelf>") << messages();
    EXPECT_TRUE(m_errors.problems.empty()) << messages();
}

TEST_F(CatalogResolution, AnswerIsReadOnlyAsFarAsTheSettingAllows) {
    // Nothing external: the catalog's file is not read either.
    EXPECT_EQ(parse("by-public-id.xml", ExternalLoading::None).find("lang"), std::string::npos);
    EXPECT_NE(messages().find("not read: the parser's external loading setting refuses it"),
              std::string::npos)
        << messages();
    // The DTD, not the general entity it declares; then both.
    m_errors.problems.clear();
    const std::string dtdOnly = parse("by-public-id.xml", ExternalLoading::DtdAndParameterEntities);
    EXPECT_NE(dtdOnly.find("lang=\"en\"?"), std::string::npos) << dtdOnly;
    EXPECT_EQ(dtdOnly.find("a blurb"), std::string::npos) << dtdOnly;
    m_errors.problems.clear();
    const std::string all = parse("by-public-id.xml", ExternalLoading::AllLocal);
    EXPECT_NE(all.find("&blurb{a blurb from the catalog}"), std::string::npos) << all;
}

TEST_F(CatalogResolution, AnswerOnTheNetworkIsRefused) {
    const std::string tree = parse("to-network.xml", ExternalLoading::AllLocal);
    EXPECT_EQ(tree.find("lang"), std::string::npos) << tree;
    EXPECT_NE(messages().find("Network access refused for external entity "
                              "\"http://example.invalid/mirror/elsewhere.dtd\""),
              std::string::npos)
        << messages();
}

TEST(CatalogFiles, UnreadableCatalogsAreLeftOut) {
    CatalogEntityResolver resolver(
        {fixture("catalog", "no-such-catalog.xml"), "file://" + fixture("catalog", "catalog.xml")});
    EXPECT_EQ(resolver.getCatalogCount(), 1u);
    EXPECT_NE(resolver.resolve("", "http://example.invalid/dtd/shelf.dtd"), "");
}

TEST(CatalogFiles, SystemCatalogsAreTheEnvironmentsOrTheDefault) {
    const char* saved = std::getenv("XML_CATALOG_FILES");
    const std::string savedValue = saved != nullptr ? saved : "";
    ::unsetenv("XML_CATALOG_FILES");
    EXPECT_EQ(CatalogEntityResolver::systemCatalogFiles(),
              std::vector<std::string>{"/etc/xml/catalog"});
    ::setenv("XML_CATALOG_FILES", " a.xml\tfile:///b.xml  ", 1);
    EXPECT_EQ(CatalogEntityResolver::systemCatalogFiles(),
              (std::vector<std::string>{"a.xml", "file:///b.xml"}));
    ::setenv("XML_CATALOG_FILES", "", 1);
    EXPECT_TRUE(CatalogEntityResolver::systemCatalogFiles().empty());
    ::setenv("XML_CATALOG_FILES", fixture("catalog", "catalog.xml").c_str(), 1);
    EXPECT_EQ(CatalogEntityResolver().getCatalogCount(), 1u);
    if (saved != nullptr) {
        ::setenv("XML_CATALOG_FILES", savedValue.c_str(), 1);
    } else {
        ::unsetenv("XML_CATALOG_FILES");
    }
}

}  // namespace
