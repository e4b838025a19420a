#pragma once

// CatalogEntityResolver: an entity resolver that looks public and system
// identifiers up in XML catalogs (OASIS XML Catalogs, and SGML catalogs),
// with libxml2's catalog functions.
//
// A document that names its DTD by a public identifier or by a web address
// (DocBook, SVG, XHTML) can then be read against the copy installed on the
// machine. The resolver answers through redirectEntity: a catalog's answer
// is read by the parser as a local file, as far as the parser's external
// loading setting allows, exactly as if the document had named that file
// itself (see EntityResolver and ExternalLoading). An answer that names the
// network is refused like any other; an identifier no catalog knows is read
// as declared. resolveEntity always gives null.
//
// Which catalogs: the default constructor takes the files that the
// environment variable XML_CATALOG_FILES lists (separated by white space,
// paths or file: URIs) when it is set, even empty, and /etc/xml/catalog
// otherwise, as libxml2's own tools do; the other constructor takes a list.
// Catalogs are read when the resolver is made; a file that cannot be read
// is left out (getCatalogCount says how many were read). The catalogs that
// a catalog chains to (nextCatalog, delegates) are read by libxml2 when a
// look-up first needs them: catalog files are configuration the application
// trusts. The first catalog of the list that resolves an identifier wins.
//
// Ownership: the resolver owns its catalogs; a parser never owns its
// resolver. Not copyable. External synchronization required: one parse at
// a time uses a resolver (chained catalogs load on first use).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/brenic/EntityResolver.hpp"

class BRENIC_EXPORT CatalogEntityResolver : public EntityResolver {
public:
    // The system's catalogs: XML_CATALOG_FILES, else /etc/xml/catalog.
    CatalogEntityResolver();
    // The catalog files given, in order (paths or file: URIs).
    explicit CatalogEntityResolver(const std::vector<std::string>& catalogFiles);
    ~CatalogEntityResolver() override;

    CatalogEntityResolver(const CatalogEntityResolver&) = delete;
    CatalogEntityResolver& operator=(const CatalogEntityResolver&) = delete;

    // Null: the parser reads the catalogs' answer from redirectEntity.
    InputSource* resolveEntity(const DOMChar* publicId, const DOMChar* systemId) override;
    // The catalogs' answer for the identifiers (the public one may be
    // null), or an empty string when none has one.
    std::u16string redirectEntity(const DOMChar* publicId, const DOMChar* systemId) override;

    // The same look-up on UTF-8 identifiers ("" for no public id).
    std::string resolve(const std::string& publicId, const std::string& systemId) const;

    // How many of the catalog files were read.
    std::size_t getCatalogCount() const;

    // The catalog files the default constructor reads.
    static std::vector<std::string> systemCatalogFiles();

private:
    struct Catalogs;
    std::unique_ptr<Catalogs> m_catalogs;
};
