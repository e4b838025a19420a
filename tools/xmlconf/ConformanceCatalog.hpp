#pragma once

// ConformanceCatalog: the TEST entries of a conformance catalog document.
//
// A catalog is a TESTSUITE or TESTCASES element holding TEST elements and
// nested TESTCASES; the top-level catalog pulls its sub-catalogs in through
// external general entities, so entries may stand inside entity
// references. Each TESTCASES may carry an xml:base that its contents'
// references are resolved against (relative to the enclosing base). The
// walk keeps its own stack, so deep catalogs never deepen the call stack.
//
// Thread-safety: stateless.

#include <string>
#include <vector>

#include "platform/brenic/DOM_Document.hpp"
#include "tools/xmlconf/ConformanceTest.hpp"

class ConformanceCatalog {
public:
    // The entries of `catalog` in document order; `baseUri` is the
    // catalog's own location (a file path), which outermost relative
    // references resolve against.
    static std::vector<ConformanceTest> collect(const DOM_Document& catalog,
                                                const std::string& baseUri);

    // Parses the catalog file at `path` (made absolute against the current
    // directory) and collects its entries. Throws std::runtime_error with
    // the parser's message when the catalog cannot be read or is not
    // well-formed.
    static std::vector<ConformanceTest> load(const std::string& path);
};
