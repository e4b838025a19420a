/*
 * Loads catalogs through libxml2 at construction and answers identifier look-ups from them in list
 * order. Names are first turned into plain paths, and catalogs that do not load are dropped. A
 * UTF-16 request is converted to UTF-8, looked up by resolve and converted back, with an empty
 * string meaning no answer.
 */
#include "platform/brenic/CatalogEntityResolver.hpp"

#include <libxml/catalog.h>
#include <libxml/uri.h>
#include <libxml/xmlmemory.h>

#include <cstdlib>
#include <sstream>

#include "platform/brenic/internal/TextCodec.hpp"

using brenic_internal::toUtf16;
using brenic_internal::toUtf8;

namespace {

// The local path of a catalog named by a path or a file: URI (libxml2
// reads a catalog file by its path).
std::string catalogPath(const std::string& name) {
    if (name.compare(0, 5, "file:") != 0) {
        return name;
    }
    std::size_t start = 5;
    if (name.compare(start, 2, "//") == 0) {
        start = name.find('/', start + 2);
        if (start == std::string::npos) {
            return std::string();
        }
    }
    char* unescaped = xmlURIUnescapeString(name.c_str() + start, 0, nullptr);
    // If unescaping fails, the text is used with its escapes. The copy is made before the libxml2
    // buffer is freed.
    const std::string path = unescaped != nullptr ? unescaped : name.substr(start);
    xmlFree(unescaped);
    return path;
}

}  // namespace

// Defined here so that the header needs no libxml2 types.
struct CatalogEntityResolver::Catalogs {
    std::vector<xmlCatalogPtr> loaded;

    ~Catalogs() {
        for (xmlCatalogPtr catalog : loaded) {
            xmlFreeCatalog(catalog);
        }
    }
};

CatalogEntityResolver::CatalogEntityResolver() : CatalogEntityResolver(systemCatalogFiles()) {}

CatalogEntityResolver::CatalogEntityResolver(const std::vector<std::string>& catalogFiles)
    : m_catalogs(std::make_unique<Catalogs>()) {
    for (const std::string& file : catalogFiles) {
        const std::string path = catalogPath(file);
        if (path.empty()) {
            continue;
        }
        xmlCatalogPtr catalog = xmlLoadACatalog(path.c_str());
        if (catalog != nullptr) {
            m_catalogs->loaded.push_back(catalog);
        }
    }
}

// Defaulted here because unique_ptr can delete Catalogs only where the type is complete.
CatalogEntityResolver::~CatalogEntityResolver() = default;

std::vector<std::string> CatalogEntityResolver::systemCatalogFiles() {
    const char* listed = std::getenv("XML_CATALOG_FILES");
    if (listed == nullptr) {
        return {"/etc/xml/catalog"};
    }
    std::vector<std::string> files;
    std::istringstream words(listed);
    // Extraction skips runs of white space, so an empty or blank variable gives an empty list and
    // no catalog is loaded.
    for (std::string file; words >> file;) {
        files.push_back(file);
    }
    return files;
}

std::size_t CatalogEntityResolver::getCatalogCount() const {
    return m_catalogs->loaded.size();
}

InputSource* CatalogEntityResolver::resolveEntity(const DOMChar*, const DOMChar*) {
    return nullptr;
}

std::string CatalogEntityResolver::resolve(const std::string& publicId,
                                           const std::string& systemId) const {
    // An absent identifier must reach libxml2 as a null pointer, not as an empty string to be
    // matched.
    const auto* pub =
        publicId.empty() ? nullptr : reinterpret_cast<const xmlChar*>(publicId.c_str());
    const auto* sys =
        systemId.empty() ? nullptr : reinterpret_cast<const xmlChar*>(systemId.c_str());
    if (pub == nullptr && sys == nullptr) {
        return std::string();
    }
    for (xmlCatalogPtr catalog : m_catalogs->loaded) {
        // libxml2 allocates the answer, so it is copied and freed before returning; later catalogs
        // are then not asked.
        xmlChar* answer = xmlACatalogResolve(catalog, pub, sys);
        if (answer != nullptr) {
            const std::string uri = reinterpret_cast<const char*>(answer);
            xmlFree(answer);
            return uri;
        }
    }
    return std::string();
}

std::u16string CatalogEntityResolver::redirectEntity(const DOMChar* publicId,
                                                     const DOMChar* systemId) {
    // Null identifiers become empty strings here, which resolve treats as absent.
    const std::string answer = resolve(publicId == nullptr ? std::string() : toUtf8(publicId),
                                       systemId == nullptr ? std::string() : toUtf8(systemId));
    return toUtf16(answer.data(), answer.size());
}
