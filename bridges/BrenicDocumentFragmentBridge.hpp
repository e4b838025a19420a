#pragma once

// BrenicDocumentFragmentBridge: a Brenic document fragment presented as an
// OvrinDocumentFragment.
//
// A fragment only holds children, which an insertion elsewhere moves out of
// it: it has no parent and no siblings, and is never indexed (isIndexed
// false, getIndex 0, also in an indexed document). Its child list is live.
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

#include "allocation/BrenicBridgeSlot.hpp"
#include "brenicliaison_export.hpp"
#include "bridges/BrenicMemberNodeListBridge.hpp"
#include "interface/OvrinDocumentFragment.hpp"
#include "platform/brenic/DOM_DocumentFragment.hpp"

class BrenicBridgeNavigator;
class OvrinDocument;
class OvrinNamedNodeMap;
class OvrinNodeList;

class BRENICLIAISON_EXPORT BrenicDocumentFragmentBridge : public OvrinDocumentFragment {
public:
    BrenicDocumentFragmentBridge(const DOM_DocumentFragment& theNode,
                                 const BrenicBridgeNavigator& theNavigator);
    ~BrenicDocumentFragmentBridge() override;

    BrenicDocumentFragmentBridge(const BrenicDocumentFragmentBridge&) = delete;
    BrenicDocumentFragmentBridge& operator=(const BrenicDocumentFragmentBridge&) = delete;

    // OvrinNode
    const OvrinDOMString& getNodeName() const override;
    const OvrinDOMString& getNodeValue() const override;
    NodeType getNodeType() const override;
    OvrinNode* getParentNode() const override;
    const OvrinNodeList* getChildNodes() const override;
    OvrinNode* getFirstChild() const override;
    OvrinNode* getLastChild() const override;
    OvrinNode* getPreviousSibling() const override;
    OvrinNode* getNextSibling() const override;
    const OvrinNamedNodeMap* getAttributes() const override;
    OvrinDocument* getOwnerDocument() const override;
    OvrinNode* cloneNode(bool deep) const override;
    OvrinNode* insertBefore(OvrinNode* newChild, OvrinNode* refChild) override;
    OvrinNode* replaceChild(OvrinNode* newChild, OvrinNode* oldChild) override;
    OvrinNode* removeChild(OvrinNode* oldChild) override;
    OvrinNode* appendChild(OvrinNode* newChild) override;
    bool hasChildNodes() const override;
    void setNodeValue(const OvrinDOMString& nodeValue) override;
    void normalize() override;
    bool supports(const OvrinDOMString& feature, const OvrinDOMString& version) const override;
    const OvrinDOMString& getNamespaceURI() const override;
    const OvrinDOMString& getPrefix() const override;
    const OvrinDOMString& getLocalName() const override;
    void setPrefix(const OvrinDOMString& prefix) override;
    bool isIndexed() const override;
    unsigned long getIndex() const override;

private:
    DOM_DocumentFragment m_brenicNode;
    BrenicMemberNodeListBridge m_children;
    // The navigator in this bridge's slot of the document's arena (see
    // BrenicBridgeSlot), right before the bridge: its document, relatives
    // and index, found without a stored reference.
    const BrenicBridgeNavigator& navigator() const { return *BrenicBridgeSlot::navigatorOf(this); }
};
