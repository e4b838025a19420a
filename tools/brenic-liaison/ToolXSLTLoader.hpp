#pragma once

// ToolXSLTLoader: how the transform command reaches the stylesheet modules
// that xsl:include and xsl:import name and the documents document() asks
// for: local files only, parsed through the tool's liaison with the
// external-loading level of the command line. A URI with a scheme other
// than file: (http:, ftp:, ...) is refused, never fetched.
//
// Documents stay alive as long as the liaison that parsed them; the same
// URI gives the same document for as long as the loader lives. A document
// that cannot be read gives null, after the liaison has reported why on
// standard error.
//
// Thread-safety: load() may be called from several threads; the calls are
// serialised.

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "tools/brenic-liaison/ToolParserLiaison.hpp"
#include "xslt/OvrinXSLTLoader.hpp"

class ToolXSLTLoader : public OvrinXSLTLoader {
public:
    // Does not take ownership of `liaison`.
    explicit ToolXSLTLoader(ToolParserLiaison& liaison);
    ~ToolXSLTLoader() override;

    // Parses the file at a path; null when it cannot be read. The default
    // parses through the liaison, which reports problems in its own words.
    using Parser = std::function<const OvrinDocument*(const std::string& path)>;
    void setParser(Parser parser) { m_parser = std::move(parser); }

    const OvrinDocument* load(const OvrinDOMString& uri) override;

    // Parses the local file at `path` (a file name as the command line gives
    // it); null when it cannot be read. Cached as load() caches.
    const OvrinDocument* loadPath(const std::string& path);

    // The absolute file: URI of a local path (made absolute against the
    // current directory), with the characters a URI cannot hold escaped.
    static std::string fileURI(const std::string& path);
    // The local path a file: URI (or an absolute path) names; false for any
    // other URI.
    static bool pathOf(const std::string& uri, std::string& path);

private:
    const OvrinDocument* parse(const std::string& path);

    ToolParserLiaison& m_liaison;
    std::mutex m_mutex;
    std::map<std::string, const OvrinDocument*> m_documents;
    Parser m_parser;
};
