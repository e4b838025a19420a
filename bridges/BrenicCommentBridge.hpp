#pragma once

// BrenicCommentBridge: one Brenic comment presented as an OvrinComment.
//
// A leaf: no children and no attributes (null child list, first and last
// child and attribute map), and the four child operations fail with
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

#include "brenicliaison_export.hpp"
#include "interface/OvrinComment.hpp"
#include "platform/brenic/DOM_Comment.hpp"

class BrenicBridgeNavigator;
class OvrinDocument;
class OvrinNamedNodeMap;
class OvrinNodeList;

class BRENICLIAISON_EXPORT BrenicCommentBridge : public OvrinComment {
public:
    BrenicCommentBridge(const DOM_Comment& theNode, const BrenicBridgeNavigator& theNavigator);
    ~BrenicCommentBridge() override;

    BrenicCommentBridge(const BrenicCommentBridge&) = delete;
    BrenicCommentBridge& operator=(const BrenicCommentBridge&) = delete;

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

    // OvrinCharacterData
    const OvrinDOMString& getData() const override;
    unsigned int getLength() const override;
    OvrinDOMString substringData(unsigned int offset, unsigned int count) const override;
    void appendData(const OvrinDOMString& arg) override;
    void insertData(unsigned int offset, const OvrinDOMString& arg) override;
    void deleteData(unsigned int offset, unsigned int count) override;
    void replaceData(unsigned int offset, unsigned int count, const OvrinDOMString& arg) override;

private:
    DOM_Comment m_brenicNode;
    // The navigator the document bridge keeps for this node: its document,
    // relatives and index.
    const BrenicBridgeNavigator& m_navigator;
};
