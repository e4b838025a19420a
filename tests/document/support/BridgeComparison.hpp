#pragma once

// Compares a document bridge with the Brenic document beneath it: the two
// descriptions of TreeDescription.hpp line by line, the identity of every
// node in both directions of the document's mapping, and document order.
//
// Ownership: nothing is kept; the nodes given must belong to `bridge`.
// Thread contract: one thread at a time per document bridge (a comparison
// maps nodes, which in mapping mode may create bridges).

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

class BrenicDocumentBridge;
class OvrinNode;

namespace bridge_test {

// Mode of a document bridge as its two constructor flags set it.
struct BridgeMode {
    const char* name;
    bool threadSafe;
    bool buildBridge;
};

void PrintTo(const BridgeMode& mode, std::ostream* out);

// Mapping mode, build mode, and a thread-safe (built) document.
const std::vector<BridgeMode>& allBridgeModes();

// Success when the bridge shows its Brenic document exactly: same lines
// (with document-order numbers while the document says it is indexed, and
// with the element lists of the document and of every element), every
// bridge node maps to the Brenic node described on its line and back,
// and DOMServices::isNodeAfter agrees with document order on a sample, as
// BrenicDOMSupport::isNodeAfter does with it. Each of `looseRoots` that has
// no parent (an attribute: no owner element) on the Brenic side is compared
// the same way as a tree of its own, and ordered against a sample of the
// tree by both.
::testing::AssertionResult bridgeMatchesBrenic(const BrenicDocumentBridge& bridge,
                                               const std::vector<OvrinNode*>& looseRoots = {});

}  // namespace bridge_test
