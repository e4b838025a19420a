#pragma once

// UriPath: resolution of the relative references of a conformance catalog
// (URI, OUTPUT and xml:base values) against a base, for local files.
//
// A reference is either absolute (starts with '/', or has a scheme such as
// "file:") or relative to the directory part of the base, as in RFC 3986:
// everything after the base's last '/' is dropped. "." and ".." segments
// are removed from the result. A "file:" scheme (with or without "//") is
// turned into a plain path; other schemes are kept as they are.
//
// Thread-safety: stateless.

#include <string>

class UriPath {
public:
    static std::string resolve(const std::string& base, const std::string& reference);
    // The directory part of a path, with its trailing '/' ("" for none).
    static std::string directoryOf(const std::string& path);
};
