/*
 * Turns a catalog reference and its base into a local path by text work alone; the file system is
 * not consulted. resolve sorts the reference by its form, strips a file scheme or puts the base's
 * directory in front, and sends local results through removeDotSegments.
 */
#include "tools/xmlconf/UriPath.hpp"

#include <cctype>
#include <vector>

namespace {

// Length of a "scheme:" prefix, or 0 when the reference has none.
std::size_t schemeLength(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) {
        return 0;
    }
    // A '/' ends the search, so the colon in "a/b:c" does not make a scheme.
    for (std::size_t i = 1; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ':') {
            return i + 1;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return 0;
        }
    }
    return 0;
}

std::string stripFileScheme(const std::string& s) {
    if (s.compare(0, 7, "file://") == 0) {
        return s.substr(7);
    }
    if (s.compare(0, 5, "file:") == 0) {
        return s.substr(5);
    }
    return s;
}

// Removes "." and ".." segments of a path (keeping a leading '/').
std::string removeDotSegments(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    const bool trailingSlash = !path.empty() && path.back() == '/';
    std::vector<std::string> segments;
    std::size_t start = absolute ? 1 : 0;
    bool endsInDot = false;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string segment = path.substr(start, end - start);
        endsInDot = false;
        if (segment == "..") {
            // A ".." cancels the last real segment. With none left it is dropped from an absolute
            // path but kept in a relative one: "/../a" gives "/a", "a/../../b" gives "../b".
            if (!segments.empty() && segments.back() != "..") {
                segments.pop_back();
            } else if (!absolute) {
                segments.push_back(segment);
            }
            endsInDot = true;
        } else if (segment == ".") {
            endsInDot = true;
        } else if (!segment.empty()) {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            result += '/';
        }
        result += segments[i];
    }
    // A final dot segment names a directory, so "a/b/.." gives "a/". With no segments left no
    // slash is added: "/" does not become "//", and "a/.." gives an empty path.
    if ((trailingSlash || endsInDot) && !segments.empty()) {
        result += '/';
    }
    return result;
}

}  // namespace

std::string UriPath::directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string UriPath::resolve(const std::string& base, const std::string& reference) {
    if (schemeLength(reference) > 0) {
        const std::string path = stripFileScheme(reference);
        // Text that stripping left unchanged has a scheme other than file and is returned as it
        // is.
        return path == reference ? reference : removeDotSegments(path);
    }
    if (!reference.empty() && reference[0] == '/') {
        return removeDotSegments(reference);
    }
    return removeDotSegments(directoryOf(stripFileScheme(base)) + reference);
}
