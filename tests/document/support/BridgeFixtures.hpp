#pragma once

// The small documents that the document bridge tests run on, parsed from
// tests/data/bridge/ with entity reference nodes kept or expanded.
//
// Together they hold every node kind: a document type with parsed and
// unparsed entities and notations, attribute defaults, namespaces, CDATA,
// comments, processing instructions before, inside and after the document
// element, and entity references in content and in an attribute value.
// The parser flattens attribute values into one text node, so the
// reference inside an attribute value is added after the parse through the
// Brenic model (see loadBridgeFixture).
//
// Each load parses anew and returns the only handle of a fresh document.
// Thread contract: loading is safe from several threads at once; a loaded
// document is used by one thread at a time unless a test says otherwise.

#include <ostream>
#include <string>
#include <vector>

#include "platform/brenic/DOM_Document.hpp"

namespace bridge_test {

struct BridgeFixture {
    const char* file;       // a file name under tests/data/bridge/
    bool expandReferences;  // true: the parser replaces entity references by their content
    // The name gtest prints for this fixture, e.g. "kinds_kept".
    std::string label() const;
};

void PrintTo(const BridgeFixture& fixture, std::ostream* out);

// Every fixture file, once with references kept and once expanded.
std::vector<BridgeFixture> allBridgeFixtures();

// Parses the fixture with namespaces on and no validation; fails the
// calling test (and returns a null handle) when the parse does.
// For kinds.xml it then gives the "note" element an attribute "source"
// whose value is the text "by " followed by a reference to the entity
// "company".
DOM_Document loadBridgeFixture(const BridgeFixture& fixture);

// A document parsed from `xml` with the same settings.
DOM_Document parseBridgeDocument(const std::string& xml, bool expandReferences = false);

}  // namespace bridge_test
