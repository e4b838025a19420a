#pragma once

// ConformanceTest: one TEST entry of a conformance catalog, with its file
// names resolved against the xml:base in force where the entry stands.
//
// Plain data; copy freely.

#include <string>

struct ConformanceTest {
    std::string id;
    // "valid", "invalid", "not-wf" or "error".
    std::string type;
    // The URI and OUTPUT attributes as written.
    std::string uri;
    std::string output;
    // The resolved paths of the test document and of its canonical form
    // (empty when the entry has no OUTPUT).
    std::string file;
    std::string outputFile;
    // RECOMMENDATION (default "XML1.0"), VERSION and EDITION as written.
    std::string recommendation = "XML1.0";
    std::string version;
    std::string edition;
    // NAMESPACE="no" turns namespace processing off for the test.
    bool namespaces = true;

    // Why this test is not run by an XML 1.0, Namespaces 1.0, fifth edition
    // processor, or the empty string when it is run.
    std::string skipReason() const;
};
