#pragma once

// BrenicCharacterDataBridgeBase<Interface, Handle, Type>: what the text,
// CDATA section and comment bridges present alike, once.
//
// The three kinds differ only in their interface (OvrinText,
// OvrinCDATASection, OvrinComment), the handle they keep of their Brenic
// node and the type they report; every node and character-data operation is
// the same. A leaf: no children and no attributes (null child list, first
// and last child and attribute map), and the four child operations fail
// with HIERARCHY_REQUEST_ERR without looking at their arguments. Data and
// values are pooled strings of the document; the data edits change no
// structure. Instantiated once for each kind, in the library.
//
// Ownership, lifetime and thread-safety: as for the bridges (see
// BrenicTextBridge.hpp).

#include "allocation/BrenicBridgeSlot.hpp"
#include "brenicliaison_export.hpp"
#include "bridges/BrenicPooledValue.hpp"
#include "interface/OvrinNode.hpp"

class BrenicBridgeNavigator;
class OvrinDocument;
class OvrinNamedNodeMap;
class OvrinNodeList;

template <class Interface, class Handle, OvrinNode::NodeType Type>
class BrenicCharacterDataBridgeBase : public Interface {
public:
    ~BrenicCharacterDataBridgeBase() override;

    BrenicCharacterDataBridgeBase(const BrenicCharacterDataBridgeBase&) = delete;
    BrenicCharacterDataBridgeBase& operator=(const BrenicCharacterDataBridgeBase&) = delete;

    // OvrinNode
    const OvrinDOMString& getNodeName() const override;
    const OvrinDOMString& getNodeValue() const override;
    OvrinNode::NodeType getNodeType() const override;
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

protected:
    // The handle is taken by value and moved into the bridge, so that a
    // handle made for the bridge costs no second reference.
    BrenicCharacterDataBridgeBase(Handle theNode, const BrenicBridgeNavigator& theNavigator);

    Handle m_brenicNode;
    // The node's data, pooled, while the Brenic document is unchanged.
    BrenicPooledValue m_value;
    // The navigator in this bridge's slot of the document's arena (see
    // BrenicBridgeSlot), right before the bridge: its document, relatives
    // and index, found without a stored reference.
    const BrenicBridgeNavigator& navigator() const { return *BrenicBridgeSlot::navigatorOf(this); }
    // The node's data as a pooled string (the node value and the data).
    const OvrinDOMString& pooledData() const;
};
