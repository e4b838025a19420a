/*
 * Decides from a catalog entry's attributes whether the test applies to this processor; the first
 * rule that excludes it gives the reason.
 */
#include "tools/xmlconf/ConformanceTest.hpp"

#include <sstream>

namespace {

// Whether the white-space separated token list holds `token`.
bool hasToken(const std::string& list, const std::string& token) {
    std::istringstream in(list);
    std::string word;
    while (in >> word) {
        if (word == token) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string ConformanceTest::skipReason() const {
    if (recommendation == "XML1.1") {
        return "XML 1.1 test";
    }
    if (recommendation == "NS1.1") {
        return "Namespaces 1.1 test";
    }
    if (!version.empty() && !hasToken(version, "1.0")) {
        return "for XML version " + version;
    }
    // An empty EDITION means no restriction. "1 2 3 4" has no token "5", so that test is skipped.
    if (!edition.empty() && !hasToken(edition, "5")) {
        return "not for the fifth edition (EDITION " + edition + ")";
    }
    return std::string();
}
