#pragma once

// NodeCanonicalWriter: writes a document in the canonical form of
// CanonicalWriter, reading it only through the node interface.
//
// The same form as CanonicalWriter writes from a Brenic document (see
// there), byte for byte, so that a document parsed through the parser
// liaison and presented by its bridges can be compared with the direct
// parse and with the conformance suite's OUTPUT files. The node interface
// cannot tell a missing public or system identifier from an empty one: an
// empty identifier counts as missing.
//
// The walk keeps its own stack, so the depth of the tree never deepens the
// call stack. Strings are read through the nodes' getters, so in mapping
// mode the walk makes the bridge nodes it reaches.
//
// Thread-safety: stateless; write() may be called from several threads on a
// document that may be read by several (a built thread-safe one).

#include <string>

class OvrinDocument;

class NodeCanonicalWriter {
public:
    // The canonical form of `document` in UTF-8; empty for a null pointer.
    static std::string write(const OvrinDocument* document);
};
