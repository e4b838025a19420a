/*
 * Turns file URIs into local paths and back, and loads the documents they name, keeping each
 * result for later requests. load takes a URI, reduces it to a path with pathOf and passes it to
 * loadPath, which answers from its map or calls m_parser when set, else parse. Failures come back
 * as null.
 */
#include "tools/brenic-liaison/ToolXSLTLoader.hpp"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <iostream>

#include "interface/OvrinDocument.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"

ToolXSLTLoader::ToolXSLTLoader(ToolParserLiaison& liaison) : m_liaison(liaison) {}

ToolXSLTLoader::~ToolXSLTLoader() = default;

std::string ToolXSLTLoader::fileURI(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char directory[PATH_MAX];
        if (getcwd(directory, sizeof directory) != nullptr) {
            absolute = std::string(directory) + "/" + path;
        }
    }
    static const char s_digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : absolute) {
        // Without the unsigned cast, a byte from 0x80 up could be negative where char is signed,
        // and would index s_digits out of range.
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (byte <= 0x20 || byte >= 0x7F || ch == '%' || ch == '#' || ch == '?' || ch == '"') {
            uri += '%';
            uri += s_digits[byte >> 4];
            uri += s_digits[byte & 0xF];
        } else {
            uri += ch;
        }
    }
    return uri;
}

bool ToolXSLTLoader::pathOf(const std::string& uri, std::string& path) {
    std::string rest;
    if (uri.compare(0, 7, "file://") == 0) {
        rest = uri.substr(7);
        // file://localhost/path names a local file too.
        if (rest.compare(0, 9, "localhost") == 0) {
            rest = rest.substr(9);
        }
    } else if (uri.compare(0, 5, "file:") == 0) {
        rest = uri.substr(5);
    } else if (!uri.empty() && uri[0] == '/') {
        rest = uri;
    } else {
        return false;
    }
    if (rest.empty() || rest[0] != '/') {
        return false;
    }
    path.clear();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Tests the undecoded text, so "%23" gives a '#' within the name, while a bare '#' or '?'
        // ends the path. A '%' without two hex digits after it is kept as it is.
        if (rest[i] == '%' && i + 2 < rest.size() &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            path += static_cast<char>(std::strtol(rest.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else if (rest[i] == '#' || rest[i] == '?') {
            break;
        } else {
            path += rest[i];
        }
    }
    return true;
}

const OvrinDocument* ToolXSLTLoader::load(const OvrinDOMString& uri) {
    std::string path;
    if (!pathOf(uri.toUTF8(), path)) {
        std::cerr << "brenic-liaison: transform: " << uri
                  << ": only local files are read (file: URIs)\n";
        return nullptr;
    }
    return loadPath(path);
}

const OvrinDocument* ToolXSLTLoader::loadPath(const std::string& path) {
    // Held during the parse too, so the liaison serves one thread at a time and a path is not
    // parsed twice. m_parser must not call back into loadPath, since the mutex is not recursive.
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_documents.find(path);
    if (found != m_documents.end()) {
        return found->second;
    }
    const OvrinDocument* document = m_parser ? m_parser(path) : parse(path);
    // Null is stored as well, so a document that failed is neither parsed nor reported again.
    m_documents.emplace(path, document);
    return document;
}

const OvrinDocument* ToolXSLTLoader::parse(const std::string& path) {
    const unsigned int fatalBefore = m_liaison.getFatalErrorCount();
    const unsigned int errorsBefore = m_liaison.getErrorCount();
    // Copied into a local because the converted string is a temporary that ends with this
    // statement, while `units` outlives the source built from it.
    const std::u16string units = OvrinDOMString::fromUTF8(path).c_str();
    LocalFileInputSource source(units.c_str());
    const OvrinDocument* document = nullptr;
    try {
        document = m_liaison.parseXMLStream(source, OvrinDOMString());
    } catch (const SAXParseException&) {
        // The liaison has reported it on standard error.
        return nullptr;
    }
    // Errors that are not fatal do not throw, so only the counts reveal them; a document with any
    // error is refused, one with warnings alone is returned.
    if (m_liaison.getFatalErrorCount() != fatalBefore ||
        m_liaison.getErrorCount() != errorsBefore) {
        return nullptr;
    }
    return document;
}
