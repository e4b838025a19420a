#pragma once

// BrenicTextBridge: one Brenic text node presented as an OvrinText.
//
// Every operation is that of BrenicTextBridgeBase: a leaf whose child
// operations fail with HIERARCHY_REQUEST_ERR; splitText goes to the
// navigator, which bridges the new node.
//
// Ownership and lifetime: as for every bridge node (see
// document/BrenicDocumentBridge.hpp), only the document bridge makes and
// destroys it, and it lives until the bridge tree is destroyed or rebuilt;
// the nodes, lists and maps it returns belong to the document bridge too.
// Every string returned by reference is a pooled string of the document,
// valid until the document clears its pool (destroyBridge) or is destroyed.
// Changing the Brenic node behind the bridge leaves the bridge stale until
// the document's rebuildBridge.
//
// Thread-safety: in a built thread-safe document the getters may be called
// from many threads at once; everything else, one thread at a time.

#include "brenicliaison_export.hpp"
#include "bridges/BrenicDOM_TextHack.hpp"
#include "bridges/BrenicTextBridgeBase.hpp"
#include "interface/OvrinText.hpp"

extern template class BRENICLIAISON_EXPORT
    BrenicTextBridgeBase<OvrinText, BrenicDOM_TextHack, OvrinNode::TEXT_NODE>;

class BRENICLIAISON_EXPORT BrenicTextBridge
    : public BrenicTextBridgeBase<OvrinText, BrenicDOM_TextHack, OvrinNode::TEXT_NODE> {
public:
    // The handle is taken by value and moved into the bridge.
    BrenicTextBridge(DOM_Text theNode, const BrenicBridgeNavigator& theNavigator);
    ~BrenicTextBridge() override;
};
