#pragma once

// BrenicDocumentTypeBridge: the Brenic document type presented as an OvrinDocumentType.
//
// It holds the document's declared entities and notations as two live named
// node maps, whose items are the entity and notation bridges. It has no
// children through the node interface (null child list, first and last
// child; hasChildNodes false) and refuses the four child operations with
// HIERARCHY_REQUEST_ERR without looking at their arguments.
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
#include "bridges/BrenicNamedNodeMapBridge.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"

class BrenicBridgeNavigator;
class OvrinDocument;
class OvrinNamedNodeMap;
class OvrinNodeList;

class BRENICLIAISON_EXPORT BrenicDocumentTypeBridge : public OvrinDocumentType {
public:
    BrenicDocumentTypeBridge(const DOM_DocumentType& theNode,
                             const BrenicBridgeNavigator& theNavigator);
    ~BrenicDocumentTypeBridge() override;

    BrenicDocumentTypeBridge(const BrenicDocumentTypeBridge&) = delete;
    BrenicDocumentTypeBridge& operator=(const BrenicDocumentTypeBridge&) = delete;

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

    // OvrinDocumentType
    const OvrinDOMString& getName() const override;
    // The same map object on every call.
    const OvrinNamedNodeMap* getEntities() const override;
    // The same map object on every call.
    const OvrinNamedNodeMap* getNotations() const override;
    const OvrinDOMString& getPublicId() const override;
    const OvrinDOMString& getSystemId() const override;
    const OvrinDOMString& getInternalSubset() const override;

private:
    DOM_DocumentType m_brenicNode;
    BrenicNamedNodeMapBridge m_entities;
    BrenicNamedNodeMapBridge m_notations;
    // The navigator in this bridge's slot of the document's arena (see
    // BrenicBridgeSlot), right before the bridge: its document, relatives
    // and index, found without a stored reference.
    const BrenicBridgeNavigator& navigator() const { return *BrenicBridgeSlot::navigatorOf(this); }
};
