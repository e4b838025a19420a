#pragma once

// BrenicCommentBridge: one Brenic comment presented as an OvrinComment.
//
// Every operation is that of BrenicCharacterDataBridgeBase: a leaf whose
// child operations fail with HIERARCHY_REQUEST_ERR.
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
#include "bridges/BrenicCharacterDataBridgeBase.hpp"
#include "interface/OvrinComment.hpp"
#include "platform/brenic/DOM_Comment.hpp"

extern template class BRENICLIAISON_EXPORT
    BrenicCharacterDataBridgeBase<OvrinComment, DOM_Comment, OvrinNode::COMMENT_NODE>;

class BRENICLIAISON_EXPORT BrenicCommentBridge
    : public BrenicCharacterDataBridgeBase<OvrinComment, DOM_Comment, OvrinNode::COMMENT_NODE> {
public:
    BrenicCommentBridge(const DOM_Comment& theNode, const BrenicBridgeNavigator& theNavigator);
    ~BrenicCommentBridge() override;
};
