#pragma once

// BrenicAttrBridge: one Brenic attribute presented as an OvrinAttr.
//
// An attribute has children (the text and entity references of its value)
// but no parent and no siblings: getParentNode, getPreviousSibling and
// getNextSibling are null whatever the navigator holds, and the element is
// reached through getOwnerElement. Setting the value replaces the children;
// the navigator is told after Brenic made the change.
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
#include "bridges/BrenicPooledValue.hpp"
#include "interface/OvrinAttr.hpp"
#include "platform/brenic/DOM_Attr.hpp"

class BrenicBridgeNavigator;
class OvrinDocument;
class OvrinElement;
class OvrinNamedNodeMap;
class OvrinNodeList;

class BRENICLIAISON_EXPORT BrenicAttrBridge : public OvrinAttr {
public:
    // The handle is taken by value and moved into the bridge.
    BrenicAttrBridge(DOM_Attr theNode, const BrenicBridgeNavigator& theNavigator);
    ~BrenicAttrBridge() override;

    BrenicAttrBridge(const BrenicAttrBridge&) = delete;
    BrenicAttrBridge& operator=(const BrenicAttrBridge&) = delete;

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

    // OvrinAttr
    const OvrinDOMString& getName() const override;
    bool getSpecified() const override;
    const OvrinDOMString& getValue() const override;
    // The value ends at its first 0 code unit.
    void setValue(const OvrinDOMString& value) override;
    OvrinElement* getOwnerElement() const override;

private:
    DOM_Attr m_brenicNode;
    BrenicMemberNodeListBridge m_children;
    // The value, pooled, while the Brenic document is unchanged.
    BrenicPooledValue m_value;
    // The navigator in this bridge's slot of the document's arena (see
    // BrenicBridgeSlot), right before the bridge: its document, relatives
    // and index, found without a stored reference.
    const BrenicBridgeNavigator& navigator() const { return *BrenicBridgeSlot::navigatorOf(this); }
    // The value as a pooled string (the node value and the value).
    const OvrinDOMString& pooledValue() const;
};
