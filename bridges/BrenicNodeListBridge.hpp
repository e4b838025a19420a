#pragma once

// BrenicNodeListBridge: a Brenic node list (children, or the elements of a
// name below a node) presented as an OvrinNodeList.
//
// The list is live: every call asks the Brenic list, and each node it gives
// is turned into its bridge node through the navigator of the list's owner,
// that is through the owner document's node map. A Brenic list remembers the
// last position it reached and may be used by one thread at a time, so in a
// thread-safe document every call on it is made under the document's
// collection lock; elsewhere it takes no lock.
//
// Ownership and lifetime: see BrenicDocumentBridge.hpp. A list is a member of
// its owner bridge, or owned by a named node list cache, and dies with it.
// Thread-safety: a built thread-safe document: many readers at once;
// everything else: one thread at a time.

#include "brenicliaison_export.hpp"
#include "interface/OvrinNodeList.hpp"
#include "platform/brenic/DOM_NodeList.hpp"

class BrenicBridgeNavigator;

class BRENICLIAISON_EXPORT BrenicNodeListBridge : public OvrinNodeList {
public:
    BrenicNodeListBridge(const DOM_NodeList& brenicNodeList,
                         const BrenicBridgeNavigator& navigator);
    // A second bridge over the same Brenic list with the same navigator.
    BrenicNodeListBridge(const BrenicNodeListBridge& other);
    BrenicNodeListBridge& operator=(const BrenicNodeListBridge&) = delete;
    ~BrenicNodeListBridge() override;

    // Whether both bridge the same Brenic list, whatever their navigators.
    bool operator==(const BrenicNodeListBridge& other) const;

    // The bridge of the item, or null past the end.
    OvrinNode* item(unsigned int index) const override;
    unsigned int getLength() const override;

    // What item() and getLength() do, for any list bridge over `list` whose
    // owner's navigator is `navigator` (BrenicMemberNodeListBridge too).
    static OvrinNode* itemOf(const DOM_NodeList& list, const BrenicBridgeNavigator& navigator,
                             unsigned int index);
    static unsigned int lengthOf(const DOM_NodeList& list, const BrenicBridgeNavigator& navigator);

private:
    DOM_NodeList m_brenicNodeList;
    const BrenicBridgeNavigator& m_navigator;
};
