#pragma once

// NodeCensus: one full traversal of a document through the node interface,
// counting its nodes by kind.
//
// The traversal follows the child links depth-first, visits every
// attribute of every element and every entity and notation of the document
// type, and reads each node's name and value (and an element's or
// attribute's namespace URI), as a processor would, so that the time it
// takes is the time of navigation plus string access. In a mapping-mode
// document it makes the bridge nodes it reaches.
//
// Thread-safety: a census is one thread's; several censuses may traverse
// one thread-safe built document at once.

#include <array>
#include <cstddef>
#include <string>

class OvrinDocument;

class NodeCensus {
public:
    // Traverses `document` and counts.
    explicit NodeCensus(const OvrinDocument& document);

    // Nodes of the kind (OvrinNode::NodeType, 1 to 12), and of all kinds.
    std::size_t count(int nodeType) const;
    std::size_t total() const;

    // "element 12, attribute 30, ...": the kinds met, in node type order.
    std::string describe() const;

    // A sum of the code units read, so that no read can be left out.
    unsigned long checksum() const { return m_checksum; }

private:
    std::array<std::size_t, 13> m_counts{};
    unsigned long m_checksum = 0;
};
